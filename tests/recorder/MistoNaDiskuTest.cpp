/*
 * Pins down how free disk space is classed, worded and acted on around a recording. Plain
 * functions turn a byte count, or nothing when it is unknown, into a state, a Czech sentence or a
 * decision before the start. HlidacMista then carries state through the recording: it says when to
 * measure and answers each measurement with nothing, a warning or a stop. An unknown amount
 * neither warns nor stops.
 */
#include "recorder/MistoNaDisku.h"

#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using namespace MistoNaDisku;
using Opt = std::optional<std::int64_t>;

TEST(MistoNaDiskuTest, ClassesAndTexts) {
    // Each limit belongs to the state above it: exactly 1 000 000 000 bytes is still dost and
    // exactly 300 000 000 still malo; one byte less drops a state.
    const std::pair<Opt, Stav> stavy[] = {
        {std::nullopt, Stav::dost},  {5'000'000'000, Stav::dost},   {999'999'999, Stav::malo},
        {1'000'000'000, Stav::dost}, {299'999'999, Stav::kriticky}, {300'000'000, Stav::malo},
        {0, Stav::kriticky},
    };
    for (const auto& [volno, cekany] : stavy) {
        SCOPED_TRACE(volno.value_or(-1));
        EXPECT_EQ(stav(volno), cekany);
    }
    // Amounts are cut, not rounded, so the text does not overstate the space: 1 499 999 999 bytes
    // read 1,4 GB.
    const std::pair<std::int64_t, const char*> texty[] = {
        {1'400'000'000, "1,4\u00A0GB"}, {2'000'000'000, "2,0\u00A0GB"},
        {1'499'999'999, "1,4\u00A0GB"}, {850'000'000, "850\u00A0MB"},
        {299'999'999, "299\u00A0MB"},   {-5, "0\u00A0MB"},
    };
    for (const auto& [bajtu, cekany] : texty) {
        EXPECT_EQ(text(bajtu), QString::fromUtf8(cekany));
    }
}

TEST(MistoNaDiskuTest, UsableSpace) {
    // The second figure wins when it is larger, 260 MB over 250 MB, but not when the blocks are
    // down to 80 MB. A zero there counts as missing.
    const std::tuple<Opt, Opt, Opt> pripady[] = {
        {250'000'000, 30'000'000'000, 30'000'000'000},
        {250'000'000, 260'000'000, 260'000'000},
        {80'000'000, 30'000'000'000, 80'000'000},
        {5'000'000'000, std::nullopt, 5'000'000'000},
        {5'000'000'000, 0, 5'000'000'000},
        {std::nullopt, 7, 7},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& [bloky, dulezite, cekane] : pripady) {
        EXPECT_EQ(pouzitelne(bloky, dulezite), cekane);
    }
}

TEST(MistoNaDiskuTest, BeforeTheStartAndDuringTheRecording) {
    EXPECT_EQ(predStartem(std::nullopt), PredStartem{VPoradku{}});
    EXPECT_EQ(predStartem(2'000'000'000), PredStartem{VPoradku{}});
    // 1,5 GB still classes as dost, yet it warns here, because an hour of recording would use up
    // nearly all of it.
    EXPECT_EQ(predStartem(1'500'000'000),
              PredStartem{Varovat{QStringLiteral("Na disku zbývá jen 1,5\u00A0GB. Hodina nahrávky "
                                                 "zabere asi 1,4\u00A0GB. Až zbude 300\u00A0MB, "
                                                 "nahrávání se samo zastaví a\u00A0uloží.")}});
    EXPECT_EQ(
        predStartem(120'000'000),
        PredStartem{Nespoustet{QStringLiteral(
            "Na disku zbývá jen 120\u00A0MB, nahrávání se nespustilo. Uvolni místo a\u00A0zkus to "
            "znovu.")}});
    EXPECT_TRUE(varovaniPredStartemHlasite(900'000'000));
    EXPECT_FALSE(varovaniPredStartemHlasite(1'500'000'000));
    EXPECT_FALSE(varovaniPredStartemHlasite(std::nullopt));
    EXPECT_EQ(
        vetaVarovani(850'000'000),
        QStringLiteral("Na disku zbývá jen 850\u00A0MB. Až zbude 300\u00A0MB, nahrávání se samo "
                       "zastaví a\u00A0uloží."));
    EXPECT_EQ(
        vetaZastaveni(185'000'000),
        QStringLiteral("Nahrávání se zastavilo, na disku zbývá jen 185\u00A0MB. Co se nahrálo, "
                       "je uložené. Přepis se dokončí, až na disku uvolníš místo."));
    EXPECT_TRUE(vetaZastaveni(1).contains(QStringLiteral("je uložené")));
    // 200 MB are fixed and, with 2 as the second argument, each second adds 140 800 bytes: 3600 s
    // give 506 880 000 + 200 000 000. A negative length adds nothing.
    EXPECT_EQ(potrebaZpracovani(3600, 2), 706'880'000);
    EXPECT_EQ(potrebaZpracovani(3 * 3600, 2), 1'720'640'000);
    EXPECT_EQ(potrebaZpracovani(0, 0), 200'000'000);
    EXPECT_EQ(potrebaZpracovani(-10, 1), 200'000'000);
}

TEST(MistoNaDiskuTest, MeasuringAndTheTestOverrides) {
    const QString podpora = test::TestovaciDomov::aktualni().podpora();
    EXPECT_FALSE(volno(QStringLiteral("/neexistuje/nikde"), QProcessEnvironment()));
    EXPECT_GT(*volno(podpora, QProcessEnvironment()), 0);

    const QString soubor = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("volno")) +
                           QStringLiteral("/mb");
    const auto nahrada = [](const QString&) { return Opt{42}; };
    struct Pripad {
        const char* obsahSouboru;  // nullptr: no file variable
        const char* mb;            // nullptr: no MB variable
        Opt cekane;
    };
    // The file is asked first, then the MB variable, then the measuring function; text that is no
    // number passes the question on. Whitespace around 250.5 is ignored, and huge values are
    // clamped to 9.2e18 either way, which still fits in 64 bits.
    const Pripad pripady[] = {
        {" 250.5\n", "900", 250'500'000},
        {"nic", "900", 900'000'000},
        {nullptr, "1e30", 9'200'000'000'000'000'000},
        {nullptr, "-1e30", -9'200'000'000'000'000'000},
        {nullptr, "xyz", 42},
        {nullptr, nullptr, 42},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.mb ? p.mb : "-");
        QProcessEnvironment prostredi;
        prostredi.insert(QStringLiteral("HOME"), podpora);
        if (p.obsahSouboru) {
            ASSERT_TRUE(test::zapisSoubor(soubor, p.obsahSouboru));
            prostredi.insert(QStringLiteral("KVELO_TEST_VOLNO_SOUBOR"), soubor);
        }
        if (p.mb) {
            prostredi.insert(QStringLiteral("KVELO_TEST_VOLNO_MB"), QString::fromUtf8(p.mb));
        }
        EXPECT_EQ(volno(podpora, prostredi, nahrada), p.cekane);
    }
}

TEST(HlidacMistaTest, MeasuresOnceAMinuteWarnsOnceAndStopsOnce) {
    HlidacMista h(false);
    // A yes also notes the time: 30 is only 25 s after the yes at 5, while 65 is a full 60 s after
    // it.
    EXPECT_TRUE(h.maMerit(5));
    EXPECT_FALSE(h.maMerit(30));
    EXPECT_TRUE(h.maMerit(65));
    // One guard takes all the steps, so their order matters: 800 MB is silent only because 900 MB
    // has already warned.
    const std::pair<Opt, HlidacMista::Akce> kroky[] = {
        {2'000'000'000, HlidacMista::Nic{}},
        {std::nullopt, HlidacMista::Nic{}},
        {900'000'000, HlidacMista::Varovat{900'000'000}},
        {800'000'000, HlidacMista::Nic{}},
        {250'000'000, HlidacMista::Zastavit{250'000'000}},
        {100'000'000, HlidacMista::Nic{}},
    };
    for (const auto& [volno, akce] : kroky) {
        EXPECT_EQ(h.vyhodnot(volno), akce);
    }
    EXPECT_FALSE(h.maMerit(1'000));

    // Built with true, the guard takes the warning as already given; running below 300 MB still
    // stops the recording.
    HlidacMista poVarovani(true);
    EXPECT_EQ(poVarovani.vyhodnot(500'000'000), HlidacMista::Akce{HlidacMista::Nic{}});
    EXPECT_EQ(poVarovani.vyhodnot(std::nullopt), HlidacMista::Akce{HlidacMista::Nic{}});
    EXPECT_EQ(poVarovani.vyhodnot(299'999'999),
              HlidacMista::Akce{HlidacMista::Zastavit{299'999'999}});
}

}  // namespace
}  // namespace kvelo
