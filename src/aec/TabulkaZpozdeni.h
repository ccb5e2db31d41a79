#pragma once

#include "aec/WavVstup.h"
#include "core/Zaokrouhleni.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kvelo::aec {

// Windowed-sinc fractional-delay filters: 128 phases of 16 taps, each phase
// normalised to unity gain at 0 Hz. Reads a track at a fractional sample
// position, which is how the reference is shifted by the fitted delay and
// resampled along the clock drift.
class TabulkaZpozdeni {
public:
    static constexpr int faze = 128;
    static constexpr int odbocek = 16;

    TabulkaZpozdeni();

    // The track at position `x` in 16-bit units; whole positions (and those
    // that round to the next whole one) give the plain sample.
    float cti(WavVstup& stopa, double x) const;

    // `cti` at the positions pozice(0) … pozice(n − 1), rising or falling
    // evenly, into `vystup`. A stretch of the track that is all zeros (the
    // far side of a call is digitally silent most of the time) gives zeros
    // without running the filters.
    template <typename Pozice>
    void ctiUsek(WavVstup& stopa, int n, const Pozice& pozice, float* vystup) const {
        const double prvni = pozice(0);
        const double posledni = pozice(n - 1);
        const auto od = static_cast<int64_t>(std::floor(std::min(prvni, posledni))) - odbocek;
        const int delka = static_cast<int>(std::ceil(std::abs(posledni - prvni))) + 2 * odbocek;
        const int16_t* v = stopa.vzorky(od, delka);
        if (v == nullptr) {
            for (int j = 0; j < n; ++j) {
                vystup[j] = cti(stopa, pozice(j));
            }
            return;
        }
        if (std::all_of(v, v + delka, [](int16_t x) { return x == 0; })) {
            std::fill_n(vystup, n, 0.0f);
            return;
        }
        // The whole stretch is in memory: each output filters it in place,
        // its taps summed in the order `cti` sums them.
        if (n > nejviceNaUsek || delka > nejviceNaUsek) {
            for (int j = 0; j < n; ++j) {
                const Cteni c = cteni(pozice(j));
                const int16_t* x = v + (c.zaklad - od);
                vystup[j] = c.faze == 0 ? static_cast<float>(x[c.dalsi]) : filtruj(c.faze, x);
            }
            return;
        }
        std::array<float, nejviceNaUsek> vzorky;
        std::copy_n(v, delka, vzorky.begin());
        std::array<Cteni, nejviceNaUsek> cteni_;
        for (int j = 0; j < n; ++j) {
            cteni_[j] = cteni(pozice(j));
        }
        // Within the drift the positions step by one sample and keep their
        // phase for hundreds of samples: four such outputs in a row are
        // summed side by side, each in the same order as alone.
        int j = 0;
        while (j < n) {
            const Cteni& c = cteni_[j];
            const float* x = vzorky.data() + (c.zaklad - od);
            if (c.faze != 0 && j + 4 <= n && ctyriZaSebou(&cteni_[j])) {
                filtrujCtyri(c.faze, x, vystup + j);
                j += 4;
            } else {
                vystup[j] = c.faze == 0 ? x[c.dalsi] : filtruj(c.faze, x);
                ++j;
            }
        }
    }

private:
    // Where `cti` reads position x: the whole sample below it, and the
    // filter's phase; phase 0 is the plain sample, `dalsi` 1 when x rounds
    // to the next whole one.
    struct Cteni {
        int64_t zaklad;
        int faze;
        int dalsi;
    };
    static Cteni cteni(double x) {
        const double i = std::floor(x);
        const int p = zaokrouhli((x - i) * faze);
        const auto zaklad = static_cast<int64_t>(i);
        return p == faze ? Cteni{zaklad, 0, 1} : Cteni{zaklad, p, 0};
    }
    // The phase's filter over the 16 samples around `x`, which points at the
    // whole sample below the position.
    template <typename Vzorek>
    float filtruj(int p, const Vzorek* x) const {
        float soucet = 0;
        for (int k = 0; k < odbocek; ++k) {
            soucet += tabulka_[p][k] * static_cast<float>(x[k - 7]);
        }
        return soucet;
    }
    // `filtruj` at x … x + 3 in one phase, into vystup[0 … 3].
    void filtrujCtyri(int p, const float* x, float* vystup) const {
        float s0 = 0;
        float s1 = 0;
        float s2 = 0;
        float s3 = 0;
        for (int k = 0; k < odbocek; ++k) {
            const float h = tabulka_[p][k];
            s0 += h * x[k - 7];
            s1 += h * x[k - 6];
            s2 += h * x[k - 5];
            s3 += h * x[k - 4];
        }
        vystup[0] = s0;
        vystup[1] = s1;
        vystup[2] = s2;
        vystup[3] = s3;
    }
    // Whether the four readings from `c` on share a phase at consecutive
    // samples.
    static bool ctyriZaSebou(const Cteni* c) {
        for (int i = 1; i < 4; ++i) {
            if (c[i].faze != c[0].faze || c[i].zaklad != c[0].zaklad + i) {
                return false;
            }
        }
        return true;
    }

    // The longest stretch (and number of outputs) read through a buffer on
    // the stack; the frames and blocks read are 160 samples.
    static constexpr int nejviceNaUsek = 512;

    std::array<std::array<float, odbocek>, faze> tabulka_;
};

}  // namespace kvelo::aec
