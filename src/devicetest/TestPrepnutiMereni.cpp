/*
 * Measures how much reference sound is lost or doubled between two recorded segments, and finds
 * runs of digital silence in one. For a boundary, a short mono window is loaded from each side at
 * the reference's rate and located in the reference by normalised cross-correlation. The distance
 * between the two positions, less the distance a seamless cut would give, is the loss. The prefix
 * energies passed in must come from the same reference samples, because the search indexes both
 * together.
 */
#include "devicetest/TestPrepnutiMereni.h"

#include "recorder/CafCteni.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

namespace kvelo {

namespace {

// A match: the lag counts samples from the start of the whole reference, not of the stretch
// searched, and the score runs from 0 to 1.
struct Nalez {
    std::int64_t posun = 0;
    double skore = 0;
};

// Memory from fftw_alloc_* must go back through fftw_free, so the default deleter would be wrong
// here.
struct FftwPamet {
    void operator()(void* p) const { fftw_free(p); }
};
// In FFTW only executing a plan is thread-safe; creating and destroying one is not, so concurrent
// searches would need a lock.
struct FftwPlan {
    void operator()(fftw_plan p) const { fftw_destroy_plan(p); }
};

// Smallest power of two not below `n`: 1000 gives 1024, 1024 stays, 0 gives 1.
std::size_t velikostFft(std::size_t n) {
    std::size_t v = 1;
    while (v < n) {
        v <<= 1;
    }
    return v;
}

// The forward transform of `data` zero-padded to `velikost`.
std::vector<std::complex<double>> spektrum(const float* data, std::size_t n, std::size_t velikost) {
    std::unique_ptr<double, FftwPamet> vstup(fftw_alloc_real(velikost));
    // The spectrum of real input is symmetric, so FFTW stores just the first half plus one bin.
    std::unique_ptr<fftw_complex, FftwPamet> vystup(fftw_alloc_complex(velikost / 2 + 1));
    std::unique_ptr<fftw_plan_s, FftwPlan> plan(
        fftw_plan_dft_r2c_1d(static_cast<int>(velikost), vstup.get(), vystup.get(), FFTW_ESTIMATE));
    // Filled after planning because planner flags other than FFTW_ESTIMATE overwrite the arrays.
    // The caller must keep `n` within `velikost`.
    std::fill_n(vstup.get(), velikost, 0.0);
    std::copy_n(data, n, vstup.get());
    fftw_execute(plan.get());
    std::vector<std::complex<double>> s(velikost / 2 + 1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = {vystup.get()[i][0], vystup.get()[i][1]};
    }
    return s;
}

// The lag of the reference that matches the window best within `rozsah`
// seconds of `ocekavano`, with its normalised correlation. All lags are
// scored at once: the cross-correlation is the inverse transform of the
// reference stretch's spectrum times the window's conjugate spectrum.
std::optional<Nalez> najdi(const std::vector<float>& okno, double ocekavano,
                           const std::vector<float>& ref, const std::vector<double>& energie,
                           double rRef, double rozsah) {
    const auto n = static_cast<std::int64_t>(okno.size());
    double e = 0;
    for (float v : okno) {
        e += static_cast<double>(v) * v;
    }
    // A silent window has no energy to normalise by; the negated test also catches NaN.
    if (!(e > 0) || n == 0) {
        return std::nullopt;
    }
    // The lags are clamped so that the whole window lies inside the reference. At 48000 Hz, 5 s
    // expected and 2 s either way give lags 144000 to 336000.
    const std::int64_t od = std::max<std::int64_t>(
        0, static_cast<std::int64_t>(std::floor(rRef * (ocekavano - rozsah))));
    const std::int64_t po =
        std::min<std::int64_t>(static_cast<std::int64_t>(ref.size()) - n,
                               static_cast<std::int64_t>(std::floor(rRef * (ocekavano + rozsah))));
    // Also taken when the reference is shorter than the window or the expected place lies too far
    // outside it.
    if (od >= po) {
        return std::nullopt;
    }
    // The stretch includes the window's length beyond the last lag, so the circular correlation
    // cannot wrap round into the lags that are read. With the lags above and a 9600-sample window,
    // 201600 samples are padded to 262144.
    const auto delka = static_cast<std::size_t>(po - od + n);
    const std::size_t velikost = velikostFft(delka);
    const auto a = spektrum(ref.data() + od, delka, velikost);
    const auto w = spektrum(okno.data(), okno.size(), velikost);

    std::unique_ptr<fftw_complex, FftwPamet> soucin(fftw_alloc_complex(velikost / 2 + 1));
    std::unique_ptr<double, FftwPamet> korelace(fftw_alloc_real(velikost));
    std::unique_ptr<fftw_plan_s, FftwPlan> plan(fftw_plan_dft_c2r_1d(
        static_cast<int>(velikost), soucin.get(), korelace.get(), FFTW_ESTIMATE));
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::complex<double> c = a[i] * std::conj(w[i]);
        soucin.get()[i][0] = c.real();
        soucin.get()[i][1] = c.imag();
    }
    fftw_execute(plan.get());

