/*
 * Checks the selection function vyber() against the standard library: for every position k of six
 * sets of values, both have to give the k-th smallest, counted from zero. Each call works on fresh
 * copies, so the positions are independent of each other.
 */
#include "aec/Vyber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kvelo::aec {
namespace {

// Every position of each set of values against std::nth_element: the
// ranges below the cut-over to it, ties around the pivot, and values in
// order, in reverse and in none.
TEST(Vyber, FindsTheValueNthElementFindsAtEveryPosition) {
    // The fixed seed repeats the same values on every run, so a failing position can be
    // reproduced.
    std::mt19937 nahoda(7);
    std::uniform_real_distribution<float> rovnomerne(0, 1);
    std::vector<float> nahodne(600);
    for (float& v : nahodne) {
        v = rovnomerne(nahoda);
    }
    std::vector<float> malo(nahodne.begin(), nahodne.begin() + 20);
    std::vector<float> vzestupne(nahodne);
    std::sort(vzestupne.begin(), vzestupne.end());
    std::vector<float> sestupne(vzestupne.rbegin(), vzestupne.rend());
    std::vector<float> opakovane(500);
    for (size_t i = 0; i < opakovane.size(); ++i) {
        // The values are 0/8 to 6/8, exact in a float, so the 500 elements contain long runs of
        // true ties.
        opakovane[i] = static_cast<float>(nahoda() % 7) / 8;
    }
    struct Pripad {
        const char* nazev;
        std::vector<float> hodnoty;
    };
    const std::vector<Pripad> pripady = {
        {"random", nahodne},
        {"fewer than a round takes", malo},
        {"ascending", vzestupne},
        {"descending", sestupne},
        {"seven values repeated", opakovane},
        {"all equal", std::vector<float>(300, 0.25f)},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        for (size_t k = 0; k < p.hodnoty.size(); ++k) {
            // nth_element reorders its range, so the source set is copied for each position.
            std::vector<float> ocekavane(p.hodnoty);
            std::nth_element(ocekavane.begin(), ocekavane.begin() + static_cast<long>(k),
                             ocekavane.end());
            std::vector<float> hodnoty(p.hodnoty);
            // The scratch buffer is given the same length as the values.
            std::vector<float> pomocne(hodnoty.size());
            // Exact comparison of floats is right here, as selection returns one of the inputs and
            // computes nothing new. ASSERT ends the test at the first wrong position instead of
            // reporting hundreds.
            ASSERT_EQ(vyber(hodnoty.data(), pomocne.data(), hodnoty.size(), k), ocekavane[k])
                << "position " << k;
        }
    }
}

}  // namespace
}  // namespace kvelo::aec
