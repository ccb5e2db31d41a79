/*
 * Checks the echo removal step from four sides: the verdict on a run's statistics, the parsing of
 * the statistics line, the search for the program, and a whole run against a substitute program.
 * The record from dobra() links the first two: the verdict table alters copies of it, and the
 * parser must rebuild it from text. OzvenaBehTest supplies the files for the whole runs. Refusals
 * are compared as complete Czech sentences, so their wording, number format and order of
 * precedence are all pinned here.
 */
#include "NahradniAec.h"
#include "TestovaciDomov.h"
#include "aec/Pripravky.h"
#include "processing/Ozvena.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace kvelo {
namespace {

using Ozvena::Statistika;

// Numbers that pass every check.
Statistika dobra() {
    // The values fit each other: 960000 samples at 16000 a second are 60 s, split into 30 s with
    // the reference active and 30 s without. StatisticsLine compares its parsed text with this
    // record, so a value changed here must change in that line too.
    Statistika s;
    s.verze = "1.1";
    s.vzorku = 960000;
    s.sekund = 60;
    s.ref_aktivni_s = 30;
    s.ref_mlci_s = 30;
    s.mic_db_ref_hraje = -25;
    s.utlum_db_ref_hraje = 12;
    s.mic_db_ref_mlci = -30;
    s.utlum_db_ref_mlci = 0.5;
    s.podil_utlumenych = 0.9;
    s.okno_utlum_db = 12;
    s.okno_podil = 0.9;
    s.hlas_db = -120;
    s.ozvena_db = -30;
    s.zp_odhadu = 3;
    s.zp_skoku = 0;
    s.zp_ms_zacatek = 45;
    s.zp_ms_konec = 46;
    s.zp_ppm = 10;
    s.orezano = 0;
    return s;
}

TEST(Ozvena, JudgementInItsOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* nazev;
        std::function<void(Statistika&)> zmena;
        // Sample counts of the output files. The length reason prints these first, then after the
        // slash the count from the statistics, then the expected count: "960000, 959999 / 960000
        // místo 960000" means that the second file is one short while the statistics agree with
        // the microphone.
        QList<std::int64_t> vystupy;
        std::optional<QString> duvod;
    } pripady[] = {
        {"good numbers", [](Statistika&) {}, {960000, 960000}, std::nullopt},
        {"another version, whatever its numbers",
         [](Statistika& s) {
             // Together with the single output of 1 sample this row has three faults: version,
             // silent reference and length. The version must be the one reported, because numbers
             // from another version can't be relied on to mean the same.
             s.verze = "1.2";
             s.ref_aktivni_s = 0;
         },
         {1},
         "kvelo-aec je ve verzi 1.2, zapojení je ověřené s 1.1"},
        {"an output one sample short",
         [](Statistika&) {},
         {960000, 959999},
         "výstup má jinou délku než mikrofonní stopa (960000, 959999 / 960000 místo 960000 "
         "vzorků)"},
        {"the program read a shorter microphone",
         [](Statistika& s) { s.vzorku = 959999; },
         {960000},
         "výstup má jinou délku než mikrofonní stopa (960000 / 959999 místo 960000 vzorků)"},
        {"a value that is not finite",
         [nan](Statistika& s) { s.zp_ppm = nan; },
         {960000},
         "statistika obsahuje neplatné hodnoty"},
        {"the reference is silent",
         [](Statistika& s) { s.ref_aktivni_s = 0.5; },
         {960000},
         "reference mlčí"},
        {"no echo",
         [](Statistika& s) {
             // 0.02 is printed as 2 % and 0.4 as dB. The window is lowered as well, since dobra()
             // has 12 dB there and a strong window alone is enough to pass, as the next row shows.
             s.utlum_db_ref_hraje = 0.4;
             s.podil_utlumenych = 0.02;
             s.okno_utlum_db = 1;
         },
         {960000},
         "ozvěna v mikrofonu není (útlum 0.4 dB, utlumených rámců 2 %)"},
        {"no echo overall, but one window where it clearly worked",
         [](Statistika& s) {
             // The overall numbers are those of the refused row above; a window with 8 dB and a
             // share of 0.5 is what turns the verdict.
             s.utlum_db_ref_hraje = 0.4;
             s.podil_utlumenych = 0.02;
             s.okno_utlum_db = 8;
             s.okno_podil = 0.5;
         },
         {960000},
         std::nullopt},
        {"weak echo",
         [](Statistika& s) {
             // The reason reports the distance between the two levels: -20 - (-39) = 19 dB. In
             // dobra() the echo lies 90 dB above the voice, so the other rows don't meet this
             // check.
             s.hlas_db = -20;
             s.ozvena_db = -39;
         },
         {960000},
         "ozvěna v mikrofonu je slabá (19 dB pod hlasem)"},
        {"louder output",
         [](Statistika& s) { s.utlum_db_ref_mlci = -1.5; },
         {960000},
         "výstup je hlasitější než mikrofon (12.0 / -1.5 dB)"},
        {"960 clipped samples are allowed",
         [](Statistika& s) { s.orezano = 960; },
         {960000},
         std::nullopt},
        {"961 are not",
         [](Statistika& s) { s.orezano = 961; },
         {960000},
         "výstup je ořezaný (961 vzorků)"},
        {"voice weakened outside the echo",
         [](Statistika& s) { s.utlum_db_ref_mlci = 4.3; },
         {960000},
         "hlas mimo ozvěnu zeslábl o 4.3 dB"},
        {"a loss in near silence is no loss",
         [](Statistika& s) {
             // The loss is larger than the 4.3 dB refused in the row before, but the microphone
             // level in those parts drops from -30 to -50, and at that level the loss is not held
             // against the output.
             s.utlum_db_ref_mlci = 6;
             s.mic_db_ref_mlci = -50;
         },
         {960000},
         std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // A fresh record for each row keeps one row's change out of the next.
        Statistika s = dobra();
        p.zmena(s);
        EXPECT_EQ(Ozvena::posud(s, 960000, p.vystupy), p.duvod);
    }
    // The reason text itself is the input here. If posud words a reason differently, this
    // recognition has to follow, or a recording without echo is no longer told apart from one with
    // a weak echo.
    EXPECT_TRUE(Ozvena::znamenaBezOzveny("reference mlčí"));
    EXPECT_TRUE(
        Ozvena::znamenaBezOzveny("ozvěna v mikrofonu není (útlum 0.4 dB, utlumených rámců 2 %)"));
    EXPECT_FALSE(Ozvena::znamenaBezOzveny("ozvěna v mikrofonu je slabá (19 dB pod hlasem)"));
}

TEST(Ozvena, StatisticsLine) {
    // Some keys, such as rezim, ref_db and zahrati_s, have no value set in dobra(), and the parsed
    // record must still equal it.
    const QByteArray radek =
        R"({"verze":"1.1","rezim":"aec3","vzorku":960000,"sekund":60.00,"ref_aktivni_s":30.00,)"
        R"("ref_mlci_s":30.00,"ref_db":-30.0,"mic_db_ref_hraje":-25.0,"out_db_ref_hraje":-37.0,)"
        R"("utlum_db_ref_hraje":12.0,"mic_db_ref_mlci":-30.0,"out_db_ref_mlci":-30.5,)"
        R"("utlum_db_ref_mlci":0.5,"podil_utlumenych":0.900,"okno_utlum_db":12.0,)"
        R"("okno_podil":0.900,"hlas_db":-120.0,"ozvena_db":-30.0,"zp_odhadu":3,"zp_skoku":0,)"
        R"("zp_ms_zacatek":45.0,"zp_ms_konec":46.0,"zp_ppm":10.0,"zahrati_s":1.0,"orezano":0})";
    EXPECT_EQ(Statistika::zJson(radek), dobra());
    // Each damaged line comes from the valid one or is no object at all. A replace whose pattern
    // stops matching leaves the line valid, so its row then fails instead of passing unnoticed.
    const struct {
        const char* nazev;
        QByteArray radek;
    } vadne[] = {
        {"a key missing", QByteArray(radek).replace(R"("zp_ppm":10.0,)", "")},
        {"text for a number", QByteArray(radek).replace(R"("sekund":60.00)", R"("sekund":"60")")},
        {"a fraction for a count", QByteArray(radek).replace(R"("orezano":0)", R"("orezano":0.5)")},
        {"a number for the version",
         QByteArray(radek).replace(R"("verze":"1.1")", R"("verze":1.1)")},
        {"cut short", radek.left(radek.size() / 2)},
        {"an array", "[1,2]"},
        {"nothing", ""},
    };
    for (const auto& p : vadne) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(Statistika::zJson(p.radek), std::nullopt);
    }
}

