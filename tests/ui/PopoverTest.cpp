#include "ui/popover/PopoverView.h"

#include "ui/panely/LiDotazObsah.h"

#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"
#include "platform/plocha/PlochaQt.h"
#include "snimky/nahledy/Nahled.h"
#include "store/CistyText.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"
#include "ui/LiNahledVolby.h"
#include "ui/Ohlas.h"
#include "ui/PodrobnostiChyby.h"
#include "ui/VetaProUcastniky.h"
#include "ui/popover/LiHistorie.h"
#include "ui/popover/LiNahravani.h"
#include "ui/popover/LiPaticka.h"
#include "ui/popover/LiPulzujiciTecka.h"
#include "ui/popover/LiRadekPrepisu.h"
#include "ui/popover/LiRadekZpracovani.h"
#include "ui/popover/LiSekcePosledni.h"
#include "ui/popover/LiSekceZpracovani.h"
#include "ui/popover/LiSloupce.h"
#include "ui/popover/LiTlacitkoNahrat.h"
#include "ui/popover/LiUkazatele.h"
#include "ui/popover/LiUpozorneni.h"
#include "ui/popover/LiUpozornitUcastniky.h"
#include "ui/spolecne/LiIkonoveTlacitko.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/tray/PolozkaListy.h"

#include "Cekani.h"
#include "KoloTabem.h"
#include "SoukromaSbernice.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "TextyLinuxu.h"
#include "ZaznamPlochy.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kvelo {
namespace {

// What the popover's actions were asked to do.
struct Zaznam {
    int nahrat = 0, zastavit = 0, zahodit = 0, povoleni = 0;
    QStringList nahlaseno, zarazeno;
    QList<Seance> fronta;
    // The window and program actions in the order they came.
    QStringList poradi;
};

AkcePopoveru akce(Zaznam& z) {
    AkcePopoveru a = AkcePopoveru::vychozi();
    a.nahrat = [&z] { ++z.nahrat; };
    a.zastavit = [&z] {
        ++z.zastavit;
        z.poradi.append(QStringLiteral("zastavit"));
    };
    a.otevriKnihovnu = [&z] { z.poradi.append(QStringLiteral("knihovna")); };
    a.otevriPrepis = [&z](const QString& id) { z.poradi.append(QStringLiteral("prepis ") + id); };
    a.otevriPruvodce = [&z](bool odZacatku) {
        z.poradi.append(odZacatku ? QStringLiteral("pruvodce") : QStringLiteral("dokoncit"));
    };
    a.zkontrolujAktualizace = [&z] { z.poradi.append(QStringLiteral("aktualizace")); };
    a.ukoncit = [&z] { z.poradi.append(QStringLiteral("ukoncit")); };
    a.dokoncitNastaveni = [] { return false; };
    a.aktualizace = [] { return false; };
    a.zahodit = [&z] { ++z.zahodit; };
    a.otevriPovoleni = [&z] { ++z.povoleni; };
    a.nahlasit = [&z](const QString& popis) {
        z.nahlaseno.append(popis);
        z.poradi.append(QStringLiteral("nahlasit"));
    };
    // The application's processing list publishes the queue as it stands
    // after the retry.
    a.zaradZnovu = [&z](const QString& id) {
        z.zarazeno.append(id);
        AppStav::shared().stav().setZpracovavane(z.fronta);
    };
    return a;
}

// How many times the widgets it watches were painted.
struct PocitadloMalovani : QObject {
    int malovani = 0;
    bool eventFilter(QObject*, QEvent* udalost) override {
        malovani += udalost->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Each test starts from an idle state object, an empty library and no
// recordings on disk; the state object and the library are the process's
// own, as in the application.
class PopoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        zapojOvladac();
        necinnyStav(stav());
        QDir(Cesty::prepisy()).removeRecursively();
        QDir(Cesty::nahravky()).removeRecursively();
        Knihovna::shared().obnov();
        Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::zeptat);
        Ohlas::nastavZaznam([this](const QString& text) { ohlasy_.append(text); });
    }

    void TearDown() override {
        necinnyStav(stav());
        Ohlas::nastavZaznam({});
        qunsetenv("KVELO_TEST_JAZYKY_SYSTEMU");
    }

    static ZverejnenyStav& stav() { return AppStav::shared().stav(); }
    static Ovladace& ovladace() { return AppStav::shared().ovladace(); }

    // A recording of `aplikace` that began `pred` seconds before the clock.
    static void nahravej(double pred, const std::optional<QString>& aplikace = std::nullopt) {
        Seance s;
        s.id = QStringLiteral("20260105-085900");
        s.zacatek = Hodiny::tedUtc().addMSecs(qint64(-pred * 1000));
        s.aplikace = aplikace;
        s.zdroj = QStringLiteral("mac");
        stav().setSeance(s);
        stav().setTed(Hodiny::tedUtc());
    }

    // `n` transcripts in the library, newest first, a few projects.
    static void naplnKnihovnu(int n) {
        const QStringList projekty{QStringLiteral("Klienti"), Projekt::nezarazeno,
                                   QStringLiteral("Tým")};
        const QStringList nazvy{
            QStringLiteral("Týdenní porada týmu"),
            QStringLiteral("Rozhovor s klientem o smlouvě"),
            QStringLiteral("Plánování vydání 2.4"),
            QStringLiteral("Hovor s podporou"),
            QStringLiteral("Retrospektiva sprintu"),
            QStringLiteral("Nabídka pro Novák s.r.o."),
        };
        for (int i = 0; i < n; ++i) {
            Prepis p;
            p.id = QDateTime(QDate(2026, 1, 5), QTime(8, 0))
                       .addSecs(-i * 26000)
                       .toString(QStringLiteral("yyyyMMdd-HHmmss"));
            p.nazev = nazvy[i % nazvy.size()];
            p.projekt = projekty[i % projekty.size()];
            p.datum = QDateTime(QDate(2026, 1, 5), QTime(8, 0)).addSecs(-i * 26000);
            p.delka = 600 + i * 431;
            p.zdroj = QStringLiteral("mac");
            p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
            p.telo = QStringLiteral("**[00:00:01] Já:** Dobrý den.");
            Sklad::uloz(p);
        }
        Knihovna::shared().obnov();
    }

