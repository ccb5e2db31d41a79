#pragma once

#include "mcp/MCPArgumenty.h"
#include "mcp/MCPSber.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace kvelo {

// One tool of the MCP server's catalogue.
struct MCPNastroj {
    QString jmeno;
    QString titulek;
    QString popis;
    // The JSON-schema "properties" of its arguments.
    QJsonObject vlastnosti;
    QStringList povinne;
    bool jenCteni = true;
    // Returns the answer text; throws MCPChybaNastroje for a call that cannot
    // be done as asked, anything else for a failure of its own.
    std::function<QString(const MCPArgumenty&, MCPSber&)> akce;

    // The entry "tools/list" publishes for this tool.
    QJsonObject definice() const;
};

}  // namespace kvelo
