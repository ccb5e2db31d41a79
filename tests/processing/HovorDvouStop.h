#pragma once

#include "aec/Pripravky.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace kvelo::test {

// A two-track call as the recorder leaves it: for the first nine seconds the
// far end speaks (English) and comes back through a small room into the
// microphone; from the tenth second the user speaks (Czech). 25 s each.
struct HovorDvouStop {
    std::vector<int16_t> mic;
    std::vector<int16_t> system;

    static const HovorDvouStop& jeden() {
        static const HovorDvouStop h = sHlasem(std::nullopt);
        return h;
    }

    // The same call with the user's speech at about `urovenHlasu` dBFS (the
    // mean power of its 20 ms frames above -60 dBFS); without a level at the
    // ordinary one, about -26 dBFS. `mluvi` false: the user says nothing,
    // and the microphone hears only the echo and the room.
    static HovorDvouStop sHlasem(std::optional<double> urovenHlasu, bool mluvi = true) {
        constexpr size_t fs = 16000;
        const std::vector<float> daleko = aec::test::rec(
            "Good morning everyone, thank you for joining the call. Today we will go "
            "through the results of the last quarter.",
            "en");
        const std::vector<float> blizko = aec::test::rec(
            "Dobrý den, tady je Petr z brněnské kanceláře. Mám k tomu dvě otázky a jednu "
            "poznámku k rozpočtu na léto. Nejdřív bych se rád zeptal na prodeje v regionech.",
            "cs");
        float zisk = 0.5f;
        if (urovenHlasu) {
            zisk = static_cast<float>(std::pow(10.0, (*urovenHlasu - uroven(blizko)) / 20));
        }
        const size_t n = 25 * fs;
        std::vector<float> system(n, 0.0f);
        std::copy_n(daleko.begin(), std::min(daleko.size(), 9 * fs), system.begin());
        std::vector<float> mic = aec::test::ozvena(system, aec::test::Mistnost{}, n);
        const std::vector<float> sum = aec::test::sum(n, -70);
        for (size_t i = 0; i < n; ++i) {
            mic[i] += sum[i];
            if (mluvi && i >= 10 * fs && i - 10 * fs < blizko.size()) {
                mic[i] += zisk * blizko[i - 10 * fs];
            }
        }
        return HovorDvouStop{aec::test::naCela(mic), aec::test::naCela(system)};
    }

private:
    static double uroven(const std::vector<float>& rec) {
        double vykon = 0;
        size_t ramcu = 0;
        for (size_t od = 0; od + 320 <= rec.size(); od += 320) {
            double e = 0;
            for (size_t i = od; i < od + 320; ++i) {
                e += static_cast<double>(rec[i]) * rec[i];
            }
            if (e / 320 > 1e-6) {
                vykon += e / 320;
                ++ramcu;
            }
        }
        return 10 * std::log10(vykon / static_cast<double>(std::max<size_t>(ramcu, 1)));
    }
};

}  // namespace kvelo::test
