#include "wizard/PruvodceKrok.h"

namespace kvelo {

std::optional<PruvodceKrok> krokZCisla(int c) {
    if (c < cislo(PruvodceKrok::vitej) || c > cislo(PruvodceKrok::hotovo)) {
        return std::nullopt;
    }
    return static_cast<PruvodceKrok>(c);
}

std::optional<PruvodceKrok> dalsi(PruvodceKrok krok) {
    return krokZCisla(cislo(krok) + 1);
}

std::optional<PruvodceKrok> predchozi(PruvodceKrok krok) {
    return krokZCisla(cislo(krok) - 1);
}

}  // namespace kvelo
