/*
 * Tests the question of whether to go on recording, first as a view built directly on the shared
 * model, then as the panel the window manager shows. A question set on the shared state reaches
 * the view through the model; a click on an answer goes back to the state, which withdraws the
 * question and closes the panel. Expiry is reckoned from the test clock, so the countdown texts
 * are exact. As the state object is shared by the whole process, the fixture undoes what it set.
 */
#include "ui/panely/LiDotazObsah.h"
#include "ui/panely/LiDotazPanel.h"

#include "app/OknaAplikace.h"
#include "core/Hodiny.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"
#include "ui/Ohlas.h"
#include "ui/okna/SpravceOken.h"
#include "ui/panely/LiPanel.h"
#include "ui/panely/UmisteniPanelu.h"
#include "ui/spolecne/LiTlacitko.h"

#include "Cekani.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Builds a question whose wording follows its kind. Without zaSekund the question has no expiry
// and the view shows no countdown.
DotazNahravani dotaz(DotazNahravani::Druh druh, std::optional<double> zaSekund) {
    DotazNahravani d;
    d.druh = druh;
    const bool konec = druh == DotazNahravani::Druh::schuzkaSkoncila;
    d.titulek = konec ? QStringLiteral("Schůzka asi skončila") : QStringLiteral("Pořád nahráváš?");
    d.text = konec ? QStringLiteral("Zoom pustil mikrofon. Nahrávka se za chvíli zastaví.")
                   : QStringLiteral("Už dlouho je ticho. Nahrávka se za chvíli zastaví.");
    if (zaSekund) {
        // Counted in milliseconds from the present, so a negative value puts the expiry in the
        // past: -4 sets it 4000 ms back.
        d.vyprsi = Hodiny::ted().addMSecs(qint64(*zaSekund * 1000));
    }
    return d;
}

// Looks through the application's real top-level windows instead of asking LiDotazRizeni, so a
// second panel left on screen would be counted. Hidden panels are skipped.
QList<LiPanel*> panelyNaObrazovce() {
    QList<LiPanel*> vysledek;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<LiPanel*>(w);
            p && p->isVisible() && p->windowTitle().startsWith(QStringLiteral("Kvelo: "))) {
            vysledek.append(p);
        }
    }
    return vysledek;
}

class LiDotazTest : public ::testing::Test {
protected:
    void SetUp() override {
        zapojOvladac();
        // The recorder captures the fixture, so TearDown must remove it before the fixture is
        // destroyed.
        Ohlas::nastavZaznam([this](const QString& text) { ohlasy_.append(text); });
        // The rectangle stands for the menu bar or tray item; the placement check in the panel
        // test repeats the same numbers, so change both together.
        okna_.emplace(AppStav::shared().modelyOken(), SpravceOken::KnihovnaModelu{},
                      SpravceOken::Lista{[] { return std::optional(QRect(900, 0, 24, 24)); },
                                         [] { return false; }});
        // Only a pointer is handed over, so okna_ must stay alive until TearDown installs the
        // previous windows again.
        predtim_ = nainstalujOkna(&*okna_);
        Seance s;
        s.id = QStringLiteral("20260105-090000");
        s.zacatek = Hodiny::tedUtc().addSecs(-4000);
        s.zdroj = QStringLiteral("mac");
        stav().setSeance(s);
    }

    void TearDown() override {
        // The shared state is emptied and the panel hidden while the test's window manager is
        // still installed; only then does the previous one return.
        stav().setDotaz(std::nullopt);
        stav().setSeance(std::nullopt);
        LiDotazRizeni::skryj();
        nainstalujOkna(predtim_);
        Ohlas::nastavZaznam({});
    }

    static ZverejnenyStav& stav() { return AppStav::shared().stav(); }
    static Ovladace& ovladace() { return AppStav::shared().ovladace(); }

    // Declared first, so it is destroyed last and the window manager never outlives the test
    // clock.
    test::TestovaciHodiny hodiny_;
    std::optional<SpravceOken> okna_;
    OknaAplikace* predtim_ = nullptr;
    QStringList ohlasy_;
};

