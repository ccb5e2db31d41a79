#pragma once

#include <QtGlobal>

namespace kvelo::Sklad {

// What the store knows of a transcript file without reading it.
struct StavSouboru {
    bool odlozeny = false;  // its contents are not on this computer yet
    qint64 velikost = 0;    // bytes
    double zmena = 0;       // modification time, seconds since 1970 with fraction
    bool odkaz = false;     // the name is a symbolic link

    friend bool operator==(const StavSouboru&, const StavSouboru&) = default;
};

}  // namespace kvelo::Sklad
