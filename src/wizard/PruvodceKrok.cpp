/*
 * Converts between the wizard's steps and their numbers and names them. Moving forward or back is
 * arithmetic on the number, with krokZCisla as the one place that checks the range, so the steps
 * must stay numbered without gaps.
 */
#include "wizard/PruvodceKrok.h"

#include "wizard/PruvodceText.h"

namespace kvelo {

// The check precedes the cast because the number may come from the store; 0 or 9 gives none
// instead of an invalid step.
std::optional<PruvodceKrok> krokZCisla(int c) {
    if (c < cislo(PruvodceKrok::vitej) || c > cislo(PruvodceKrok::hotovo)) {
        return std::nullopt;
    }
    return static_cast<PruvodceKrok>(c);
}

std::optional<PruvodceKrok> dalsi(PruvodceKrok krok) {
    // From hotovo, 8 + 1 = 9 is out of range, so the result is none.
    return krokZCisla(cislo(krok) + 1);
}

std::optional<PruvodceKrok> predchozi(PruvodceKrok krok) {
    return krokZCisla(cislo(krok) - 1);
}

QString nazev(PruvodceKrok krok) {
    switch (krok) {
        case PruvodceKrok::vitej:
            return PruvodceText::krokVitej();
        case PruvodceKrok::mikrofon:
            return PruvodceText::krokMikrofon();
        case PruvodceKrok::zvukOstatnich:
            return PruvodceText::krokZvukOstatnich();
        case PruvodceKrok::pravidla:
            return PruvodceText::krokPravidla();
        case PruvodceKrok::pojmenovani:
            return PruvodceText::krokPojmenovani();
        case PruvodceKrok::projekty:
            return PruvodceText::krokProjekty();
        case PruvodceKrok::zkusebniNahravka:
            return PruvodceText::krokZkusebni();
        case PruvodceKrok::hotovo:
            return PruvodceText::krokHotovo();
    }
    // Reached only by a value that matches no enumerator.
    return {};
}

}  // namespace kvelo
