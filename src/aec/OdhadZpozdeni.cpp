/*
 * Measures how far the microphone trails the reference by correlating half-overlapping windows of
 * both. Windows with too little reference activity or too quiet a microphone are skipped before
 * any transform is done. For the rest, the cross-spectrum is whitened and transformed back, and
 * the smoothed magnitude is searched for a peak, which must score high enough and may give way to
 * a slightly earlier one. The caller's FFT object supplies the working buffers, so each transform
 * overwrites the previous result.
 */
#include "aec/OdhadZpozdeni.h"

#include "aec/ZvukovyFormat.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace kvelo::aec {

namespace {

constexpr int64_t okno = 131072;
constexpr int64_t krok = 65536;
constexpr int blok = ramec;
// With 160-sample blocks at 16 kHz, 819 full blocks and a last one of 32 samples cover the window.
constexpr int bloku = 820;
constexpr int minAktivnichBloku = 82;
constexpr double prahAktivity = 32.768;   // −60 dBFS
constexpr double prahMikrofonu = 9.8304;  // about −70.5 dBFS
constexpr int prvniBin = 1638;            // about 200 Hz
constexpr int posledniBin = 57344;        // about 7000 Hz
constexpr int nejmensiZpozdeni = -300 * vzorkuNaMs;
constexpr int nejvetsiZpozdeni = 1000 * vzorkuNaMs;
constexpr int dosahDrivejsihoVrcholu = 480;

// The magnitude of a bin, as std::abs gives it (the squares summed in
// double precision, where no product of two spectra overflows), without the
// C library's general-purpose hypotf.
float velikost(std::complex<float> c) {
    const double re = c.real();
    const double im = c.imag();
    return static_cast<float>(std::sqrt(re * re + im * im));
}

struct Vrchol {
    int zpozdeni;
    double z;
};

// Finds the correlation peak in v over the lags nejmensiZpozdeni…nejvetsiZpozdeni.
Vrchol najdiVrchol(const std::vector<float>& v) {
    size_t nejlepsi = 0;
    double soucet = 0;
    double soucetCtvercu = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] > v[nejlepsi]) {
            nejlepsi = i;
        }
        soucet += v[i];
        soucetCtvercu += static_cast<double>(v[i]) * v[i];
    }
    const double n = static_cast<double>(v.size());
    const double prumer = soucet / n;
    // The floor avoids a division by zero on a constant correlation; an all-zero one scores 0.
    const double rozptyl = std::max(soucetCtvercu / n - prumer * prumer, 1e-30);
    return {static_cast<int>(nejlepsi) + nejmensiZpozdeni,
            (v[nejlepsi] - prumer) / std::sqrt(rozptyl)};
}

}  // namespace

