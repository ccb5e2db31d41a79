#include "app/Rizeni.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"

#include "OdpovediDialogu.h"
#include "TestovaciLog.h"
#include "UklidStavu.h"
#include "ZaznamOken.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Stopping a recording on quitting posts its notice on the shared state;
// it is cleared for the tests after.
class OvladacUkonceniTest : public ::testing::Test {
protected:
    void TearDown() override { test::uklidZobrazene(); }
};

// Quitting while recording asks: Return stops, Escape goes on recording,
// and going on cancels the quit. The system's shut-down
// asks nothing and stops the recording; without a recording nothing is
// asked.
TEST_F(OvladacUkonceniTest, OtazkaPriUkonceniBehemNahravani) {
    zapojOvladac();
    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    OvladacUkonceni& ukonceni = app.ovladace().ukonceni;
    test::OdpovediDialogu dialogy;
    dialogy.odpoved = 1;
    const Dialogy::Nahrada nahrada(dialogy);
    test::ZaznamOken okna;
    Seance seance;
    seance.id = QStringLiteral("20250102-100000");
    stav.setSeance(seance);
    const test::TestovaciLog log;

    EXPECT_FALSE(ukonceni.ukoncit());
    ASSERT_EQ(dialogy.otazky.size(), 1);
    const test::OdpovediDialogu::Dotaz& dotaz = dialogy.otazky[0];
    EXPECT_EQ(dotaz.titulek, QStringLiteral("Probíhá nahrávání. Zastavit a\u00A0ukončit?"));
    EXPECT_EQ(dotaz.tlacitka, QStringList({QStringLiteral("Zastavit a\u00A0ukončit"),
                                           QStringLiteral("Nahrávat dál")}));
    EXPECT_TRUE(dotaz.varovani);
    EXPECT_EQ(dotaz.vychozi, 0);
    EXPECT_EQ(dotaz.zruseni, 1);
    EXPECT_FALSE(log.nove().contains(QStringLiteral("Ukončení během nahrávání")));

    EXPECT_TRUE(ukonceni.ukoncit(Rizeni::kod("shut")));
    EXPECT_EQ(dialogy.otazky.size(), 1);
    EXPECT_TRUE(
        log.nove().contains(QStringLiteral("Ukončení během nahrávání: zastavuji a ukládám")));

    stav.setSeance(std::nullopt);
    EXPECT_TRUE(ukonceni.ukoncit());
    EXPECT_EQ(dialogy.otazky.size(), 1);
}

// A window that keeps unsaved work keeps the application too, before any
// question about the recording; the system's shut-down does not wait for
// it.
TEST_F(OvladacUkonceniTest, OknoSNeulozenouPraciUkonceniZdrzi) {
    zapojOvladac();
    OvladacUkonceni& ukonceni = AppStav::shared().ovladace().ukonceni;
    test::OdpovediDialogu dialogy;
    const Dialogy::Nahrada nahrada(dialogy);
    test::ZaznamOken okna;
    okna.odpovedNaUkonceni = false;

    EXPECT_FALSE(ukonceni.ukoncit());
    EXPECT_TRUE(ukonceni.ukoncit(Rizeni::kod("shut")));
    EXPECT_TRUE(dialogy.otazky.isEmpty());
}

}  // namespace
}  // namespace kvelo
