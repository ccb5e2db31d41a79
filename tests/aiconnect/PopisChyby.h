#pragma once

#include "aiconnect/PAChyba.h"

#include <QString>

// The printed description of the `Chyba` that `akce` throws, or
// "(bez chyby)" when it throws none.
template <typename Chyba, typename F>
QString popisChyby(F&& akce) {
    try {
        akce();
    } catch (const Chyba& chyba) {
        return chyba.popis();
    }
    return QStringLiteral("(bez chyby)");
}