    static QStringList texty(const QList<LiTlacitko*>& tlacitka) {
        QStringList vysledek;
        for (const LiTlacitko* t : tlacitka) {
            vysledek.append(t->text());
        }
        return vysledek;
    }

    QStringList ohlasy_;
    test::ZaznamPlochy plocha_;
    Plocha::Nahrada nahradaPlochy_{plocha_};
};

TEST_F(PopoverTest, UpozornitUcastnikyCopiesTheMeetingsLanguageAndComesBackAfterSixSeconds) {
    test::TestovaciHodiny hodiny;
    test::TestovaciLog log;
    Nastaveni::shared().zapis(PolozkyNastaveni::jazykPrepisu, QStringLiteral("sk"));
    LiUpozornitUcastniky radek(Nastaveni::shared());
    radek.show();
    EXPECT_TRUE(radek.tlacitko().toolTip().contains(VetaProUcastniky::text(QStringLiteral("sk"))));

    radek.tlacitko().click();
    EXPECT_EQ(plocha_.schranka, VetaProUcastniky::text(QStringLiteral("sk")));
    EXPECT_TRUE(
        log.nove().contains(QStringLiteral("Upozornit účastníky: věta zkopírována (jazyk sk)")));
    EXPECT_TRUE(radek.zkopirovano());
    EXPECT_TRUE(radek.potvrzeni().isVisible());
    EXPECT_EQ(radek.potvrzeni().text(),
              QStringLiteral("Věta zkopírována. Vlož ji do chatu (Ctrl+V)."));
    EXPECT_FALSE(radek.tlacitko().isVisible());
    EXPECT_EQ(ohlasy_, QStringList{VetaProUcastniky::poZkopirovani});

    hodiny.posun(5.9);
    radek.lhuta().zkontroluj();
    EXPECT_TRUE(radek.zkopirovano());
    hodiny.posun(0.2);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return !radek.zkopirovano(); }));
    EXPECT_TRUE(radek.tlacitko().isVisible());

    // Automatic: the first supported system language, else English.
    Nastaveni::shared().zapis(PolozkyNastaveni::jazykPrepisu, QStringLiteral("auto"));
    qputenv("KVELO_TEST_JAZYKY_SYSTEMU", "pt-BR, sk-SK");
    radek.tlacitko().click();
    EXPECT_EQ(plocha_.schranka, VetaProUcastniky::text(QStringLiteral("sk")));
    qputenv("KVELO_TEST_JAZYKY_SYSTEMU", "fr");
    EXPECT_EQ(VetaProUcastniky::zkopiruj(VetaProUcastniky::aktualniKod(Nastaveni::shared())),
              VetaProUcastniky::text(QStringLiteral("en")));
    EXPECT_EQ(plocha_.schranka, VetaProUcastniky::text(QStringLiteral("en")));

    // A language from the menu wins over the automatic choice.
    QMenu nabidka;
    bool potom = false;
    VetaProUcastniky::nabidkaJazyku(nabidka, [&potom] { potom = true; });
    ASSERT_EQ(nabidka.actions().size(), 5);
    EXPECT_EQ(nabidka.actions()[4]->text(), QStringLiteral("Polsky"));
    nabidka.actions()[4]->trigger();
    EXPECT_TRUE(potom);
    EXPECT_EQ(plocha_.schranka, VetaProUcastniky::text(QStringLiteral("pl")));
    EXPECT_TRUE(
        log.nove().contains(QStringLiteral("Upozornit účastníky: věta zkopírována (jazyk pl)")));
}

TEST_F(PopoverTest, RecordButtonGivesWayToTheRecordingCard) {
    test::TestovaciHodiny hodiny;
    Zaznam z;
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    popover.show();
    EXPECT_TRUE(popover.nahrat().isVisible());
    EXPECT_EQ(popover.nahrat().podtitul(), QStringLiteral("Při hovoru se nabídne nahrávání"));
    Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::odpocet);
    Nastaveni::shared().zapis(PolozkyNastaveni::odpocetSekund, 1);
    EXPECT_EQ(popover.nahrat().podtitul(),
              QStringLiteral("Nahrávání se nabídne a\u00A0po 3\u00A0s\u00A0spustí"));
    popover.nahrat().click();
    EXPECT_EQ(z.nahrat, 1);
    EXPECT_EQ(popover.width(), 360);

    nahravej(65);
    ASSERT_NE(popover.karta(), nullptr);
    LiNahravani& karta = *popover.karta();
    EXPECT_FALSE(popover.nahrat().isVisible());
    EXPECT_EQ(karta.cas().text(), QStringLiteral("1:05"));
    EXPECT_EQ(karta.cas().accessibleName(), QStringLiteral("Nahrává se, 1 min"));
    EXPECT_EQ(karta.aplikace().text(), QStringLiteral("Ruční nahrávání"));
    EXPECT_TRUE(karta.ukazatele().animuje());

    hodiny.posun(3600 - 65 - 1);
    stav().setTed(Hodiny::tedUtc());
    EXPECT_EQ(karta.cas().text(), QStringLiteral("59:59"));
    hodiny.posun(1);
    stav().setTed(Hodiny::tedUtc());
    EXPECT_EQ(karta.cas().text(), QStringLiteral("1:00:00"));

    karta.zastavit().click();
    EXPECT_EQ(z.zastavit, 1);

    // "Zahodit" asks first; the question goes after 6 s.
    karta.zahodit().click();
    EXPECT_TRUE(karta.potvrditZahozeni());
    EXPECT_EQ(karta.ucastnici(), nullptr);
    hodiny.posun(6);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return !karta.potvrditZahozeni(); }));
    ASSERT_NE(karta.ucastnici(), nullptr);

    // Cancel, then ask again: the 6 s start anew from the second press.
    karta.zahodit().click();
    hodiny.posun(4);
    karta.zrusit().click();
    EXPECT_FALSE(karta.potvrditZahozeni());
    karta.zahodit().click();
    hodiny.posun(4);
    karta.lhuta().zkontroluj();
    EXPECT_TRUE(karta.potvrditZahozeni());

    // Closing the popover ends the question.
    popover.hide();
    EXPECT_FALSE(karta.potvrditZahozeni());
    popover.show();

    karta.zahodit().click();
    karta.zahoditPotvrzeni().click();
    EXPECT_EQ(z.zahodit, 1);
    EXPECT_FALSE(karta.potvrditZahozeni());

    stav().setSeance(std::nullopt);
    EXPECT_EQ(popover.karta(), nullptr);
    EXPECT_TRUE(popover.nahrat().isVisible());
}

