/*
 * Checks how a microphone track is lined up with the reference that echoes in it: reading a
 * recording between its samples, estimating the delay of the echo, and turning a series of
 * estimates into a clock drift. The tests build signals whose delay or slope is known beforehand;
 * the first two steps read them back from WAV files written by ulozWav, the third works on plain
 * numbers. Positions and path delays count samples at 16000 a second, while estimates carry
 * seconds.
 */
#include "Pripravky.h"
#include "TestovaciDomov.h"
#include "aec/OdhadZpozdeni.h"
#include "aec/RealnaFft.h"
#include "aec/TabulkaZpozdeni.h"
#include "aec/Zarovnani.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kvelo::aec {
namespace {

std::string ulozWav(const char* nazev, const std::vector<float>& signal) {
    const QString cesta =
        kvelo::test::TestovaciDomov::aktualni().novaSlozka("zarovnani") + "/" + nazev;
    test::zapisWav(cesta, test::naCela(signal));
    return QFile::encodeName(cesta).toStdString();
}

// The reference played into a room whose echo is the sum of the given paths
// (delay in samples, gain), with a little noise.
std::vector<float> mikrofon(const std::vector<float>& reference,
                            const std::vector<std::pair<int, float>>& cesty) {
    // The result is as long as the reference, so the part of an echo that runs past that length is
    // cut off.
    std::vector<float> mic = test::sum(reference.size(), -70, 9);
    for (const auto& [zpozdeni, zisk] : cesty) {
        for (size_t i = 0; i < mic.size(); ++i) {
            // The subtraction is signed because a size_t would wrap below zero. With a delay of
            // 720 the echo starts at mic[720]; with -1600, mic[0] already takes reference[1600]
            // and the last 1600 samples get nothing from that path.
            if (static_cast<int64_t>(i) - zpozdeni >= 0 &&
                static_cast<int64_t>(i) - zpozdeni < static_cast<int64_t>(reference.size())) {
                mic[i] += zisk * reference[static_cast<size_t>(static_cast<int64_t>(i) - zpozdeni)];
            }
        }
    }
    return mic;
}

TEST(TabulkaZpozdeni, WholePositionsGiveThePlainSampleAndEveryPhaseHasUnityGain) {
    // Sample i is worth i * 100 on the 16-bit scale, so position 10 must read 1000. The fraction
    // 0.999 is 127.9 of 128 phases and rounds to 128, which has to carry over into sample 11.
    std::vector<float> rampa(64);
    for (size_t i = 0; i < rampa.size(); ++i) {
        rampa[i] = static_cast<float>(i) * 100 / 32768.0f;
    }
    WavVstup stopa(ulozWav("rampa.wav", rampa));
    const TabulkaZpozdeni tabulka;
    EXPECT_EQ(tabulka.cti(stopa, 10), 1000);
    EXPECT_EQ(tabulka.cti(stopa, 10.999), 1100) << "phase 128 is the next sample";
    // A position before the start reads as silence.
    EXPECT_EQ(tabulka.cti(stopa, -3), 0);

    WavVstup konstanta(ulozWav("konstanta.wav", std::vector<float>(64, 0.25f)));
    // A step of 1/16 sample is eight phases and exact in binary, so the loop visits 16 positions.
    // 0.25 is 8192 on the 16-bit scale, and interpolation weights that did not sum to one would
    // miss it.
    for (double x = 20; x < 21; x += 0.0625) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(tabulka.cti(konstanta, x), 8192, 0.5);
    }
}

TEST(TabulkaZpozdeni, ShiftsASignalByAFractionOfASample) {
    std::vector<float> sinus(400);
    for (size_t i = 0; i < sinus.size(); ++i) {
        sinus[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 1000 * i / 16000.0));
    }
    WavVstup stopa(ulozWav("sinus.wav", sinus));
    const TabulkaZpozdeni tabulka;
    // 0.7 of a sample is 89.6 phases, so that read has to settle for a neighbouring phase. Half a
    // phase at the steepest point of this sine is worth about 25 units, which the tolerance of 40
    // leaves room for.
    for (const double x : {100.25, 200.5, 300.7}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(tabulka.cti(stopa, x),
                    16384 * std::sin(2 * std::numbers::pi * 1000 * x / 16000), 40);
    }
}

struct PripadOdhadu {
    const char* nazev;
    std::vector<std::pair<int, float>> cesty;
    // When false, the estimates must stay empty and zpozdeni is not looked at.
    bool maOdhad;
    int zpozdeni;
};

