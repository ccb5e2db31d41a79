#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace kvelo {

// What Kvelo takes from an application's desktop entry: the keys of its
// [Desktop Entry] group that name and picture the application and tell by
// which window class and program call detection may know it. Any thread.
struct ZaznamAplikace {
    // Name in the user's language when the entry has one, without control
    // or direction characters: it is shown as the application's name.
    QString nazev;
    // An icon of the desktop's theme, by its name; empty for none.
    QString ikona;
    // The picture of an icon given as a file, already read; null for none,
    // and for a file that is no usable picture.
    QImage obrazek;
    QString trida;
    QString program;
    // NoDisplay or Hidden: installed, but not an application to pick.
    bool skryty = false;
};

// The entry at the path: none when it is not a regular file (a link is
// followed to what it names), is larger than an entry ever is, or has no
// name. A damaged entry gives what it has. `jazyk` is the user's locale's
// name ("cs_CZ"), whose Name[…] is preferred; an icon file is read at most
// `ikona` pixels on a side.
std::optional<ZaznamAplikace> prectiZaznamAplikace(const QString& cesta, const QString& jazyk,
                                                   int ikona);

// The picture at the path for an icon, at most `strana` pixels on a side:
// null when it is not a regular file, is too large a file or picture to be
// an icon, or does not decode.
QImage obrazekIkony(const QString& cesta, int strana);

}  // namespace kvelo
