/*
 * Offers detected calls to the shared state object's offer controller and checks what the user
 * gets: the real panel, its menu, its countdown row, its announcements and its placement. An offer
 * travels from hovorZacal through the shared state to the panel, and answers travel back as menu
 * actions, clicks or keys that change the state and the settings. State, settings, postponements
 * and the panel are shared by the whole process, so the fixture resets them before a test and ends
 * its calls afterwards. A declined call stays declined until hovorSkoncil, so a test that offers
 * the same call again has to end it first.
 */
#include "ui/panely/LiNabidkaObsah.h"
#include "ui/panely/LiNabidkaPanel.h"
#include "ui/panely/LiOdpocet.h"

#include "app/LiOdlozeni.h"
#include "app/OknaAplikace.h"
#include "core/Nastaveni.h"
#include "detection/DetekceKatalog.h"
#include "detection/DetekceLinux.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"
#include "platform/plocha/CteckaObrazovky.h"
#include "ui/LiIkonyAplikaci.h"
#include "ui/Ohlas.h"
#include "ui/VetaProUcastniky.h"
#include "ui/okna/SpravceOken.h"
#include "ui/panely/LiPanel.h"
#include "ui/panely/UmisteniPanelu.h"
#include "ui/spolecne/LiPruh.h"
#include "ui/spolecne/LiTlacitko.h"

#include "Cekani.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "ZaznamPlochy.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The call is marked as certain, so the tests don't exercise uncertain detections.
ZjistenyHovor hovor(const QString& bundleID, const QString& aplikace, const QString& popis) {
    ZjistenyHovor h;
    h.bundleID = bundleID;
    h.aplikace = aplikace;
    h.popis = popis;
    h.jisty = true;
    return h;
}

// TearDown ends the calls declared here by name. A call added here has to be added there too, or a
// refusal in one test would carry over into the next.
const ZjistenyHovor zoom =
    hovor(QStringLiteral("us.zoom.xos"), QStringLiteral("Zoom"), QStringLiteral("Hovor v Zoomu"));
const ZjistenyHovor chrome = hovor(QStringLiteral("com.google.Chrome"),
                                   QStringLiteral("Google Chrome"), QStringLiteral("Google Meet"));
// The empty application name makes the menu fall back to "této aplikaci".
const ZjistenyHovor bezJmena =
    hovor(QStringLiteral("org.example.neznama"), {}, QStringLiteral("Hovor"));

// The texts of a menu's items, separators as "—".
QStringList polozky(const QMenu& menu) {
    QStringList vysledek;
    for (const QAction* a : menu.actions()) {
        vysledek.append(a->isSeparator() ? QStringLiteral("—") : a->text());
    }
    return vysledek;
}

// The match is exact, so the searched text has to carry the same non-breaking spaces as the item.
// A null result means that the menu has no such item, which the countdown test uses to prove that
// one is gone.
QAction* polozka(const QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions()) {
        if (a->text() == text) {
            return a;
        }
    }
    return nullptr;
}

// The state object offers calls in ask mode to the real panel, placed under
// an item at a known place on the offscreen screen; announcements are
// recorded and no screen reader runs.
class LiNabidkaTest : public ::testing::Test {
protected:
    // The settings outlive a test, so the ones that decide whether and how a call is offered are
    // written here instead of being taken as an earlier test left them.
    void SetUp() override {
        zapojOvladac();
        Nastaveni& n = Nastaveni::shared();
        n.zapis(PolozkyNastaveni::rezim, RezimDetekce::zeptat);
        n.zapis(PolozkyNastaveni::odpocetSekund, 15);
        n.zapis(PolozkyNastaveni::nikdyNenabizet, {});
        n.zapis(PolozkyNastaveni::vzdyNahravat, {});
        // A postponement that is still running would make hovorZacal decline the call without a
        // panel, and nabidni would wait in vain.
        LiOdlozeni::doKdy().clear();
        // The recorder captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        Ohlas::nastavZaznam([this](const QString& text) { ohlasy_.append(text); });
        CteckaObrazovky::nahrad(false);
        // The item's place is read through a function, not handed over once. A test can therefore
        // change ikona_ between two offers and the next placement follows it.
        okna_.emplace(AppStav::shared().modelyOken(), SpravceOken::KnihovnaModelu{},
                      SpravceOken::Lista{[this] { return ikona_; }, [] { return false; }});
        predtim_ = nainstalujOkna(&*okna_);
        // Reduced motion makes the countdown bar move in whole seconds, so its fraction can be
        // compared with an exact value. The panel still fades in and out.
        LiNabidkaRizeni::nastavOmezitPohyb(true);
    }

