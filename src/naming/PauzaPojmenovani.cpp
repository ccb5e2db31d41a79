/*
 * Keeps the end of the naming pause as one item of the stored settings, with no copy held here.
 */
#include "naming/PauzaPojmenovani.h"

#include "core/Nastaveni.h"

namespace kvelo {

std::optional<QDateTime> PauzaVNastaveni::nacti() const {
    return Nastaveni::ulozene().cti(PolozkyNastaveni::pojmenovaniPauzaDo);
}

void PauzaVNastaveni::uloz(const QDateTime& doKdy) {
    Nastaveni::ulozene().zapis(PolozkyNastaveni::pojmenovaniPauzaDo, doKdy);
}

}  // namespace kvelo