// The recording card's text buttons reach into its margin by their own
// side margin: the label of "Zahodit" ends where the meters end, and the
// symbol of "Upozornit účastníky" starts where "Zastavit a přepsat" does,
// also once the discard question has come and gone.
TEST_F(PopoverTest, TheRecordingCardsTextButtonsStandOnItsEdges) {
    Zaznam z;
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    popover.show();
    nahravej(65);
    ASSERT_NE(popover.karta(), nullptr);
    LiNahravani& karta = *popover.karta();
    const auto x = [&karta](const QWidget& w) { return w.mapTo(&karta, QPoint()).x(); };
    for (const bool poOtazce : {false, true}) {
        SCOPED_TRACE(poOtazce ? "after the question" : "at first");
        if (poOtazce) {
            karta.zahodit().click();
            karta.zrusit().click();
        }
        // A new row shows, and is laid out, once the events come.
        QCoreApplication::processEvents();
        ASSERT_NE(karta.ucastnici(), nullptr);
        const int vlevo = x(karta.zastavit());
        const int vpravo = x(karta.ukazatele()) + karta.ukazatele().width();
        EXPECT_EQ(vlevo, x(karta.ukazatele()));
        EXPECT_EQ(x(karta.zahodit()) + karta.zahodit().width() - karta.zahodit().styl().okraj(),
                  vpravo);
        const LiTlacitko& ucastnici = karta.ucastnici()->tlacitko();
        EXPECT_EQ(x(ucastnici) + ucastnici.styl().okraj(), vlevo);
    }
}

// A question that arrives while the popover is open makes it taller by the
// question's card: the window follows its content, nothing is squeezed; it
// shrinks back when the question goes.
TEST_F(PopoverTest, GrowsWithACardThatArrivesWhileOpen) {
    test::TestovaciHodiny hodiny;
    Zaznam z;
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    popover.nastavDotaz(new LiDotazObsah(AppStav::shared().modelyOken().dotaz, std::nullopt));
    nahravej(65);
    popover.show();
    QApplication::processEvents();
    const int predtim = popover.height();
    const auto potrebna = [&] { return popover.layout()->totalHeightForWidth(popover.width()); };
    EXPECT_EQ(predtim, potrebna());

    DotazNahravani d;
    d.druh = DotazNahravani::Druh::schuzkaSkoncila;
    d.titulek = QStringLiteral("Schůzka asi skončila");
    d.text = QStringLiteral("Zoom pustil mikrofon. Nahrávka se za chvíli zastaví.");
    stav().setDotaz(d);
    EXPECT_TRUE(test::dockejSUdalostmi([&] {
        return popover.height() > predtim && popover.height() == potrebna();
    })) << popover.height()
        << " of " << potrebna();
    ASSERT_NE(popover.karta(), nullptr);
    EXPECT_GE(popover.karta()->height(), popover.karta()->minimumSizeHint().height());

    stav().setDotaz(std::nullopt);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return popover.height() == predtim; }));
}

TEST_F(PopoverTest, MetersStartEmptyAndTakeOneSamplePerTick) {
    test::TestovaciHodiny hodiny;
    Zaznam z;
    LiHistorie historie;
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    popover.pouzijHistorii(historie);
    popover.show();
    // What an earlier recording left.
    historie.pridej(1, 1, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));

    nahravej(0, QStringLiteral("Zoom"));
    EXPECT_FLOAT_EQ(historie.mic().back(), 0.0f);
    stav().setUrovenMic(1);
    stav().setUrovenSystem(0.5f);
    hodiny.posun(0.1);
    stav().setTed(Hodiny::tedUtc());
    EXPECT_FLOAT_EQ(historie.mic().back(), 0.75f);
    EXPECT_FLOAT_EQ(historie.system().back(), 0.375f);
    EXPECT_EQ(popover.karta()->aplikace().text(), QStringLiteral("Zoom"));

    // The bars glide within 0.1 s of a sample and then rest.
    LiUkazatele& ukazatele = popover.karta()->ukazatele();
    ukazatele.snimek();
    EXPECT_DOUBLE_EQ(ukazatele.mic().posun(), 0.0);
    hodiny.posun(0.05);
    ukazatele.snimek();
    EXPECT_NEAR(ukazatele.mic().posun(), 0.5, 1e-6);
    hodiny.posun(0.3);
    ukazatele.snimek();
    EXPECT_DOUBLE_EQ(ukazatele.mic().posun(), 1.0);

    // Reduced motion: no timer, the bars stand at rest.
    popover.nastavOmezitPohyb(true);
    EXPECT_FALSE(ukazatele.animuje());
    hodiny.posun(0.1);
    stav().setTed(Hodiny::tedUtc());
    EXPECT_DOUBLE_EQ(ukazatele.mic().posun(), 1.0);
    popover.nastavOmezitPohyb(false);
    EXPECT_TRUE(ukazatele.animuje());

    // A hidden popover does not animate.
    popover.hide();
    EXPECT_FALSE(ukazatele.animuje());
}