    // The order matters: the open offer is closed, the calls are ended, the panel finishes fading,
    // and only then are the previous windows installed again. That last step has to come before
    // okna_ is destroyed together with the fixture.
    void TearDown() override {
        OvladacNabidky& nabidky = ovladace().nabidky;
        nabidky.zavri();
        // Ending a call also lifts its refusal, so the next test can offer it again. Calls that
        // this test never started are ended as well, which spares each test its own list.
        for (const ZjistenyHovor& h : {zoom, chrome, bezJmena}) {
            nabidky.hovorSkoncil(h);
        }
        test::dockejSUdalostmi(
            [] { return !LiNabidkaRizeni::panel() || LiNabidkaRizeni::panel()->isHidden(); });
        nainstalujOkna(predtim_);
        Ohlas::nastavZaznam({});
        CteckaObrazovky::nahrad(std::nullopt);
    }

    static ZverejnenyStav& stav() { return AppStav::shared().stav(); }
    static Ovladace& ovladace() { return AppStav::shared().ovladace(); }

    // Offers the call and waits for the panel.
    static LiNabidkaObsah& nabidni(const ZjistenyHovor& h) {
        // Full opacity means that the fade-in is over, so the checks that follow don't look at a
        // panel still on its way in. The call must not be declined or postponed at this point,
        // since then no panel comes up.
        ovladace().nabidky.hovorZacal(h);
        EXPECT_TRUE(test::dockejSUdalostmi([] {
            return LiNabidkaRizeni::panel() && LiNabidkaRizeni::panel()->isVisible() &&
                   LiNabidkaRizeni::panel()->windowOpacity() == 1.0;
        }));
        return *LiNabidkaRizeni::obsah();
    }

    std::optional<QRect> ikona_ = QRect(100, 0, 24, 24);
    // Optional because it is built in SetUp, once the state object is wired, and not together with
    // the fixture.
    std::optional<SpravceOken> okna_;
    OknaAplikace* predtim_ = nullptr;
    QStringList ohlasy_;
    test::ZaznamPlochy plocha_;
    // Declared after plocha_, from which it is built: members are initialised in the order of
    // declaration and destroyed in reverse, so this one goes first.
    Plocha::Nahrada nahradaPlochy_{plocha_};
};

// Every browser the detector knows is a browser to the panel, whose
// further choices then postpone it for an hour instead of for ever.
TEST(LiProhlizece, EveryBrowserOfTheCatalogue) {
    for (const DetekceAplikace& a : DetekceKatalog::aplikace()) {
        SCOPED_TRACE(a.bundleID.toStdString());
        // The comparison works both ways, so an application that is no browser fails the test if
        // it is in the set. The identifier is lowered before the lookup: com.google.Chrome is
        // sought as com.google.chrome.
        EXPECT_EQ(liProhlizece().contains(a.bundleID.toLower()), a.prohlizec);
    }
}

