#pragma once

#include "mcp/MCPPredloha.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The five prompts, in the order "prompts/list" shows them, and the handing
// out of one of them for "prompts/get".
namespace kvelo::MCPPredlohy {

const QList<MCPPredloha>& vsechny();
QStringList jmena();
// The title of a prompt name; nothing for a name that is not one of the five.
std::optional<QString> titulek(const QString& jmeno);

// The rules every prompt ends with, and the rules for task lists.
QString pravidla();
QString pravidlaUkolu();

// The sentence that says which transcript the AI should take.
QString zdroj(const QHash<QString, QString>& argumenty);

// The only answer a prompt gives for a confidential project.
QString zpravaDuverny(const QString& projekt);

// Whether the user marked the project of that name confidential.
bool jeDuverny(const QString& projekt);

// Answers "prompts/get" for the request's params; throws MCPChybaProtokolu
// (-32602) for a request it cannot answer. Every prompt handed out is
// journaled for `klient` as "prompt:" and its name.
QJsonObject vydej(const QJsonObject& params, const std::optional<QString>& klient,
                  const std::function<bool(const QString&)>& duverny = jeDuverny);

}  // namespace kvelo::MCPPredlohy
