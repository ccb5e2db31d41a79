/*
 * Runs Dofiltr over generated signals and checks its gain, its look-ahead and its output length.
 * filtruj() is the common path: it feeds both signals block by block, notes how much has come out,
 * then flushes with dokonci(). The tests compare that result with the linear input, sample by
 * sample, by count or by level.
 */
#include "Pripravky.h"
#include "aec/Dofiltr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvelo::aec {
namespace {

struct Vysledek {
    std::vector<float> vystup;
    size_t predDokoncenim = 0;
};

Vysledek filtruj(const ParametryDofiltru& parametry, const std::vector<float>& linearni,
                 const std::vector<float>& ozvena) {
    RealnaFft fft(512);
    Dofiltr filtr(parametry, fft);
    Vysledek v;
    // Both signals are cut into blocks of 160, so linearni must be a multiple of 160 long and
    // ozvena at least as long; a subspan past the end is undefined.
    for (size_t i = 0; i < linearni.size(); i += 160) {
        const auto kus =
            filtr.zpracuj(std::span(linearni).subspan(i, 160), std::span(ozvena).subspan(i, 160));
        v.vystup.insert(v.vystup.end(), kus.begin(), kus.end());
    }
    v.predDokoncenim = v.vystup.size();
    const auto zbytek = filtr.dokonci();
    v.vystup.insert(v.vystup.end(), zbytek.begin(), zbytek.end());
    return v;
}

std::vector<float> krat(const std::vector<float>& x, float a) {
    std::vector<float> y(x);
    for (float& v : y) {
        v *= a;
    }
    return y;
}

TEST(Dofiltr, UnityGainGivesTheInputBackSampleForSample) {
    const std::vector<float> linearni = test::sum(160 * 1400, -20, 1);
    const std::vector<float> ozvena = test::sum(linearni.size(), -10, 2);
    struct Pripad {
        const char* nazev;
        ParametryDofiltru parametry;
        std::vector<float> ozvena;
    };
    // Each case forces a gain of 1 by another route. As an amplitude ratio 0.0562 is -25 dB and 1
    // is 0 dB.
    const std::vector<Pripad> pripady = {
        {"gamma 0", {0, 0.0562f, 0.5f}, ozvena},
        {"floor 0 dB", {4, 1, 0.5f}, ozvena},
        {"silent echo estimate", {4, 0.0562f, 0.5f}, std::vector<float>(linearni.size(), 0.0f)},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const Vysledek v = filtruj(p.parametry, linearni, p.ozvena);
        ASSERT_EQ(v.vystup.size(), linearni.size());
        // The step 97 shares no factor with 128 or 160, so the checks fall on changing positions
        // within a block.
        for (size_t i = 128; i < linearni.size(); i += 97) {
            ASSERT_NEAR(v.vystup[i], linearni[i], 1e-5) << "sample " << i;
        }
        // Only three frames overlap the very first sample.
        EXPECT_NEAR(v.vystup[0] / linearni[0], 1.25 / 1.5, 1e-3);
    }
}

TEST(Dofiltr, ShortRecordingComesOutAtTheFlush) {
    const std::vector<float> linearni = test::sum(160 * 100, -20, 3);
    const Vysledek v = filtruj({}, linearni, krat(linearni, 3));
    // 16,000 samples are far fewer than the 192,000 the next test expects to be held back, so
    // dokonci() must deliver them all.
    EXPECT_EQ(v.predDokoncenim, 0u);
    EXPECT_EQ(v.vystup.size(), linearni.size());
}

TEST(Dofiltr, LongRecordingComesOutWithTwelveSecondsOfLookAhead) {
    const std::vector<float> linearni = test::sum(160 * 1600, -20, 4);
    const Vysledek v = filtruj({}, linearni, krat(linearni, 3));
    EXPECT_GT(v.predDokoncenim, 0u);
    // 1500 * 128 is 192,000 samples, so of the 256,000 fed at most 64,000 may come out before the
    // flush.
    EXPECT_LE(v.predDokoncenim, linearni.size() - 1500 * 128);
    EXPECT_EQ(v.vystup.size(), linearni.size());
}

TEST(Dofiltr, RemovesResidualEchoDownToTheFloorAndKeepsTheNearEnd) {
    const size_t n = 160 * 2000;
    const std::vector<float> echo = test::sum(n, -20, 5);
    const std::vector<float> blizko = test::sum(n, -25, 6);
    // A factor of 0.1 is 20 dB down; the 0.003 below is about 50 dB down, so there the near end is
    // expected to pass unattenuated.
    const std::vector<float> rezidualni = krat(echo, 0.1f);
    struct Pripad {
        const char* nazev;
        std::vector<float> linearni;
        std::vector<float> odhad;
        double utlumDb;
    };
    const std::vector<Pripad> pripady = {
        {"residual echo 20 dB below the estimate", rezidualni, echo, 25},
        {"near end without echo", blizko, krat(echo, 0.003f), 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const Vysledek v = filtruj({}, p.linearni, p.odhad);
        ASSERT_EQ(v.vystup.size(), n);
        const double utlum =
            test::uroven(p.linearni, 8000, n - 8000) - test::uroven(v.vystup, 8000, n - 8000);
        EXPECT_NEAR(utlum, p.utlumDb, 1.5);
    }
}

}  // namespace
}  // namespace kvelo::aec
