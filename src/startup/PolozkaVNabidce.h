#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The application's own entry in the desktop's application menu. An
// installation brings kvelo.desktop and the hicolor icons; a program started
// from where it was built has neither, and the desktop then shows it without
// a name or an icon of its own, while its notifications name both. At start
// the program writes them into the user's data folder, pointing at itself,
// unless an entry is already on the XDG data path.
namespace kvelo::PolozkaVNabidce {

// Where the desktop looks: the user's data folder ($XDG_DATA_HOME) first,
// then the system's ($XDG_DATA_DIRS).
struct MistaDat {
    QString uzivatele;
    QStringList systemova;
};

enum class Krok {
    zapsat,        // no entry anywhere
    prepsat,       // the entry this program wrote names another program or lacks its icon
    nic,           // the entry this program wrote fits
    nainstalovana  // an installed entry, which is left alone
};

// The key that marks an entry this program wrote itself.
QString znacka();

// What the start does about the entry for `program`.
Krok krok(const MistaDat& mista, const QString& program);

// Writes the entry and the icons into mista.uzivatele; returns what failed,
// or an empty text.
QString zapis(const QString& slozkaUzivatele, const QString& program);

// Looks, writes when needed and returns the log line.
QString priStartu(const MistaDat& mista, const QString& program);

// The desktop's own places; none in a test build without a test home,
// which must not add entries to the real user's menu.
std::optional<MistaDat> mistaPlochy();

}  // namespace kvelo::PolozkaVNabidce
