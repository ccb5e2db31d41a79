#include "core/Hodiny.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <thread>

namespace kvelo {

std::int64_t ZdrojCasu::monotonniNs() const {
    return std::llround(monotonni() * 1e9);
}

}  // namespace kvelo

namespace kvelo::Hodiny {

namespace {

double sekundy(clockid_t hodiny) {
    timespec ted{};
    ::clock_gettime(hodiny, &ted);
    return static_cast<double>(ted.tv_sec) + static_cast<double>(ted.tv_nsec) * 1e-9;
}

class SystemoveHodiny final : public ZdrojCasu {
public:
    QDateTime ted() const override { return QDateTime::currentDateTime(); }
    double monotonni() const override { return sekundy(CLOCK_MONOTONIC); }
    double vcetneSpanku() const override { return sekundy(CLOCK_BOOTTIME); }
    std::int64_t monotonniNs() const override {
        timespec ted{};
        ::clock_gettime(CLOCK_MONOTONIC, &ted);
        return static_cast<std::int64_t>(ted.tv_sec) * 1'000'000'000 + ted.tv_nsec;
    }
};

// Read from any thread; replaced only by tests.
std::atomic<const ZdrojCasu*>& instalovany() {
    static std::atomic<const ZdrojCasu*> zdroj{&systemove()};
    return zdroj;
}

// Readings under way. A replaced source goes back only once none is left,
// so a thread that picked up a test's clock just before the test ended
// never calls into a clock that is being destroyed.
std::atomic<int>& rozectenych() {
    static std::atomic<int> pocet{0};
    return pocet;
}

template <typename F>
auto precti(F cteni) {
    rozectenych().fetch_add(1);
    const auto vysledek = cteni(*instalovany().load());
    rozectenych().fetch_sub(1);
    return vysledek;
}

}  // namespace

const ZdrojCasu& systemove() {
    // Never destroyed: the log stamps lines with the time while static
    // objects are being torn down.
    static const SystemoveHodiny* const hodiny = new SystemoveHodiny;
    return *hodiny;
}

QDateTime ted() {
    return precti([](const ZdrojCasu& z) { return z.ted(); });
}

QDateTime tedUtc() {
    // The system's clock is read in UTC straight away: the local time first
    // would look the time zone up (a stat of its file) at every reading, ten
    // times a second while a recording runs.
    return precti([](const ZdrojCasu& z) {
        return &z == &systemove() ? QDateTime::currentDateTimeUtc() : z.ted().toUTC();
    });
}

double monotonni() {
    return precti([](const ZdrojCasu& z) { return z.monotonni(); });
}

double vcetneSpanku() {
    return precti([](const ZdrojCasu& z) { return z.vcetneSpanku(); });
}

double nejdelsiCekani(double sekundy) {
    return std::max(precti([sekundy](const ZdrojCasu& z) { return z.nejdelsiCekani(sekundy); }),
                    0.0);
}

std::int64_t monotonniNs() {
    return precti([](const ZdrojCasu& z) { return z.monotonniNs(); });
}

Nahrada::Nahrada(const ZdrojCasu& zdroj) : predchozi_(instalovany().exchange(&zdroj)) {}

Nahrada::~Nahrada() {
    instalovany().store(predchozi_);
    while (rozectenych().load() != 0) {
        std::this_thread::yield();
    }
}

}  // namespace kvelo::Hodiny
