#pragma once

#include "core/Samotest.h"
#include "mcp/MCPJadro.h"
#include "mcp/MCPNastroj.h"
#include "mcp/MCPSber.h"
#include "store/Projekt.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What the MCP server's access suite shares between its two halves: calling a
// tool the way an AI client reaches it, the leak test over an answer, and one
// JSON-RPC line through the server's core.
namespace kvelo::MCPSamotest {

// The public sample transcript's id.
inline const QString idVerejneho = QStringLiteral("20261101-100000");
// The base date of the sample library: 2026-11-18 11:06:40 UTC.
inline constexpr qint64 zakladniDatum = 1795000000;

// The damaged project list: one valid entry and one whose name is a number.
inline const QByteArray poskozenySeznam = QByteArrayLiteral(R"([{"nazev": "A"}, {"nazev": 5}])");

// One tool call: the answer, or the refusal's text with `chyba` set.
struct Volani {
    QString text;
    bool chyba = false;
    std::optional<QString> druh;
    // What the call touched, collected afresh for this call.
    MCPSber sber;
};

// Runs the action of the tool of that name in `nastroje` with the arguments.
// A tool error gives its text and kind, any other error its description;
// neither ends the suite.
Volani volej(const QList<MCPNastroj>& nastroje, const QString& nastroj,
             const QJsonObject& argumenty = {});

// The answer still holds a word of the confidential sample project once every
// text value of the request is taken out of it (ignoring case, diacritics and
// width): an answer may repeat what it was asked, nothing more.
bool unika(const QString& text, const QJsonObject& argumenty);

// The reply to one request line through `jadro`, when it is a JSON object.
std::optional<QJsonObject> rpc(MCPJadro& jadro, const QString& metoda, const QJsonObject& params);

// The first `pocet` characters of a text, or the whole text when shorter.
QString zacatek(const QString& text, qsizetype pocet);

// The checks of the reading tools' answers, the range parser, the unreadable
// project list, the JSON-RPC core and the prompts. `projekty` is the list
// that brings the sample projects back after the damaged-list check.
void kontrolyOdpovedi(Kontroly& k, const QList<MCPNastroj>& nastroje, MCPJadro& jadro,
                      const QList<Projekt>& projekty);

}  // namespace kvelo::MCPSamotest
