#include "aec/Vyber.h"

#include <algorithm>

namespace kvelo::aec {

// Each round splits the values around the median of three without a branch
// on them: the post-filter's ratios come in no order a processor could
// predict, and mispredicted branches were most of std::nth_element's time.
float vyber(float* hodnoty, float* pomocne, size_t n, size_t k) {
    constexpr size_t malo = 32;
    constexpr int nejvicKol = 16;
    for (int kolo = 0; n > malo && kolo < nejvicKol; ++kolo) {
        const float x = hodnoty[0];
        const float y = hodnoty[n / 2];
        const float z = hodnoty[n - 1];
        const float pivot = std::max(std::min(x, y), std::min(std::max(x, y), z));
        // The smaller values gather from the front of `pomocne`, the larger
        // from its back; a value equal to the pivot is written to both free
        // places and kept by neither.
        size_t mensich = 0;
        size_t vetsich = 0;
        for (size_t i = 0; i < n; ++i) {
            const float h = hodnoty[i];
            pomocne[mensich] = h;
            mensich += h < pivot ? 1 : 0;
            pomocne[n - 1 - vetsich] = h;
            vetsich += h > pivot ? 1 : 0;
        }
        float* volne = hodnoty;
        if (k < mensich) {
            hodnoty = pomocne;
            n = mensich;
        } else if (k >= n - vetsich) {
            hodnoty = pomocne + (n - vetsich);
            k -= n - vetsich;
            n = vetsich;
        } else {
            return pivot;
        }
        pomocne = volne;
    }
    std::nth_element(hodnoty, hodnoty + k, hodnoty + n);
    return hodnoty[k];
}

}  // namespace kvelo::aec
