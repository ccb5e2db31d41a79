#pragma once

#include <cstddef>

namespace kvelo::aec {

// The value at position k of the first n of `hodnoty` in ascending order
// (none NaN), as std::nth_element finds it; uses `pomocne`, as long, and
// reorders both.
float vyber(float* hodnoty, float* pomocne, size_t n, size_t k);

}  // namespace kvelo::aec
