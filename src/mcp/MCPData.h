#pragma once

#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPKnihovna.h"
#include "mcp/MCPProjekt.h"
#include "mcp/MCPSber.h"
#include "mcp/SlozenyText.h"
#include "store/KontrolaAI.h"
#include "store/Prepis.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The MCP server's view of the transcript library: every tool reaches
// transcripts and projects only through it. Each call checks the library on
// disk again (the index reads only the files that changed) and reads the
// project list again, so whatever the application saves, moves or marks
// confidential is seen at the next tool call. The texts it builds for the
// client are English; failures are MCPChybaNastroje.
namespace kvelo::MCPData {

// The confidential projects as projekty.json says at this moment. Throws
// when the list cannot be read whole.
QSet<QString> duverneTed();

// The failure for a transcript of a confidential project.
MCPChybaNastroje duvernyPrepis();

// The library that AI may see, as the files are at this moment, without the
// transcripts' bodies (MCPIndex). Throws when the project list cannot be
// read whole, since then nobody knows which projects are confidential.
MCPKnihovna knihovna();

// A transcript of the library with its body, read from its file now. Throws
// when the file no longer holds that transcript.
Prepis cely(const Prepis& prepis);

using Rozdeleni = KontrolaAI::Rozdeleni;

// KontrolaAI::rozdel, logging the links it hid; the status of the files the
// index has just checked is taken from it.
Rozdeleni rozdel(QList<Prepis> prepisy, const QSet<QString>& duverne, const QString& koren);

using KontrolaAI::vyresenaCesta;

// Whether the path names a Markdown file (".md") directly inside a project
// folder directly inside the transcripts folder, links resolved.
bool jeSouborProjektu(const QString& cesta);

// The projects AI may see: the project list, the folders, the projects the
// transcripts name and "Nezařazeno", one per key, with their counts; sorted,
// "Nezařazeno" last.
QList<MCPProjekt> projekty(const MCPKnihovna& knihovna);

struct NalezProjektu {
    std::optional<MCPProjekt> presny;
    QList<MCPProjekt> podobne;
};

// The project of that name or folder name, else the projects whose names
// contain it or (for names of more than two characters) are contained in it.
NalezProjektu najdiProjekt(const QString& nazev, const QList<MCPProjekt>& projekty);

struct FiltrProjektu {
    std::optional<MCPProjekt> projekt;
    // Said in front of the answer when a similar name was taken.
    std::optional<QString> poznamka;
};

// A tool's project argument resolved to one project. Marks the call when
// it names a confidential project; throws for a name that matches no
// project or several.
FiltrProjektu filtrProjektu(const std::optional<QString>& nazev, const MCPKnihovna& knihovna,
                            MCPSber& sber);

// Whether the transcript is filed in the project.
bool patri(const Prepis& prepis, const MCPProjekt& projekt);

// The one visible transcript that the client meant by an id, a path, a
// file name, a title or a piece of one. Does not record it as touched;
// marks the call when it asked for a hidden transcript.
Prepis najdiPrepisBezZaznamu(const QString& co, const MCPKnihovna& knihovna, MCPSber& sber);

// najdiPrepisBezZaznamu over the library as it is now. An id that the index
// can answer alone (MCPIndex::jedinyPodleId) is found without a walk of the
// library, with the same answer.
Prepis najdiPrepis(const QString& co, MCPSber& sber);

// The failure for a text that matches several transcripts.
MCPChybaNastroje nejednoznacne(const QString& co, const QList<Prepis>& prepisy);

QString seznamNazvu(const QList<MCPProjekt>& projekty);

// The pieces of a text between white space.
QStringList slova(const QString& text);

// The folded form: folded for case, diacritics and width, trimmed.
QString slozeny(const QString& text);
// Whether `text` contains `hledany`, ignoring case, diacritics and width.
bool obsahuje(const QString& text, const QString& hledany);

// A name, title or path read from the library, on one line of an answer:
// each control character and line or paragraph separator becomes U+FFFD, so
// a file or folder name cannot start a line of its own.
QString naRadek(const QString& text);

// A free text as one cell of a one-line record: "–" when empty, breaks and
// tabs as spaces, no other control character and no "|".
QString bunka(const std::optional<QString>& text);

// "2026-11-01 Sun 10:00" in local time, "unknown date" for a transcript
// without a date.
QString datum(const QDateTime& datum);

// One list line: id | date | project | title | length | summary | file.
QString radek(const Prepis& prepis);
// Two or three lines, each ending with a line feed.
QString hlavicka(const Prepis& prepis);
// "# ", the title and a line feed, then the header.
QString zahlavi(const Prepis& prepis);
// "File: ", the path, an empty line and the file as stored.
QString markdown(const Prepis& prepis);
// The title, the header and one line per speaker's turn, without times.
QString prosty(const Prepis& prepis);

// Every occurrence of `hledany` in `text`, ignoring case, diacritics and
// width, in order and without overlaps.
QList<Rozsah> vyskyty(const QString& hledany, const QString& text);
QList<Rozsah> vyskyty(const QString& hledany, const SlozenyText& text);

// The text around the first hit, 200 characters on each side, hits in
// bold, on one line.
QString uryvek(const QString& text, const QList<Rozsah>& hity);

}  // namespace kvelo::MCPData
