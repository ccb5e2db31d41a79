#include "recorder/OknoZvuku.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(OknoZvukuTest, CountsTheSoundOfTheLastMinute) {
    OknoZvuku o;
    double cas = 0;
    // Ten times a second, as the recording tick feeds it.
    const auto krok = [&](double sekund, auto zvuk) {
        for (int i = 0; i < static_cast<int>(sekund * 10 + 0.5); ++i) {
            o.pridej(cas, zvuk(cas));
            cas += 0.1;
        }
    };
    krok(60, [](double t) { return t < 0.45; });
    EXPECT_NEAR(o.sekundZvuku(), 0.5, 0.01);
    EXPECT_FALSE(o.maObsah());
    krok(40, [](double t) { return static_cast<long long>(t) % 10 == 0; });
    EXPECT_TRUE(o.maObsah());
    krok(70, [](double) { return false; });
    EXPECT_LT(o.sekundZvuku(), 0.01);
    const double pred = o.sekundZvuku();
    o.pridej(cas + 5'000, true);
    EXPECT_LE(o.sekundZvuku() - pred, 1.0);
    // Time going back clears the window.
    o.pridej(10, true);
    EXPECT_NEAR(o.sekundZvuku(), 0.0, 1e-9);
}

}  // namespace
}  // namespace kvelo
