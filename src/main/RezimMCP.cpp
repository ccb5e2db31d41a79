#include "main/RezimMCP.h"

#include "main/OddelenaData.h"
#include "mcp/MCPServer.h"

#include <QCoreApplication>

namespace kvelo {

void rezimMCP(int& argc, char** argv) {
    QCoreApplication aplikace(argc, argv);
    vyzadujOddelenaData(QStringLiteral("--mcp"), false);
    MCPServer::spust();
}

}  // namespace kvelo
