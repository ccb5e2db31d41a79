#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace kvelo {

// One JSON value on one line, as the MCP server's replies and the AI access
// journal's records are written: UTF-8, keys sorted, no spaces, and "/" left
// unescaped so that paths in texts read as paths.
QByteArray kompaktniJson(const QJsonValue& hodnota);

}  // namespace kvelo