TEST(OdhadZpozdeni, FindsTheDelayOfTheEchoWithinTheSearchRange) {
    const std::vector<float> reference = test::sum(3 * 65536, -20, 3);
    // 16000 samples are one second and -4800 are 0.3 s ahead; a peak right on either limit gives
    // no estimate. Where two paths compete, an earlier one of gain 0.45 wins over a later 0.5,
    // while one of 0.2 does not.
    const std::vector<PripadOdhadu> pripady = {
        {"45 ms", {{720, 0.5f}}, true, 720},
        {"microphone ahead by 100 ms", {{-1600, 0.5f}}, true, -1600},
        {"999 ms", {{15984, 0.5f}}, true, 15984},
        {"peak on the upper edge", {{16000, 0.5f}}, false, 0},
        {"peak on the lower edge", {{-4800, 0.5f}}, false, 0},
        {"strong path just before the peak", {{400, 0.45f}, {600, 0.5f}}, true, 400},
        {"weak early path is not taken", {{400, 0.2f}, {600, 0.5f}}, true, 600},
    };
    WavVstup ref(ulozWav("ref.wav", reference));
    const TabulkaZpozdeni tabulka;
    RealnaFft fft(131072);
    for (const PripadOdhadu& p : pripady) {
        SCOPED_TRACE(p.nazev);
        WavVstup mic(ulozWav("mic.wav", mikrofon(reference, p.cesty)));
        const PrubehOdhadu prubeh = odhadniZpozdeni(mic, ref, 9, 0, tabulka, fft);
        EXPECT_EQ(prubeh.prvniAktivni, 0);
        if (!p.maOdhad) {
            EXPECT_TRUE(prubeh.odhady.empty());
            continue;
        }
        ASSERT_EQ(prubeh.odhady.size(), 3u);
        for (size_t i = 0; i < prubeh.odhady.size(); ++i) {
            // Estimates lie 65536 samples apart, here at 4.096, 8.192 and 12.288 s. The delay is
            // in seconds too, so 720 samples come out as 0.045.
            EXPECT_DOUBLE_EQ(prubeh.odhady[i].t, (65536.0 * (i + 1)) / 16000);
            EXPECT_NEAR(prubeh.odhady[i].d * 16000, p.zpozdeni, 0.5);
            EXPECT_GT(prubeh.odhady[i].z, 9);
        }
    }
}

TEST(OdhadZpozdeni, QuietOrSilentReferenceGivesNoEstimate) {
    const std::vector<float> hluk = test::sum(50000, -20, 4);
    std::vector<float> reference(50000, 0.0f);
    // A far side that starts speaking 2 s in, too briefly to be measured.
    for (size_t i = 32000; i < 32000 + 160 * 20; ++i) {
        reference[i] = hluk[i];
    }
    WavVstup mic(ulozWav("mic.wav", hluk));
    const TabulkaZpozdeni tabulka;
    RealnaFft fft(131072);
    {
        WavVstup ticho(ulozWav("ticho.wav", std::vector<float>(50000, 0.0f)));
        const PrubehOdhadu prubeh = odhadniZpozdeni(mic, ticho, 9, 0, tabulka, fft);
        EXPECT_TRUE(prubeh.odhady.empty());
        // -1 stands for a reference without an active part.
        EXPECT_EQ(prubeh.prvniAktivni, -1);
    }
    WavVstup kratka(ulozWav("kratka.wav", reference));
    const PrubehOdhadu prubeh = odhadniZpozdeni(mic, kratka, 9, 0, tabulka, fft);
    EXPECT_TRUE(prubeh.odhady.empty());
    // The start of speech is reported as a sample index, 2 s times 16000, even though no delay
    // came out.
    EXPECT_EQ(prubeh.prvniAktivni, 32000);
}

TEST(Zarovnani, DriftPassOnlyForAPlausibleClockDrift) {
    // Estimates 10 s apart, so that even six of them span the 30 s that a
    // slope needs.
    auto odhady = [](int pocet, double drift) {
        std::vector<Odhad> o;
        for (int i = 0; i < pocet; ++i) {
            const double t = 10.0 * (i + 1);
            o.push_back({t, 0.04 + drift * t, 12});
        }
        return o;
    };
    struct Pripad {
        int pocet;
        double drift;
        double ocekavany;
    };
    // A result of 0 means no drift pass. Five estimates already span 40 s, so it is their number
    // that rules them out. A drift of 20e-6 counts as too small and 600e-6 as too large, while
    // 500e-6 is still accepted.
    for (const Pripad& p :
         {Pripad{5, 100e-6, 0}, Pripad{6, 100e-6, 100e-6}, Pripad{30, -100e-6, -100e-6},
          Pripad{30, 20e-6, 0}, Pripad{30, 600e-6, 0}, Pripad{30, 500e-6, 500e-6}}) {
        SCOPED_TRACE(testing::Message() << p.pocet << " estimates, drift " << p.drift);
        EXPECT_NEAR(driftOdhadu(odhady(p.pocet, p.drift)), p.ocekavany, 1e-9);
    }
}

}  // namespace
}  // namespace kvelo::aec
