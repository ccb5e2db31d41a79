#include "main/RezimMCP.h"

#include "main/Napoveda.h"
#include "main/OddelenaData.h"
#include "mcp/MCPServer.h"

#include <QCoreApplication>

namespace kvelo {

void rezimMCP(int& argc, char** argv) {
    QCoreApplication aplikace(argc, argv);
    vyzadujOddelenaData(QStringLiteral("--mcp"), false);
    // An AI client starts it with "--mcp" alone; a word after it is a
    // mistake, not a server to run.
    Napoveda::vyzadujPrikazovouRadku(QCoreApplication::arguments(), QStringLiteral("--mcp"));
    MCPServer::spust();
}

}  // namespace kvelo
