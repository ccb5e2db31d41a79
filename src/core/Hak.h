#pragma once

#include "core/Mutex.h"

#include <functional>
#include <utility>

namespace kvelo {

// A callback that one thread installs while other threads call it. It is
// replaced and read under a lock, and every call runs a copy taken under
// that lock, so installing a new one never destroys the one that runs.
template <class Podpis>
class Hak;

template <class Vysledek, class... Argumenty>
class Hak<Vysledek(Argumenty...)> {
public:
    using Funkce = std::function<Vysledek(Argumenty...)>;

    Hak() = default;
    Hak(const Hak&) = delete;
    Hak& operator=(const Hak&) = delete;

    Hak& operator=(Funkce funkce) {
        {
            const Zamek z(zamek_);
            funkce_.swap(funkce);
        }
        // The one replaced ends here, outside the lock: its captures may
        // take locks of their own.
        return *this;
    }

    Funkce kopie() const {
        const Zamek z(zamek_);
        return funkce_;
    }

    explicit operator bool() const {
        const Zamek z(zamek_);
        return static_cast<bool>(funkce_);
    }

    // Throws std::bad_function_call when nothing is installed.
    Vysledek operator()(Argumenty... argumenty) const {
        return kopie()(std::forward<Argumenty>(argumenty)...);
    }

private:
    mutable Mutex zamek_;
    Funkce funkce_ KVELO_GUARDED_BY(zamek_);
};

}  // namespace kvelo
