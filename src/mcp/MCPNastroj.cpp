/*
 * Builds the JSON entry that describes one tool to MCP clients, from the tool's own fields and a
 * few fixed hints.
 */
#include "mcp/MCPNastroj.h"

#include <QJsonArray>

namespace kvelo {

QJsonObject MCPNastroj::definice() const {
    QJsonObject schema{
        {"type", "object"}, {"properties", vlastnosti}, {"additionalProperties", false}};
    if (!povinne.isEmpty()) {
        schema.insert("required", QJsonArray::fromStringList(povinne));
    }
    QJsonObject poznamky{{"title", titulek}, {"readOnlyHint", jenCteni}, {"openWorldHint", false}};
    // Under MCP these two hints mean something only for a tool that writes, so a read-only entry
    // omits them.
    if (!jenCteni) {
        poznamky.insert("destructiveHint", false);
        poznamky.insert("idempotentHint", true);
    }
    return {{"name", jmeno},
            {"title", titulek},
            {"description", popis},
            {"inputSchema", schema},
            {"annotations", poznamky}};
}

}  // namespace kvelo