// The dot's pulse in steps: from full opacity at its start to the faintest
// half a period later and back, one step at a time, each change where the
// step before it said the next one comes.
TEST(LiPulzujiciTecka, StepsOneAtATimeWhereTheLastSaidTheNextComes) {
    const int n = LiPulzujiciTecka::stupnu;
    EXPECT_EQ(LiPulzujiciTecka::stupen(0), n);
    EXPECT_EQ(LiPulzujiciTecka::stupen(0.9), 0);
    EXPECT_EQ(LiPulzujiciTecka::stupen(1.8), n);
    EXPECT_DOUBLE_EQ(LiPulzujiciTecka::pruhlednostStupne(n), 1.0);
    EXPECT_DOUBLE_EQ(LiPulzujiciTecka::pruhlednostStupne(0), 0.45);

    int zmen = 0;
    int stupen = n;
    double ohlasena = LiPulzujiciTecka::doDalsihoStupne(0);
    for (int ms = 1; ms <= 3600; ++ms) {
        const double t = ms / 1000.0;
        const int novy = LiPulzujiciTecka::stupen(t);
        if (novy == stupen) {
            continue;
        }
        SCOPED_TRACE(ms);
        EXPECT_EQ(std::abs(novy - stupen), 1);
        // The change fell within the millisecond the step before foretold.
        EXPECT_GT(ohlasena, t - 0.001 - 1e-9);
        EXPECT_LE(ohlasena, t + 1e-9);
        stupen = novy;
        ohlasena = t + LiPulzujiciTecka::doDalsihoStupne(t);
        ++zmen;
    }
    // Two periods, each way through every step.
    EXPECT_EQ(zmen, 4 * n);
}

// A glide's frames come at the thirds of the 0.1 s after its sample; its
// rest is painted by the next sample, and a frame half a third after the
// step brings the bars to rest only when no sample came.
TEST(LiUkazatele, GlideFramesComeAtThirdsAndWaitForTheNextSample) {
    const struct {
        double uplynulo, za;
    } pripady[] = {
        {0, 0.1 / 3},
        {0.01, 0.1 / 3 - 0.01},
        {0.1 / 3 + 1e-4, 0.1 / 3 - 1e-4},
        {0.07, 0.1 + 0.1 / 6 - 0.07},
        {0.1, 0.1 / 6},
        {0.5, 0},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.uplynulo);
        EXPECT_NEAR(LiUkazatele::doDalsihoSnimku(p.uplynulo), p.za, 1e-9);
    }
}

// A frame paints only what changed, and frames come only while something
// moves: with the clock standing still the dot is not painted again,
// however often its timer looks; once the clock reaches its next step it
// is. Samples of a steady level leave both rows at rest, unpainted and
// without frames; a new level glides its own row in the frames after its
// sample until it rests and the frames stop, while the other row, its
// level unchanged, is not painted.
TEST_F(PopoverTest, TheCardPaintsOnlyWhatChanged) {
    test::TestovaciHodiny hodiny;
    Zaznam z;
    LiHistorie historie;
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    popover.pouzijHistorii(historie);
    popover.show();
    nahravej(0, QStringLiteral("Zoom"));
    ASSERT_NE(popover.karta(), nullptr);
    LiUkazatele& ukazatele = popover.karta()->ukazatele();
    auto* tecka = popover.karta()->findChild<LiPulzujiciTecka*>();
    ASSERT_NE(tecka, nullptr);
    ASSERT_TRUE(ukazatele.animuje());
    EXPECT_TRUE(tecka->pulzuje());
    EXPECT_FALSE(ukazatele.klouze());

    int pohledu = 0;
    QObject::connect(tecka, &LiPulzujiciTecka::stupenNaRade, [&pohledu] { ++pohledu; });
    // The dot's timer looks twice: what the card first shows is painted by
    // then, and every paint asked for since then has come.
    const auto tecka2x = [&pohledu] {
        pohledu = 0;
        return test::dockejSUdalostmi([&pohledu] { return pohledu >= 2; });
    };
    ASSERT_TRUE(tecka2x());
    PocitadloMalovani tecky;
    PocitadloMalovani mic;
    PocitadloMalovani system;
    tecka->installEventFilter(&tecky);
    ukazatele.mic().installEventFilter(&mic);
    ukazatele.system().installEventFilter(&system);
    ASSERT_TRUE(tecka2x());
    EXPECT_EQ(tecky.malovani, 0);
    EXPECT_EQ(mic.malovani, 0);
    EXPECT_DOUBLE_EQ(tecka->pruhlednost(), 1.0);

    // A quarter of the pulse later the dot is fainter, painted so.
    hodiny.posun(0.45);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return tecky.malovani > 0; }));
    EXPECT_LT(tecka->pruhlednost(), 0.9);
    EXPECT_GT(tecka->pruhlednost(), 0.45);

    const auto tik = [&hodiny](float uroven) {
        stav().setUrovenMic(uroven);
        hodiny.posun(0.1);
        stav().setTed(Hodiny::tedUtc());
    };
    for (int i = 0; i < 3; ++i) {
        tik(0);
        EXPECT_FALSE(ukazatele.mic().klouze());
        EXPECT_FALSE(ukazatele.klouze());
        ASSERT_TRUE(tecka2x());
    }
    EXPECT_EQ(mic.malovani, 0);
    EXPECT_EQ(system.malovani, 0);

    tik(1);
    EXPECT_TRUE(ukazatele.mic().klouze());
    EXPECT_FALSE(ukazatele.system().klouze());
    EXPECT_TRUE(ukazatele.klouze());
    // While the frames come the dot's own timer waits: they carry its steps.
    pohledu = 0;
    hodiny.posun(0.05);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return mic.malovani > 0; }));
    EXPECT_NEAR(ukazatele.mic().posun(), 0.5, 1e-6);
    EXPECT_EQ(pohledu, 0);
    hodiny.posun(0.05);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return !ukazatele.klouze(); }));
    EXPECT_DOUBLE_EQ(ukazatele.mic().posun(), 1.0);
    EXPECT_EQ(system.malovani, 0);

    popover.nastavOmezitPohyb(true);
    EXPECT_FALSE(tecka->pulzuje());
    EXPECT_DOUBLE_EQ(tecka->pruhlednost(), 1.0);
}

