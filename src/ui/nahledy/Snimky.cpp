#include "Snimky.h"

namespace kvelo {

QList<Snimek> vyrobSnimky(const QString& slozka, AppStav& stav) {
    QList<Snimek> vysledek = vyrobNahledyIkony(slozka);
    for (const Nahled& nahled : nahledy(stav)) {
        vysledek += vykresli(nahled, slozka);
    }
    return vysledek;
}

}  // namespace kvelo
