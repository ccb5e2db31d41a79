/*
 * Makes the Qt application object, then runs the server, which never returns.
 */
#include "main/RezimMCP.h"

#include "mcp/MCPServer.h"

#include <QCoreApplication>

namespace kvelo {

int rezimMCP(KontextRezimu& kontext) {
    QCoreApplication aplikace(kontext.argc, kontext.argv);
    MCPServer::spust();
}

}  // namespace kvelo