// The meters and the dot have the card repaint small areas of its inside
// many times a second: painted alone, such an area has the pixels the card
// painted whole has there.
TEST_F(PopoverTest, TheCardsInsidePaintedAloneMatchesTheWholeCard) {
    Zaznam z;
    LiHistorie historie;
    historie.vyplnUkazkou();
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    popover.pouzijHistorii(historie);
    popover.nastavOmezitPohyb(true);
    popover.show();
    nahravej(65, QStringLiteral("Zoom"));
    ASSERT_NE(popover.karta(), nullptr);
    LiNahravani& karta = *popover.karta();
    auto* tecka = karta.findChild<LiPulzujiciTecka*>();
    ASSERT_NE(tecka, nullptr);
    const QRect oblasti[] = {
        QRect(tecka->mapTo(&karta, QPoint()), tecka->size()),
        karta.ukazatele().geometry(),
    };
    const auto namalovano = [&karta](const QRegion& co) {
        QImage obraz(karta.size(), QImage::Format_ARGB32_Premultiplied);
        obraz.fill(Qt::white);
        karta.render(&obraz, co.boundingRect().topLeft(), co);
        return obraz;
    };
    const QImage cela = namalovano(QRegion(karta.rect()));
    for (const QRect& oblast : oblasti) {
        SCOPED_TRACE(oblast.y());
        EXPECT_EQ(cela.copy(oblast), namalovano(QRegion(oblast)).copy(oblast));
    }
}

TEST_F(PopoverTest, NoticeCards) {
    Zaznam z;
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    popover.show();
    EXPECT_EQ(popover.upozorneni(), nullptr);

    // A general notice hides the permission card until it is dismissed.
    stav().setChybiPovoleni(QStringLiteral("Kvelo nemá povolení k nahrávání mikrofonu."));
    stav().setUpozorneni(QStringLiteral("Ze zvuku počítače nic nejde."));
    ASSERT_NE(popover.upozorneni(), nullptr);
    EXPECT_FALSE(popover.upozorneni()->karta().zavazne);
    ASSERT_NE(popover.upozorneni()->skryt(), nullptr);
    popover.upozorneni()->skryt()->click();
    EXPECT_FALSE(stav().upozorneni());
    ASSERT_NE(popover.upozorneni(), nullptr);
    EXPECT_TRUE(popover.upozorneni()->karta().zavazne);
    EXPECT_EQ(popover.upozorneni()->skryt(), nullptr);
    ASSERT_EQ(texty(popover.upozorneni()->tlacitka()), QStringList{QStringLiteral("Povolit…")});
    popover.upozorneni()->tlacitka()[0]->click();
    EXPECT_EQ(z.povoleni, 1);
    stav().setChybiPovoleni(std::nullopt);
    EXPECT_EQ(popover.upozorneni(), nullptr);

    // A start failure: retry, report and the details, still dismissible.
    const QString veta = QStringLiteral("Nahrávání se nespustilo.");
    stav().setChybaStartu(LidskaChyba{veta, QStringLiteral("pa_stream_connect_record: -3")});
    stav().setUpozorneni(veta);
    popover.show();
    ASSERT_NE(popover.upozorneni(), nullptr);
    EXPECT_EQ(texty(popover.upozorneni()->tlacitka()),
              (QStringList{QStringLiteral("Zkusit znovu"), QStringLiteral("Nahlásit problém…")}));
    ASSERT_NE(popover.upozorneni()->podrobnosti(), nullptr);
    EXPECT_FALSE(popover.upozorneni()->podrobnosti()->rozbaleno());
    EXPECT_NE(popover.upozorneni()->skryt(), nullptr);
    popover.upozorneni()->tlacitka()[1]->click();
    EXPECT_EQ(z.nahlaseno, QStringList{veta});
    EXPECT_FALSE(popover.isVisible());
    popover.show();
    popover.upozorneni()->tlacitka()[0]->click();
    EXPECT_FALSE(stav().upozorneni());
    EXPECT_EQ(z.nahrat, 1);
    EXPECT_EQ(popover.upozorneni(), nullptr);

    // Low disk space: its settings place, no dismiss; hidden while recording.
    stav().setNepripraveno(
        Pripravenost::Problem{QStringLiteral("misto"), QStringLiteral("Dochází místo."), false});
    ASSERT_NE(popover.upozorneni(), nullptr);
    EXPECT_EQ(popover.upozorneni()->skryt(), nullptr);
    if (Pripravenost::nastaveni(QStringLiteral("misto"))) {
        EXPECT_EQ(texty(popover.upozorneni()->tlacitka()),
                  QStringList{QStringLiteral("Spravovat úložiště…")});
    }
    nahravej(1);
    EXPECT_EQ(popover.upozorneni(), nullptr);
    test::dockejSUdalostmi([] { return true; });
}

