#include "platform/zvuk/DatovaniZaznamu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace kvelo {
namespace {

// The stamp of a delivery of `snimku` frames handed over whole at `ted`.
std::int64_t dodavka(DatovaniZaznamu& d, std::int64_t snimku, std::int64_t ted) {
    const std::int64_t prvni = d.snimku();
    d.prislo(snimku, ted);
    return d.cas(prvni);
}

// A device captures at `frekvence` × (1 + ppm / 10⁶) frames per host second
// and hands over 100 ms of its own frames at a time, each late by the
// server's constant 5 ms plus what a busy machine adds. Returns the largest
// error, after the first `ustaleni` s, of the stamped time of a delivery's
// first frame against the true time it was captured (plus the constant 5 ms
// that nothing on the host can see).
double nejvetsiChyba(double ppm, double sekund, double zatezMs, double ustaleni) {
    const double frekvence = 48000;
    const double skutecna = frekvence * (1 + ppm * 1e-6);
    const std::int64_t naDodavku = 4800;
    const std::int64_t t0 = 1'000'000'000'000LL;
    std::mt19937 nahoda(7);
    std::uniform_real_distribution<double> zpozdeni(0, zatezMs);
    DatovaniZaznamu d(frekvence);
    double nejvic = 0;
    for (std::int64_t n = 0; static_cast<double>(n) / skutecna < sekund; n += naDodavku) {
        const double zachyceno = static_cast<double>(n) / skutecna * 1e9;
        const double konec = static_cast<double>(n + naDodavku) / skutecna * 1e9;
        // Every fifth delivery or so comes on time even on a busy machine.
        const double navic = nahoda() % 5 == 0 ? 0 : zpozdeni(nahoda) * 1e6;
        const auto ted = t0 + std::llround(konec + 5e6 + navic);
        const std::int64_t razitko = dodavka(d, naDodavku, ted);
        const double chyba = static_cast<double>(razitko - t0) - zachyceno - 5e6;
        if (static_cast<double>(n) / skutecna >= ustaleni) {
            nejvic = std::max(nejvic, std::abs(chyba) / 1e6);
        }
    }
    return nejvic;
}

TEST(DatovaniZaznamu, DeliveriesLateByLoadOrByADriftingClockAreDatedWithinAMillisecond) {
    struct Pripad {
        const char* nazev;
        double ppm;
        double sekund;
        double zatezMs;
    };
    const Pripad pripady[] = {
        {"idle", 0, 60, 0},
        {"busy machine", 0, 60, 80},
        {"clock 50 ppm slow for an hour, busy", -50, 3600, 80},
        {"clock 50 ppm fast for an hour, busy", 50, 3600, 80},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Without re-syncing an hour at 50 ppm ends 180 ms off.
        EXPECT_LT(nejvetsiChyba(p.ppm, p.sekund, p.zatezMs, 2.0), 1.0);
    }
}

TEST(DatovaniZaznamu, APrefilledFirstDeliveryIsDatedBeforeItArrived) {
    // PipeWire may hand over 100 ms at once the moment a stream starts; its
    // frames were captured before, and the next deliveries keep time.
    DatovaniZaznamu d(48000);
    const std::int64_t t0 = 5'000'000'000LL;
    EXPECT_EQ(dodavka(d, 4800, t0), t0 - 100'000'000);
    EXPECT_EQ(dodavka(d, 4800, t0 + 100'000'000), t0);
    // A late delivery does not move the times of the ones after it.
    EXPECT_EQ(dodavka(d, 4800, t0 + 260'000'000), t0 + 100'000'000);
    EXPECT_EQ(dodavka(d, 4800, t0 + 300'000'000), t0 + 200'000'000);
}

TEST(DatovaniZaznamu, ADeliveryGatheredFromABatchOfFragmentsIsDatedByAllOfThem) {
    // A loop that was busy reads ten 10 ms fragments at once: only the last
    // shows that the first frame is 100 ms old.
    DatovaniZaznamu d(48000);
    const std::int64_t t0 = 5'000'000'000LL;
    for (int i = 0; i < 10; ++i) {
        d.prislo(480, t0);
    }
    EXPECT_EQ(d.cas(0), t0 - 100'000'000);
}

}  // namespace
}  // namespace kvelo
