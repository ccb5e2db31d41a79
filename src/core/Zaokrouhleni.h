#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvelo {

// Rounding to the nearest whole number, halves to even, as std::nearbyint
// gives it in the default rounding mode, for values within the range of
// int32_t. Without SSE4.1 the compiler calls the C library for every
// std::nearbyint, and the echo canceller and the recorder round every
// sample they write; the processor's own conversion rounds by the same
// mode.
inline int32_t zaokrouhli(float x) {
#if defined(__SSE2__)
    return _mm_cvtss_si32(_mm_set_ss(x));
#else
    return static_cast<int32_t>(std::nearbyint(x));
#endif
}

inline int32_t zaokrouhli(double x) {
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(x));
#else
    return static_cast<int32_t>(std::nearbyint(x));
#endif
}

}  // namespace kvelo
