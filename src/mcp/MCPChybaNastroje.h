#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace kvelo {

// A tool call that cannot be done as asked. The AI receives `text` as a failed
// tool result (not a protocol error); `druh`, when set, is the result word the
// AI access journal records instead of "chyba".
class MCPChybaNastroje : public std::runtime_error {
public:
    explicit MCPChybaNastroje(const QString& text, std::optional<QString> druh = std::nullopt)
        : std::runtime_error(text.toStdString()), text(text), druh(std::move(druh)) {}

    QString text;
    std::optional<QString> druh;
};

}  // namespace kvelo
