#include "wizard/PruvodceOkno.h"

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

}  // namespace kvelo::PruvodceOkno
