/*
 * Pins down how nactiParametry reads the command line: which error wins when there are several,
 * where the ranges end, what the defaults are and how odd values are read. The parser either
 * returns a variant holding Parametry or a Vypis text, or throws ChybaAec. The helpers reduce
 * these outcomes to a message or a parameter set that the tables of cases can compare.
 */
#include "aec/ChybaAec.h"
#include "aec/Parametry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvelo::aec {
namespace {

using Argumenty = std::vector<std::string>;

// The extra arguments go after the required ones, so an option missing its value can be tested by
// placing it last.
Argumenty sPovinnymi(const Argumenty& dalsi) {
    Argumenty a = {"--mic", "m.wav", "--ref", "r.wav", "--out", "o.wav"};
    a.insert(a.end(), dalsi.begin(), dalsi.end());
    return a;
}

// An empty result means only that no ChybaAec was thrown; a Vypis result gives it too. Any other
// exception escapes and fails the test.
std::string chyba(const Argumenty& argumenty) {
    try {
        nactiParametry(argumenty);
    } catch (const ChybaAec& e) {
        return e.what();
    }
    return "";
}

// std::get throws if the parser returned a Vypis, so this is for arguments that lead to a real
// run.
Parametry parametry(const Argumenty& argumenty) {
    return std::get<Parametry>(nactiParametry(argumenty));
}

TEST(Parametry, ChecksAreMadeInOrderWithTheirMessages) {
    struct Pripad {
        Argumenty argumenty;
        std::string zprava;
    };
    const std::string chybi = "chybí --mic, --ref nebo --out";
    const std::string predstih = "--predstih má být 0–400 ms po 10 ms";
    const std::string hodnota = "neplatná hodnota parametru";
    // Rows with two mistakes fix the order of the checks: a missing file option is reported before
    // a bad --predstih, that before an unknown --rezim, and the --out-mix conflict before a bad
    // --gamma. An unknown argument beats a missing file option. An option at the very end has no
    // value, which for --mic counts as missing and for --rezim as an empty name.
    const std::vector<Pripad> pripady = {
        {{}, chybi},
        {{"--ref", "r.wav", "--out", "o.wav", "--mic"}, chybi},
        {{"--mic", "m.wav", "--ref", "r.wav", "--predstih", "85"}, chybi},
        {sPovinnymi({"--predstih", "85"}), predstih},
        {sPovinnymi({"--predstih", "410"}), predstih},
        {sPovinnymi({"--predstih", "-10"}), predstih},
        {sPovinnymi({"--predstih", "12.7"}), predstih},
        {sPovinnymi({"--predstih"}), predstih},
        {sPovinnymi({"--predstih", "85", "--rezim", "x"}), predstih},
        {sPovinnymi({"--rezim", "x"}), "neznámý --rezim x"},
        {sPovinnymi({"--rezim"}), "neznámý --rezim "},
        {sPovinnymi({"--out-mix", "p.wav", "--rezim", "linearni"}),
         "--out-mix jde jen s --rezim dofiltr"},
        {sPovinnymi({"--rezim", "plny", "--out-mix", "p.wav"}),
         "--out-mix jde jen s --rezim dofiltr"},
        {sPovinnymi({"--rezim", "plny", "--out-mix", "p.wav", "--gamma", "-1"}),
         "--out-mix jde jen s --rezim dofiltr"},
        {sPovinnymi({"--dno", "3"}), hodnota},
        {sPovinnymi({"--dno"}), hodnota},
        {sPovinnymi({"--mix-dno", "0.5"}), hodnota},
        {sPovinnymi({"--gamma", "nan"}), hodnota},
        {sPovinnymi({"--gamma", "100.5"}), hodnota},
        {sPovinnymi({"--mix-gamma", "-0.1"}), hodnota},
        {sPovinnymi({"--kvantil", "1.01"}), hodnota},
        {sPovinnymi({"--delka", "3"}), hodnota},
        {sPovinnymi({"--delka", "51"}), hodnota},
        {sPovinnymi({"--zahrati", "121"}), hodnota},
        {sPovinnymi({"--zahrati"}), hodnota},
        {sPovinnymi({"--prah-z", "0"}), hodnota},
        {sPovinnymi({"--bez-zarovnani", "--navic"}), "neznámý argument --navic"},
        {{"--navic", "--mic"}, "neznámý argument --navic"},
        {{"--navic", "-h"}, "neznámý argument --navic"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(testing::PrintToString(p.argumenty));
        EXPECT_EQ(chyba(p.argumenty), p.zprava);
    }
}

TEST(Parametry, AcceptsTheLimitsOfEveryRange) {
    // 20.9 passes although 12.7 is refused above: only the whole part counts, and 20 is a multiple
    // of ten while 12 is not.
    const std::vector<Argumenty> pripady = {
        sPovinnymi({"--predstih", "0"}),
        sPovinnymi({"--predstih", "400"}),
        sPovinnymi({"--predstih", "20.9"}),
        sPovinnymi({"--dno", "0", "--mix-dno", "-60"}),
        sPovinnymi({"--rezim", "linearni"}),
        sPovinnymi({"--rezim", "plny"}),
        sPovinnymi({"--rezim", "dofiltr", "--out-mix", "p.wav"}),
        sPovinnymi({"--delka", "4", "--zahrati", "0", "--kvantil", "0", "--gamma", "0"}),
        sPovinnymi({"--delka", "50", "--zahrati", "120", "--kvantil", "1", "--gamma", "100"}),
        sPovinnymi({"--prah-z", "0.001", "--ladeni", "--bez-zarovnani"}),
    };
    for (const Argumenty& a : pripady) {
        SCOPED_TRACE(testing::PrintToString(a));
        EXPECT_EQ(chyba(a), "");
    }
}

TEST(Parametry, ReadsValuesAsTheCLibraryDoes) {
    const Parametry vychozi = parametry(sPovinnymi({}));
    EXPECT_EQ(vychozi.predstih, 80);
    EXPECT_EQ(vychozi.rezim, Rezim::dofiltr);
    EXPECT_EQ(vychozi.delka, 20);
    EXPECT_FLOAT_EQ(vychozi.hlavni.dno, 0.0562f) << "the default is the factor as written";
    EXPECT_FLOAT_EQ(vychozi.poslech.dno, 0.3162f);
    EXPECT_FLOAT_EQ(vychozi.hlavni.gamma, 4);
    EXPECT_FLOAT_EQ(vychozi.poslech.gamma, 1.5f);
    EXPECT_TRUE(vychozi.zarovnani);
    EXPECT_DOUBLE_EQ(vychozi.zahrati, 12);
    EXPECT_DOUBLE_EQ(vychozi.prahZ, 9);

    // --mic takes the next argument whatever it looks like, so the first --ref is its value and
    // the second one is the option. Numbers are read as far as they go: 0.25x gives 0.25 and abc
    // gives 0, which is a valid --predstih.
    const Parametry p =
        parametry({"--mic", "--ref", "--ref", "r.wav", "--out", "a.wav", "--out", "b.wav", "--dno",
                   "-6", "--kvantil", "0.25x", "--predstih", "abc", "--rezim", "plny"});
    EXPECT_EQ(p.mic, "--ref") << "a value may begin with two hyphens";
    EXPECT_EQ(p.out, "b.wav") << "a repeated option overrides";
    // The option is in decibels but the field holds an amplitude factor: -6 dB becomes about
    // 0.501.
    EXPECT_FLOAT_EQ(p.hlavni.dno, std::pow(10.0f, -6.0f / 20.0f));
    EXPECT_FLOAT_EQ(p.hlavni.kvantil, 0.25f);
    EXPECT_FLOAT_EQ(p.poslech.kvantil, 0.25f) << "both filters use one quantile";
    EXPECT_EQ(p.predstih, 0);
    EXPECT_EQ(p.rezim, Rezim::plny);
}

// Parsing stops at the first help or version option, so the unknown --navic after --help goes
// unnoticed and --version wins over a later -h. The 85 before -h is no error here because its
// range is checked only after the whole line has been read.
TEST(Parametry, HelpAndVersionActWhereTheParserMeetsThem) {
    const std::string napoveda =
        "kvelo-aec --mic MIC.wav --ref REFERENCE.wav --out VYSTUP.wav [--out-mix "
        "PRO_POSLECH.wav] [--predstih MS]\n"
        "WAV 16 kHz mono 16 bit na společné časové ose; výstup = mikrofon bez ozvěny reference.\n"
        "Pro měření: --rezim dofiltr|linearni|plny, --gamma X, --dno DB, --kvantil 0-1, --delka "
        "BLOKU,\n"
        "            --mix-gamma X, --mix-dno DB, --bez-zarovnani, --zahrati S, --prah-z X\n";
    struct Pripad {
        Argumenty argumenty;
        std::string text;
    };
    for (const Pripad& p :
         {Pripad{{"-h"}, napoveda}, Pripad{{"--help", "--navic"}, napoveda},
          Pripad{{"--predstih", "85", "-h"}, napoveda},
          Pripad{{"--version", "-h"}, "kvelo-aec 1.1 (WebRTC AEC3 + dofiltr)\n"}}) {
        SCOPED_TRACE(testing::PrintToString(p.argumenty));
        const auto v = nactiParametry(p.argumenty);
        // This must stop the test, since std::get on the next line would throw for the other
        // alternative.
        ASSERT_TRUE(std::holds_alternative<Vypis>(v));
        EXPECT_EQ(std::get<Vypis>(v).text, p.text);
    }
}

}  // namespace
}  // namespace kvelo::aec