PrubehOdhadu odhadniZpozdeni(WavVstup& mic, WavVstup& ref, double prahZ, double b,
                             const TabulkaZpozdeni& tabulka, RealnaFft& fft) {
    PrubehOdhadu vysledek;
    const int64_t n = mic.pocetVzorku();
    std::vector<float> referencniOkno(okno);
    std::vector<float> mikrofonniOkno(okno);
    std::vector<std::complex<float>> spektrumReference(okno / 2 + 1);
    std::vector<float> v(nejvetsiZpozdeni - nejmensiZpozdeni + 1);

    // The first window is examined even for an empty recording, and later ones may reach past its
    // end.
    for (int64_t s = 0; s == 0 || s < n; s += krok) {
        if (b == 0) {
            ref.ctiDo(s, okno, referencniOkno.data());
        } else {
            for (int64_t x0 = 0; x0 < okno; x0 += blok) {
                tabulka.ctiUsek(
                    ref, static_cast<int>(std::min<int64_t>(blok, okno - x0)),
                    [&](int j) {
                        const int64_t x = x0 + j;
                        return static_cast<double>(s + x) - b * static_cast<double>(x - krok);
                    },
                    referencniOkno.data() + x0);
            }
        }

        int aktivnich = 0;
        for (int k = 0; k < bloku; ++k) {
            const int64_t zacatek = int64_t{k} * blok;
            const int64_t konec = std::min(zacatek + blok, okno);
            double energie = 0;
            for (int64_t x = zacatek; x < konec; ++x) {
                energie += static_cast<double>(referencniOkno[x]) * referencniOkno[x];
            }
            if (std::sqrt(energie / blok) > prahAktivity) {
                ++aktivnich;
                // Set once, and kept even if this window is then skipped for having fewer than 82
                // active blocks.
                if (vysledek.prvniAktivni < 0) {
                    vysledek.prvniAktivni = s + zacatek;
                }
            }
        }
        if (aktivnich < minAktivnichBloku) {
            continue;
        }

        mic.ctiDo(s, okno, mikrofonniOkno.data());
        double energieMikrofonu = 0;
        for (int64_t x = 0; x < okno; ++x) {
            energieMikrofonu += static_cast<double>(mikrofonniOkno[x]) * mikrofonniOkno[x];
        }
        if (std::sqrt(energieMikrofonu / okno) < prahMikrofonu) {
            continue;
        }

        float* signal = fft.signal();
        std::complex<float>* c = fft.spektrum();
        std::copy(referencniOkno.begin(), referencniOkno.end(), signal);
        fft.dopredna();
        // The reference spectrum has to be copied out, because the second transform leaves the
        // microphone's spectrum in the same buffer.
        std::copy(c, c + okno / 2 + 1, spektrumReference.begin());
        std::copy(mikrofonniOkno.begin(), mikrofonniOkno.end(), signal);
        fft.dopredna();

        double soucetVelikosti = 0;
        for (int f = 0; f <= okno / 2; ++f) {
            if (f < prvniBin || f > posledniBin) {
                c[f] = 0;
                continue;
            }
            // Conjugating the reference, not the microphone, puts the peak at a positive lag when
            // the microphone is late.
            c[f] = c[f] * std::conj(spektrumReference[f]);
            soucetVelikosti += velikost(c[f]);
        }
        // Two per cent of the mean magnitude in the band: an average bin ends up at 1 / 1.02,
        // about 0.98, while one at 2 % of the average gets only 0.5, so near-empty bins add little
        // noise. The tiny constant prevents 0 / 0 on an all-zero spectrum.
        const float epsilon =
            0.02f * static_cast<float>(soucetVelikosti / (posledniBin - prvniBin + 1)) + 1e-9f;
        for (int f = prvniBin; f <= posledniBin; ++f) {
            c[f] /= velikost(c[f]) + epsilon;
        }
        fft.zpetna();

        auto absKorelace = [signal](int zpozdeni) {
            // The correlation is circular, so negative lags sit at the end of the buffer: lag -1
            // is index 131071. Taking the magnitude lets an echo of inverted polarity count too.
            return std::abs(signal[(zpozdeni + okno) % okno]);
        };
        for (int l = nejmensiZpozdeni; l <= nejvetsiZpozdeni; ++l) {
            v[l - nejmensiZpozdeni] =
                (absKorelace(l - 1) + 2 * absKorelace(l) + absKorelace(l + 1)) / 4;
        }
        const Vrchol vrchol = najdiVrchol(v);
        // A maximum at either limit may be the flank of a peak outside the range. Rejecting it
        // also ensures that the lookups at u - 1 and u + 1 stay inside v.
        if (vrchol.z < prahZ || vrchol.zpozdeni == nejmensiZpozdeni ||
            vrchol.zpozdeni == nejvetsiZpozdeni) {
            continue;
        }

        auto hodnota = [&v](int zpozdeni) { return v[zpozdeni - nejmensiZpozdeni]; };
        // A reflection or a second path can outscore the direct echo; a strong
        // local maximum shortly before the peak is the earliest arrival.
        int u = vrchol.zpozdeni;
        const float vyskaVrcholu = hodnota(vrchol.zpozdeni);
        // The search starts up to 480 samples (30 ms) before the peak. The bound -4319 keeps the
        // start at -4799 or later, so that kandidat - 1 is still a lag held in v.
        for (int kandidat = std::max(vrchol.zpozdeni, -4319) - dosahDrivejsihoVrcholu;
             kandidat < vrchol.zpozdeni; ++kandidat) {
            if (hodnota(kandidat) >= 0.7f * vyskaVrcholu &&
                hodnota(kandidat) >= hodnota(kandidat - 1) &&
                hodnota(kandidat) >= hodnota(kandidat + 1)) {
                u = kandidat;
                break;
            }
        }

        const double pred = hodnota(u - 1);
        const double stred = hodnota(u);
        const double po = hodnota(u + 1);
        const double jmenovatel = pred - 2 * stred + po;
        // The vertex of a parabola through the three values gives a fraction of a sample: 0.2,
        // 0.5, 0.4 yields 0.5 * (-0.2) / (-0.4) = 0.25, towards the higher neighbour. A flat top
        // gets no shift.
        double posun = std::abs(jmenovatel) > 1e-12 ? 0.5 * (pred - po) / jmenovatel : 0.0;
        posun = std::clamp(posun, -0.5, 0.5);

        // The score is that of the strongest peak, even where an earlier one supplied the delay.
        vysledek.odhady.push_back(
            {static_cast<double>(s + krok) / vzorkovani, (u + posun) / vzorkovani, vrchol.z});
    }
    return vysledek;
}

}  // namespace kvelo::aec