    std::optional<Nalez> nejlepsi;
    for (std::int64_t l = od; l <= po; ++l) {
        // Energy of the reference under the window at this lag, from two prefix sums instead of a
        // fresh loop.
        const double eRef =
            energie[static_cast<std::size_t>(l + n)] - energie[static_cast<std::size_t>(l)];
        if (!(eRef > 0)) {
            continue;
        }
        // FFTW's inverse is unnormalised, hence the division by the transform size.
        const double c = korelace.get()[l - od] / static_cast<double>(velikost);
        // The absolute value lets a recording with inverted polarity match equally well.
        const double skore = std::abs(c) / std::sqrt(eRef * e);
        if (!nejlepsi || skore > nejlepsi->skore) {
            nejlepsi = Nalez{l, skore};
        }
    }
    return nejlepsi;
}

}  // namespace

std::optional<std::vector<float>> testNactiMono(const QString& soubor, std::int64_t od,
                                                std::int64_t pocet, double naFrekvenci) {
    if (od < 0 || pocet <= 0) {
        return std::nullopt;
    }
    const auto caf = CafCteni::otevri(soubor);
    if (!caf || caf->snimku() < od + pocet) {
        return std::nullopt;
    }
    const auto data = caf->cti(od, pocet);
    if (!data) {
        return std::nullopt;
    }
    const int k = caf->kanaly();
    std::vector<float> s(static_cast<std::size_t>(pocet));
    for (std::size_t i = 0; i < s.size(); ++i) {
        float soucet = 0;
        for (int c = 0; c < k; ++c) {
            soucet += (*data)[i * k + c];
        }
        s[i] = soucet / static_cast<float>(k);
    }
    const double r = caf->frekvence();
    if (std::abs(r - naFrekvenci) <= 0.5) {
        return s;
    }
    // The duration is kept: 8820 frames at 44100 Hz become 9600 at 48000 Hz. Output sample 1 then
    // falls at 0.91875, between input samples 0 and 1.
    const auto m = static_cast<std::size_t>(std::floor(naFrekvenci * pocet / r));
    std::vector<float> vysledek(m);
    for (std::size_t i = 0; i < m; ++i) {
        const double o = r * static_cast<double>(i) / naFrekvenci;
        const auto j = static_cast<std::size_t>(o);
        if (j + 1 < s.size()) {
            const double f = o - static_cast<double>(j);
            vysledek[i] = static_cast<float>((1 - f) * s[j] + f * s[j + 1]);
        } else {
            // Past the last pair there is nothing to interpolate towards, so the final sample is
            // held.
            vysledek[i] = s[std::min(j, s.size() - 1)];
        }
    }
    return vysledek;
}

std::vector<BehNul> testBehyNul(const QString& soubor, double min) {
    std::vector<BehNul> behy;
    const auto caf = CafCteni::otevri(soubor);
    if (!caf || caf->snimku() == 0) {
        return behy;
    }
    const int k = caf->kanaly();
    const double r = caf->frekvence();
    std::int64_t zacatek = -1;
    // Closes the open run, if there is one, at the exclusive frame `konec` and drops it when
    // shorter than `min`. A start of -1 means no run is open; it outlives the read loop's pieces,
    // so silence across a piece border stays one run.
    const auto uzavri = [&](std::int64_t konec) {
        if (zacatek >= 0 && static_cast<double>(konec - zacatek) / r >= min) {
            behy.push_back(
                {static_cast<double>(zacatek) / r, static_cast<double>(konec - zacatek) / r});
        }
        zacatek = -1;
    };
    // Read in pieces of a few seconds so that a long segment never sits in
    // memory whole.
    const std::int64_t kus = static_cast<std::int64_t>(r) * 4 + 1;
    for (std::int64_t od = 0; od < caf->snimku(); od += kus) {
        const std::int64_t pocet = std::min(kus, caf->snimku() - od);
        const auto data = caf->cti(od, pocet);
        if (!data) {
            // A failed read discards the runs found so far rather than returning a partial list.
            return {};
        }
        for (std::int64_t i = 0; i < pocet; ++i) {
            bool nula = true;
            for (int c = 0; c < k && nula; ++c) {
                nula = (*data)[static_cast<std::size_t>(i * k + c)] == 0.0f;
            }
            if (nula && zacatek < 0) {
                zacatek = od + i;
            } else if (!nula) {
                uzavri(od + i);
            }
        }
    }
    // Silence lasting to the end of the file has no sounding frame after it to close it.
    uzavri(caf->snimku());
    return behy;
}

