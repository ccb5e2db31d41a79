/*
 * Sums the sound of the last minute in a ring of one-second bins; pridej clears the seconds passed
 * since the previous call before it adds to the current one.
 */
#include "recorder/OknoZvuku.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kvelo {

void OknoZvuku::pridej(double cas, bool zvuk) {
    const auto s = static_cast<long long>(std::floor(std::max(cas, 0.0)));
    // The first call, a step back in time or a jump of 60 s or more leaves no bin worth keeping.
    if (posledniKos < 0 || s < posledniKos || s - posledniKos >= delka) {
        kose.fill(0);
    } else {
        for (long long k = posledniKos + 1; k <= s; ++k) {
            kose[static_cast<std::size_t>(k % delka)] = 0;
        }
    }
    // A jump in time stands for at most one second.
    const double kolik = posledniCas ? std::clamp(cas - *posledniCas, 0.0, 1.0) : 0.1;
    posledniKos = s;
    posledniCas = cas;
    if (zvuk) {
        kose[static_cast<std::size_t>(s % delka)] += kolik;
    }
}

double OknoZvuku::sekundZvuku() const {
    return std::accumulate(kose.begin(), kose.end(), 0.0);
}

bool OknoZvuku::maObsah() const {
    return sekundZvuku() >= 1.95;
}

}  // namespace kvelo
