#include "StahovaniModelu.h"
#include "TestovaciLog.h"

#include "app/DohledModelu.h"
#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"

namespace kvelo::test {
namespace {

class Dohled : public StahovaniModelu {
protected:
    void SetUp() override {
        StahovaniModelu::SetUp();
        zapojOvladac();
    }
    void TearDown() override {
        AppStav::shared().stav().setProblemModelu(std::nullopt);
        AppStav::shared().stav().setBezListy(false);
    }

    DohledModelu::Okoli okoli() {
        return {[this] { return ceka; }, [this] { ++zarazeno; },
                [this](const QString& t, const QString& text) { oznameni << t + u'|' + text; }};
    }

    bool ceka = true;
    int zarazeno = 0;
    QStringList oznameni;
};

// A download that fails for good while a recording waits: the problem is
// published and told once, however often the states change after.
TEST_F(Dohled, TrvalaChybaSCekajiciNahravkouJednouOznamena) {
    const ModelWhisper m = model("m", 5000, "kod=404");
    auto s = spravce({m});
    DohledModelu dohled(*s, AppStav::shared().stav(), AppStav::shared().zpravy(), okoli());
    dohled.zapoj();
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(AppStav::shared().stav().problemModelu(), DohledModelu::textProblemu(false));
    ASSERT_EQ(oznameni.size(), 1);
    EXPECT_EQ(oznameni.constFirst(),
              QStringLiteral("Přepisy čekají na model|") + DohledModelu::textProblemu(false));
    ASSERT_TRUE(dobehni(*s));
    dohled.zkontrolujProblemModelu();
    EXPECT_EQ(oznameni.size(), 1);
}

// Where the panel shows no tray icon, the problem and its notice send the
// user to the menu's window through the application menu, not to a panel;
// an icon that turns up later brings the panel's wording back.
TEST_F(Dohled, BezIkonyVPaneluPosilaDoOknaNabidky) {
    AppStav::shared().stav().setBezListy(true);
    const ModelWhisper m = model("m", 5000, "kod=404");
    auto s = spravce({m});
    DohledModelu dohled(*s, AppStav::shared().stav(), AppStav::shared().zpravy(), okoli());
    dohled.zapoj();
    ASSERT_TRUE(dobehni(*s));
    const QString bezListy = QStringLiteral(
        "Přepisy čekají: model pro přepis se nepodařilo stáhnout. Spusť Kvelo "
        "z\u00A0nabídky aplikací a\u00A0klikni na „Pokračovat“.");
    EXPECT_EQ(AppStav::shared().stav().problemModelu(), bezListy);
    EXPECT_EQ(oznameni, QStringList{QStringLiteral("Přepisy čekají na model|") + bezListy});
    AppStav::shared().stav().setBezListy(false);
    EXPECT_EQ(AppStav::shared().stav().problemModelu(), DohledModelu::textProblemu(false));
    EXPECT_TRUE(DohledModelu::textProblemu(false).contains(QStringLiteral("v\u00A0panelu")));
    EXPECT_EQ(oznameni.size(), 1) << "the same failure is told once";
}

// The same error with nothing waiting: no problem and no notice.
TEST_F(Dohled, TrvalaChybaBezCekajicichMlci) {
    ceka = false;
    const ModelWhisper m = model("m", 5000, "kod=404");
    auto s = spravce({m});
    DohledModelu dohled(*s, AppStav::shared().stav(), AppStav::shared().zpravy(), okoli());
    dohled.zapoj();
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(AppStav::shared().stav().problemModelu(), std::nullopt);
    EXPECT_TRUE(oznameni.isEmpty());
}

// A recording pauses a running download and its end resumes it.
TEST_F(Dohled, NahravaniPozastaviStahovani) {
    const ModelWhisper m = model("m", 3'000'000, "pomalu=10");
    auto s = spravce({m});
    DohledModelu dohled(*s, AppStav::shared().stav(), AppStav::shared().zpravy(), okoli());
    dohled.zapoj();
    const TestovaciLog log;
    s->spust();
    ASSERT_TRUE(dokud([&] { return s->stav(m).prubeh.stazeno > 0; }));
    Seance seance;
    seance.id = QStringLiteral("20250101-100000");
    AppStav::shared().stav().setSeance(seance);
    EXPECT_TRUE(dohled.stahovaniPozastaveno());
    EXPECT_TRUE(log.nove().contains(
        QStringLiteral("Modely: začalo nahrávání, stahování modelu pozastaveno do jeho konce")));
    ASSERT_TRUE(dokud([&] { return !s->bezi(); }));
    AppStav::shared().stav().setSeance(std::nullopt);
    EXPECT_FALSE(dohled.stahovaniPozastaveno());
    EXPECT_TRUE(log.nove().contains(
        QStringLiteral("Modely: nahrávání skončilo, stahování modelu pokračuje")));
    EXPECT_TRUE(s->bezi());
    ASSERT_TRUE(dokud([&] { return !s->bezi(); }));
    EXPECT_TRUE(s->vsePripraveno());
    EXPECT_GE(zarazeno, 1);
}

}  // namespace
}  // namespace kvelo::test
