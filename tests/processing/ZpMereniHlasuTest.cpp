/*
 * Checks how the user's own voice is measured in microphone files, frame by frame, and how a
 * cleaned recording is compared with the raw one. A measurement joins a microphone file with an
 * optional reference and an optional raw file; the reference tells when echo is possible, the raw
 * file how much the cleaning took out. Inputs are runs of frames with a chosen level, 50 frames to
 * a second, so the expected seconds follow from counting frames. The last tests cover the sentence
 * about a damaged voice and the seconds of voice left after cleaning.
 */
#include "TestovaciDomov.h"
#include "aec/Pripravky.h"
#include "processing/ZpMereniHlasu.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kvelo {
namespace {

// Runs of 20 ms frames, each a square wave whose every frame reads exactly
// `db` dBFS (-120 for digital silence).
struct Beh {
    int ramcu;
    double db;
};

std::vector<int16_t> ramce(const std::vector<Beh>& behy) {
    std::vector<int16_t> v;
    for (const Beh& b : behy) {
        // The RMS of a square wave equals its amplitude, so -20 dB needs 32768 * 0.1, rounded to
        // 3277. The level must stay below 0 dB, where the amplitude would be 32768 and no longer
        // fit the type.
        const auto a = static_cast<int16_t>(
            b.db <= -120 ? 0 : std::lround(32768.0 * std::pow(10.0, b.db / 20)));
        // 320 samples are 20 ms at 16000 samples a second.
        for (int i = 0; i < b.ramcu * 320; ++i) {
            v.push_back(static_cast<int16_t>(i % 2 ? a : -a));
        }
    }
    return v;
}

class ZpMereniHlasuTest : public testing::Test {
protected:
    void SetUp() override { slozka = test::TestovaciDomov::aktualni().novaSlozka("hlas"); }
    // The same name overwrites the file of the previous row, so rows with fewer files must not
    // pass on paths they did not write.
    QString wav(const QString& nazev, const std::vector<Beh>& behy) {
        const QString cesta = slozka + "/" + nazev + ".wav";
        aec::test::zapisWav(cesta, ramce(behy));
        return cesta;
    }
    QString slozka;
};

TEST_F(ZpMereniHlasuTest, VoiceLevels) {
    // The mean is taken over power, not over decibels: 40 frames at -9.5 and 300 at -29.5 give
    // about -18.5. The 300 frames at -39.5 lie 30 dB under the loudest and drop out, which leaves
    // 340 frames, or 6.8 s.
    const double hlasity =
        10 * std::log10((40 * std::pow(10, -0.95) + 300 * std::pow(10, -2.95)) / 340);
    // The first two rows sit on the minimum of 5 s: 249 frames are 4.98 s, 250 are 5.0. In the
    // last row the reference counts as playing for 100 frames and 25 more, so 400 - 125 = 275
    // frames remain, which is 5.5 s.
    const struct {
        const char* nazev;
        std::vector<Beh> mic;
        std::optional<std::vector<Beh>> ref;
        std::optional<std::vector<Beh>> surova;
        std::optional<ZpUrovenHlasu> uroven;
    } pripady[] = {
        {"249 frames of a tone are under 5 s", {{249, -19.5}}, {}, {}, std::nullopt},
        {"250 frames of a tone", {{250, -19.5}}, {}, {}, ZpUrovenHlasu{-19.5, 5.0}},
        {"a minute of steady noise at -50 dBFS", {{3000, -49.5}}, {}, {}, std::nullopt},
        {"steady noise at -50 dBFS with a little more at -48 dBFS",
         {{3000, -49.5}, {300, -47.5}},
         {},
         {},
         std::nullopt},
        {"a quiet voice well above its room's noise",
         {{300, -50.5}, {300, -75.5}},
         {},
         {},
         ZpUrovenHlasu{-50.5, 6.0}},
        {"a quiet voice between digital silence",
         {{150, -120}, {300, -55.5}, {150, -120}},
         {},
         {},
         ZpUrovenHlasu{-55.5, 6.0}},
        {"the reference plays all the time, no raw file",
         {{500, -20}},
         {{{500, -30}}},
         {},
         std::nullopt},
        {"voice over the echo that the cleaning left within 3 dB",
         {{300, -20.5}},
         {{{300, -30}}},
         {{{300, -19.5}}},
         ZpUrovenHlasu{-20.5, 6.0}},
        {"15 dB taken out while the reference plays",
         {{300, -35}},
         {{{300, -30}}},
         {{{300, -20}}},
         std::nullopt},
        {"cleaned voice quieter than -40 dBFS does not count over the echo",
         {{300, -41.5}},
         {{{300, -30}}},
         {{{300, -41}}},
         std::nullopt},
        {"only frames within 25 dB of the loudest 5 % count",
         {{40, -9.5}, {300, -29.5}, {300, -39.5}},
         {},
         {},
         ZpUrovenHlasu{hlasity, 6.8}},
        {"the reference is silent after its file ends, 25 frames on",
         {{400, -20.5}},
         {{{100, -30}}},
         {},
         ZpUrovenHlasu{-20.5, 5.5}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        ZpMereniHlasu m{wav("mic", p.mic), std::nullopt, std::nullopt};
        if (p.ref) {
            m.ref = wav("ref", *p.ref);
        }
        if (p.surova) {
            m.surova = wav("surova", *p.surova);
        }
        const auto uroven = zpUrovenHlasu({m});
        ASSERT_EQ(uroven.has_value(), p.uroven.has_value());
        if (uroven) {
            // The match is exact although ramce rounds the amplitudes. That fits levels counted in
            // histogram bins and read back at the middle of a bin, and it is why the expected
            // levels end in .5.
            EXPECT_NEAR(uroven->db, p.uroven->db, 1e-9);
            EXPECT_NEAR(uroven->sekund, p.uroven->sekund, 1e-9);
        }
    }
    EXPECT_EQ(zpUrovenHlasu({}), std::nullopt);
}

TEST_F(ZpMereniHlasuTest, AllMeasurementsFeedOneHistogram) {
    // 150 frames are 3 s, too little alone. Given twice they make 6 s, so the minimum applies to
    // the sum, and a repeated file counts again.
    const QString kus = wav("kus", {{150, -19.5}});
    EXPECT_EQ(zpUrovenHlasu({{kus, {}, {}}}), std::nullopt);
    const auto spolu = zpUrovenHlasu({{kus, {}, {}}, {kus, {}, {}}});
    ASSERT_TRUE(spolu);
    EXPECT_NEAR(spolu->sekund, 6.0, 1e-9);
}

TEST_F(ZpMereniHlasuTest, TheReferencePlaysHalfASecondAfterItsLastLoudFrame) {
    // Mean squares of 33² and 32²: just above and just below -60 dBFS RMS.
    std::vector<int16_t> ref(40 * 320, 0);
    // -60 dBFS is an amplitude of 32.768. Frame 0 at 33 is above it and starts the playing; frame
    // 30 at 32 is below and must not start it again.
    for (int i = 0; i < 320; ++i) {
        ref[static_cast<size_t>(i)] = static_cast<int16_t>(i % 2 ? 33 : -33);
        ref[static_cast<size_t>(30 * 320 + i)] = static_cast<int16_t>(i % 2 ? 32 : -32);
    }
    const QString r = slozka + "/ref.wav";
    aec::test::zapisWav(r, ref);
    const QString mic = wav("mic", {{40, -20}});
    // The raw file ends after 20 of the 40 frames; from there on the callback gets no difference,
    // while the level and the playing flag go on. Until then the difference is -17 - (-20) = 3 dB.
    const QString surova = wav("surova", {{20, -17}});
    std::vector<bool> hraje;
    std::vector<std::optional<double>> rozdily;
    zpProjdiRamce({mic, r, surova}, [&](double uroven, bool h, std::optional<double> rozdil) {
        EXPECT_NEAR(uroven, -20, 0.01);
        hraje.push_back(h);
        rozdily.push_back(rozdil);
    });
    // Must stop the test on failure, because the loop indexes 40 entries.
    ASSERT_EQ(hraje.size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // Frame 0 is loud and 25 frames after it, half a second, still count as playing.
        EXPECT_EQ(hraje[i], i <= 25);
        EXPECT_EQ(rozdily[i].has_value(), i < 20);
        if (rozdily[i]) {
            EXPECT_NEAR(*rozdily[i], 3, 0.01);
        }
    }
}

TEST_F(ZpMereniHlasuTest, UnusableMicrophoneFilesHaveNoFrames) {
    // This file and the next have plenty of non-zero samples, so a count of 0 frames comes from
    // the refused format and not from a lack of sound.
    const QString stereo = slozka + "/stereo.wav";
    aec::test::zapisSoubor(stereo, aec::test::riff(aec::test::fmt(1, 2) +
                                                   aec::test::blok("data", QByteArray(64000, 9))));
    const QString rychly = slozka + "/rychly.wav";
    aec::test::zapisSoubor(rychly, aec::test::riff(aec::test::fmt(1, 1, 44100) +
                                                   aec::test::blok("data", QByteArray(64000, 9))));
    for (const QString& mic : {stereo, rychly, slozka + "/neni.wav"}) {
        SCOPED_TRACE(mic.toStdString());
        int ramcu = 0;
        zpProjdiRamce({mic, {}, {}}, [&](double, bool, std::optional<double>) { ++ramcu; });
        EXPECT_EQ(ramcu, 0);
        EXPECT_EQ(zpSekundMehoHlasu(mic, mic), 0);
    }
}

TEST_F(ZpMereniHlasuTest, DamageSentences) {
    const auto u = [](double db) { return std::optional<ZpUrovenHlasu>(ZpUrovenHlasu{db, 10}); };
    const std::optional<ZpUrovenHlasu> nic;
    // The reason names the first output that fails: -20 to -22.9 is 2.9 dB and passes, -23.1 is
    // 3.1 dB and is reported. An output without a level counts as vanished, even when a later one
    // is weakened by 20 dB.
    const struct {
        const char* nazev;
        std::optional<ZpUrovenHlasu> pred;
        QList<std::optional<ZpUrovenHlasu>> po;
        std::optional<QString> duvod;
    } pripady[] = {
        {"weakened in the second output",
         u(-20),
         {u(-22.9), u(-23.1)},
         "můj hlas po potlačení ozvěny zeslábl o 3.1 dB"},
        {"vanished",
         u(-20),
         {nic, u(-40)},
         "můj hlas po potlačení ozvěny zmizel (před -20.0 dBFS)"},
        {"exactly 3 dB less passes", u(-20), {u(-23)}, std::nullopt},
        {"louder passes", u(-20), {u(-18), u(-19)}, std::nullopt},
        {"nothing before: nothing to compare", nic, {nic}, std::nullopt},
        {"no outputs", u(-20), {}, std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(zpPoskozenyHlas(p.pred, p.po), p.duvod);
    }
}

TEST_F(ZpMereniHlasuTest, SecondsOfOwnVoiceLeftInACleanedFile) {
    // Two halves of 2 s each. A half counts when its cleaned level is high enough and close to the
    // raw one: -20 to -21 is kept, -30 to -50 is taken out, which gives 2.0.
    const QString surova = wav("surova", {{100, -20}, {100, -30}});
    const struct {
        const char* nazev;
        std::vector<Beh> cisty;
        double sekund;
    } pripady[] = {
        {"echo residue below -40 dBFS", {{200, -45}}, 0},
        {"the voice kept, the rest taken out", {{100, -21}, {100, -50}}, 2.0},
        {"a cleaned file longer than the raw one", {{100, -20}, {100, -30}, {100, -20}}, 4.0},
    };
    // In the row with the longer cleaned file its last 100 frames have no raw counterpart and add
    // nothing, so 200 frames give 4.0 s.
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_NEAR(zpSekundMehoHlasu(wav("cisty", p.cisty), surova), p.sekund, 1e-9);
    }
}

TEST_F(ZpMereniHlasuTest, AQuietMicrophoneKeepsItsVoiceAboveItsOwnNoise) {
    // The floor is the level of the quiet half of the raw file. At -50 over -75 the voice stands
    // 25 dB above it and counts; at -72 over -120 it stands 48 dB above, yet lies under the lower
    // bound of -70. The last row has 5 dB between its halves, like the refused third one, but -30
    // is loud enough to count without regard to the floor.
    const struct {
        const char* nazev;
        std::vector<Beh> surova;
        std::vector<Beh> cisty;
        double sekund;
    } pripady[] = {
        {"a voice at -50 dBFS over a floor at -75 dBFS",
         {{100, -50}, {100, -75}},
         {{100, -50.5}, {100, -90}},
         2.0},
        {"the floor itself is no voice", {{200, -75}}, {{200, -75.5}}, 0},
        {"5 dB above the floor is no voice", {{100, -70}, {100, -75}}, {{100, -70}, {100, -75}}, 0},
        {"nothing below -70 dBFS is a voice, however quiet the floor",
         {{100, -72}, {100, -120}},
         {{100, -72}, {100, -120}},
         0},
        {"a loud voice counts over any floor",
         {{100, -30}, {100, -35}},
         {{100, -30}, {100, -50}},
         2.0},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The two files have different names, so the order in which the arguments are evaluated
        // does not matter.
        EXPECT_NEAR(zpSekundMehoHlasu(wav("cisty", p.cisty), wav("surova", p.surova)), p.sekund,
                    1e-9);
    }
}

}  // namespace
}  // namespace kvelo