TEST_F(PopoverTest, FailedRecordingsOfTheLastWeekShowAfterOpening) {
    test::TestovaciHodiny hodiny;
    Zaznam z;
    const auto naDisk = [](const QString& id, int dniZpet) {
        Seance s;
        s.id = id;
        s.zacatek = Hodiny::tedUtc().addDays(-dniZpet);
        s.konec = s.zacatek.addSecs(600);
        s.zdroj = QStringLiteral("import");
        s.stav = StavSeance::chyba;
        s.chyba = QStringLiteral("ffmpeg: Invalid data found when processing input");
        s.chybaDruh = QStringLiteral("zvuk");
        s.uloz();
        return s;
    };
    const Seance sest = naDisk(QStringLiteral("20251230-090000"), 6);
    naDisk(QStringLiteral("20251228-090000"), 8);

    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));

    PopoverView popover(model);
    EXPECT_EQ(popover.sekceZpracovani(), nullptr);
    bool nacteno = false;
    QObject::connect(&popover, &PopoverView::chybneNacteny, [&] { nacteno = true; });
    popover.show();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return nacteno; }));
    ASSERT_NE(popover.sekceZpracovani(), nullptr);
    EXPECT_EQ(popover.sekceZpracovani()->nadpis().text(), QStringLiteral("Potřebuje pozornost"));
    ASSERT_EQ(popover.sekceZpracovani()->radky().size(), 1);
    LiRadekZpracovani* radek = popover.sekceZpracovani()->radky()[0];
    EXPECT_EQ(radek->titulek().text(), QStringLiteral("Importovaný soubor"));
    EXPECT_EQ(texty(radek->tlacitka()),
              (QStringList{QStringLiteral("Zkusit znovu"), QStringLiteral("Nahlásit problém…")}));

    // The same recording in the queue's list shows once, as the queue has it.
    Seance vFronte = sest;
    vFronte.stav = StavSeance::zpracovava;
    vFronte.krok = QStringLiteral("Převádím zvuk…");
    vFronte.postup = 0.375;
    stav().setZpracovavane({vFronte});
    ASSERT_EQ(popover.sekceZpracovani()->radky().size(), 1);
    radek = popover.sekceZpracovani()->radky()[0];
    EXPECT_EQ(popover.sekceZpracovani()->nadpis().text(), QStringLiteral("Zpracovává se"));
    ASSERT_NE(radek->procenta(), nullptr);
    EXPECT_EQ(radek->procenta()->text(), QStringLiteral("38\u00A0%"));
    EXPECT_EQ(radek->text().text(), QStringLiteral("Převádím zvuk…"));

    // A retry drops the failed one at once and reads the queue again.
    stav().setZpracovavane({});
    nacteno = false;
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return nacteno; }));
    ASSERT_NE(popover.sekceZpracovani(), nullptr);
    Seance ceka = sest;
    ceka.stav = StavSeance::ceka;
    z.fronta = {ceka};
    popover.sekceZpracovani()->radky()[0]->tlacitka()[0]->click();
    EXPECT_EQ(z.zarazeno, QStringList{sest.id});
    ASSERT_NE(popover.sekceZpracovani(), nullptr);
    EXPECT_EQ(popover.sekceZpracovani()->radky().size(), 1);
    EXPECT_EQ(popover.sekceZpracovani()->radky()[0]->text().text(),
              QStringLiteral("Čeká na přepis"));
    test::dockejSUdalostmi([] { return true; });
}

TEST_F(PopoverTest, RecentListFollowsTheBudgetAndExplainsAnEmptyLibrary) {
    Zaznam z;
    {
        PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
        PopoverView popover(model);
        EXPECT_TRUE(popover.sekcePosledni().radky().isEmpty());
        ASSERT_NE(popover.sekcePosledni().napoveda(), nullptr);
        EXPECT_EQ(popover.sekcePosledni().napoveda()->text(), LiSekcePosledni::prazdna);
    }
    naplnKnihovnu(8);
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    ASSERT_EQ(popover.sekcePosledni().radky().size(), 6);
    EXPECT_EQ(popover.sekcePosledni().radky()[0]->prepis().nazev,
              QStringLiteral("Týdenní porada týmu"));
    nahravej(1);
    EXPECT_EQ(popover.sekcePosledni().radky().size(), 4);
    stav().setUpozorneni(QStringLiteral("Pozor."));
    EXPECT_EQ(popover.sekcePosledni().radky().size(), 2);
    stav().setSeance(std::nullopt);
    EXPECT_EQ(popover.sekcePosledni().radky().size(), 4);
}

// Without a sound server the record button is off and its second line says
// why, whatever the mode, and the empty list points at no button; both
// follow the published state when a server starts.
TEST_F(PopoverTest, WithoutASoundServerNothingOffersToRecord) {
    Zaznam z;
    stav().setServerZvukuNebezi(true);
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    EXPECT_FALSE(popover.nahrat().isEnabled());
    EXPECT_EQ(popover.nahrat().podtitul(), QStringLiteral("Zvukový server neběží"));
    ASSERT_NE(popover.sekcePosledni().napoveda(), nullptr);
    EXPECT_EQ(popover.sekcePosledni().napoveda()->text(), LiSekcePosledni::prazdnaBezServeru);

    stav().setServerZvukuNebezi(false);
    EXPECT_TRUE(popover.nahrat().isEnabled());
    EXPECT_EQ(popover.nahrat().podtitul(), QStringLiteral("Při hovoru se nabídne nahrávání"));
    EXPECT_EQ(popover.sekcePosledni().napoveda()->text(), LiSekcePosledni::prazdna);
}

// Nothing watches the transcripts folder while the library's window is
// closed: each opening of the popover from the tray reads the library again
// first, so the recent list shows transcripts added, renamed and removed
// outside the application since the last opening.
TEST_F(PopoverTest, EachOpeningFromTheTrayReadsTheLibraryAgain) {
    Zaznam z;
    naplnKnihovnu(3);
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    QPointer<PopoverView> popover;
    PolozkaListy polozka(
        stav(),
        [&]() -> QWidget* {
            popover = new PopoverView(model);
            return popover;
        },
        nullptr, nullptr);
    const auto nazvy = [&] {
        QStringList n;
        for (const LiRadekPrepisu* r : popover->sekcePosledni().radky()) {
            n.append(r->prepis().nazev);
        }
        return n;
    };
    polozka.klik();
    ASSERT_TRUE(polozka.popoverOtevreny());
    ASSERT_EQ(nazvy(), (QStringList{QStringLiteral("Týdenní porada týmu"),
                                    QStringLiteral("Rozhovor s klientem o smlouvě"),
                                    QStringLiteral("Plánování vydání 2.4")}));
    polozka.klik();
    ASSERT_FALSE(polozka.popoverOtevreny());

    // Outside the application: one transcript arrives, one gets another
    // title, one goes.
    QList<Prepis> prepisy = Knihovna::shared().prepisy();
    Prepis novy;
    novy.id = QStringLiteral("20260106-090000");
    novy.datum = QDateTime(QDate(2026, 1, 6), QTime(9, 0));
    novy.nazev = QStringLiteral("Nová schůzka zvenku");
    novy.projekt = QStringLiteral("Klienti");
    novy.delka = 600;
    novy.zdroj = QStringLiteral("mac");
    novy.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    novy.telo = QStringLiteral("**[00:00:01] Já:** Dobrý den.");
    Sklad::uloz(novy);
    Prepis prejmenovany = *Knihovna::shared().prepis(prepisy[1].id);
    prejmenovany.nazev = QStringLiteral("Jiný název");
    Sklad::uloz(prejmenovany);
    ASSERT_TRUE(QFile::remove(prepisy[2].url));

    polozka.klik();
    ASSERT_TRUE(polozka.popoverOtevreny());
    const QStringList ocekavane{QStringLiteral("Nová schůzka zvenku"),
                                QStringLiteral("Týdenní porada týmu"),
                                QStringLiteral("Jiný název")};
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return nazvy() == ocekavane; }))
        << nazvy().join(u'|').toStdString();
    polozka.klik();
}

