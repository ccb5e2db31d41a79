/*
 * Feeds made-up delay estimates to KrivkaZpozdeni::proloz and checks the curve that comes back:
 * its segments, the points it kept, its slope in ppm and the delay it gives inside and outside the
 * estimated span. The odhady helper turns a delay law into evenly spaced estimates, so the
 * expected numbers follow directly from the law each test passes in.
 */
#include "aec/KrivkaZpozdeni.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvelo::aec {
namespace {

constexpr double krok = 4.096;

// Estimates at the window centres of an estimation pass, with the delay
// given as a function of time.
std::vector<Odhad> odhady(int pocet, const std::function<double(double)>& zpozdeni, double z = 15) {
    std::vector<Odhad> o;
    for (int i = 0; i < pocet; ++i) {
        // The first estimate lies at 4.096 s, not at 0, so a query at time 0 already reaches
        // before the data.
        const double t = krok * (i + 1);
        o.push_back({t, zpozdeni(t), z});
    }
    return o;
}

TEST(KrivkaZpozdeni, SteadyDelayWithJitterBecomesOneFlatSegment) {
    // The lambda ignores the time and counts calls instead, cycling through 44.9, 45.0 and 45.1
    // ms.
    int i = 0;
    auto krivka = KrivkaZpozdeni::proloz(
        odhady(20, [&i](double) { return 0.045 + ((i++ % 3) - 1) * 0.0001; }));
    ASSERT_EQ(krivka.useky().size(), 1u);
    EXPECT_EQ(krivka.pocetBodu(), 20);
    EXPECT_TRUE(krivka.useky()[0].linearni);
    EXPECT_NEAR(krivka.zpozdeni(0), 0.045, 0.0001);
    EXPECT_NEAR(krivka.zpozdeni(80), 0.045, 0.0001);
    EXPECT_NEAR(krivka.ppm(), 0, 5);
}

TEST(KrivkaZpozdeni, ClockDriftBecomesTheSlopeAndIsExtrapolated) {
    auto krivka = KrivkaZpozdeni::proloz(odhady(30, [](double t) { return 0.03 + 40e-6 * t; }));
    ASSERT_EQ(krivka.useky().size(), 1u);
    EXPECT_NEAR(krivka.ppm(), 40, 0.01);
    EXPECT_NEAR(krivka.zpozdeni(0), 0.03, 1e-6);
    EXPECT_NEAR(krivka.zpozdeni(60), 0.03 + 40e-6 * 60, 1e-6);
    // The last of the 30 estimates is at 122.88 s, so 300 s lies far beyond them; the line must
    // continue to 42 ms.
    EXPECT_NEAR(krivka.zpozdeni(300), 0.03 + 40e-6 * 300, 1e-6);
}

TEST(KrivkaZpozdeni, DriftBeyondAnyRealClockIsNotBelievedAsASlope) {
    auto krivka = KrivkaZpozdeni::proloz(odhady(30, [](double t) { return 0.03 + 600e-6 * t; }));
    for (const Usek& u : krivka.useky()) {
        EXPECT_LE(std::abs(u.sklon), 5e-4);
    }
}

TEST(KrivkaZpozdeni, LoneOutlierIsDropped) {
    auto o = odhady(12, [](double) { return 0.045; });
    // One estimate is 15 ms off its neighbours, so 11 of the 12 remain and the curve still gives
    // 45 ms at its time.
    o[5].d = 0.060;
    auto krivka = KrivkaZpozdeni::proloz(o);
    ASSERT_EQ(krivka.useky().size(), 1u);
    EXPECT_EQ(krivka.pocetBodu(), 11);
    EXPECT_NEAR(krivka.zpozdeni(o[5].t), 0.045, 1e-9);
}

TEST(KrivkaZpozdeni, LoneEstimateSurvivesOnlyWithAClearPeak) {
    struct Pripad {
        double z;
        size_t useku;
        double zpozdeni;
    };
    for (const Pripad& p : {Pripad{30, 1, 0.05}, Pripad{20, 0, 0.0}}) {
        SCOPED_TRACE(p.z);
        auto krivka = KrivkaZpozdeni::proloz({{10, 0.05, p.z}});
        EXPECT_EQ(krivka.useky().size(), p.useku);
        EXPECT_EQ(krivka.zpozdeni(0), p.zpozdeni);
        EXPECT_EQ(krivka.zpozdeni(1000), p.zpozdeni);
    }
}

TEST(KrivkaZpozdeni, JumpStartsANewSegmentThatTakesOverHalfwayBetween) {
    auto krivka = KrivkaZpozdeni::proloz(
        odhady(16, [](double t) { return t < 8 * krok + 1 ? 0.045 : 0.050; }));
    ASSERT_EQ(krivka.useky().size(), 2u);
    // The eighth estimate still has 45 ms and the ninth has 50 ms, so the border is 8.5 * 4.096 =
    // 34.816 s. The border itself already belongs to the new segment.
    const double hranice = (8 * krok + 9 * krok) / 2;
    EXPECT_NEAR(krivka.useky()[0].konec, hranice, 1e-9);
    EXPECT_NEAR(krivka.zpozdeni(hranice - 0.01), 0.045, 1e-6);
    EXPECT_NEAR(krivka.zpozdeni(hranice), 0.050, 1e-6);
    // Asking for an earlier time again finds the first segment.
    EXPECT_NEAR(krivka.zpozdeni(1), 0.045, 1e-6);
}

TEST(KrivkaZpozdeni, EmptyCurveHasNoDelay) {
    auto krivka = KrivkaZpozdeni::proloz({});
    EXPECT_TRUE(krivka.prazdna());
    EXPECT_EQ(krivka.zpozdeni(3), 0);
    EXPECT_EQ(krivka.ppm(), 0);
}

}  // namespace
}  // namespace kvelo::aec
