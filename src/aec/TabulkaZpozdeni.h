#pragma once

#include "aec/WavVstup.h"

#include <array>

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

private:
    std::array<std::array<float, odbocek>, faze> tabulka_;
};

}  // namespace kvelo::aec
