#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

namespace kvelo {

// A request the server cannot handle as sent. Any method may throw it; the
// JSON-RPC core turns it into an error reply with the request's id, this code,
// this message and, when present, this data.
class MCPChybaProtokolu : public std::runtime_error {
public:
    MCPChybaProtokolu(int kod, const QString& zprava, std::optional<QJsonValue> data = std::nullopt)
        : std::runtime_error(zprava.toStdString()),
          kod(kod),
          zprava(zprava),
          data(std::move(data)) {}

    int kod;
    QString zprava;
    std::optional<QJsonValue> data;
};

}  // namespace kvelo
