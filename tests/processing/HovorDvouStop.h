#pragma once

#include "aec/Pripravky.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kvelo::test {

// A two-track call as the recorder leaves it: for the first nine seconds the
// far end speaks (English) and comes back through a small room into the
// microphone; from the tenth second the user speaks (Czech). 25 s each.
struct HovorDvouStop {
    std::vector<int16_t> mic;
    std::vector<int16_t> system;

    static const HovorDvouStop& jeden() {
        static const HovorDvouStop h = [] {
            constexpr size_t fs = 16000;
            const std::vector<float> daleko = aec::test::rec(
                "Good morning everyone, thank you for joining the call. Today we will go "
                "through the results of the last quarter.",
                "en");
            const std::vector<float> blizko = aec::test::rec(
                "Dobrý den, tady je Petr z brněnské kanceláře. Mám k tomu dvě otázky a jednu "
                "poznámku k rozpočtu na léto. Nejdřív bych se rád zeptal na prodeje v regionech.",
                "cs");
            const size_t n = 25 * fs;
            std::vector<float> system(n, 0.0f);
            std::copy_n(daleko.begin(), std::min(daleko.size(), 9 * fs), system.begin());
            std::vector<float> mic = aec::test::ozvena(system, aec::test::Mistnost{}, n);
            const std::vector<float> sum = aec::test::sum(n, -70);
            for (size_t i = 0; i < n; ++i) {
                mic[i] += sum[i];
                if (i >= 10 * fs && i - 10 * fs < blizko.size()) {
                    mic[i] += 0.5f * blizko[i - 10 * fs];
                }
            }
            return HovorDvouStop{aec::test::naCela(mic), aec::test::naCela(system)};
        }();
        return h;
    }
};

}  // namespace kvelo::test
