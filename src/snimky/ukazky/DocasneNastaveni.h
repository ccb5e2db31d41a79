#pragma once

#include "core/Nastaveni.h"

#include <memory>

namespace kvelo {

// Sets the setting for as long as the result lives, then puts back the value
// it had: a render's sample setting leaves no trace. Main thread.
template <typename T>
std::shared_ptr<void> docasneNastaveni(const Polozka<T>& polozka, const T& hodnota) {
    Nastaveni& nastaveni = Nastaveni::shared();
    const T pred = nastaveni.cti(polozka);
    nastaveni.zapis(polozka, hodnota);
    return std::shared_ptr<void>(
        nullptr, [&polozka, pred](void*) { Nastaveni::shared().zapis(polozka, pred); });
}

}  // namespace kvelo
