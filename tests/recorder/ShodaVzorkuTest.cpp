/*
 * Checks how a short window of samples is located in a longer stretch: the search must tell one
 * match from none and from several, the window must be chosen where it can be recognised, and the
 * history must supply the recent samples to search in. The signals are functions of the absolute
 * frame number, so a sample's value gives away its position and the expected offsets can be
 * written down directly.
 */
#include "recorder/ShodaVzorku.h"

#include "PocitadloAlokaci.h"
#include "Zvuk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace kvelo {
namespace {

using test::sum;

// Index i holds f(od + i). A window made from frame 30000 is therefore expected at index 30000 of
// a stretch that starts at frame 0.
std::vector<float> vzorky(std::int64_t od, std::int64_t pocet,
                          const std::function<float(std::int64_t)>& f) {
    std::vector<float> v;
    for (std::int64_t k = od; k < od + pocet; ++k) {
        v.push_back(f(k));
    }
    return v;
}

TEST(ShodaVzorku, AWindowCountsOnlyWhereItStandsInOnePlace) {
    // 440 Hz at 48 kHz repeats exactly every 1200 samples (11 periods), so a window of 480 fits
    // the second of tone in many places.
    const auto ton = [](std::int64_t k) {
        return 0.5F * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * k / 48000.0));
    };
    const auto konstanta = [](std::int64_t) { return 0.1F; };
    struct Pripad {
        const char* nazev;
        std::vector<float> kde;
        std::vector<float> hledane;
        ShodaVzorku::Nalez::Druh druh;
        std::int64_t kde0;
    };
    // Rounding to 16 bits moves a sample by up to half a step, so the match has to tolerate small
    // differences. The window of "other noise" starts at frame 90000, beyond the 48000 frames
    // searched.
    const Pripad pripady[] = {
        {"noise", vzorky(0, 48000, sum), vzorky(30000, 480, sum), ShodaVzorku::Nalez::Druh::jedno,
         30000},
        {"noise rounded to 16 bits",
         vzorky(0, 48000, [](std::int64_t k) { return std::round(sum(k) * 32767) / 32767; }),
         vzorky(100, 480, sum), ShodaVzorku::Nalez::Druh::jedno, 100},
        {"other noise", vzorky(0, 48000, sum), vzorky(90000, 480, sum),
         ShodaVzorku::Nalez::Druh::nikde, 0},
        {"a tone repeats", vzorky(0, 48000, ton), vzorky(1000, 480, ton),
         ShodaVzorku::Nalez::Druh::vice, 0},
        {"a constant repeats", vzorky(0, 4800, konstanta), vzorky(0, 480, konstanta),
         ShodaVzorku::Nalez::Druh::vice, 0},
        {"nothing to search in", {}, vzorky(0, 480, sum), ShodaVzorku::Nalez::Druh::nikde, 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const ShodaVzorku::Nalez n = ShodaVzorku::najdi(p.kde, p.hledane, 0);
        EXPECT_EQ(n.druh, p.druh);
        // The position is compared only for a single match; the 0 in the other rows is a filler.
        if (p.druh == ShodaVzorku::Nalez::Druh::jedno) {
            EXPECT_EQ(n.kde, p.kde0);
        }
    }
    // A window that does not fit is found nowhere.
    EXPECT_EQ(ShodaVzorku::najdi(vzorky(0, 4800, sum), vzorky(0, 100, sum), 0).druh,
              ShodaVzorku::Nalez::Druh::nikde);
}

TEST(ShodaVzorku, TheWindowSearchedForCarriesSound) {
    std::vector<float> v(1000, 0.0F);
    EXPECT_FALSE(ShodaVzorku::okenko(v));
    // Quiet hiss below about −60 dBFS and a constant offset are skipped too.
    for (std::size_t i = 0; i < 256; ++i) {
        // Alternating ±0.0001 is about −80 dBFS, well under the limit.
        v[i] = i % 2 ? 1e-4F : -1e-4F;
    }
    for (std::size_t i = 256; i < 384; ++i) {
        v[i] = 0.3F;
    }
    for (std::size_t i = 384; i < v.size(); ++i) {
        v[i] = sum(static_cast<std::int64_t>(i));
    }
    // 256 samples of hiss and 128 of constant offset are passed over, which leaves the first
    // sample of the noise.
    EXPECT_EQ(ShodaVzorku::okenko(v), 384);
}

TEST(ShodaVzorku, TheHistoryKeepsTheLastSecondOfTheFirstChannelInTheSegmentsFrames) {
    const FormatZvuku stereo{48000, 2, DruhVzorku::float32, true};
    // The second channel is a constant 0.9, so mixing the channels or reading the wrong one would
    // show in the comparison below.
    const auto kus = [&](std::int64_t od, std::int64_t pocet) {
        return test::buffer(stereo, pocet,
                            [od](std::int64_t k, int l) { return l == 0 ? sum(od + k) : 0.9F; });
    };
    ShodaVzorku::Historie h;
    // The segment frame of the next written sample. Each buffer starts 100 frames earlier, so its
    // frame 100 carries sum(snimek).
    std::int64_t snimek = 0;
    for (int i = 0; i < 30; ++i) {
        // Only frames 100 … 4799 of each buffer are written.
        h.pridej(kus(snimek - 100, 4800), 100, 4700, snimek);
        snimek += 4700;
    }
    // The writer notes every buffer it writes: once the history has grown
    // to its length, keeping it allocates nothing.
    std::vector<BufferPcm> dalsi;
    // The buffers are made before counting starts, or their own memory would be counted. The 30
    // before them brought 141,000 frames, far past the upper bound of 72,000.
    for (int i = 0; i < 30; ++i) {
        dalsi.push_back(kus(snimek + 4700 * i - 100, 4800));
    }
    int alokaci = 0;
    {
        const test::PocitadloAlokaci pocitadlo;
        for (const BufferPcm& b : dalsi) {
            h.pridej(b, 100, 4700, snimek);
            snimek += 4700;
        }
        alokaci = pocitadlo.pocet();
    }
    EXPECT_EQ(alokaci, 0);
    EXPECT_EQ(h.konec(), snimek);
    // Between 1 and 1.5 seconds at 48 kHz: the history may run over a second before it is trimmed.
    ASSERT_GE(h.vzorky().size(), 48000u);
    ASSERT_LE(h.vzorky().size(), 72000u);
    const auto zacatek = snimek - static_cast<std::int64_t>(h.vzorky().size());
    for (std::size_t i = 0; i < h.vzorky().size(); i += 997) {
        EXPECT_EQ(h.vzorky()[i], sum(zacatek + static_cast<std::int64_t>(i)));
    }
    // Silence filled in before the next frames breaks the history: what it
    // held no longer ends where they begin.
    h.pridej(kus(snimek + 500, 480), 0, 480, snimek + 500);
    // The 500 missing frames discard the old content, so only the 480 new ones remain and the end
    // is snimek + 500 + 480.
    EXPECT_EQ(h.vzorky().size(), 480u);
    EXPECT_EQ(h.konec(), snimek + 980);
    // 16-bit buffers are not searched.
    h.pridej(*BufferPcm::novy({48000, 1, DruhVzorku::int16, false}, 480), 0, 0, h.konec());
    // This call continues exactly at the end and adds no frames, so it is the sample format alone
    // that empties the history.
    EXPECT_TRUE(h.vzorky().empty());
}

}  // namespace
}  // namespace kvelo
