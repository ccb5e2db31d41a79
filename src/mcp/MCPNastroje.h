#pragma once

#include "mcp/MCPArgumenty.h"
#include "mcp/MCPNastroj.h"
#include "mcp/MCPSber.h"
#include "store/Prepis.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace kvelo::MCPNastroje {

// The argument schemas several tools share.
QJsonObject pProjekt();
QJsonObject pFormat();
QJsonObject pRange();
QJsonObject pId();

// The eight tools in the order "tools/list" shows them, whatever the
// read-only setting.
const QList<MCPNastroj>& vsechny();

// The tools offered: all of them, or only those that only read.
QList<MCPNastroj> dostupne(bool jenCist, const QList<MCPNastroj>& katalog = vsechny());

// The setting "AI may only read", read afresh: the user may switch it in the
// application while this server runs.
bool jenCist();

// Answers "tools/call" for the request's params. A malformed request throws
// MCPChybaProtokolu; everything the tool itself does ends in a result object,
// with "isError" true for a refusal or a failure. `klient` is the client name
// the journal record carries.
QJsonObject zavolej(const QJsonObject& params, const std::optional<QString>& klient,
                    const QList<MCPNastroj>& katalog = vsechny());

// The tools' actions.
QString listTranscripts(const MCPArgumenty& a, MCPSber& sber);
QString getTranscript(const MCPArgumenty& a, MCPSber& sber);
QString getExcerpt(const MCPArgumenty& a, MCPSber& sber);
QString latestTranscript(const MCPArgumenty& a, MCPSber& sber);
QString searchTranscripts(const MCPArgumenty& a, MCPSber& sber);
QString listProjects(const MCPArgumenty& a, MCPSber& sber);
QString assignProject(const MCPArgumenty& a, MCPSber& sber);
QString renameTranscript(const MCPArgumenty& a, MCPSber& sber);

// The transcript with its file on this computer: a file that a sync service
// has not downloaded yet is asked for and waited for up to 20 s. Throws
// MCPChybaNastroje when it does not arrive.
Prepis stazeny(const Prepis& prepis);

// The name of a project that assign_project is asked to create, made its
// safe folder name. Throws MCPChybaNastroje for an empty, unsafe or too long
// name.
QString novyNazevProjektu(const QString& nazev);

}  // namespace kvelo::MCPNastroje
