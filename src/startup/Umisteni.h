#pragma once

#include <QString>

// Whether a path is a temporary location (a mounted image, a removable disk,
// the temporary folder), from which a program could neither start at login
// nor update itself. On Linux the program runs from its build tree or its
// package's place, so nothing refuses to start over it; the self-tests keep
// the rule.
namespace kvelo::Umisteni {

// The pure test of a path: the other platform's markers ("/AppTranslocation/"
// anywhere, "/Volumes/" and "/private/var/folders/" at the start) and the
// Linux ones: the temporary folder `docasna`, /tmp and /var/tmp, removable
// media under /media and /run/media, and an AppImage's mount (".mount_…").
bool jeDocasne(const QString& cesta, const QString& docasna);
bool jeDocasne(const QString& cesta);

}  // namespace kvelo::Umisteni