TEST(Ozvena, FindingTheProgram) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("hledani");
    const QString balicek = slozka + "/bin";
    const QString prazdny = slozka + "/prazdny";
    QDir().mkpath(balicek);
    QDir().mkpath(prazdny);
    const QString pribaleny = test::nahradniAec(balicek, "kvelo-aec", test::ChovaniAec::kopie);
    const QString zadany = test::nahradniAec(slozka, "jiny-aec", test::ChovaniAec::kopie);
    // Starts from an empty environment, so variables set on the machine that runs the tests can't
    // change the search.
    const auto prostredi = [](std::initializer_list<std::pair<const char*, QString>> promenne) {
        QProcessEnvironment env;
        for (const auto& [nazev, hodnota] : promenne) {
            env.insert(nazev, hodnota);
        }
        return env;
    };
    // In the last row KVELO_AEC names a folder: a path that exists but is no program must count as
    // nothing found.
    const struct {
        const char* nazev;
        QString balicek;
        QProcessEnvironment prostredi;
        bool vyvoj;
        std::optional<QString> cesta;
    } pripady[] = {
        {"the carried program first", balicek, prostredi({{"KVELO_AEC", zadany}}), true, pribaleny},
        {"KVELO_AEC when none is carried", prazdny, prostredi({{"KVELO_AEC", zadany}}), true,
         zadany},
        {"KVELO_AEC is not read in the production build", prazdny,
         prostredi({{"KVELO_AEC", zadany}}), false, std::nullopt},
        {"KVELO_BEZ_AEC switches it off in every build", balicek,
         prostredi({{"KVELO_BEZ_AEC", "1"}}), false, std::nullopt},
        {"an empty KVELO_BEZ_AEC is ignored", balicek, prostredi({{"KVELO_BEZ_AEC", ""}}), true,
         pribaleny},
        {"KVELO_AEC naming no executable", prazdny, prostredi({{"KVELO_AEC", slozka}}), true,
         std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(Ozvena::cesta(p.balicek, p.prostredi, p.vyvoj), p.cesta);
    }
    // The candidates are listed in order of preference, the carried program before the one from
    // the variable; cesta gave the first of them above.
    EXPECT_EQ(Ozvena::kandidati(balicek, prostredi({{"KVELO_AEC", zadany}}), true),
              (QStringList{pribaleny, zadany}));
    // The first call turns samples into seconds: 9600000 / 16000 = 600, with a limit of 150. At
    // the same ratio 120 s would get 30, but 60 is expected, so short recordings get relatively
    // more time.
    EXPECT_EQ(Ozvena::limit(9600000 / 16000.0), 150);
    EXPECT_EQ(Ozvena::limit(120), 60);
}

