/*
 * Tells a current start from an outdated one by number: once novy() has returned 2, dokonci(1)
 * gives false and leaves attempt 2 waiting.
 */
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

ZkusebniPokus::Krok ZkusebniPokus::predStartem(double uplynulo, bool startCeka) {
    if (startCeka) {
        return uplynulo > 1 ? Krok::cekaNaPovoleni : Krok::cekat;
    }
    return uplynulo > 4 ? Krok::nespustiloSe : Krok::cekat;
}

}  // namespace kvelo