TEST(LiSekcePosledni, RowColourByProject) {
    Projekt klienti;
    klienti.nazev = QStringLiteral("Klienti");
    klienti.barva = QStringLiteral("#E0604F");
    const QList<Projekt> projekty{klienti};
    EXPECT_EQ(liBarvaRadku(QStringLiteral("Klienti"), projekty, false), QColor(0xE0, 0x60, 0x4F));
    EXPECT_EQ(liBarvaRadku(QStringLiteral("Smazaný"), projekty, false), LiBarvy::seda.pro(false));
    const QColor nezarazeno = liBarvaRadku(Projekt::nezarazeno, projekty, true);
    EXPECT_EQ(nezarazeno.rgb(), LiBarvy::primarni.pro(true).rgb());
    EXPECT_NEAR(nezarazeno.alphaF(), 0.22, 0.01);
}

// The file manager's interface on a private bus: records what it was asked
// to show.
class TestovaciSpravceSouboru : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList ukazano;

public slots:
    void ShowItems(const QStringList& adresy, const QString&) { ukazano += adresy; }
};

TEST_F(PopoverTest, RecentRowOpensCopiesAndShowsItsFile) {
    test::TestovaciHodiny hodiny;
    naplnKnihovnu(2);
    Zaznam z;
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    popover.show();
    // The opening reads the library again in the background, and an earlier
    // test's work may still be queued: read now, so that what arrives later
    // is older and changes nothing, and the row held below stays the shown one.
    Knihovna::shared().obnov();
    ASSERT_EQ(popover.sekcePosledni().radky().size(), 2);
    LiRadekPrepisu* radek = popover.sekcePosledni().radky()[0];
    const Prepis prepis = radek->prepis();
    EXPECT_EQ(radek->accessibleDescription(), QStringLiteral("Otevře přepis v\u00A0knihovně"));

    // Under the pointer the copy button takes the place of length and date.
    const auto svetlo = [&](bool ocekavano) {
        EXPECT_EQ(radek->rozsviceny(), ocekavano);
        EXPECT_EQ(radek->kopirovat().isVisible(), ocekavano);
        EXPECT_EQ(radek->delka().isVisible(), !ocekavano);
        EXPECT_EQ(radek->datum().isVisible(), !ocekavano);
    };
    svetlo(false);
    QEnterEvent vstup(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(radek, &vstup);
    svetlo(true);
    EXPECT_EQ(radek->kopirovat().toolTip(), QStringLiteral("Kopírovat text"));
    EXPECT_EQ(radek->kopirovat().geometry().right(), radek->width() - 3);

    // The copy button: plain text, not Markdown, and a check mark for 1.4 s
    // that outlasts the pointer.
    plocha_.schranka.clear();
    radek->kopirovat().click();
    EXPECT_EQ(plocha_.schranka, CistyText::text(prepis));
    EXPECT_FALSE(plocha_.schranka.contains(QStringLiteral("**")));
    EXPECT_EQ(radek->kopirovat().symbolIkony(), QStringLiteral("checkmark"));
    QEvent odchod(QEvent::Leave);
    QCoreApplication::sendEvent(radek, &odchod);
    svetlo(true);
    hodiny.posun(1.3);
    test::dockejSUdalostmi([] { return true; });
    EXPECT_TRUE(radek->zkopirovano());
    hodiny.posun(0.2);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !radek->zkopirovano(); }));
    svetlo(false);
    EXPECT_EQ(radek->kopirovat().symbolIkony(), QStringLiteral("doc.on.doc"));

    // The context menu, in its order; its copy shows no check mark.
    QStringList menu;
    for (const QAction* a : radek->actions()) {
        menu.append(a->text());
    }
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Otevřít v\u00A0knihovně"),
                                 QStringLiteral("Kopírovat text"),
                                 QStringLiteral("Zobrazit ve správci souborů")}));
    EXPECT_EQ(radek->contextMenuPolicy(), Qt::ActionsContextMenu);
    plocha_.schranka.clear();
    radek->actions()[1]->trigger();
    EXPECT_EQ(plocha_.schranka, CistyText::text(prepis));
    EXPECT_FALSE(radek->zkopirovano());
    // Assistive technologies copy through a named action, also without it.
    QAccessibleInterface* pristup = QAccessible::queryAccessibleInterface(radek);
    ASSERT_NE(pristup, nullptr);
    ASSERT_NE(pristup->actionInterface(), nullptr);
    EXPECT_TRUE(
        pristup->actionInterface()->actionNames().contains(QStringLiteral("Kopírovat text")));
    EXPECT_EQ(pristup->text(QAccessible::Description),
              QStringLiteral("Otevře přepis v\u00A0knihovně"));
    plocha_.schranka.clear();
    pristup->actionInterface()->doAction(QStringLiteral("Kopírovat text"));
    EXPECT_EQ(plocha_.schranka, CistyText::text(prepis));
    EXPECT_FALSE(radek->zkopirovano());
    // The last item asks the desktop to show the transcript's file.
    radek->actions()[2]->trigger();
    EXPECT_EQ(plocha_.soubory, QStringList{prepis.url});

    // A click anywhere on the row closes the popover and opens the library
    // on the transcript; so does the menu's first item.
    QTest::mouseClick(radek, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(z.poradi, QStringList{QStringLiteral("prepis ") + prepis.id});
    EXPECT_FALSE(popover.isVisible());
    radek->actions()[0]->trigger();
    EXPECT_EQ(z.poradi.size(), 2);
}

