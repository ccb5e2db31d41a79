#include "wizard/ZkusebniPokus.h"

namespace kvelo {

int ZkusebniPokus::novy() {
    ++cislo;
    cekajici = cislo;
    return cislo;
}

bool ZkusebniPokus::dokonci(int pokus) {
    if (cekajici != pokus) {
        return false;
    }
    cekajici.reset();
    return true;
}

}  // namespace kvelo
