/*
 * Checks sound measurement at two levels. The first tests feed synthetic samples straight to
 * pridej, which adds to a Vysledek that the caller keeps, and query spans set by hand for silence
 * and remaining sound. The fixture's tests then create WAV files with ffmpeg and pass them with
 * their start times to zpZmerStopu, so file checks, time order and block reading are covered too.
 * Expected times are on the timeline of the whole track, not of a single piece.
 */
#include "Pomoc.h"
#include "TestovaciDomov.h"
#include "processing/MereniStopy.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kvelo {
namespace {

using MereniStopy::Usek;
using MereniStopy::Vysledek;

// Raw 16-bit little-endian samples.
QByteArray pcm(const std::vector<qint16>& vzorky) {
    // Two bytes per sample; the explicit little-endian write below gives the same bytes on a host
    // of either byte order.
    QByteArray data(static_cast<qsizetype>(vzorky.size() * 2), '\0');
    for (size_t i = 0; i < vzorky.size(); ++i) {
        qToLittleEndian(vzorky[i], data.data() + 2 * i);
    }
    return data;
}

// Frames of 1600 samples, each frame one constant value.
QByteArray ramce(const std::vector<qint16>& hodnoty) {
    // A constant frame has an RMS and a peak both equal to its magnitude, so a case can state its
    // level directly: 104 yields RMS 104 and peak 104.
    std::vector<qint16> v;
    for (const qint16 h : hodnoty) {
        v.insert(v.end(), MereniStopy::ramec, h);
    }
    return pcm(v);
}

// Each case starts from an empty result. Samples count only in whole frames: 1599 samples give 0,
// and 1600 plus 100 give 1600, with the loud remainder leaving even the peak untouched. Span times
// include the offset, so two sound frames at offset 2 give 2 to 2.2. The peak has to be wider than
// 16 bits, because 32768 does not fit in qint16.
TEST(MereniStopy, FramesAgainstTheThresholdAndSpans) {
    const struct {
        const char* nazev;
        QByteArray data;
        double offset;
        double sekund;
        int spicka;
        qint64 vzorku;
        QList<Usek> useky;
    } pripady[] = {
        {"RMS 104 is sound, 103 is not", ramce({104, 103}), 0, 0.1, 104, 3200, {{0, 0.1}}},
        {"two sound frames 0.1 s apart form one span",
         ramce({500, 500, 0}),
         2,
         0.2,
         500,
         4800,
         {{2, 2.2}}},
        {"frames 0.2 s apart form two spans",
         ramce({500, 0, 500}),
         0,
         0.2,
         500,
         4800,
         {{0, 0.1}, {0.2, 0.3}}},
        {"digital silence: measured, no signal", ramce({0, 0}), 0, 0, 0, 3200, {}},
        {"a block shorter than a frame adds nothing",
         pcm(std::vector<qint16>(1599, 9000)),
         0,
         0,
         0,
         0,
         {}},
        {"a trailing part of a frame is ignored",
         ramce({0}) + pcm(std::vector<qint16>(100, 9000)),
         0,
         0,
         0,
         1600,
         {}},
        {"the magnitude of -32768 is 32768", ramce({-32768}), 0, 0.1, 32768, 1600, {{0, 0.1}}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Vysledek v;
        MereniStopy::pridej(v, p.data, p.offset);
        EXPECT_NEAR(v.sekundSeZvukem, p.sekund, 1e-9);
        EXPECT_EQ(v.spicka, p.spicka);
        EXPECT_EQ(v.vzorku, p.vzorku);
        // Stops the test on a differing count, since the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(v.useky.size(), p.useky.size());
        for (qsizetype i = 0; i < v.useky.size(); ++i) {
            EXPECT_NEAR(v.useky[i].od, p.useky[i].od, 1e-9);
            EXPECT_NEAR(v.useky[i].konec, p.useky[i].konec, 1e-9);
        }
    }
}

// A peak of 3 still counts as no signal and a peak of 4 does not. Both calls add to the same
// result, so the second one alone flips the answer, while its level stays far below the sound
// threshold and adds no seconds.
TEST(MereniStopy, NoSignalMeansNothingMeasuredOrOnlyTheLowestSteps) {
    Vysledek v;
    EXPECT_TRUE(v.bezSignalu());
    MereniStopy::pridej(v, ramce({3, -3}), 0);
    EXPECT_TRUE(v.bezSignalu());
    MereniStopy::pridej(v, ramce({-4}), 0.2);
    EXPECT_FALSE(v.bezSignalu());
    EXPECT_EQ(v.sekundSeZvukem, 0);
}

// Gaps are sought between 0 and the given length, after overlaps are taken into account: spans
// 0-40, 30-45 and 50-60 in a length of 60 leave only 45-50. A track with no spans at all gives
// nothing rather than one gap of full length.
TEST(MereniStopy, LongestSilenceAndSoundPastALimit) {
    const struct {
        const char* nazev;
        QList<Usek> useky;
        double delka;
        std::optional<Usek> ticho;
    } pripady[] = {
        {"between two spans", {{10, 20}, {700, 710}}, 800, Usek{20, 700}},
        {"no spans: nothing", {}, 800, std::nullopt},
        {"the start counts", {{300, 310}}, 400, Usek{0, 300}},
        {"the end counts", {{0, 10}}, 400, Usek{10, 400}},
        {"unordered and overlapping spans", {{50, 60}, {0, 40}, {30, 45}}, 60, Usek{45, 50}},
        {"ties keep the earlier gap", {{10, 20}}, 30, Usek{0, 10}},
        {"sound throughout: nothing", {{0, 30}}, 30, std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Vysledek v;
        v.useky = p.useky;
        EXPECT_EQ(MereniStopy::nejdelsiTicho(v, p.delka), p.ticho);
    }

    Vysledek v;
    v.useky = {{10, 20}, {100, 200}, {300, 310}};
    // A span that straddles the limit counts only from the limit on: 50 s of 100-200 plus the 10 s
    // of 300-310 make 60.
    EXPECT_EQ(MereniStopy::zvukPo(v, 150), 60);
    EXPECT_EQ(MereniStopy::zvukPo(v, 0), 120);
    EXPECT_EQ(MereniStopy::zvukPo(v, 400), 0);
    EXPECT_EQ(MereniStopy::zvukPo(Vysledek{}, 10), 0);
}

class ZpZmerStopu : public ::testing::Test {
protected:
    static QString slozka() {
        // The static asks for the folder once, so the fixture's tests share it within a run and
        // need distinct file names.
        static const QString s = test::TestovaciDomov::aktualni().novaSlozka("mereni");
        return s;
    }
    // A 16 kHz mono 16-bit WAV as the pipeline's conversion writes it.
    static QString wav(const QString& nazev, const QString& zdroj, double sekund) {
        // The tone and silence sources have no end of their own; -t fixes the length, which makes
        // the sample counts exact, such as 3 s × 16000 = 48000.
        return test::vyrobFfmpegem(slozka() + "/" + nazev,
                                   {"-i", zdroj, "-t", QString::number(sekund), "-ar", "16000",
                                    "-ac", "1", "-c:a", "pcm_s16le"});
    }
};

TEST_F(ZpZmerStopu, TonesSilenceAndDigitalSilenceOnTheTimeline) {
    // A tone at -20 dBFS is sound, one at -60 dBFS is signal without sound,
    // digital silence is neither.
    const QString ton = wav("ton.wav", "sine=f=440:r=16000", 3);
    // Amplitude 0.001 peaks near 33 with an RMS near 23: above the no-signal limit, below the
    // sound threshold.
    const QString slaby = wav("slaby.wav", "aevalsrc=0.001*sin(2*PI*440*t):s=16000", 2);
    const QString ticho = wav("ticho.wav", "anullsrc=r=16000:cl=mono", 2);

    const auto t = zpZmerStopu({{5, ton}});
    EXPECT_NEAR(t.sekundSeZvukem, 3.0, 1e-9);
    EXPECT_EQ(t.vzorku, 48000);
    ASSERT_EQ(t.useky.size(), 1);
    EXPECT_NEAR(t.useky[0].od, 5, 1e-9);
    EXPECT_NEAR(t.useky[0].konec, 8, 1e-9);
    EXPECT_FALSE(t.bezSignalu());

    const auto s = zpZmerStopu({{0, slaby}});
    EXPECT_EQ(s.sekundSeZvukem, 0);
    EXPECT_TRUE(s.useky.isEmpty());
    EXPECT_FALSE(s.bezSignalu());

    const auto d = zpZmerStopu({{0, ticho}});
    EXPECT_EQ(d.vzorku, 32000);
    EXPECT_EQ(d.spicka, 0);
    EXPECT_TRUE(d.bezSignalu());

    // Pieces in any order are measured in time order; what is no work WAV
    // (a text, a 44.1 kHz file, a missing file) contributes nothing.
    const QString text = slozka() + "/text.wav";
    ASSERT_TRUE(test::zapisSoubor(text, "toto není zvuk"));
    const QString cd = test::vyrobFfmpegem(slozka() + "/cd.wav", {"-i", "sine=f=440:r=44100:d=1"});
    // Only the two tones and the silence count, giving 32000 + 2 × 48000 samples. Although the
    // piece at 20 s is listed first, the spans come out as 10-13 and 20-23.
    const auto vse = zpZmerStopu(
        {{20, ton}, {0, ticho}, {10, ton}, {3, text}, {4, cd}, {6, slozka() + "/neni.wav"}});
    EXPECT_NEAR(vse.sekundSeZvukem, 6.0, 1e-9);
    EXPECT_EQ(vse.vzorku, 32000 + 2 * 48000);
    ASSERT_EQ(vse.useky.size(), 2);
    EXPECT_NEAR(vse.useky[0].od, 10, 1e-9);
    EXPECT_NEAR(vse.useky[1].konec, 23, 1e-9);
    EXPECT_TRUE(zpZmerStopu({}).bezSignalu());
}

// Times must add the piece's start, the block's start and the place in the block: 100 + 60 + 1 =
// 161. In the expression, between() includes both ends, so its upper bound stops half a sample
// early to keep the sample at 62 s out.
TEST_F(ZpZmerStopu, ALongPieceIsReadInBlocksWithTheRightTimes) {
    // Sound from 61 s to 62 s of a 70 s piece lies in the second 60 s block.
    const QString dlouhy = wav(
        "dlouhy.wav", "aevalsrc='if(between(t,61,62-1/32000),0.5*sin(2*PI*440*t),0)':s=16000", 70);
    const auto v = zpZmerStopu({{100, dlouhy}});
    EXPECT_EQ(v.vzorku, 70 * 16000);
    ASSERT_EQ(v.useky.size(), 1);
    EXPECT_NEAR(v.useky[0].od, 161, 1e-6);
    EXPECT_NEAR(v.useky[0].konec, 162, 1e-6);
    EXPECT_NEAR(v.sekundSeZvukem, 1.0, 1e-9);
}

}  // namespace
}  // namespace kvelo
