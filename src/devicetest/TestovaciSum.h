#pragma once

#include <vector>

namespace kvelo::TestovaciSum {

// Seconds of the reference noise.
inline constexpr double sekund = 24.0;

// The reference noise of the device-switch test: a fixed xorshift sequence
// smoothed by an eight-point moving average, within ±0.35. Every process
// computes the same samples, so the player and the analysis share the
// reference without passing it along.
std::vector<float> vzorky(double frekvence, double sekund = TestovaciSum::sekund);

}  // namespace kvelo::TestovaciSum
