#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// Applications by the identifier that call detection reports: their name
// and icon from the desktop entry that installs them, as the desktop's
// index of applications has them. The index is built in the background;
// until it is there, no application is known, and a view that shows one
// asks again when `sleduj` tells it the index has changed. Main thread.
namespace kvelo::LiIkonyAplikaci {

struct Aplikace {
    QString nazev;
    QIcon ikona;  // null when the entry names none the desktop has
};

// None for no or an empty identifier, when no entry matches and while the
// index is being built. The name is the entry's Name in the user's
// language when it has one.
std::optional<Aplikace> aplikace(const std::optional<QString>& bundleID);

// The other names the desktop knows an identifier's application by (its
// desktop-file ids and programs), which the lookup tries after the
// identifier itself: call detection names applications by identifiers of
// its own. The application installs them once at start, which also starts
// the index; none by default. Everything known so far is forgotten.
void nastavDalsiJmena(std::function<QStringList(const QString&)> jmena);

// The application's icon; a null icon when there is none.
QIcon ikona(const std::optional<QString>& bundleID);

// The applications a user can pick: every entry of the applications
// folders not marked NoDisplay or Hidden, by its desktop-file id, ordered
// by name; none while the index is being built. Each icon is loaded when it
// is first drawn (OdlozenaIkona), the generic one where the entry has none.
struct Nainstalovana {
    QString id;
    Aplikace aplikace;
};
QList<Nainstalovana> nainstalovane();

// Calls `priZmene` whenever the index has changed, until `kontext` ends.
void sleduj(QObject* kontext, std::function<void()> priZmene);

// Whether the index is there to answer.
bool pripraveno();

// The generic application icon, for an application without one.
QIcon obecna();

}  // namespace kvelo::LiIkonyAplikaci
