/*
 * Feeds frames of constant level through the echo statistics and compares the printed JSON line
 * with values worked out by hand. The fixture turns each test into a run of frames: the energies
 * of the reference and the microphone go in first, then the output samples. The run is closed with
 * dokonci() before radek() prints it, and most tests then cut single values out of the line by
 * key. Frame counts stand for time, as 100 frames of 160 samples make one second at 16 kHz.
 */
#include "aec/Statistika.h"

#include <gtest/gtest.h>

#include <clocale>

namespace kvelo::aec {
namespace {

// Energy of 160 samples of a constant value, in 16-bit units squared.
double energie(int hodnota) {
    // The leading 160.0 makes the whole product a double; in 32-bit int, 160 * 10000 * 10000 =
    // 1.6e10 would overflow.
    return 160.0 * hodnota * hodnota;
}

// Googletest builds a new fixture for each test, so s starts out fresh there, but cases looped
// inside one test have to swap in a new one. A locale with a decimal comma would also make
// hodnota() end a value too early.
class StatistikaTest : public testing::Test {
protected:
    // The program runs in the C locale; the test program's may differ.
    void SetUp() override { std::setlocale(LC_NUMERIC, "C"); }

    // One frame of the main pass: the microphone and the output are constant
    // values, the output handed over in two uneven pieces.
    void ramec(int mikrofon, int vystup, bool hraje, double energieOzveny = 0) {
        s.pridejReferenci(hraje ? energie(1000) : 0);
        if (!hraje) {
            s.pridejTichyRamec(energie(mikrofon));
        }
        s.pridejZaznam({energie(mikrofon), energieOzveny, hraje});
        const std::vector<int16_t> vzorky(160, static_cast<int16_t>(vystup));
        // The pieces hold 37 and 123 samples, so a frame's output energy comes out right only if
        // it is gathered across calls.
        s.pridejVystup(std::span(vzorky).first(37));
        s.pridejVystup(std::span(vzorky).subspan(37));
    }

    // The value of one key of the line, as printed.
    static std::string hodnota(const std::string& radek, const std::string& klic) {
        // The quotes and the colon make the whole key match, not the tail of a longer one.
        const std::string uvod = "\"" + klic + "\":";
        const size_t od = radek.find(uvod);
        // ASSERT macros need a function returning void, so this check records the failure without
        // stopping.
        EXPECT_NE(od, std::string::npos) << klic;
        const size_t zacatek = od + uvod.size();
        return radek.substr(zacatek, radek.find_first_of(",}", zacatek) - zacatek);
    }

