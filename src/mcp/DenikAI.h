#pragma once

#include "mcp/ZaznamPristupu.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The journal of AI accesses: one JSON line per tool call or prompt that an
// AI client made through an MCP server, written by every server process and
// read by the application. It holds no transcript text and no titles.
namespace kvelo::DenikAI {

// The size limit of the current file, in bytes, and the most ids a record keeps.
inline constexpr qint64 maxVelikost = 262144;
inline constexpr int maxIds = 20;

// "ai-pristupy.jsonl" in the support folder.
QString soubor();
// The rotated predecessor beside a journal: "ai-pristupy.1.jsonl".
QString starsi(const QString& cesta);

// ISO 8601 in UTC without fractions, and its reading back.
QString iso(const QDateTime& cas);
std::optional<QDateTime> zIso(const QString& text);

// A client name made safe for one line: control and separator characters
// become spaces, the ends are trimmed, at most 60 characters; nothing when
// nothing is left.
std::optional<QString> cisteJmeno(const std::optional<QString>& jmeno);

// A record with the client name cleaned, only valid distinct ids (the first
// 20 of them, their full count in `pocet`) and the tool name cut to 60
// characters.
ZaznamPristupu zaznam(const std::optional<QString>& klient, const QString& nastroj,
                      const QStringList& ids, const QString& vysledek, const QDateTime& cas);

// Appends the record as one line, first rotating a file that the line would
// take over `limit` bytes. Never fails towards the caller: a request's answer
// does not depend on the journal.
void zapis(const ZaznamPristupu& zaznam, const QString& cesta = DenikAI::soubor(),
           qint64 limit = maxVelikost);

// Up to `pocet` records, newest first, from the journal and then from its
// rotated file. Takes no lock: a line being written decodes as nothing and is
// skipped.
QList<ZaznamPristupu> posledni(int pocet, const QString& cesta = DenikAI::soubor());

// The sentences with which the application shows the records.

// The display name of a client: "AI aplikace" for none, a known product's
// name when the raw name mentions it, else the name as it is.
QString jmenoKlienta(const std::optional<QString>& klient);

// One Czech sentence about the record. `nazev` gives a transcript's current
// title by its id, nothing when it is no longer in the library.
QString veta(const ZaznamPristupu& zaznam,
             const std::function<std::optional<QString>(const QString&)>& nazev);

// The moment as "d. M. H:mm" in local time, empty when `cas` does not parse.
QString kdy(const ZaznamPristupu& zaznam);

}  // namespace kvelo::DenikAI
