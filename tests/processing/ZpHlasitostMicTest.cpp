/*
 * Checks how the level of a microphone recording is read from work WAV files, first the search for
 * the data chunk in the file header, then the level in a window of time. The files are built from
 * bytes or from 500 Hz sines, so offsets and levels can be worked out by hand. ZpHlasitostMic gets
 * pairs of a start second and a path, which place the files on one time axis, and uroven picks the
 * file and measures the frames inside the window.
 */
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "aec/Pripravky.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/Zvuk.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace kvelo {
namespace {

using aec::test::bajty;
using aec::test::blok;
using aec::test::fmt;
using aec::test::riff;

QString soubor(const QString& nazev, const QByteArray& obsah) {
    // Created once, at the first call, and shared by the tests in this program; the same name
    // therefore overwrites the earlier file.
    static const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("wav");
    const QString cesta = slozka + "/" + nazev;
    test::zapisSoubor(cesta, obsah);
    return cesta;
}

// A pipeline WAV of `sekund` seconds of a sine (amplitude `a`) or silence.
QString sinus(const QString& nazev, double sekund, double a) {
    // At 16000 samples a second one period of 500 Hz takes 32 samples, so a 20 ms frame of 320
    // samples holds exactly ten periods and each frame has the same level.
    std::vector<qint16> v(static_cast<size_t>(sekund * 16000));
    for (size_t i = 0; i < v.size(); ++i) {
        v[i] = static_cast<qint16>(
            std::lround(a * std::sin(2 * M_PI * 500 * static_cast<double>(i) / 16000)));
    }
    const QByteArray data = bajty(v);
    return soubor(nazev, Zvuk::hlavickaWav(static_cast<quint32>(data.size())) + data);
}

TEST(ZpHlasitostMic, DataChunkOfAcceptedAndRefusedFiles) {
    const QByteArray tisic(1000, '\1');
    using Blok = std::optional<QPair<std::uint64_t, qint64>>;
    const struct {
        const char* nazev;
        QByteArray obsah;
        // Offset and length of the samples. The usual offset is 44: 12 bytes of RIFF header, 24 of
        // fmt and 8 of the data header. The LIST row adds 8 + 3 + 1 = 12. A length that is 0 or
        // reaches past the end is replaced by what the file really holds, here 1000.
        Blok blok;
    } pripady[] = {
        {"pipeline header", Zvuk::hlavickaWav(1000) + tisic, Blok({44, 1000})},
        {"odd LIST chunk and its pad byte",
         riff(fmt() + blok("LIST", "abc") + '\0' + blok("data", tisic)), Blok({44 + 12, 1000})},
        {"extensible format", riff(fmt(0xFFFE) + blok("data", tisic)), Blok({44, 1000})},
        {"44.1 kHz", riff(fmt(1, 1, 44100) + blok("data", tisic)), std::nullopt},
        {"stereo", riff(fmt(1, 2) + blok("data", tisic)), std::nullopt},
        {"24 bits", riff(fmt(1, 1, 16000, 24) + blok("data", tisic)), std::nullopt},
        {"data before fmt", riff(blok("data", "abcd") + fmt()), std::nullopt},
        {"data header past 8192 bytes",
         riff(fmt() + blok("JUNK", QByteArray(8200, 'j')) + blok("data", "ab")), std::nullopt},
        {"unfinished size 0", Zvuk::hlavickaWav(0) + tisic, Blok({44, 1000})},
        {"unfinished size FFFFFFFF", Zvuk::hlavickaWav(0xFFFFFFFF) + tisic, Blok({44, 1000})},
        {"size past the end", Zvuk::hlavickaWav(5000) + tisic, Blok({44, 1000})},
        {"16 bytes", riff(QByteArray(4, '\0')), std::nullopt},
        {"no RIFF", "RIFX" + Zvuk::hlavickaWav(1000).mid(4) + tisic, std::nullopt},
        {"empty", QByteArray(), std::nullopt},
        {"chunk list cut short", riff(fmt() + blok("LIST", "ab", 100)), std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(ZpHlasitostMic::blokDat(soubor("blok.wav", p.obsah)), p.blok);
    }
    EXPECT_EQ(ZpHlasitostMic::blokDat(soubor("blok.wav", {}) + "-neni"), std::nullopt);
}

TEST(ZpHlasitostMic, WindowLevelInThePieceThatOverlapsMost) {
    // A sine of amplitude 16,384 has an RMS of 16,384 / sqrt(2): -9.0 dBFS.
    const QString prvni = sinus("prvni.wav", 40, 16384);
    // A tenth of the first amplitude is 20 dB less, so the level shows which piece was read: about
    // -9 or about -29.
    const QString druhy = sinus("druhy.wav", 40, 1638.4);
    // The pieces are passed out of order and the last one is no WAV, which is left out: two
    // remain.
    const ZpHlasitostMic mic({{30, druhy}, {0, prvni}, {0, soubor("neni-wav.wav", "x")}});
    ASSERT_EQ(mic.soubory().size(), 2);

    const struct {
        double od, konec;
        std::optional<double> dB;
    } pripady[] = {
        {35, 45, -29.03},  // 10 s in the second piece against 5 s in the first
        {20, 30, -9.03},   // only the first
        {-10, -1, std::nullopt},
        {10, 10.015, std::nullopt},  // less than one 20 ms frame
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::to_string(p.od) + "-" + std::to_string(p.konec));
        const auto dB = mic.uroven(p.od, p.konec);
        // Must stop the test on failure, since both values are dereferenced below.
        ASSERT_EQ(dB.has_value(), p.dB.has_value());
        if (dB) {
            EXPECT_NEAR(*dB, *p.dB, 0.05);
        }
    }
}

TEST(ZpHlasitostMic, LevelIsTheEightiethPercentileOfTheFirstMinute) {
    // 10 % loud, 90 % 20 dB quieter: the quieter level. Silence: -90.3 dB.
    std::vector<qint16> v(16000 * 10, 0);
    for (size_t i = 0; i < v.size(); ++i) {
        // The first of ten seconds is loud, so the 80th percentile falls among the quiet frames. A
        // mean of the power would give about -18.7 dB instead of -29.03.
        const double a = i < 16000 ? 16384 : 1638.4;
        v[i] = static_cast<qint16>(
            std::lround(a * std::sin(2 * M_PI * 500 * static_cast<double>(i) / 16000)));
    }
    QByteArray data = bajty(v);
    // After 60 s of that, 30 s at full loudness, which a 90 s window never
    // reaches.
    QByteArray dlouhy;
    for (int i = 0; i < 6; ++i) {
        dlouhy += data;
    }
    // If the whole 90 s counted, 6 + 30 = 36 s would be loud, which is 40 %, and the 80th
    // percentile would land in the loud part.
    std::vector<qint16> hlasity(16000 * 30);
    for (size_t i = 0; i < hlasity.size(); ++i) {
        hlasity[i] = static_cast<qint16>(
            std::lround(32000 * std::sin(2 * M_PI * 500 * static_cast<double>(i) / 16000)));
    }
    dlouhy += bajty(hlasity);
    const ZpHlasitostMic mic(
        {{0,
          soubor("smisene.wav", Zvuk::hlavickaWav(static_cast<quint32>(dlouhy.size())) + dlouhy)},
         {200, soubor("ticho.wav", Zvuk::hlavickaWav(32000) + QByteArray(32000, '\0'))}});
    EXPECT_NEAR(*mic.uroven(0, 10), -29.03, 0.05);
    EXPECT_NEAR(*mic.uroven(0, 90), -29.03, 0.05);
    // The logarithm of zero has no value, so pure silence reads as the level of a single sample
    // step.
    EXPECT_NEAR(*mic.uroven(200, 201), 20 * std::log10(1.0 / 32768), 1e-9);
}

}  // namespace
}  // namespace kvelo
