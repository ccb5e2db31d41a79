#pragma once

#include <QString>

namespace kvelo {

// Whether the file at `cesta` is an AppImage of Kvelo, which is what a copy
// started from one registers as its program (the executable inside lives
// only as long as the image is mounted): a file name ending in ".AppImage"
// whose name begins with "kvelo" followed by no further letter, whatever the
// letter case ("Kvelo-1.4-x86_64.AppImage", "kvelo.AppImage"; not
// "kvelograph.AppImage"). Looks at the path alone.
bool jeAppImageKvela(const QString& cesta);

}  // namespace kvelo
