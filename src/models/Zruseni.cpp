#include "models/Zruseni.h"

#include "core/Hodiny.h"

#include <chrono>

namespace kvelo {

void Zruseni::zrus() {
    {
        const Zamek drzeni(zamek_);
        zruseno_ = true;
    }
    podminka_.notify_all();
}

bool Zruseni::zruseno() const {
    const Zamek drzeni(zamek_);
    return zruseno_;
}

bool Zruseni::cekej(double sekundy) const {
    const double konec = Hodiny::monotonni() + sekundy;
    Zamek drzeni(zamek_);
    while (!zruseno_ && Hodiny::monotonni() < konec) {
        // Short slices: the installed clock may be one that only moves when
        // a test says so, and it has no way to wake us.
        drzeni.cekejNejdele(podminka_, std::chrono::milliseconds(10));
    }
    return !zruseno_;
}

}  // namespace kvelo
