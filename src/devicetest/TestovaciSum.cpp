/*
 * Generates the noise from a fixed seed, then smooths it with a running sum that adds one raw
 * value and drops one per sample. A count of zero or less gives an empty vector.
 */
#include "devicetest/TestovaciSum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvelo::TestovaciSum {

std::vector<float> vzorky(double frekvence, double sekund) {
    const auto n = static_cast<std::int64_t>(std::max(0.0, std::floor(frekvence * sekund)));
    std::vector<float> vysledek;
    if (n == 0) {
        return vysledek;
    }
    std::uint64_t x = 0x9E3779B97F4A7C15ULL;
    // Eight extra values feed the window: the last step, j = n - 1, reads index n + 7.
    std::vector<float> surove(static_cast<std::size_t>(n + 8));
    for (float& s : surove) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // The arithmetic shift keeps the sign and 53 bits, which the scale maps to -1 up to 1.
        s = static_cast<float>(static_cast<double>(static_cast<std::int64_t>(x) >> 11) * 0x1p-52);
    }
    vysledek.resize(static_cast<std::size_t>(n));
    // The moving sum runs in 32-bit floats, as the player's sums do, so both
    // sides get bit-identical samples.
    float soucet = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        soucet += surove[i];
    }
    for (std::size_t j = 0; j < vysledek.size(); ++j) {
        vysledek[j] = soucet * 0.125f * 0.35f;
        soucet += surove[j + 8] - surove[j];
    }
    return vysledek;
}

}  // namespace kvelo::TestovaciSum
