#pragma once

#include "store/Prepis.h"
#include "store/Projekt.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The one rule that keeps transcripts of confidential projects from AI:
// how a project name becomes a comparison key, which projects are
// confidential according to projekty.json, and the filters over transcripts,
// paths and projects. The MCP server, the naming, INDEX.md and the AI
// connection window all apply it. Functions of their arguments, except
// stav(), which reads the project list afresh at every call; any thread or
// process may call them.
namespace kvelo::KontrolaAI {

struct Stav {
    enum class Druh {
        ok,         // the list was read whole (or does not exist)
        necitelne,  // a list exists but was not read whole: AI gets nothing
    };
    Druh druh = Druh::ok;
    QSet<QString> duverne;  // the keys of the confidential projects, when ok

    static Stav ok(QSet<QString> duverne) { return {Druh::ok, std::move(duverne)}; }
    static Stav necitelneStav() { return {Druh::necitelne, {}}; }

    friend bool operator==(const Stav&, const Stav&) = default;
};

// The comparison key of a project name: its safe folder name, folded for
// letter case, diacritics and character width, trimmed, composed.
QString klic(const QString& nazev);

// The state according to projekty.json.
Stav stav();
Stav stav(const QList<Projekt>& projekty, bool uplne);

bool jeDuverny(const QString& projekt, const QSet<QString>& duverne);

// The transcripts outside confidential projects, in their order.
QList<Prepis> viditelne(const QList<Prepis>& prepisy, const QSet<QString>& duverne);

// Whether the file lies in the folder of a confidential project directly
// under `koren`, whatever its front matter says.
bool jeVDuvernem(const QString& cesta, const QString& koren, const QSet<QString>& duverne);

// The projects that are not confidential, in their order: the only project
// catalogue the cloud naming ever receives.
QList<Projekt> katalogProCloud(const QList<Projekt>& projekty);

// The names of the confidential projects, sorted for the user's language.
QStringList nazvyDuvernych(const QList<Projekt>& projekty);

}  // namespace kvelo::KontrolaAI