TEST_F(LiDotazTest, CountdownAndTheExpectedAnswer) {
    using D = DotazNahravani::Druh;
    struct Pripad {
        const char* nazev;
        D druh;
        std::optional<double> zaSekund;
        QString odpocet;  // empty: none shown
        QString nahlas;
    };
    // 90.4 s is shown rounded up to 91, as 1:31, but read aloud as 1 min. 3725 s is 3600 + 120 +
    // 5, so 1:02:05, with the seconds left out of the spoken form. An expiry already past stays at
    // zero instead of going negative.
    const std::vector<Pripad> pripady{
        {"rounded up, read unrounded", D::poradNahravas, 90.4, QStringLiteral("Zbývá 1:31"),
         QStringLiteral("Do zastavení zbývá 1 min")},
        {"an hour and more", D::schuzkaSkoncila, 3725, QStringLiteral("Zbývá 1:02:05"),
         QStringLiteral("Do zastavení zbývá 1 h 2 min")},
        {"expired, until the state object acts", D::schuzkaSkoncila, -4,
         QStringLiteral("Zbývá 0:00"), QStringLiteral("Do zastavení zbývá 0 s")},
        {"no expiry", D::poradNahravas, std::nullopt, {}, {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        stav().setDotaz(dotaz(p.druh, p.zaSekund));
        LiDotazObsah obsah(AppStav::shared().modelyOken().dotaz, 360);
        // A child of a hidden widget reports itself as not visible, so the countdown check below
        // needs the view shown.
        obsah.show();
        EXPECT_EQ(obsah.titulek().text(), stav().dotaz()->titulek);
        EXPECT_EQ(obsah.text().text(), stav().dotaz()->text);
        EXPECT_EQ(obsah.odpocet().isVisible(), !p.odpocet.isEmpty());
        if (!p.odpocet.isEmpty()) {
            EXPECT_EQ(obsah.odpocet().text(), p.odpocet);
            EXPECT_EQ(obsah.odpocet().accessibleName(), p.nahlas);
        }
        // The filled button is the expected answer: stopping once the meeting has ended, going on
        // while it is only quiet. The other button takes the secondary style.
        const bool konec = p.druh == D::schuzkaSkoncila;
        const LiTlacitko& plne = konec ? obsah.zastavit() : obsah.nahravatDal();
        const LiTlacitko& vedlejsi = konec ? obsah.nahravatDal() : obsah.zastavit();
        EXPECT_EQ(plne.styl().druh, LiStyl::Druh::plny);
        EXPECT_EQ(plne.styl().barva.svetla,
                  (konec ? LiBarvy::nahravaniPlna : LiBarvy::jaPlna).svetla);
        EXPECT_EQ(vedlejsi.styl().druh, LiStyl::Druh::vedlejsi);
        EXPECT_EQ(obsah.nahravatDal().text(), QStringLiteral("Nahrávat dál"));
        // The label holds a no-break space after "a", so an ordinary space would not match.
        EXPECT_EQ(obsah.zastavit().text(), QStringLiteral("Zastavit a\u00A0přepsat"));
    }

    // The clock moves the countdown; a new question changes the view in
    // place, a withdrawn one stays.
    stav().setDotaz(dotaz(D::poradNahravas, 90.4));
    LiDotazObsah obsah(AppStav::shared().modelyOken().dotaz, std::nullopt);
    hodiny_.posun(30);
    // Called by hand, so the test does not wait for a timer. 90.4 - 30 leaves 60.4 s, rounded up
    // to 61, which reads 1:01.
    obsah.obnovOdpocet();
    EXPECT_EQ(obsah.odpocet().text(), QStringLiteral("Zbývá 1:01"));
    stav().setDotaz(dotaz(D::schuzkaSkoncila, 300));
    EXPECT_EQ(obsah.titulek().text(), QStringLiteral("Schůzka asi skončila"));
    EXPECT_EQ(obsah.zastavit().styl().druh, LiStyl::Druh::plny);
    stav().setDotaz(std::nullopt);
    EXPECT_EQ(obsah.titulek().text(), QStringLiteral("Schůzka asi skončila"));
}

TEST_F(LiDotazTest, OnePanelUnderTheItemWithoutTheFocus) {
    // The panel is reached through static methods, so one left from before would be counted too.
    LiDotazRizeni::skryj();
    stav().setDotaz(dotaz(DotazNahravani::Druh::poradNahravas, 120));
    okna_->ukazDotaz();
    stav().setDotaz(dotaz(DotazNahravani::Druh::schuzkaSkoncila, 300));
    okna_->ukazDotaz();
    // Both shows ran; the second replaced the first.
    ASSERT_TRUE(test::dockejSUdalostmi([this] { return ohlasy_.size() == 2; }));
    QApplication::processEvents();
    const QList<LiPanel*> panely = panelyNaObrazovce();
    // Stops here on any other count, as first() needs a list that is not empty.
    ASSERT_EQ(panely.size(), 1);
    LiPanel& panel = *panely.first();
    EXPECT_EQ(&panel, LiDotazRizeni::panel());
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Kvelo: Schůzka asi skončila"));
    EXPECT_EQ(panel.accessibleName(), panel.windowTitle());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    // The title has no full stop of its own, so the announcement puts one between it and the text.
    EXPECT_EQ(ohlasy_.last(), QStringLiteral("Schůzka asi skončila. ") + stav().dotaz()->text);
    EXPECT_EQ(panel.karta().width(), 360);
    EXPECT_EQ(panel.karta().topLeft(),
              UmisteniPanelu::naObrazovkach(QRect(900, 0, 24, 24), panel.karta().size(),
                                            UmisteniPanelu::rohDotazu));

    // "Nahrávat dál" answers the state object, which closes the panel.
    test::TestovaciLog log;
    LiDotazRizeni::obsah()->nahravatDal().click();
    EXPECT_FALSE(stav().dotaz());
    // From here on the reference panel must not be used, as the panel it names has been closed.
    EXPECT_EQ(LiDotazRizeni::panel(), nullptr);
    EXPECT_TRUE(log.nove().contains(QStringLiteral("uživatel po konci schůzky nahrává dál")));
    QApplication::processEvents();
    EXPECT_TRUE(panelyNaObrazovce().isEmpty());

    // No question: nothing shows; hiding without a panel does nothing.
    LiDotazRizeni::ukazHned();
    // The click withdrew the question, so even a direct request to show finds nothing to ask.
    EXPECT_EQ(LiDotazRizeni::panel(), nullptr);
    okna_->skryjDotaz();
    EXPECT_EQ(LiDotazRizeni::panel(), nullptr);
}

}  // namespace
}  // namespace kvelo