// Gives each test its own folder with a microphone and a reference of 2 s (32000 samples) and the
// paths of the two outputs, which do not exist yet.
class OzvenaBehTest : public testing::Test {
protected:
    void SetUp() override {
        slozka = test::TestovaciDomov::aktualni().novaSlozka("beh");
        mic = slozka + "/prevod-mic-001.wav";
        ref = slozka + "/prevod-mic-001-ref.wav";
        cil = slozka + "/prevod-mic-001-aec.wav";
        cilMix = slozka + "/prevod-mic-001-aec-mix.wav";
        aec::test::zapisWav(mic, std::vector<int16_t>(32000, 100));
        aec::test::zapisWav(ref, std::vector<int16_t>(32000, 200));
    }
    // Writes the substitute program anew with the wanted behaviour, then runs the step. The
    // default of vzorku matches the files from SetUp; another value tells the step a different
    // microphone length than the file has.
    Ozvena::Vysledek potlac(test::ChovaniAec chovani, std::int64_t vzorku = 32000) {
        const QString nastroj = test::nahradniAec(slozka, "kvelo-aec", chovani);
        return Ozvena::potlac(mic, ref, cil, cilMix, vzorku, nastroj);
    }
    QString slozka, mic, ref, cil, cilMix;
};

TEST_F(OzvenaBehTest, SubstituteAecRefusalsLeaveNoOutput) {
    const struct {
        const char* nazev;
        test::ChovaniAec chovani;
        std::int64_t vzorku;
        QString duvod;
    } pripady[] = {
        {"a crash", test::ChovaniAec::pad, 32000,
         "kvelo-aec skončil s kódem 11: kvelo-aec: čtení reference selhalo"},
        {"a later line beginning with {", test::ChovaniAec::zbytek, 32000,
         "kvelo-aec nevrátil čitelnou statistiku"},
        {"outputs one sample short", test::ChovaniAec::kratsi, 32000,
         "výstup má jinou délku než mikrofonní stopa (31999, 31999 / 32000 místo 32000 vzorků)"},
        {"an empty microphone", test::ChovaniAec::kopie, 0,
         "mikrofonní stopa je prázdná nebo nečitelná"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // An old output is put in place before each run, so its absence afterwards shows that it
        // was removed, also in the row where the microphone counts as empty.
        aec::test::zapisSoubor(cil, "staré");
        EXPECT_EQ(potlac(p.chovani, p.vzorku), Ozvena::Vysledek(Ozvena::Surova{p.duvod}));
        EXPECT_FALSE(QFile::exists(cil));
        EXPECT_FALSE(QFile::exists(cilMix));
    }
}

TEST_F(OzvenaBehTest, SubstituteAecThatPassesIsUsedAndAMissingOneIsNot) {
    const auto vysledek = potlac(test::ChovaniAec::kopie);
    // Must stop the test on failure, because std::get throws when the variant holds the other
    // result.
    ASSERT_TRUE(std::holds_alternative<Ozvena::Pouzit>(vysledek));
    EXPECT_EQ(std::get<Ozvena::Pouzit>(vysledek).statistika.vzorku, 32000);
    EXPECT_EQ(Ozvena::vzorkuVystupu(cil), 32000);
    EXPECT_EQ(Ozvena::vzorkuVystupu(cilMix), 32000);

    aec::test::zapisSoubor(cil, "staré");
    // Without a program the step still has to clear the old output, so that nobody takes it for
    // the result of this run.
    EXPECT_EQ(Ozvena::potlac(mic, ref, cil, cilMix, 32000, std::nullopt),
              Ozvena::Vysledek(Ozvena::Surova{"kvelo-aec není k dispozici"}));
    EXPECT_FALSE(QFile::exists(cil));
    // A file that does not exist counts as 0 samples and raises no error.
    EXPECT_EQ(Ozvena::vzorkuVystupu(slozka + "/neni.wav"), 0);
}

}  // namespace
}  // namespace kvelo
