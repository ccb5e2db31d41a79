#pragma once

#include "aec/KrivkaZpozdeni.h"
#include "aec/TabulkaZpozdeni.h"
#include "aec/WavVstup.h"

#include <cstdint>
#include <cstdio>

namespace kvelo::aec {

// What the alignment found: the delay curve the run reads the reference along,
// where the reference first sounds, and the figures of the statistics line.
struct Zarovnani {
    KrivkaZpozdeni krivka;
    int64_t prvniAktivni = -1;
    int64_t odhadu = 0;
    int64_t skoku = 0;
    double msZacatek = 0;
    double msKonec = 0;
    double ppm = 0;
};

// Measures the delay over the whole recording and, unless `zapnuto` is false,
// fits the curve, with a second pass that compensates a clock drift between
// 30 and 500 ppm. With `ladeni` set, every estimate is printed there.
Zarovnani zarovnej(WavVstup& mic, WavVstup& ref, const TabulkaZpozdeni& tabulka, double prahZ,
                   bool zapnuto, std::FILE* ladeni);

// The drift (s/s) that the estimates of a first pass show, or 0 when they are
// too few or show none worth a second pass.
double driftOdhadu(const std::vector<Odhad>& odhady);

}  // namespace kvelo::aec
