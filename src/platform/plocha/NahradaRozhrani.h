#pragma once

#include "core/PravidlaVlaken.h"

#include <QtGlobal>

#include <utility>

namespace kvelo {

// Installs a form of an interface (not owned) for as long as it lives, and
// puts the previous one back afterwards: the application installs the real
// ones for its run, a test its own over them.
template <class Rozhrani>
class NahradaRozhrani {
public:
    explicit NahradaRozhrani(Rozhrani& forma)
        : predchozi_(std::exchange(Rozhrani::nainstalovane(), &forma)) {}
    ~NahradaRozhrani() { Rozhrani::nainstalovane() = predchozi_; }
    NahradaRozhrani(const NahradaRozhrani&) = delete;
    NahradaRozhrani& operator=(const NahradaRozhrani&) = delete;

private:
    Rozhrani* predchozi_;
};

// The installed form; asking for one before any is installed is a fault of
// the program and ends it: a mode that shows windows installs the real
// forms first, and a headless test would otherwise wait on a real dialog.
template <class Rozhrani>
Rozhrani& nainstalovana(Rozhrani* forma, const char* nazev) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (forma == nullptr) {
        qFatal("%s: nothing is installed; the application installs the real ones at its start",
               nazev);
    }
    return *forma;
}

}  // namespace kvelo
