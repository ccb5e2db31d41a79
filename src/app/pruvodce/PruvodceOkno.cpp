/*
 * Limits how often the due wizard opens unasked by comparing a stored count with maxAutomatickych;
 * while it is due, either it may open or the menu offers it.
 */
#include "app/pruvodce/PruvodceOkno.h"

#include "app/pruvodce/PruvodceModel.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceSluzby.h"

namespace kvelo::PruvodceOkno {

bool maSeOtevritSam(const UlozistePruvodce& ulozeno) {
    return PruvodceModel::maSeUkazat(ulozeno) && ulozeno.automatickychOtevreni() < maxAutomatickych;
}

bool nabidnoutDokonceni(const UlozistePruvodce& ulozeno) {
    return PruvodceModel::maSeUkazat(ulozeno) &&
           ulozeno.automatickychOtevreni() >= maxAutomatickych;
}

std::optional<bool> zapocitejOtevreniSam(UlozistePruvodce& ulozeno) {
    if (!PruvodceModel::maSeUkazat(ulozeno)) {
        return std::nullopt;
    }
    const int pocet = ulozeno.automatickychOtevreni();
    if (pocet >= maxAutomatickych) {
        return std::nullopt;
    }
    ulozeno.nastavAutomatickychOtevreni(pocet + 1);
    // pocet predates this opening: a stored 0 becomes 1 and gives true, the next start gives
    // false.
    return pocet == 0;
}

}  // namespace kvelo::PruvodceOkno
