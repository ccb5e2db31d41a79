#include "recorder/NahravacCas.h"

#include "core/Hodiny.h"

#include <cmath>

namespace kvelo {

double nahravacUptime() {
    return Hodiny::monotonni();
}

namespace NahravacCas {

HostCas ted() {
    return static_cast<HostCas>(Hodiny::monotonniNs());
}

double sekundy(HostCas od, HostCas do_) {
    return static_cast<double>(static_cast<std::int64_t>(do_ - od)) / 1e9;
}

HostCas host(double sekund) {
    if (!(sekund > 0)) {
        return 0;
    }
    return static_cast<HostCas>(std::llround(sekund * 1e9));
}

HostCas spanek() {
    // Both readings come from one source; the difference is what the clock
    // that counts through sleep has gained on the one that does not.
    const double rozdil = Hodiny::vcetneSpanku() - Hodiny::monotonni();
    return host(rozdil);
}

bool spalo(HostCas od) {
    const HostCas nyni = spanek();
    return nyni > od && sekundy(od, nyni) > 0.2;
}

}  // namespace NahravacCas
}  // namespace kvelo