std::vector<double> testEnergie(const std::vector<float>& reference) {
    std::vector<double> e(reference.size() + 1, 0.0);
    for (std::size_t i = 0; i < reference.size(); ++i) {
        // Samples 1, 2, 3 give 0, 1, 5, 14; the energy of the last two is 14 - 1 = 13. Summing in
        // double limits rounding over a long reference.
        e[i + 1] = e[i] + static_cast<double>(reference[i]) * reference[i];
    }
    return e;
}

TestObsahPredelu testObsahPredelu(const QString& p, double offsetP, const QString& n,
                                  double offsetN, const std::vector<float>& ref,
                                  const std::vector<double>& energie, double rRef,
                                  double posunReference, double rozsah, double okno, double okraj,
                                  double prahKorelace) {
    const auto cafP = CafCteni::otevri(p);
    const auto cafN = CafCteni::otevri(n);
    if (!cafP || !cafN) {
        return ObsahKratky{};
    }
    const double rP = cafP->frekvence();
    const double rN = cafN->frekvence();
    const auto potrebaP = static_cast<std::int64_t>((okno + okraj) * rP);
    const auto potrebaN = static_cast<std::int64_t>((okno + okraj) * rN);
    if (cafP->snimku() < potrebaP || cafN->snimku() < potrebaN) {
        return ObsahKratky{};
    }
    // The window ends `okraj` before the segment does, keeping the samples right at the cut out of
    // the match.
    const std::int64_t startP = cafP->snimku() - potrebaP;
    const auto konec = testNactiMono(p, startP, static_cast<std::int64_t>(okno * rP), rRef);
    const auto zacatek = testNactiMono(n, static_cast<std::int64_t>(okraj * rN),
                                       static_cast<std::int64_t>(okno * rN), rRef);
    if (!konec || !zacatek) {
        return ObsahKratky{};
    }
    // Recording time turned into reference time: a 6 s segment at offset 0 with a shift of 1 s
    // puts the default window at 5.77 - 1 = 4.77 s.
    const double tP = offsetP + static_cast<double>(startP) / rP - posunReference;
    const auto nalezP = najdi(*konec, tP, ref, energie, rRef, rozsah);
    double t = 0;
    double ocekavanoN = offsetN + okraj - posunReference;
    if (nalezP) {
        t = static_cast<double>(nalezP->posun) / rRef;
        // The second search starts from where the first window was really found, so an error in
        // the shift carries over. Found at 4.80 instead of 4.77, with the next segment at 6 s, it
        // expects 4.80 + 0.26 = 5.06.
        ocekavanoN = t + (offsetN + okraj - posunReference - tP);
    }
    const auto nalezN = najdi(*zacatek, ocekavanoN, ref, energie, rRef, rozsah);
    if (nalezP && nalezN && nalezP->skore >= prahKorelace && nalezN->skore >= prahKorelace) {
        // In a seamless cut the window starts lie one window and two margins apart, 0.26 s by
        // default. Found at 4.80 and 5.11, 50 ms are missing; at 4.80 and 5.04, 20 ms are doubled.
        return ObsahZmeren{
            (static_cast<double>(nalezN->posun) / rRef - t - (okno + 2 * okraj)) * 1000.0,
            nalezP->skore, nalezN->skore};
    }
    // One weak side is enough to end here; both scores are passed on so that the report can show
    // which.
    return ObsahNenalezen{nalezP ? nalezP->skore : 0.0, nalezN ? nalezN->skore : 0.0};
}

}  // namespace kvelo
