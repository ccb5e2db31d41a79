/*
 * Checks the WAV writer from the conversion of one float to the bytes on disk. Blocks passed to
 * zapis() are converted to 16 bits, then a gate drops the latency at the start and whatever
 * exceeds the wanted length. The tests call dokonci() and let the writer go out of scope before
 * they read the file back.
 */
#include "Pripravky.h"
#include "TestovaciDomov.h"
#include "aec/ChybaAec.h"
#include "aec/WavVystup.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kvelo::aec {
namespace {

std::string novaCesta(const char* nazev) {
    return QFile::encodeName(kvelo::test::TestovaciDomov::aktualni().novaSlozka("vystup") + "/" +
                             nazev)
        .toStdString();
}

// The scale is 32768, so 1.0 becomes 32768, is cut to 32767 and counted, while −1.0 fits exactly.
// The halves 0.5, 1.5 and −2.5 go to 0, 2 and −2. Infinity and NaN become 0 and are not counted as
// clipped.
TEST(WavVystup, ConvertsWithClippingAndRoundingHalvesToEven) {
    struct Pripad {
        float vstup;
        int16_t ocekavany;
        int orezano;
    };
    const std::vector<Pripad> pripady = {
        {1.0f, 32767, 1},
        {-1.0f, -32768, 0},
        {2.0f, 32767, 1},
        {-1.5f, -32768, 1},
        {0.5f / 32768, 0, 0},
        {1.5f / 32768, 2, 0},
        {-2.5f / 32768, -2, 0},
        {0.25f, 8192, 0},
        {std::numeric_limits<float>::infinity(), 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.vstup);
        // The count is passed by reference, so it starts from zero for each case.
        int64_t orezano = 0;
        EXPECT_EQ(WavVystup::preved(p.vstup, orezano), p.ocekavany);
        EXPECT_EQ(orezano, p.orezano);
    }
}

TEST(WavVystup, GateDropsTheLatencyAndCutsToTheMicrophoneLength) {
    const std::string cesta = novaCesta("out.wav");
    constexpr int64_t latence = 1344;
    constexpr int64_t n = 16000;
    {
        WavVystup vystup(cesta, latence, n);
        std::vector<float> blok(160);
        int64_t dano = 0;
        // Blocks of odd sizes, as the post-filter returns them.
        for (const size_t velikost : {0, 1000, 160, 7, 10000, 160, 6217}) {
            blok.assign(velikost, 0);
            for (size_t j = 0; j < velikost; ++j) {
                blok[j] = static_cast<float>((dano + static_cast<int64_t>(j)) % 1000) / 32768.0f;
            }
            const auto prevedene = vystup.zapis(blok);
            // The converted block comes back whole, including samples the gate keeps out of the
            // file.
            EXPECT_EQ(prevedene.size(), velikost);
            dano += static_cast<int64_t>(velikost);
        }
        ASSERT_EQ(dano, n + latence + 200);
        // The ramp stays below 1000 / 32768 and cannot clip, so the count of 1 comes from this
        // sample alone, which arrives after the file is full.
        blok.assign(1, 1.0f);
        vystup.zapis(blok);
        EXPECT_EQ(vystup.zapsano(), n);
        EXPECT_EQ(vystup.orezano(), 1) << "dropped samples count as clipped too";
        EXPECT_FALSE(vystup.chybaZapisu());
        EXPECT_TRUE(vystup.dokonci());
    }
    const auto zapsane = test::prectiWav(QString::fromStdString(cesta));
    ASSERT_EQ(zapsane.size(), static_cast<size_t>(n));
    for (const int64_t i : {0L, 1L, 999L, 15999L}) {
        // Sample i of the file is input sample i + 1344, so the first one is 1344 % 1000 = 344.
        EXPECT_EQ(zapsane[static_cast<size_t>(i)], (i + latence) % 1000);
    }
}

// Three samples take 6 bytes, so the RIFF size is 42 (2a) and the whole file 44 + 6 = 50 bytes.
// Numbers are little-endian: 803e0000 is 16000 Hz and 007d0000 is 32000 bytes per second.
TEST(WavVystup, HeaderHoldsTheFinalSizes) {
    const std::string cesta = novaCesta("hlavicka.wav");
    {
        WavVystup vystup(cesta, 0, 3);
        vystup.zapis(std::vector<float>{0.1f, 0.2f, 0.3f});
        ASSERT_TRUE(vystup.dokonci());
    }
    const QByteArray b = test::prectiSoubor(QString::fromStdString(cesta));
    const QByteArray hlavicka = QByteArray::fromHex(
        "52494646"  // RIFF
        "2a000000"  // 36 + 6
        "57415645666d7420"
        "10000000"
        "0100"
        "0100"
        "803e0000"
        "007d0000"
        "0200"
        "1000"
        "64617461"
        "06000000");
    EXPECT_EQ(b.left(44).toHex(), hlavicka.toHex());
    EXPECT_EQ(b.size(), 50);
}

// The failure has to come from the constructor, before any sample is written.
TEST(WavVystup, MissingFolderCannotBeCreated) {
    const std::string cesta = "/nonexistent-kvelo/out.wav";
    try {
        WavVystup vystup(cesta, 0, 1);
        ADD_FAILURE() << "created";
    } catch (const ChybaAec& e) {
        EXPECT_EQ(e.what(), "výstup nejde vytvořit: " + cesta);
    }
}

}  // namespace
}  // namespace kvelo::aec
