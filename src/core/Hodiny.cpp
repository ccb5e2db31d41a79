#include "core/Hodiny.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>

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

const ZdrojCasu& zdroj() {
    return *instalovany().load(std::memory_order_acquire);
}

}  // namespace

const ZdrojCasu& systemove() {
    // Never destroyed: the log stamps lines with the time while static
    // objects are being torn down.
    static const SystemoveHodiny* const hodiny = new SystemoveHodiny;
    return *hodiny;
}

QDateTime ted() {
    return zdroj().ted();
}

QDateTime tedUtc() {
    return zdroj().ted().toUTC();
}

double monotonni() {
    return zdroj().monotonni();
}

double vcetneSpanku() {
    return zdroj().vcetneSpanku();
}

double nejdelsiCekani(double sekundy) {
    return std::max(zdroj().nejdelsiCekani(sekundy), 0.0);
}

std::int64_t monotonniNs() {
    return zdroj().monotonniNs();
}

Nahrada::Nahrada(const ZdrojCasu& zdroj)
    : predchozi_(instalovany().exchange(&zdroj, std::memory_order_acq_rel)) {}

Nahrada::~Nahrada() {
    instalovany().store(predchozi_, std::memory_order_release);
}

}  // namespace kvelo::Hodiny
