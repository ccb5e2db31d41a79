#pragma once

#include "platform/plocha/ZaznamAplikace.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The applications the desktop has installed: one index of the desktop
// entries in the applications folders of the XDG data directories, built on
// a thread of its own, since those folders may hold anything (a pipe that
// never answers, a file of gigabytes) and the windows that ask must not
// wait. A lookup answers from the index alone, a found application and an
// unknown identifier alike; the index is built anew when an applications
// folder changes, so an application installed later is found. Main thread.
namespace kvelo::RejstrikAplikaci {

// Told on the main thread whenever the index has changed: built, rebuilt
// or forgotten. Whoever shows an application asks again.
class Zmeny : public QObject {
    Q_OBJECT

signals:
    void zmenen();
};
Zmeny& zmeny();

// The entry the identifier matches, letter case aside, by its desktop-file
// id, its StartupWMClass or the program its Exec line starts; then the
// same for each of the other names the desktop knows it by. None for an
// empty identifier, when no entry matches, and while the index is still
// being built (asking starts the build).
std::optional<ZaznamAplikace> najdi(const QString& id);

// Every entry by its desktop-file id, in the order the folders give them
// (each id once: the first folder's entry wins, as the desktop finds it);
// empty while the index is being built.
struct Polozka {
    QString id;
    ZaznamAplikace zaznam;
};
QList<Polozka> vsechny();

// Whether the index is there to answer.
bool pripraven();

// The other names the desktop knows an identifier's application by (its
// desktop-file ids and programs), which a lookup tries after the
// identifier itself: call detection names applications by identifiers of
// its own. Forgets the index, which is built again for the environment of
// now; with names given, the build starts at once.
void nastavDalsiJmena(std::function<QStringList(const QString&)> jmena);

}  // namespace kvelo::RejstrikAplikaci
