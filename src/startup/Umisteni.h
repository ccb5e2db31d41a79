#pragma once

#include <QString>

#include <functional>

// The program refuses to run from a temporary location (a mounted image, a
// removable disk, the temporary folder), where it could neither start at
// login nor update itself, and asks the user to move it.
namespace kvelo::Umisteni {

// The pure test of a path: the other platform's markers ("/AppTranslocation/"
// anywhere, "/Volumes/" and "/private/var/folders/" at the start) and the
// Linux ones: the temporary folder `docasna`, /tmp and /var/tmp, removable
// media under /media and /run/media, and an AppImage's mount (".mount_…").
bool jeDocasne(const QString& cesta, const QString& docasna);
bool jeDocasne(const QString& cesta);

// The same test on the running program (Spousteni::cestaProgramu).
bool jeDocasne();

// The move prompt's texts.
QString zprava();
QString informace();

// Logs, asks through `zeptejSe` (true: the user chose "Otevřít složku
// Aplikace", which opens ~/Applications in the file manager) and ends the
// process with status 0. The dialog itself belongs to the views.
[[noreturn]] void vyzviAKonci(
    const std::function<bool(const QString& zprava, const QString& informace)>& zeptejSe);

}  // namespace kvelo::Umisteni
