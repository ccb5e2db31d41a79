/*
 * Checks a model download's view in three layers. The first tests give a summary (phase, error,
 * bytes, speed) to functions that return buttons, progress line and titles, with no widget
 * involved. The next ones put such summaries into the content widget and collect the actions its
 * buttons report. The last one joins a real manager, its model object and the panel, so a click
 * goes to the manager and the changed state comes back as new texts and buttons. That test needs
 * the event loop to run before the download's failure can arrive.
 */
#include "Cekani.h"
#include "SpravceBezSite.h"
#include "TestovaciDomov.h"
#include "TestovaciProgram.h"
#include "TestovaciSoubory.h"
#include "ZaznamPlochy.h"
#include "core/Format.h"
#include "models/FormatModelu.h"
#include "models/SpravceModelu.h"
#include "ui/models/StahovaniModeluView.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using F = SouhrnModelu::Faze::Druh;
using A = AkceModelu;
using T = TextyStahovani::Tlacitko;

// Fixes the total at 575'000'000 bytes, so that the expected texts below can be worked out from
// the same number. The error sits beside the phase and stays empty unless given.
SouhrnModelu souhrn(F faze, qint64 stazeno = 0, std::optional<double> rychlost = {},
                    std::optional<ChybaModelu> chyba = {}) {
    return {{faze, chyba}, stazeno, 575'000'000, rychlost};
}

SouhrnModelu chybou(const ChybaModelu& chyba, qint64 stazeno = 0) {
    return souhrn(F::chyba, stazeno, {}, chyba);
}