// "Zobrazit ve správci souborů" asks the file manager on the session bus to show
// the transcript's file.
TEST_F(PopoverTest, RevealingAFileReachesTheFileManagerOnTheBus) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi()) << sbernice.chyba().toStdString();
    PlochaQt plocha;
    const Plocha::Nahrada skutecnaPlocha(plocha);
    const QString jmeno = QStringLiteral("test-spravce-souboru");
    {
        QDBusConnection spojeni = QDBusConnection::connectToBus(sbernice.adresa(), jmeno);
        TestovaciSpravceSouboru spravce;
        ASSERT_TRUE(spojeni.registerObject(QStringLiteral("/org/freedesktop/FileManager1"),
                                           &spravce, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(spojeni.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        naplnKnihovnu(1);
        Zaznam z;
        PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
        PopoverView popover(model);
        ASSERT_EQ(popover.sekcePosledni().radky().size(), 1);
        LiRadekPrepisu* radek = popover.sekcePosledni().radky()[0];
        radek->actions()[2]->trigger();
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return !spravce.ukazano.isEmpty(); }));
        EXPECT_EQ(
            spravce.ukazano,
            QStringList{QUrl::fromLocalFile(radek->prepis().url).toString(QUrl::FullyEncoded)});
        spojeni.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    QDBusConnection::disconnectFromBus(jmeno);
}

TEST_F(PopoverTest, FooterItemsAndShortcuts) {
    Zaznam z;
    AkcePopoveru a = akce(z);
    bool dokoncit = true;
    a.dokoncitNastaveni = [&dokoncit] { return dokoncit; };
    a.aktualizace = [] { return true; };
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), a);
    PopoverView popover(model);
    popover.show();
    QApplication::setActiveWindow(&popover);
    const auto titulky = [&] {
        QStringList vysledek;
        for (const LiPaticka::Polozka& p : popover.paticka().polozky()) {
            vysledek.append(p.titulek);
        }
        return vysledek;
    };
    EXPECT_EQ(
        titulky(),
        (QStringList{QStringLiteral("Dokončit nastavení…"), QStringLiteral("Otevřít knihovnu"),
                     QStringLiteral("Nahlásit problém…"),
                     QStringLiteral("Zkontrolovat aktualizace…"), QStringLiteral("Ukončit")}));
    // Each item closes the popover before its window opens; the report
    // starts with an empty description.
    for (LiTlacitko* t : popover.paticka().tlacitka().mid(0, 4)) {
        popover.show();
        t->click();
        EXPECT_FALSE(popover.isVisible());
    }
    EXPECT_EQ(z.poradi, (QStringList{QStringLiteral("dokoncit"), QStringLiteral("knihovna"),
                                     QStringLiteral("nahlasit"), QStringLiteral("aktualizace")}));
    EXPECT_EQ(z.nahlaseno, QStringList{QString()});

    // The titles follow a found update, the recording, and the wizard on the
    // next opening.
    stav().setDostupnaAktualizace(QStringLiteral("1.4.2"));
    nahravej(20);
    dokoncit = false;
    popover.hide();
    popover.show();
    EXPECT_EQ(titulky(),
              (QStringList{QStringLiteral("Průvodce prvním spuštěním…"),
                           QStringLiteral("Otevřít knihovnu"), QStringLiteral("Nahlásit problém…"),
                           QStringLiteral("Nainstalovat aktualizaci 1.4.2…"),
                           QStringLiteral("Zastavit a\u00A0ukončit")}));
    stav().setDostupnaAktualizace(std::nullopt);

    // Ctrl+O and Ctrl+Q work while the popover has the focus; Ctrl+Q stops
    // a running recording before quitting and leaves the popover open.
    z.poradi.clear();
    QApplication::setActiveWindow(&popover);
    QTest::keyClick(&popover, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(z.poradi, (QStringList{QStringLiteral("zastavit"), QStringLiteral("ukoncit")}));
    EXPECT_TRUE(popover.isVisible());
    stav().setSeance(std::nullopt);
    z.poradi.clear();
    QTest::keyClick(&popover, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(z.poradi, QStringList{QStringLiteral("ukoncit")});
    QTest::keyClick(&popover, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(z.poradi, (QStringList{QStringLiteral("ukoncit"), QStringLiteral("knihovna")}));
    EXPECT_FALSE(popover.isVisible());
}

// Tab and Shift+Tab go round the popover's controls inside it, the same way
// both ways; Return and Enter press the focused button as Space does.
TEST_F(PopoverTest, TabGoesRoundThePopoverAndReturnPressesTheFocusedButton) {
    naplnKnihovnu(3);
    Zaznam z;
    PopoverModel model(stav(), Knihovna::shared(), Nastaveni::shared(), akce(z));
    PopoverView popover(model);
    popover.show();
    QApplication::setActiveWindow(&popover);
    QWidget* zacatek = &popover.nahrat();
    zacatek->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(zacatek->hasFocus());
    QString chyba;
    const QList<QWidget*> vpred = test::koloTabem(zacatek, true, chyba);
    ASSERT_TRUE(chyba.isEmpty()) << chyba.toStdString() << "\n"
                                 << test::popisOvladacu(vpred).toStdString();
    QList<QWidget*> zpet = test::koloTabem(zacatek, false, chyba);
    ASSERT_TRUE(chyba.isEmpty()) << chyba.toStdString();
    std::reverse(zpet.begin(), zpet.end());
    EXPECT_EQ(zpet, vpred) << test::popisOvladacu(vpred).toStdString();
    for (LiTlacitko* t : popover.paticka().tlacitka()) {
        EXPECT_TRUE(vpred.contains(t)) << t->text().toStdString() << " is never reached";
    }

    QTest::keyClick(zacatek, Qt::Key_Return);
    EXPECT_EQ(z.nahrat, 1);
    QTest::keyClick(zacatek, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(z.nahrat, 2);
    popover.show();
    QApplication::setActiveWindow(&popover);
    LiTlacitko* knihovna = popover.paticka().tlacitka().at(1);
    ASSERT_EQ(popover.paticka().polozky().at(1).titulek, QStringLiteral("Otevřít knihovnu"));
    knihovna->setFocus(Qt::TabFocusReason);
    QTest::keyClick(knihovna, Qt::Key_Return);
    EXPECT_EQ(z.poradi, QStringList{QStringLiteral("knihovna")});
}

}  // namespace
}  // namespace kvelo

#include "PopoverTest.moc"
