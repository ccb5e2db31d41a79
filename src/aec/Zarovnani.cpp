/*
 * Turns two recordings into a delay curve. A first pass estimates the delay along them; if the
 * estimates show a clock drift, a second pass measures again with that drift passed in, and its
 * curve replaces the first only if it has more points. The statistics are read from the curve that
 * was kept.
 */
#include "aec/Zarovnani.h"

#include "aec/RealnaFft.h"
#include "aec/ZvukovyFormat.h"

#include <algorithm>
#include <cmath>

namespace kvelo::aec {

namespace {

constexpr size_t oknoOdhadu = 131072;

void vypis(std::FILE* ladeni, const char* znacka, const std::vector<Odhad>& odhady) {
    if (ladeni == nullptr) {
        return;
    }
    for (const Odhad& o : odhady) {
        std::fprintf(ladeni, "%s t=%.1f zp=%.2f ms z=%.1f\n", znacka, o.t, o.d * 1000, o.z);
    }
}

}  // namespace

// The drift is the median slope over pairs of estimates at least 30 s apart, so a few stray
// estimates hardly move it. Example: 20 ms at 0 s and 30 ms at 100 s give 0.010 / 100 = 1e-4, or
// 100 ppm.
double driftOdhadu(const std::vector<Odhad>& odhady) {
    const size_t n = odhady.size();
    if (n < 6) {
        return 0;
    }
    // Thins long lists, because the pairs grow with the square of n: 1500 estimates give a step of
    // 5 and 300 points.
    const size_t m = std::max<size_t>(1, n / 300);
    std::vector<double> sklony;
    for (size_t i = 0; i < n; i += m) {
        for (size_t j = i + 1; j < n; j += m) {
            const double rozpeti = odhady[j].t - odhady[i].t;
            if (rozpeti >= 30) {
                sklony.push_back((odhady[j].d - odhady[i].d) / rozpeti);
            }
        }
    }
    if (sklony.size() <= 4) {
        return 0;
    }
    const auto stred = sklony.begin() + static_cast<std::ptrdiff_t>(sklony.size() / 2);
    std::nth_element(sklony.begin(), stred, sklony.end());
    const double drift = *stred;
    return std::abs(drift) >= 3e-5 && std::abs(drift) <= 5e-4 ? drift : 0;
}

Zarovnani zarovnej(WavVstup& mic, WavVstup& ref, const TabulkaZpozdeni& tabulka, double prahZ,
                   bool zapnuto, std::FILE* ladeni) {
    RealnaFft fft(oknoOdhadu);
    Zarovnani z;
    const PrubehOdhadu prvni = odhadniZpozdeni(mic, ref, prahZ, 0, tabulka, fft);
    vypis(ladeni, "odhad", prvni.odhady);
    z.prvniAktivni = prvni.prvniAktivni;
    if (!zapnuto) {
        return z;
    }

    z.krivka = KrivkaZpozdeni::proloz(prvni.odhady);
    if (const double drift = driftOdhadu(prvni.odhady); drift != 0) {
        const PrubehOdhadu druhy = odhadniZpozdeni(mic, ref, prahZ, drift, tabulka, fft);
        vypis(ladeni, "odhad2", druhy.odhady);
        KrivkaZpozdeni sDriftem = KrivkaZpozdeni::proloz(druhy.odhady);
        if (sDriftem.pocetBodu() > z.krivka.pocetBodu()) {
            z.krivka = std::move(sDriftem);
        }
    }

    z.odhadu = z.krivka.pocetBodu();
    // Three sections mean two jumps; without the test an empty list would give -1.
    z.skoku = z.krivka.useky().empty() ? 0 : static_cast<int64_t>(z.krivka.useky().size()) - 1;
    z.msZacatek = z.krivka.zpozdeni(0) * 1000;
    z.msKonec = z.krivka.zpozdeni(static_cast<double>(mic.pocetVzorku()) / vzorkovani) * 1000;
    z.ppm = z.krivka.ppm();
    z.krivka.pretoc();
    return z;
}

}  // namespace kvelo::aec
