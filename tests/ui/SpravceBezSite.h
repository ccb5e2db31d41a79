#pragma once

#include "models/SpravceModelu.h"

namespace kvelo::test {

// A model manager's surroundings for views: no older folders, no retries,
// and nobody who restarts a download when the network returns or the
// computer wakes.
inline SpravceModelu::Prostredi prostrediBezObnoveni() {
    SpravceModelu::Prostredi prostredi;
    prostredi.starsiSlozky = {};
    prostredi.pokusu = 0;
    prostredi.sit = nullptr;
    prostredi.probuzeni = nullptr;
    return prostredi;
}

}  // namespace kvelo::test
