#pragma once

#include <QString>

namespace kvelo {

// A browser whose tabs Kvelo may read to see meetings in them, as the
// wizard's done step offers it.
struct PruvodceProhlizec {
    // Whether Kvelo can read a browser's tabs: not known yet, readable, refused,
    // or the browser is not running so it cannot be told.
    enum class Stav { nezjisteno, povoleno, zamitnuto, nebezi };

    QString id;  // the browser's identifier
    QString nazev;
    Stav stav = Stav::nezjisteno;

    bool operator==(const PruvodceProhlizec&) const = default;
};

}  // namespace kvelo
