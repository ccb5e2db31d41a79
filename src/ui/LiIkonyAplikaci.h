#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Applications by the identifier that call detection reports: their name
// and icon from the desktop entry that installs them. Entries are found in
// the applications folders of the XDG data directories; the identifier
// matches an entry, letter case aside, by the entry's desktop-file id, its
// StartupWMClass or the program its Exec line starts. A found application
// is kept for the life of the process; one not found is looked for again
// next time, so an application installed later is found. Main thread.
namespace kvelo::LiIkonyAplikaci {

struct Aplikace {
    QString nazev;
    QIcon ikona;  // null when the entry names none the desktop has
};

// None for no or an empty identifier, and when no entry matches. The name
// is the entry's Name in the user's language when it has one.
std::optional<Aplikace> aplikace(const std::optional<QString>& bundleID);

// The other names the desktop knows an identifier's application by (its
// desktop-file ids and programs), which the lookup tries after the
// identifier itself: call detection names applications by identifiers of
// its own. The application installs them once at start; none by default.
void nastavDalsiJmena(std::function<QStringList(const QString&)> jmena);

// The application's icon; a null icon when there is none.
QIcon ikona(const std::optional<QString>& bundleID);

// The applications a user can pick: every entry of the applications
// folders not marked NoDisplay or Hidden, by its desktop-file id, ordered
// by name. Reads every entry: for a chooser, not for every row.
struct Nainstalovana {
    QString id;
    Aplikace aplikace;
};
QList<Nainstalovana> nainstalovane();

// The generic application icon, for an application without one.
QIcon obecna();

}  // namespace kvelo::LiIkonyAplikaci