    Statistika s;
};

// 250 frames of 10 ms are 2.50 s, in agreement with 40000 samples at 16 kHz. 3277 / 32768 is about
// 0.1, hence −20.0 dB. With no active frame, the levels for a playing reference stay at −120.0 and
// the attenuations and shares at 0.
TEST_F(StatistikaTest, SilentReferenceGivesTheWholeLineInItsFormat) {
    for (int i = 0; i < 250; ++i) {
        ramec(3277, 3277, false);
    }
    s.dokonci();
    UdajeBehu u;
    u.rezim = "dofiltr";
    u.vzorku = 40000;
    EXPECT_EQ(s.radek(u),
              "{\"verze\":\"1.1\",\"rezim\":\"dofiltr\",\"vzorku\":40000,\"sekund\":2.50,"
              "\"ref_aktivni_s\":0.00,\"ref_mlci_s\":2.50,\"ref_db\":-120.0,"
              "\"mic_db_ref_hraje\":-120.0,\"out_db_ref_hraje\":-120.0,\"utlum_db_ref_hraje\":0.0,"
              "\"mic_db_ref_mlci\":-20.0,\"out_db_ref_mlci\":-20.0,\"utlum_db_ref_mlci\":0.0,"
              "\"podil_utlumenych\":0.000,\"okno_utlum_db\":0.0,\"okno_podil\":0.000,"
              "\"hlas_db\":-120.0,\"ozvena_db\":-120.0,\"zp_odhadu\":0,\"zp_skoku\":0,"
              "\"zp_ms_zacatek\":0.0,\"zp_ms_konec\":0.0,\"zp_ppm\":0.0,\"zahrati_s\":0.0,"
              "\"orezano\":0}");
}

TEST_F(StatistikaTest, PartialWindowOfTenSecondsStillCounts) {
    // 10 s: 600 frames with the reference playing, attenuated by 20 dB, and
    // 400 quiet frames.
    for (int i = 0; i < 600; ++i) {
        ramec(10000, 1000, true, energie(3000));
    }
    for (int i = 0; i < 400; ++i) {
        ramec(10, 10, false);
    }
    s.dokonci();
    const std::string radek = s.radek({"linearni", 160000});
    EXPECT_EQ(hodnota(radek, "ref_aktivni_s"), "6.00");
    EXPECT_EQ(hodnota(radek, "utlum_db_ref_hraje"), "20.0");
    // The share covers active frames only; over all 1000 frames it would be 0.600.
    EXPECT_EQ(hodnota(radek, "podil_utlumenych"), "1.000");
    EXPECT_EQ(hodnota(radek, "okno_utlum_db"), "20.0");
    EXPECT_EQ(hodnota(radek, "okno_podil"), "1.000");
    // 20 * log10(3000 / 32768) = −20.8, from the echo energy passed with the active frames.
    EXPECT_EQ(hodnota(radek, "ozvena_db"), "-20.8");
}

// 499 and 500 frames lie on either side of 5 s. An output of 20000 against 10000 is a gain of 6
// dB, which has to be reported as 0.0 and not as a negative attenuation.
TEST_F(StatistikaTest, WindowsNeedFiveActiveSecondsAndAnAttenuation) {
    struct Pripad {
        const char* nazev;
        int aktivnich;
        int vystup;
        const char* okno;
    };
    for (const Pripad& p : {Pripad{"too few active frames", 499, 100, "0.0"},
                            Pripad{"output louder than the microphone", 800, 20000, "0.0"},
                            Pripad{"enough active frames", 500, 1000, "20.0"}}) {
        SCOPED_TRACE(p.nazev);
        Statistika nova;
        // ramec() writes to the member s, so the fresh object has to take its place or the frames
        // of the previous case would count too.
        std::swap(s, nova);
        for (int i = 0; i < p.aktivnich; ++i) {
            ramec(10000, p.vystup, true);
        }
        s.dokonci();
        EXPECT_EQ(hodnota(s.radek({"plny", 1}), "okno_utlum_db"), p.okno);
    }
}

// The best window has to hold frames of the 40 dB stretch alone: a single frame at 1000 among 2999
// at 100 would already lower it to 39.9.
TEST_F(StatistikaTest, BestOfSeveralWindowsIsReported) {
    for (const int vystup : {1000, 100, 3000}) {  // 20, 40 and about 10.5 dB
        for (int i = 0; i < 3000; ++i) {
            ramec(10000, vystup, true);
        }
    }
    s.dokonci();
    EXPECT_EQ(hodnota(s.radek({"plny", 1}), "okno_utlum_db"), "40.0");
}

// 299 and 300 loud frames lie on either side of 3 s. The expected −19.5 is half a decibel above
// the −20.0 of the frames themselves.
TEST_F(StatistikaTest, VoiceLevelNeedsThreeSecondsAboveMinus60Dbfs) {
    struct Pripad {
        int hlasitych;
        const char* hlas;
    };
    for (const Pripad& p : {Pripad{299, "-120.0"}, Pripad{300, "-19.5"}}) {
        SCOPED_TRACE(p.hlasitych);
        Statistika nova;
        std::swap(s, nova);
        for (int i = 0; i < p.hlasitych; ++i) {
            ramec(3277, 0, false);  // −20 dBFS
        }
        // A value of 10 is about −70.3 dBFS. These frames outnumber the loud ones, yet must
        // neither help to reach the three seconds nor pull the level down.
        for (int i = 0; i < 2000; ++i) {
            ramec(10, 0, false);  // background, below −60 dBFS
        }
        s.dokonci();
        EXPECT_EQ(hodnota(s.radek({"plny", 1}), "hlas_db"), p.hlas);
    }
}

}  // namespace
}  // namespace kvelo::aec
