#include "naming/PauzaPojmenovani.h"

#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"

namespace kvelo {

std::optional<QDateTime> PauzaVNastaveni::nacti() const {
    return Nastaveni::domena().datum(KliceNastaveni::pojmenovaniPauzaDo);
}

void PauzaVNastaveni::uloz(const QDateTime& doKdy) {
    Nastaveni::domena().nastavDatum(KliceNastaveni::pojmenovaniPauzaDo, doKdy);
}

}  // namespace kvelo
