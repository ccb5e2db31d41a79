/*
 * Maps permission states to their raw texts and back; the reverse direction searches with text(),
 * so the spellings exist in one place.
 */
#include "wizard/PruvodcePovoleni.h"

namespace kvelo {

QString text(PruvodcePovoleni stav) {
    switch (stav) {
        // Shares the final return, which also covers a value outside the enumerators.
        case PruvodcePovoleni::nezjisteno:
            break;
        case PruvodcePovoleni::ceka:
            return QStringLiteral("ceka");
        case PruvodcePovoleni::povoleno:
            return QStringLiteral("povoleno");
        case PruvodcePovoleni::zamitnuto:
            return QStringLiteral("zamitnuto");
    }
    return QStringLiteral("nezjisteno");
}

std::optional<PruvodcePovoleni> povoleniZTextu(const QString& t) {
    // A new state must be added to this list as well, or its text would not be recognised.
    for (const PruvodcePovoleni s : {PruvodcePovoleni::nezjisteno, PruvodcePovoleni::ceka,
                                     PruvodcePovoleni::povoleno, PruvodcePovoleni::zamitnuto}) {
        if (t == text(s)) {
            return s;
        }
    }
    return std::nullopt;
}

}  // namespace kvelo