// Compares whole lists, so the order of the buttons counts as well as their labels. The last field
// marks the main button, and no row has more than one. In the error phase the buttons depend on
// the error: 404 and 410 lead to the web page, while 500 lets the user continue.
TEST(TextyStahovani, ButtonsPerPhase) {
    const QString web = "Otevřít " + ChybaModelu::web();
    struct Pripad {
        const char* nazev;
        SouhrnModelu souhrn;
        QList<T> tlacitka;
    };
    const Pripad pripady[] = {
        {"zjistuje", souhrn(F::zjistuje), {}},
        {"overuje", souhrn(F::overuje), {}},
        {"pripraven", souhrn(F::pripraven), {}},
        {"chybi", souhrn(F::chybi), {{"Stáhnout", A::stahnout, true}}},
        {"stahuje", souhrn(F::stahuje), {{"Pozastavit", A::pozastavit, false}}},
        {"pozastaveno",
         souhrn(F::pozastaveno),
         {{"Zahodit", A::zahodit, false}, {"Pokračovat", A::pokracovat, true}}},
        {"maloMista",
         chybou(ChybaModelu::maloMista(1, 2)),
         {{"Spravovat úložiště…", A::otevritUloziste, false}, {"Pokračovat", A::pokracovat, true}}},
        {"404", chybou(ChybaModelu::server(404)), {{web, A::otevritWeb, true}}},
        {"410", chybou(ChybaModelu::server(410)), {{web, A::otevritWeb, true}}},
        {"500", chybou(ChybaModelu::server(500)), {{"Pokračovat", A::pokracovat, true}}},
        {"bezPripojeni",
         chybou(ChybaModelu::bezPripojeni()),
         {{"Pokračovat", A::pokracovat, true}}},
        {"zapis", chybou(ChybaModelu::zapis("x")), {{"Zkusit znovu", A::pokracovat, true}}},
        {"neznama", chybou(ChybaModelu::neznama("x")), {{"Zkusit znovu", A::pokracovat, true}}},
        {"poskozeny", chybou(ChybaModelu::poskozeny()), {{"Stáhnout znovu", A::stahnout, true}}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(TextyStahovani::tlacitka(p.souhrn), p.tlacitka);
    }
}

TEST(TextyStahovani, ProgressLinePerPhase) {
    using P = TextyStahovani::Prubeh;
    // Built with the same formatter as the view, so the test fixes how the two sizes are joined (a
    // no-break space after "z") and not how a size is written.
    const QString zKolika =
        Format::velikost(312'000'000) + " z\u00A0" + Format::velikost(575'000'000);
    struct Pripad {
        const char* nazev;
        SouhrnModelu souhrn;
        std::optional<P> radek;
    };
    // The time left is the missing bytes over the speed: (575'000'000 - 312'000'000) / 1'000'000 =
    // 263 seconds. Without a speed the right half stays empty. A failed download has a line only
    // if some bytes were stored, and a finished one has none even though its byte count is full.
    const Pripad pripady[] = {
        {"downloading without speed", souhrn(F::stahuje, 312'000'000), P{zKolika, {}}},
        {"downloading with speed", souhrn(F::stahuje, 312'000'000, 1'000'000.0),
         P{zKolika, QString::fromUtf8("Zbývá asi ") + FormatModelu::cas(263.0)}},
        {"paused", souhrn(F::pozastaveno, 312'000'000), P{zKolika, {}}},
        {"error with a partial file", chybou(ChybaModelu::server(500), 312'000'000),
         P{zKolika, {}}},
        {"error without one", chybou(ChybaModelu::server(500), 0), std::nullopt},
        {"missing", souhrn(F::chybi), std::nullopt},
        {"ready", souhrn(F::pripraven, 575'000'000), std::nullopt},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(TextyStahovani::prubeh(p.souhrn), p.radek);
    }
}

TEST(TextyStahovani, TitlesAndDescriptions) {
    EXPECT_EQ(TextyStahovani::titulek(souhrn(F::chybi)), "Stáhnout model pro přepis");
    EXPECT_EQ(
        TextyStahovani::popis(souhrn(F::chybi)),
        "Přepis schůzek běží přímo v\u00A0tomhle počítači, bez internetu. Model se stahuje jen "
        "jednou (" +
            Format::velikost(575'000'000) + ").");
    // In the error phase both texts come from the error itself, so they are compared with its own
    // title and hint instead of fixed words.
    const ChybaModelu chyba = ChybaModelu::casovyLimit();
    EXPECT_EQ(TextyStahovani::titulek(chybou(chyba)), chyba.titulek());
    EXPECT_EQ(TextyStahovani::popis(chybou(chyba)), chyba.napoveda());
    EXPECT_EQ(TextyStahovani::titulek(souhrn(F::pripraven)), "Model pro přepis je připravený");
}

// Searches afresh on each call, so a test sees the buttons that exist after a change of state and
// keeps no pointer across it. A replaced button still left among the children would be counted
// too.
QList<QAbstractButton*> tlacitka(QWidget& widget) {
    return widget.findChildren<QAbstractButton*>();
}

// Precondition: the widget holds a label with this object name, since the result of the search is
// used directly.
QString text(QWidget& widget, const char* jmeno) {
    return widget.findChild<QLabel*>(jmeno)->text();
}

TEST(StahovaniModeluObsah, ShowsTheSummaryAndReportsTheAction) {
    std::vector<AkceModelu> akce;
    StahovaniModeluObsah obsah(souhrn(F::chybi), true, [&](AkceModelu a) { akce.push_back(a); });
    // isVisible() is false for any child of a window that is not shown, so without this the check
    // for a visible progress part further down could not pass.
    obsah.show();
    EXPECT_EQ(text(obsah, "titulek"), "Stáhnout model pro přepis");
    EXPECT_FALSE(obsah.findChild<QWidget*>("prubeh")->isVisible());
    ASSERT_EQ(tlacitka(obsah).size(), 1);
    tlacitka(obsah)[0]->click();
    EXPECT_EQ(akce, std::vector<AkceModelu>{A::stahnout});

    // The same widget takes the next summary: the progress part appears and the old button gives
    // way to the new one.
    obsah.zobraz(souhrn(F::stahuje, 312'000'000, 1'000'000.0));
    EXPECT_TRUE(obsah.findChild<QWidget*>("prubeh")->isVisible());
    EXPECT_TRUE(text(obsah, "vpravo").startsWith("Zbývá asi"));
    ASSERT_EQ(tlacitka(obsah).size(), 1);
    EXPECT_EQ(tlacitka(obsah)[0]->text(), "Pozastavit");
}

TEST(StahovaniModeluObsah, ReturnTriggersTheMainButtonOnlyWhenAsked) {
    for (const bool vychozi : {true, false}) {
        SCOPED_TRACE(vychozi);
        std::vector<AkceModelu> akce;
        // A paused download has two buttons with the main one second, so a Return that simply took
        // the first would report the discard action and fail here.
        StahovaniModeluObsah obsah(souhrn(F::pozastaveno, 10), vychozi,
                                   [&](AkceModelu a) { akce.push_back(a); });
        // Sent straight to the content widget and not to a button, so neither focus nor a shown
        // window plays a part.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&obsah, &enter);
        EXPECT_EQ(akce,
                  vychozi ? std::vector<AkceModelu>{A::pokracovat} : std::vector<AkceModelu>{});
    }
}

TEST(StahovaniModeluView, FollowsTheManagerAndDrivesIt) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("modely");
    // Nothing listens on the discard port: a started download fails fast.
    const ModelWhisper m{"m", "m.bin", QUrl("http://127.0.0.1:9/m.bin"), 5000, QString(64, 'a')};
    // Ten of 5000 bytes under the model's file name plus ".part": this leftover is what makes the
    // check below report a paused download.
    ASSERT_TRUE(test::zapisSoubor(slozka + "/m.bin.part", "0123456789"));
    SpravceModelu spravce({m}, slozka, test::prostrediBezObnoveni());
    // Stands in for the desktop while the replacement object lives and records what would have
    // been opened, for the last two expectations.
    test::ZaznamPlochy plocha;
    const Plocha::Nahrada nahrada(plocha);
    StahovaniModeluModel model(spravce);
    StahovaniModeluView panel(model, true);
    panel.show();
    EXPECT_EQ(text(panel, "titulek"), "Model pro přepis");

    // Until this call the panel has only its neutral title, as the manager has not yet looked into
    // the folder.
    spravce.zkontroluj();
    EXPECT_EQ(text(panel, "titulek"), "Stahování je pozastavené");
    ASSERT_EQ(tlacitka(panel).size(), 2);
    EXPECT_EQ(tlacitka(panel)[1]->text(), "Pokračovat");

    // The manager is running as soon as the click returns, but the refused connection is reported
    // through the event loop, hence the wait. With zero retries the first failure ends the run.
    tlacitka(panel)[1]->click();
    EXPECT_TRUE(spravce.bezi());
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !spravce.bezi(); }));
    EXPECT_EQ(text(panel, "titulek"), spravce.stav(m).chyba->titulek());

    // Nothing listens there: the retry button of an unknown failure.
    ASSERT_EQ(tlacitka(panel).size(), 1);
    EXPECT_EQ(tlacitka(panel)[0]->text(), "Zkusit znovu");

    // The partial file outlived the failed attempt, so a new check leads back to the paused state,
    // whose first button discards it.
    spravce.zkontroluj();
    ASSERT_EQ(tlacitka(panel)[0]->text(), "Zahodit");
    tlacitka(panel)[0]->click();
    EXPECT_FALSE(QFileInfo::exists(slozka + "/m.bin.part"));
    EXPECT_EQ(text(panel, "titulek"), "Stáhnout model pro přepis");
    EXPECT_TRUE(plocha.adresy.isEmpty());
    EXPECT_TRUE(plocha.slozky.isEmpty());
}

}  // namespace
}  // namespace kvelo

// Views need a widget application; the temporary home comes first, as in
// every test program.
int main(int argc, char** argv) {
    return kvelo::test::spustTestyPohledu<QApplication>(argc, argv);
}
