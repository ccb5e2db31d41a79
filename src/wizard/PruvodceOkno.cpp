/*
 * Keeps the process-wide flag for the open wizard window and decides how an unfinished wizard is
 * brought up.
 */
#include "wizard/PruvodceOkno.h"

#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceModel.h"
#include "wizard/PruvodceSluzby.h"

#include <atomic>

namespace kvelo::PruvodceOkno {

namespace {
std::atomic_bool otevreno = false;
}

bool jeOtevrene() {
    return otevreno;
}

void nastavOtevrene(bool otevrene) {
    otevreno = otevrene;
}

// Complements nabidnoutDokonceni: while the wizard is due, 0 or 1 earlier openings let it open
// itself, and from 2 it is only offered.
bool maSeOtevritSam(const UlozistePruvodce& ulozeno) {
    return PruvodceModel::maSeUkazat(ulozeno) && ulozeno.automatickychOtevreni() < maxAutomatickych;
}

bool nabidnoutDokonceni(const UlozistePruvodce& ulozeno) {
    return PruvodceModel::maSeUkazat(ulozeno) &&
           ulozeno.automatickychOtevreni() >= maxAutomatickych;
}

}  // namespace kvelo::PruvodceOkno