TEST_F(LiNabidkaTest, MenuOfFurtherChoicesFollowsTheApplication) {
    struct Pripad {
        const char* nazev;
        ZjistenyHovor hovor;
        RezimDetekce rezim;
        QStringList ocekavane;
    };
    const QString jazyky = QStringLiteral("Upozornit v\u00A0jiném jazyce");
    const QString ucastnici = VetaProUcastniky::nazevTlacitka;
    const QString cara = QStringLiteral("—");
    // The cases differ in the last groups of the menu. Ask mode without a name ends after the
    // "always" and "never" choices, countdown mode adds a group that stops the countdown, and a
    // browser gets "for an hour" in place of "never" and a closing note that the choice covers all
    // calls in the browser.
    const std::vector<Pripad> pripady{
        {"an application without a name",
         bezJmena,
         RezimDetekce::zeptat,
         {ucastnici, jazyky, cara, QStringLiteral("Vždy nahrávat v\u00A0této aplikaci"),
          QStringLiteral("Nikdy nenabízet v\u00A0této aplikaci")}},
        {"a named application counting down",
         zoom,
         RezimDetekce::odpocet,
         {ucastnici, jazyky, cara, QStringLiteral("Vždy nahrávat v\u00A0aplikaci Zoom"),
          QStringLiteral("Nikdy nenabízet v\u00A0aplikaci Zoom"), cara,
          QStringLiteral("Zastavit odpočet")}},
        {"a browser, the identifier in any case",
         chrome,
         RezimDetekce::zeptat,
         {ucastnici, jazyky, cara, QStringLiteral("Vždy nahrávat v\u00A0aplikaci Google Chrome"),
          QStringLiteral("Hodinu nenabízet v\u00A0aplikaci Google Chrome"), cara,
          QStringLiteral("Platí pro všechny hovory v\u00A0prohlížeči")}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Written before the offer, so that the call is offered in this case's mode.
        Nastaveni::shared().zapis(PolozkyNastaveni::rezim, p.rezim);
        LiNabidkaObsah& obsah = nabidni(p.hovor);
        QMenu menu;
        obsah.naplnMenu(menu);
        EXPECT_EQ(polozky(menu), p.ocekavane);
        // Only the browser's menu has this note. It explains the choices above it and is none
        // itself, so it must not be clickable.
        if (QAction* poznamka =
                polozka(menu, QStringLiteral("Platí pro všechny hovory v\u00A0prohlížeči"))) {
            EXPECT_FALSE(poznamka->isEnabled());
        }
        EXPECT_EQ(obsah.titulek().text(), p.hovor.popis);
        EXPECT_EQ(obsah.podtitulek().text(), QStringLiteral("Nahrát a\u00A0přepsat?"));
        // Closing is enough between the cases because each one offers a different call. TearDown
        // ends them all.
        ovladace().nabidky.zavri();
    }
}

// The panel shows the icon of the call's application, from the desktop
// entry its package installs (found by the names the desktop knows call
// detection's identifier by); the generic icon only for an application
// that has none.
TEST_F(LiNabidkaTest, ThePanelShowsTheIconOfTheCallsApplication) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QDir().mkpath(data.path() + QStringLiteral("/applications"));
    const QString obrazek = data.path() + QStringLiteral("/chrome.png");
    // One solid colour keeps the middle pixel the same when the icon is scaled, so a single pixel
    // tells this icon from the generic one.
    QImage cervena(64, 64, QImage::Format_ARGB32);
    cervena.fill(QColor(220, 30, 30));
    ASSERT_TRUE(cervena.save(obrazek));
    QFile zaznam(data.path() + QStringLiteral("/applications/google-chrome.desktop"));
    ASSERT_TRUE(zaznam.open(QIODevice::WriteOnly));
    // The icon is given as an absolute path, so the result doesn't depend on the icon theme of the
    // machine.
    zaznam.write("[Desktop Entry]\nType=Application\nName=Google Chrome\nIcon=" + obrazek.toUtf8() +
                 "\nExec=/usr/bin/google-chrome-stable %U\n");
    zaznam.close();
    // Keeps the environment as it was and puts it back on leaving the test. Being declared after
    // the temporary folder, it is destroyed first, so the variables no longer point there when the
    // folder is deleted. A variable that was unset comes back empty, which the XDG rules treat the
    // same way.
    struct Prostredi {
        QByteArray home = qgetenv("XDG_DATA_HOME");
        QByteArray dirs = qgetenv("XDG_DATA_DIRS");
        ~Prostredi() {
            qputenv("XDG_DATA_HOME", home);
            qputenv("XDG_DATA_DIRS", dirs);
            LiIkonyAplikaci::nastavDalsiJmena({});
        }
    } puvodni;
    // The user's data folder points to a place that was never created, so entries installed for
    // the user running the test can't be found. Only the folder prepared above offers an entry.
    qputenv("XDG_DATA_HOME", (data.path() + QStringLiteral("/domov")).toUtf8());
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
    // Links the two names of the application: the call carries com.google.Chrome, while the entry
    // is called google-chrome.desktop.
    LiIkonyAplikaci::nastavDalsiJmena(&DetekceLinux::jmenaNaPlose);

    const auto stred = [](LiNabidkaObsah& obsah) {
        const QImage obraz = obsah.ikona().pixmap().toImage();
        return obraz.pixelColor(obraz.width() / 2, obraz.height() / 2);
    };
    // The icon arrives with the desktop's index, after the panel is shown.
    LiNabidkaObsah& obsah = nabidni(chrome);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return stred(obsah) == QColor(220, 30, 30); }));
    ovladace().nabidky.zavri();
    // The second offer follows a red icon, so this also shows that the previous call's icon
    // doesn't stay.
    EXPECT_NE(stred(nabidni(bezJmena)), QColor(220, 30, 30));
    ovladace().nabidky.zavri();
}

