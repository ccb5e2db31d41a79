#include "core/Hodiny.h"

#include <ctime>

namespace kvelo::Hodiny {

namespace {

double sekundy(clockid_t hodiny) {
    timespec ted{};
    ::clock_gettime(hodiny, &ted);
    return static_cast<double>(ted.tv_sec) + static_cast<double>(ted.tv_nsec) * 1e-9;
}

}  // namespace

double monotonni() {
    return sekundy(CLOCK_MONOTONIC);
}

double vcetneSpanku() {
    return sekundy(CLOCK_BOOTTIME);
}

}  // namespace kvelo::Hodiny
