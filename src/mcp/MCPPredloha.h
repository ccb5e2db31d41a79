#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace kvelo {

// One prompt of the MCP server: a ready-made Czech instruction that an AI
// client can offer its user as a command.
struct MCPPredloha {
    struct Argument {
        QString jmeno;
        QString popis;
        bool povinny = false;
    };

    QString jmeno;
    QString titulek;
    QString popis;
    QList<Argument> argumenty;
    // Builds the message text from the cleaned arguments; may throw
    // MCPChybaProtokolu for an argument it cannot use.
    std::function<QString(const QHash<QString, QString>&)> text;

    // The entry "prompts/list" shows.
    QJsonObject definice() const;
};

}  // namespace kvelo