// "Nikdy nenabízet" stores the application once and declines; Esc and
// "Teď ne" decline; the panel fades out but keeps the last call meanwhile.
TEST_F(LiNabidkaTest, AnswersReachTheStateObject) {
    LiNabidkaObsah& obsah = nabidni(zoom);
    QMenu menu;
    obsah.naplnMenu(menu);
    // One action has two effects: it writes the identifier to the settings and withdraws the offer
    // from the state. The checks below look at both.
    polozka(menu, QStringLiteral("Nikdy nenabízet v\u00A0aplikaci Zoom"))->trigger();
    EXPECT_EQ(Nastaveni::shared().cti(PolozkyNastaveni::nikdyNenabizet),
              QStringList{zoom.bundleID});
    EXPECT_FALSE(stav().nabidka());
    // The panel counts as not visible as soon as its fade-out begins, although the window is still
    // on the screen. That is why its title can still be read.
    EXPECT_FALSE(LiNabidkaRizeni::viditelny());
    EXPECT_EQ(obsah.titulek().text(), zoom.popis);
    ovladace().nabidky.hovorSkoncil(zoom);
    // With the application left on this list, the next offer of the same call would be refused.
    Nastaveni::shared().zapis(PolozkyNastaveni::nikdyNenabizet, {});

    nabidni(zoom);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key is sent straight to the panel, so the test doesn't depend on which window has the
    // keyboard focus.
    QApplication::sendEvent(LiNabidkaRizeni::panel(), &esc);
    EXPECT_FALSE(stav().nabidka());
    ovladace().nabidky.hovorSkoncil(zoom);

    nabidni(zoom).tedNe().click();
    EXPECT_FALSE(stav().nabidka());
    // The call isn't ended after this refusal, unlike after the two before it. The last check
    // needs it to be still declined when it is reported again.
    EXPECT_TRUE(test::dockejSUdalostmi([] { return LiNabidkaRizeni::panel()->isHidden(); }));
    // Declined until its call ends.
    ovladace().nabidky.hovorZacal(zoom);
    EXPECT_FALSE(stav().nabidka());
}

TEST_F(LiNabidkaTest, CountdownRowStartsFullAndDrains) {
    test::TestovaciHodiny hodiny;
    Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::odpocet);
    struct Pripad {
        int nastaveno;
        int zacatek;
        QString text;
        QString nahlas;
    };
    // A setting of 1 is raised to the shortest countdown of 3 seconds, while 12 is used as it
    // stands. The two numbers also need different Czech forms in the spoken text, "3 sekundy" and
    // "12 sekund".
    for (const Pripad& p : {Pripad{1, 3, QStringLiteral("Nahrávání za 3\u00A0s"),
                                   QStringLiteral("Nahrávání začne za 3 sekundy")},
                            Pripad{12, 12, QStringLiteral("Nahrávání za 12\u00A0s"),
                                   QStringLiteral("Nahrávání začne za 12 sekund")}}) {
        SCOPED_TRACE(p.nastaveno);
        Nastaveni::shared().zapis(PolozkyNastaveni::odpocetSekund, p.nastaveno);
        // Makes the first recorded text the one that belongs to this offer. If nothing was
        // announced, value(0) gives an empty string and the comparison fails without reading past
        // the end.
        ohlasy_.clear();
        LiNabidkaObsah& obsah = nabidni(zoom);
        LiOdpocet& odpocet = obsah.odpocet();
        EXPECT_TRUE(odpocet.isVisible());
        EXPECT_EQ(odpocet.celkem(), p.zacatek);
        EXPECT_EQ(odpocet.text().text(), p.text);
        EXPECT_EQ(odpocet.accessibleName(), p.nahlas);
        EXPECT_DOUBLE_EQ(odpocet.pruh().podil(), 1.0);
        EXPECT_EQ(ohlasy_.value(0), QStringLiteral("Hovor v Zoomu. Nahrát a\u00A0přepsat? ") +
                                        p.nahlas + QLatin1Char('.'));
        // With reduced motion the bar steps once a second.
        hodiny.posun(1);
        // The clock is moved by hand, but the row notices it only when events run, hence the wait.
        // The bar then stands at 2/3 for the countdown of 3 and at 11/12 for that of 12.
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return odpocet.zbyva() == p.zacatek - 1; }));
        EXPECT_DOUBLE_EQ(odpocet.pruh().podil(), double(p.zacatek - 1) / p.zacatek);
        ovladace().nabidky.zavri();
        ovladace().nabidky.hovorSkoncil(zoom);
    }

    // Stopping the countdown takes its row away; the panel shrinks with its
    // top edge where it was.
    Nastaveni::shared().zapis(PolozkyNastaveni::odpocetSekund, 15);
    LiNabidkaObsah& obsah = nabidni(zoom);
    LiPanel& panel = *LiNabidkaRizeni::panel();
    // The card takes its content's height, but at least 80. Waiting for that value matters because
    // the height is compared later, and one read while the panel was still adjusting would be no
    // measure.
    ASSERT_TRUE(test::dockejSUdalostmi(
        [&] { return panel.karta().height() == std::max(obsah.sizeHint().height(), 80); }));
    const QRect predtim = panel.karta();
    QMenu menu;
    obsah.naplnMenu(menu);
    polozka(menu, QStringLiteral("Zastavit odpočet"))->trigger();
    // Stopping the countdown is no answer: the offer stays open and only the remaining time
    // disappears from the state.
    EXPECT_TRUE(stav().nabidka());
    EXPECT_FALSE(stav().zbyvaOdpocet());
    EXPECT_TRUE(obsah.odpocet().isHidden());
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return panel.karta().height() < predtim.height(); }));
    EXPECT_EQ(panel.karta().top(), predtim.top());
    // The menu is filled again because the first one was built while the countdown was running.
    QMenu bez;
    obsah.naplnMenu(bez);
    EXPECT_EQ(polozka(bez, QStringLiteral("Zastavit odpočet")), nullptr);
}

TEST_F(LiNabidkaTest, HodinuNenabizetPostponesTheBrowserForAnHour) {
    test::TestovaciHodiny hodiny;
    test::TestovaciLog log;
    LiNabidkaObsah& obsah = nabidni(chrome);
    QMenu menu;
    obsah.naplnMenu(menu);
    polozka(menu, QStringLiteral("Hodinu nenabízet v\u00A0aplikaci Google Chrome"))->trigger();
    EXPECT_FALSE(stav().nabidka());
    EXPECT_TRUE(log.nove().contains(QStringLiteral("Nabídka: com.google.Chrome hodinu nenabízet")));
    // Ends the call so that its refusal is forgotten. Whatever declines the next one is then the
    // postponement.
    ovladace().nabidky.hovorSkoncil(chrome);
    // The panel has to be gone before the next call, or the later check that it is hidden could
    // not tell a new panel from the old one fading.
    ASSERT_TRUE(test::dockejSUdalostmi([] { return LiNabidkaRizeni::panel()->isHidden(); }));

    // Within the hour the call is declined without a panel.
    hodiny.posun(3599);
    ovladace().nabidky.hovorZacal(chrome);
    EXPECT_FALSE(stav().nabidka());
    EXPECT_TRUE(log.nove().contains(
        QStringLiteral("Nabídka: com.google.Chrome má odložené nabízení, hovor nenabízím")));
    // Gives a panel that was shown by mistake the chance to appear before the check.
    QApplication::processEvents();
    EXPECT_TRUE(LiNabidkaRizeni::panel()->isHidden());
    ovladace().nabidky.hovorSkoncil(chrome);

    hodiny.posun(2);
    nabidni(chrome);
    EXPECT_TRUE(stav().nabidka());
    // The expired entry is removed, not merely ignored.
    EXPECT_FALSE(LiOdlozeni::doKdy().contains(chrome.bundleID));
}

// Under the item without taking the focus (a click gives it the focus: the
// window system's part, tried under Xvfb); a second offer moves the panel
// at once; a show during the fade-out leaves it up.
TEST_F(LiNabidkaTest, PanelUnderTheItemShowsWithoutTheFocus) {
    nabidni(zoom);
    LiPanel& panel = *LiNabidkaRizeni::panel();
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Nabídka nahrávání"));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    // The expected corner is computed by the same placement function from the card's current size.
    // The test therefore checks that the panel uses the right item and corner, not the geometry
    // itself.
    const auto misto = [&](const std::optional<QRect>& ikona) {
        return UmisteniPanelu::naObrazovkach(ikona, panel.karta().size(),
                                             UmisteniPanelu::rohNabidky);
    };
    EXPECT_EQ(panel.karta().width(), 340);
    EXPECT_EQ(panel.karta().topLeft(), misto(ikona_));
    // Comparing the whole list also proves that the offer was announced just once.
    EXPECT_EQ(ohlasy_, QStringList{QStringLiteral("Hovor v Zoomu. Nahrát a\u00A0přepsat?")});

    // From here on the item has no known place, so the next offer has to use the position meant
    // for that case.
    ikona_.reset();
    // The first call is still on offer. Events run only once and nothing waits for a fade, since
    // the visible panel has to move at full opacity.
    ovladace().nabidky.hovorZacal(chrome);
    QApplication::processEvents();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.windowOpacity(), 1.0);
    EXPECT_EQ(panel.karta().topLeft(), misto(std::nullopt));
    EXPECT_EQ(ohlasy_.last(), QStringLiteral("Google Meet. Nahrát a\u00A0přepsat?"));

    // The end of the fade-out hides the window, so showing it again has to cancel that. Otherwise
    // the panel would vanish shortly after it was asked for.
    LiNabidkaRizeni::skryj();
    EXPECT_FALSE(LiNabidkaRizeni::viditelny());
    LiNabidkaRizeni::ukazHned();
    // Past the end of both fades, which a busy machine draws late: the
    // fade-in has then reached full opacity, and the fade-out ended too.
    QElapsedTimer cas;
    cas.start();
    // Runs for at least 400 ms, then goes on until the opacity is full, with a limit of 60 seconds
    // so that a failure ends the test instead of hanging it. The time is real, as this test
    // installs no clock of its own.
    while (cas.elapsed() < 400 || (panel.windowOpacity() < 1.0 && cas.elapsed() < 60000)) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.windowOpacity(), 1.0);
}

// With a screen reader the announcement names the keys that the panel,
// which then takes the focus at once, answers; once the reader has stopped,
// it names them no more.
TEST_F(LiNabidkaTest, ScreenReaderGetsTheFocusAndTheKeys) {
    // Set before the offer because the announcement is composed when the panel is shown.
    CteckaObrazovky::nahrad(true);
    nabidni(zoom);
    LiPanel& panel = *LiNabidkaRizeni::panel();
    EXPECT_EQ(ohlasy_.last(), QStringLiteral("Hovor v Zoomu. Nahrát a\u00A0přepsat? Enter nahraje, "
                                             "Escape nabídku odmítne."));
    // Both steps are needed before the same call can be offered again: closing alone leaves it
    // declined.
    ovladace().nabidky.zavri();
    ovladace().nabidky.hovorSkoncil(zoom);

    CteckaObrazovky::nahrad(false);
    nabidni(zoom);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(ohlasy_.last(), QStringLiteral("Hovor v Zoomu. Nahrát a\u00A0přepsat?"));
}

TEST_F(LiNabidkaTest, CopiedSentenceShowsForSixSecondsAndANewCallClearsIt) {
    test::TestovaciHodiny hodiny;
    LiNabidkaObsah& obsah = nabidni(zoom);
    EXPECT_EQ(obsah.upozornit().accessibleName(), QStringLiteral("Upozornit účastníky"));
    static_cast<QAbstractButton&>(obsah.upozornit()).click();
    EXPECT_EQ(plocha_.schranka, VetaProUcastniky::aktualni(Nastaveni::shared()));
    EXPECT_EQ(obsah.podtitulek().text(), VetaProUcastniky::poZkopirovani);
    hodiny.posun(3);
    // A second copy does not restart the six seconds.
    static_cast<QAbstractButton&>(obsah.upozornit()).click();
    // This makes 6.1 seconds since the first copy but only 3.1 since the second. A period
    // restarted by the second copy would still be running here.
    hodiny.posun(3.1);
    // Asks for the expiry check directly, so the test needn't wait for a real timer after moving
    // the clock.
    obsah.konecUpozorneni().zkontroluj();
    EXPECT_FALSE(obsah.upozorneno());
    EXPECT_EQ(obsah.podtitulek().text(), QStringLiteral("Nahrát a\u00A0přepsat?"));

    static_cast<QAbstractButton&>(obsah.upozornit()).click();
    EXPECT_TRUE(obsah.upozorneno());
    // The state is changed directly, without the controller, and no events run before the checks.
    // The content therefore has to react within this very call.
    stav().setNabidka(chrome);
    EXPECT_FALSE(obsah.upozorneno());
    EXPECT_EQ(obsah.titulek().text(), chrome.popis);
}

}  // namespace
}  // namespace kvelo
