#include "ui/nastaveni/NastaveniObecne.h"
#include "ui/nastaveni/NastaveniPrepis.h"
#include "ui/nastaveni/OknoNastaveni.h"
#include "ui/nastaveni/SekceAplikaci.h"
#include "ui/okna/HlavniMenu.h"
#include "ui/okna/SpravceOken.h"

#include "core/PolozkyNastaveni.h"
#include "detection/DetekceLinux.h"
#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"
#include "snimky/ukazky/UkazkyPripojeni.h"
#include "ui/LiIkonyAplikaci.h"
#include "ui/PrekladyQt.h"
#include "ui/VzhledAplikace.h"
#include "ui/spolecne/LiSegmenty.h"

#include "Cekani.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kvelo {
namespace {

// The settings window over a settings domain of its own.
class NastaveniOknoTest : public ::testing::Test {
protected:
    std::unique_ptr<DomenaNastaveni> d_ = DomenaNastaveni::otevri(
        "test.nastaveni." + QUuid::createUuid().toString(QUuid::WithoutBraces));
    Nastaveni n_{*d_};
    ModelNastaveni model_{n_};

    QStringList ulozeno(const char* klic) const { return d_->texty(klic).value_or(QStringList()); }
};

QStringList texty(const QWidget& w) {
    QStringList t;
    for (const QLabel* l : w.findChildren<QLabel*>()) {
        if (l->isVisibleTo(&w)) {
            t.append(l->text());
        }
    }
    return t;
}

TEST_F(NastaveniOknoTest, OpensOnGeneralAndTheTitleFollowsTheToolbar) {
    NastaveniOkno okno(model_, KNZalozka::obecne);
    okno.show();
    EXPECT_EQ(okno.windowTitle(), "Obecné – Kvelo");
    QStringList nazvy;
    for (KNZalozka z : vsechnyZalozky()) {
        nazvy.append(okno.akce(z)->text());
        EXPECT_FALSE(okno.akce(z)->icon().isNull());
    }
    EXPECT_EQ(nazvy,
              QStringList({"Obecné", "Projekty", "Přepis", "Připojit k\u00A0AI", "Úložiště"}));
    EXPECT_TRUE(okno.akce(KNZalozka::obecne)->isChecked());

    okno.akce(KNZalozka::uloziste)->trigger();
    EXPECT_EQ(okno.windowTitle(), "Úložiště – Kvelo");
    EXPECT_EQ(okno.zalozka(), KNZalozka::uloziste);
    EXPECT_FALSE(okno.akce(KNZalozka::obecne)->isChecked());
}

// Each tab sets the window's size; no tab lets the user resize it.
TEST_F(NastaveniOknoTest, TheWindowTakesTheTabsSizeAndCannotBeResized) {
    // The storage tab, short enough for any screen.
    NastaveniOkno okno(model_, KNZalozka::uloziste);
    okno.show();
    EXPECT_EQ(okno.obsah(KNZalozka::uloziste)->width(), 600);
    EXPECT_EQ(okno.minimumSize(), okno.maximumSize());
    const int vyskaUloziste = okno.height();

    okno.akce(KNZalozka::pripojitAI)->trigger();
    // As tall as the screen leaves room for.
    const int volno = okno.screen()->availableGeometry().height() - okno.height() +
                      okno.obsah(KNZalozka::pripojitAI)->height();
    EXPECT_EQ(okno.obsah(KNZalozka::pripojitAI)->size(), QSize(600, std::min(640, volno)));
    EXPECT_EQ(okno.minimumSize(), okno.maximumSize());
    EXPECT_NE(okno.height(), vyskaUloziste);

    okno.akce(KNZalozka::uloziste)->trigger();
    EXPECT_EQ(okno.height(), vyskaUloziste);
}

// Regular while the settings window is on screen, an accessory again a turn
// after it closes.
TEST_F(NastaveniOknoTest, TheApplicationIsRegularWhileTheWindowIsOpen) {
    zapojOvladac();
    SpravceOken okna(AppStav::shared().modelyOken(), SpravceOken::KnihovnaModelu{},
                     SpravceOken::Lista{}, [this]() -> ModelNastaveni& { return model_; });
    QSignalSpy zmeny(&okna.rezim(), &RezimAplikace::beznaChanged);
    okna.otevriNastaveni();
    EXPECT_TRUE(okna.rezim().bezna());
    okna.otevriNastaveni();
    NastaveniOkno* okno = OknoNastaveni::okno();
    ASSERT_NE(okno, nullptr);
    // A place where the window fits whole, as tall as it is here.
    okno->move(140, okno->screen()->availableGeometry().top());
    const QPoint poloha = okno->pos();
    okno->close();
    QTRY_VERIFY(!okna.rezim().bezna());
    EXPECT_EQ(zmeny.count(), 2);

    okna.otevriNastaveni();
    EXPECT_EQ(OknoNastaveni::okno(), okno);
    QTRY_VERIFY(okna.rezim().bezna());

    // Left half off the screen, it opens again whole on it, in the same run.
    const QRect volno = okno->screen()->availableGeometry();
    okno->move(volno.right() - okno->width() / 2, volno.top() + 20);
    okno->close();
    okna.otevriNastaveni();
    EXPECT_TRUE(volno.contains(okno->frameGeometry()))
        << okno->frameGeometry().x() << "," << okno->frameGeometry().y();
    okno->move(poloha);
    okno->close();
    delete okno;

    // A window of a new run takes the stored place, not the centre (the
    // offscreen platform's frame may shift it by its border).
    NastaveniOkno nove(model_, KNZalozka::obecne);
    nove.pamatujPolohu(Nastaveni::ulozene());
    nove.show();
    EXPECT_LE((nove.pos() - poloha).manhattanLength(), 4)
        << nove.pos().x() << "," << nove.pos().y();
}

// The window opens where it was left when it still fits the screen there
// whole; a place with its title bar above the screen or on a screen no
// longer there gives the middle of the screen instead. The places are
// stored as an earlier version stored them.
TEST_F(NastaveniOknoTest, TheWindowOpensWhereItWasLeftOnlyWhereItStillFits) {
    const QRect volno = QGuiApplication::primaryScreen()->availableGeometry();
    struct Pripad {
        const char* popis;
        std::optional<QPoint> ulozene;
        bool zustane;
    };
    const Pripad pripady[] = {
        {"nothing stored", std::nullopt, false},
        {"fitting", QPoint(volno.left() + 30, volno.top() + 20), true},
        {"its title bar above the screen", QPoint(volno.left() + 150, volno.top() - 20), false},
        {"on a screen gone", QPoint(volno.right() + 400, volno.top() + 20), false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.popis);
        if (p.ulozene) {
            QWidget vzor;
            vzor.move(*p.ulozene);
            d_->nastavText("KveloNastaveni", QString::fromLatin1(vzor.saveGeometry().toBase64()));
        } else {
            d_->odeber("KveloNastaveni");
        }
        NastaveniOkno okno(model_, KNZalozka::uloziste);
        okno.pamatujPolohu(UlozeneNastaveni(*d_));
        okno.show();
        QCoreApplication::processEvents();
        const QRect ram = okno.frameGeometry();
        EXPECT_TRUE(volno.contains(ram))
            << ram.x() << "," << ram.y() << " " << ram.width() << "×" << ram.height();
        if (p.zustane) {
            EXPECT_LE((ram.topLeft() - *p.ulozene).manhattanLength(), 4);
        } else {
            EXPECT_LE(std::abs(ram.center().x() - volno.center().x()), 2) << ram.x();
        }
    }
}

// One set of menus: quitting has no key and says what it does with a
// recording; the appearance items store their choice and carry the check.
TEST_F(NastaveniOknoTest, TheMainMenuQuitsWithoutAKeyAndChoosesTheAppearance) {
    bool nahrava = false;
    int ukonceno = 0;
    bool lzeZkontrolovat = false;
    int kontrol = 0;
    HlavniMenu::Akce akce;
    akce.nahrava = [&] { return nahrava; };
    akce.ukoncit = [&] { ++ukonceno; };
    akce.lzeZkontrolovat = [&] { return lzeZkontrolovat; };
    akce.zkontrolujAktualizace = [&] { ++kontrol; };
    HlavniMenu menu(&n_, akce);
    for (QMenu* m : menu.nabidky()) {
        for (QAction* a : m->findChildren<QAction*>()) {
            EXPECT_NE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q)) << a->text().toStdString();
        }
    }
    EXPECT_EQ(menu.ukonceni()->text(), "Ukončit Kvelo");
    nahrava = true;
    emit menu.nabidky().constFirst()->aboutToShow();
    EXPECT_EQ(menu.ukonceni()->text(), "Zastavit a\u00A0ukončit");
    menu.ukonceni()->trigger();
    EXPECT_EQ(ukonceno, 1);

    // The update check is there only while one may start.
    EXPECT_FALSE(menu.aktualizace()->isEnabled());
    lzeZkontrolovat = true;
    emit menu.nabidky().constFirst()->aboutToShow();
    ASSERT_TRUE(menu.aktualizace()->isEnabled());
    menu.aktualizace()->trigger();
    EXPECT_EQ(kontrol, 1);

    QMenu* zobrazeni = menu.nabidky().at(3);
    ASSERT_EQ(zobrazeni->title(), "Zobrazení");
    QMenu* vzhled = zobrazeni->actions().constFirst()->menu();
    ASSERT_NE(vzhled, nullptr);
    vzhled->actions().at(2)->trigger();
    EXPECT_EQ(d_->text("vzhled"), "tmavy");
    emit vzhled->aboutToShow();
    EXPECT_TRUE(vzhled->actions().at(2)->isChecked());
    EXPECT_FALSE(vzhled->actions().at(0)->isChecked());

    // Two windows carry the same menus, each once.
    QMainWindow a;
    QMainWindow b;
    menu.pridejDo(&a);
    menu.pridejDo(&a);
    menu.pridejDo(&b);
    EXPECT_EQ(a.menuBar()->actions().size(), menu.nabidky().size());
    EXPECT_EQ(a.menuBar()->actions().constFirst(), b.menuBar()->actions().constFirst());
}

TEST_F(NastaveniOknoTest, OpeningTwiceKeepsOneWindow) {
    OknoNastaveni::otevri(model_);
    NastaveniOkno* prvni = OknoNastaveni::okno();
    ASSERT_NE(prvni, nullptr);
    prvni->akce(KNZalozka::prepis)->trigger();
    OknoNastaveni::otevri(model_);
    EXPECT_EQ(OknoNastaveni::okno(), prvni);
    EXPECT_EQ(prvni->windowTitle(), "Přepis – Kvelo");
    EXPECT_TRUE(prvni->isVisible());
    delete prvni;
}

// Adding to one list takes the application out of the other; adding twice
// keeps one copy; removing takes every copy.
TEST_F(NastaveniOknoTest, ApplicationListsExcludeEachOther) {
    struct Krok {
        const char* popis;
        SeznamAplikaci seznam;
        bool pridat;
        QStringList vzdy;
        QStringList nikdy;
    };
    d_->nastavTexty("vzdyNahravat", {"us.zoom.xos", "org.gnome.Calls", "us.zoom.xos"});
    Nastaveni n(*d_);
    ModelNastaveni model(n);
    const Krok kroky[] = {
        {"into never, out of always",
         SeznamAplikaci::nikdyNenabizet,
         true,
         {"org.gnome.Calls"},
         {"us.zoom.xos"}},
        {"twice into never",
         SeznamAplikaci::nikdyNenabizet,
         true,
         {"org.gnome.Calls"},
         {"us.zoom.xos"}},
        {"back into always",
         SeznamAplikaci::vzdyNahravat,
         true,
         {"org.gnome.Calls", "us.zoom.xos"},
         {}},
    };
    for (const Krok& k : kroky) {
        model.pridej(k.seznam, "us.zoom.xos");
        EXPECT_EQ(ulozeno("vzdyNahravat"), k.vzdy) << k.popis;
        EXPECT_EQ(ulozeno("nikdyNenabizet"), k.nikdy) << k.popis;
    }
    d_->nastavTexty("vzdyNahravat", {"a", "b", "a"});
    Nastaveni n2(*d_);
    ModelNastaveni model2(n2);
    model2.odeber(SeznamAplikaci::vzdyNahravat, "a");
    EXPECT_EQ(ulozeno("vzdyNahravat"), QStringList({"b"}));
}

TEST_F(NastaveniOknoTest, PreviewValuesAreShownAndNeverStored) {
    KNNahledNastaveni nahled;
    nahled.vzdy = {"us.zoom.xos"};
    ModelNastaveni model(n_, nahled);
    NastaveniObecne tab(model);
    EXPECT_TRUE(texty(tab).contains("Zoom"));
    model.pridej(SeznamAplikaci::nikdyNenabizet, "us.zoom.xos");
    tab.sekce(SeznamAplikaci::vzdyNahravat)->findChild<QToolButton*>()->click();
    EXPECT_FALSE(d_->texty("vzdyNahravat").has_value());
    EXPECT_FALSE(d_->texty("nikdyNenabizet").has_value());
}

// The lists name an application as the desktop does: by its desktop
// entry's Name, in the user's language when the entry has one, the entry
// found by the names the desktop knows call detection's identifier by. The
// identifier shows only for an application with no entry and no name.
TEST_F(NastaveniOknoTest, ARowNamesTheApplicationByItsDesktopEntry) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString aplikace = data.path() + QStringLiteral("/applications");
    QDir().mkpath(aplikace);
    const auto zapis = [&aplikace](const char* soubor, const QByteArray& obsah) {
        QFile f(aplikace + QLatin1Char('/') + QString::fromUtf8(soubor));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
    };
    zapis(
        "Zoom.desktop",
        "[Desktop Entry]\nType=Application\nName=Zoom Workplace\nExec=/opt/zoom/ZoomLauncher %U\n");
    zapis("teams-for-linux.desktop",
          "[Desktop Entry]\nType=Application\nName=Teams for Linux\nName[cs]=Teams pro Linux\n"
          "Name[de]=Teams für Linux\nExec=teams-for-linux\n");
    zapis("org.example.Zla.desktop",
          "[Desktop Entry]\nName=Zlá\x1b[31m \u202E"
          "aplikace\n");
    // The application's own lookup and this folder alone, as the
    // application installs it, for this test only.
    struct Prostredi {
        QByteArray home = qgetenv("XDG_DATA_HOME");
        QByteArray dirs = qgetenv("XDG_DATA_DIRS");
        QLocale jazyk;
        ~Prostredi() {
            qputenv("XDG_DATA_HOME", home);
            qputenv("XDG_DATA_DIRS", dirs);
            QLocale::setDefault(jazyk);
            LiIkonyAplikaci::nastavDalsiJmena({});
        }
    } puvodni;
    qputenv("XDG_DATA_HOME", (data.path() + QStringLiteral("/domov")).toUtf8());
    qputenv("XDG_DATA_DIRS", data.path().toUtf8());
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    LiIkonyAplikaci::nastavDalsiJmena(&DetekceLinux::jmenaNaPlose);

    KNNahledNastaveni nahled;
    nahled.vzdy = {"us.zoom.xos"};
    nahled.nikdy = {"com.microsoft.teams2", "org.example.Neznama", "org.example.Zla"};
    ModelNastaveni model(n_, nahled);
    NastaveniObecne tab(model);
    // The names arrive with the desktop's index, after the rows are made.
    const auto sekce = [&tab](SeznamAplikaci s) { return texty(*tab.sekce(s)); };
    EXPECT_TRUE(test::dockejSUdalostmi([&] {
        return sekce(SeznamAplikaci::vzdyNahravat).contains("Zoom Workplace") &&
               sekce(SeznamAplikaci::nikdyNenabizet).contains("Teams pro Linux");
    }));
    const QStringList vzdy = sekce(SeznamAplikaci::vzdyNahravat);
    const QStringList nikdy = sekce(SeznamAplikaci::nikdyNenabizet);
    EXPECT_TRUE(nikdy.contains("org.example.Neznama")) << nikdy.join(" | ").toStdString();
    for (const char* id : {"us.zoom.xos", "com.microsoft.teams2"}) {
        EXPECT_FALSE((vzdy + nikdy).contains(QString::fromUtf8(id))) << id;
    }
    // A name with escape and direction characters shows as plain text, in
    // the row and in its button's accessible name.
    QStringList tlacitka;
    for (const QToolButton* b :
         tab.sekce(SeznamAplikaci::nikdyNenabizet)->findChildren<QToolButton*>()) {
        if (b->isVisibleTo(&tab)) {
            tlacitka << b->accessibleName();
        }
    }
    EXPECT_TRUE(nikdy.contains("Zlá [31m aplikace")) << nikdy.join(" | ").toStdString();
    EXPECT_TRUE(tlacitka.contains("Odebrat Zlá [31m aplikace"))
        << tlacitka.join(" | ").toStdString();
}

// The chooser is answered without a dialog; the row's remove button, which
// redraws its own section, removes the application.
TEST_F(NastaveniOknoTest, GeneralTabAddsAndRemovesThroughItsRows) {
    NastaveniObecne tab(model_);
    SekceAplikaci* nikdy = tab.sekce(SeznamAplikaci::nikdyNenabizet);
    EXPECT_TRUE(texty(*nikdy).contains(
        "Žádné aplikace. Přidáš je i\u00A0z\u00A0nabídky při hovoru volbou „Nikdy nenabízet…“."));
    n_.zapis(PolozkyNastaveni::vzdyNahravat, {"org.gnome.Calls"});

    nikdy->nastavVyber([](QWidget*) { return std::optional<QString>("org.gnome.Calls"); });
    nikdy->vyberAplikaci();
    EXPECT_EQ(ulozeno("nikdyNenabizet"), QStringList({"org.gnome.Calls"}));
    EXPECT_EQ(ulozeno("vzdyNahravat"), QStringList());
    EXPECT_TRUE(texty(*nikdy).contains("org.gnome.Calls"));

    nikdy->nastavVyber([](QWidget*) { return std::nullopt; });
    nikdy->vyberAplikaci();
    EXPECT_EQ(ulozeno("nikdyNenabizet"), QStringList({"org.gnome.Calls"}));

    auto* odebrat = nikdy->findChild<QToolButton*>();
    ASSERT_NE(odebrat, nullptr);
    EXPECT_TRUE(odebrat->accessibleName().startsWith("Odebrat "));
    odebrat->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ulozeno("nikdyNenabizet"), QStringList());
    EXPECT_EQ(nikdy->findChild<QToolButton*>(), nullptr);
}

// The last painted column, at twice the density, in the band of `w` inside
// `obraz` (a picture of `plocha`): where the button's frame or symbol ends
// to the eye, which is not where its widget ends.
int konecKresby(const QImage& obraz, const QWidget& plocha, const QWidget& w) {
    const QRect r(w.mapTo(&plocha, QPoint()) * 2, w.size() * 2);
    const QRgb pozadi = obraz.pixel(r.left() - 4, r.center().y());
    int konec = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left() - 4; x <= r.right() + 8; ++x) {
            const QRgb b = obraz.pixel(x, y);
            if (std::max({std::abs(qRed(b) - qRed(pozadi)), std::abs(qGreen(b) - qGreen(pozadi)),
                          std::abs(qBlue(b) - qBlue(pozadi))}) > 6) {
                konec = std::max(konec, x);
            }
        }
    }
    return konec;
}

// A row's remove symbol ends on the right edge of "Přidat aplikaci…"
// under it, as the renders show the section, light and dark.
TEST_F(NastaveniOknoTest, RemoveSymbolEndsOnTheAddButtonsEdge) {
    n_.zapis(PolozkyNastaveni::nikdyNenabizet, {"org.gnome.Calls"});
    for (const bool tmave : {false, true}) {
        SCOPED_TRACE(tmave ? "dark" : "light");
        NastaveniOkno okno(model_, KNZalozka::obecne);
        okno.setPalette(paletaAplikace(tmave));
        okno.show();
        QCoreApplication::processEvents();
        auto* obecne = okno.findChild<NastaveniObecne*>();
        ASSERT_NE(obecne, nullptr);
        SekceAplikaci* sekce = obecne->sekce(SeznamAplikaci::nikdyNenabizet);
        // The rows are made anew once the desktop's entries are read.
        QToolButton* odebrat = nullptr;
        ASSERT_TRUE(test::dockejSUdalostmi([&] {
            odebrat = sekce->findChild<QToolButton*>();
            return odebrat && odebrat->isVisible() && odebrat->mapTo(sekce, QPoint()).x() > 0;
        }));
        QCoreApplication::processEvents();
        QPushButton* pridat = nullptr;
        for (QPushButton* b : sekce->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("Přidat aplikaci…")) {
                pridat = b;
            }
        }
        ASSERT_TRUE(odebrat && pridat);
        QImage obraz(sekce->size() * 2, QImage::Format_ARGB32_Premultiplied);
        obraz.setDevicePixelRatio(2);
        obraz.fill(okno.palette().color(QPalette::Window));
        sekce->render(&obraz);
        const int konecOdebrat = konecKresby(obraz, *sekce, *odebrat);
        const int konecPridat = konecKresby(obraz, *sekce, *pridat);
        EXPECT_LE(std::abs(konecOdebrat - konecPridat), 2)
            << "remove ends at " << konecOdebrat << ", add at " << konecPridat;
    }
}

TEST_F(NastaveniOknoTest, CountdownRowOnlyInCountdownMode) {
    NastaveniObecne tab(model_);
    tab.show();
    EXPECT_FALSE(tab.radekOdpoctu()->isVisible());
    n_.zapis(PolozkyNastaveni::rezim, RezimDetekce::odpocet);
    EXPECT_TRUE(tab.radekOdpoctu()->isVisible());
    EXPECT_EQ(tab.odpocet()->text(), "15\u00A0s");
    ASSERT_NE(tab.rezim()->checkedButton(), nullptr);
    EXPECT_EQ(tab.rezim()->checkedButton()->text(), "Nabídnout a\u00A0po odpočtu nahrát");

    tab.rezim()->button(3)->click();
    EXPECT_EQ(d_->text("rezim"), "vypnuto");
    EXPECT_FALSE(tab.radekOdpoctu()->isVisible());
}

// Appearance is a segmented picker and the detection mode a group of radio
// buttons, both in sight at once: no drop-down hides the choices.
TEST_F(NastaveniOknoTest, AppearanceAndModeShowEveryChoice) {
    NastaveniObecne tab(model_);
    tab.show();
    EXPECT_TRUE(tab.findChildren<QComboBox*>().isEmpty());
    auto* segmenty = tab.findChild<LiSegmenty*>();
    ASSERT_NE(segmenty, nullptr);
    QStringList popisy;
    for (QAbstractButton* b : segmenty->skupina()->buttons()) {
        popisy << b->text();
    }
    EXPECT_EQ(popisy, QStringList({"Podle systému", "Světlý", "Tmavý"}));
    EXPECT_TRUE(segmenty->skupina()->button(0)->isChecked());
    QTest::mouseClick(segmenty->skupina()->button(2), Qt::LeftButton);
    EXPECT_EQ(d_->text("vzhled"), "tmavy");
    n_.zapis(PolozkyNastaveni::vzhled, Vzhled::svetly);
    EXPECT_TRUE(segmenty->skupina()->button(1)->isChecked());

    QStringList rezimy;
    for (QAbstractButton* b : tab.rezim()->buttons()) {
        EXPECT_TRUE(qobject_cast<QRadioButton*>(b)) << b->text().toStdString();
        rezimy << b->text();
    }
    EXPECT_EQ(rezimy, QStringList({"Nabídnout a\u00A0po odpočtu nahrát", "Jen nabídnout",
                                   "Nahrávat hned bez ptaní", "Vypnuto"}));
    QTest::mouseClick(tab.rezim()->button(2), Qt::LeftButton);
    EXPECT_EQ(n_.cti(PolozkyNastaveni::rezim), RezimDetekce::automaticky);
    EXPECT_TRUE(tab.rezim()->button(2)->isChecked());
}

// The window follows the General tab's content at once, within the screen:
// a long list of applications scrolls inside the tab, never squashed and
// never below the screen's edge, and the window shrinks back with it.
TEST_F(NastaveniOknoTest, TheWindowFollowsItsContentWithinTheScreen) {
    NastaveniOkno okno(model_, KNZalozka::obecne);
    okno.show();
    QWidget* tab = okno.obsah(KNZalozka::obecne);
    auto* stranka = qobject_cast<QScrollArea*>(tab->parentWidget()->parentWidget());
    ASSERT_NE(stranka, nullptr) << "a tab taller than the screen has no way to scroll";
    const QRect volno = okno.screen()->availableGeometry();
    const auto ukazuje = [&](const char* kdy) {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_LE(okno.frameGeometry().height(), volno.height()) << kdy;
        EXPECT_GE(tab->height(), tab->heightForWidth(tab->width())) << kdy << ": squashed";
        const bool roluje = stranka->verticalScrollBar()->maximum() > 0;
        // Either the whole tab shows or the window takes all the room.
        if (!roluje) {
            EXPECT_EQ(stranka->height(), tab->height()) << kdy;
        } else {
            EXPECT_GE(okno.frameGeometry().height(), volno.height() - 1) << kdy;
        }
    };
    ukazuje("no applications");
    const int predtim = okno.height();
    const RezimDetekce rezim = n_.cti(PolozkyNastaveni::rezim);
    QStringList aplikace;
    for (int i = 0; i < 9; ++i) {
        aplikace << QStringLiteral("org.example.Aplikace%1").arg(i);
    }
    n_.zapis(PolozkyNastaveni::vzdyNahravat, aplikace);
    ukazuje("nine applications");
    EXPECT_GT(stranka->verticalScrollBar()->maximum() + okno.height(), predtim)
        << "the window neither grew nor scrolls";
    n_.zapis(PolozkyNastaveni::rezim, RezimDetekce::odpocet);
    ukazuje("the countdown row");
    n_.zapis(PolozkyNastaveni::vzdyNahravat, QStringList());
    n_.zapis(PolozkyNastaveni::rezim, rezim);
    ukazuje("none again");
    EXPECT_EQ(okno.height(), predtim);
}

// On a screen with room for it, every tab shows whole: none scrolls.
TEST_F(NastaveniOknoTest, EveryTabShowsWholeWhereTheScreenHasRoom) {
    NastaveniOkno okno(model_, KNZalozka::obecne);
    okno.predstavVyskuObrazovky(1040);
    okno.show();
    for (KNZalozka z : vsechnyZalozky()) {
        if (z == KNZalozka::pripojitAI) {
            continue;
        }
        okno.akce(z)->trigger();
        QCoreApplication::processEvents();
        auto* stranka = qobject_cast<QScrollArea*>(okno.obsah(z)->parentWidget()->parentWidget());
        ASSERT_NE(stranka, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return stranka->verticalScrollBar()->maximum() == 0; }))
            << okno.windowTitle().toStdString() << " scrolls by "
            << stranka->verticalScrollBar()->maximum();
    }
}

// No button label touches its frame: every push button of every tab
// leaves the label a margin on both sides.
TEST_F(NastaveniOknoTest, ButtonLabelsKeepTheirMargins) {
    NastaveniOkno okno(model_, KNZalozka::obecne);
    okno.show();
    for (KNZalozka z : vsechnyZalozky()) {
        for (const QPushButton* b : okno.obsah(z)->findChildren<QPushButton*>()) {
            if (b->text().isEmpty()) {
                continue;
            }
            EXPECT_GE(b->sizeHint().width(), b->fontMetrics().horizontalAdvance(b->text()) + 24)
                << b->text().toStdString();
        }
    }
}

// The keyboard goes between tabs as in any tabbed window, the toolbar's
// buttons take the focus, and Escape closes the window.
TEST_F(NastaveniOknoTest, TheKeyboardSwitchesTabsAndEscapeCloses) {
    NastaveniOkno okno(model_, KNZalozka::obecne);
    okno.show();
    QApplication::setActiveWindow(&okno);
    struct Pripad {
        Qt::Key klavesa;
        Qt::KeyboardModifiers modifikatory;
        KNZalozka potom;
    };
    const QList<Pripad> pripady{
        {Qt::Key_Tab, Qt::ControlModifier, KNZalozka::projekty},
        {Qt::Key_PageDown, Qt::ControlModifier, KNZalozka::prepis},
        {Qt::Key_PageUp, Qt::ControlModifier, KNZalozka::projekty},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, KNZalozka::obecne},
        {Qt::Key_PageUp, Qt::ControlModifier, KNZalozka::uloziste},
        {Qt::Key_4, Qt::AltModifier, KNZalozka::pripojitAI},
        {Qt::Key_1, Qt::AltModifier, KNZalozka::obecne},
    };
    for (const Pripad& p : pripady) {
        QTest::keyClick(&okno, p.klavesa, p.modifikatory);
        EXPECT_EQ(okno.zalozka(), p.potom)
            << QKeySequence(p.klavesa | p.modifikatory).toString().toStdString();
        EXPECT_TRUE(okno.akce(p.potom)->isChecked());
    }
    for (QToolButton* b : okno.findChildren<QToolButton*>()) {
        if (b->defaultAction() && b->defaultAction()->isCheckable()) {
            EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << b->text().toStdString();
        }
    }
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
}

// Escape on an open drop-down closes its list; the window stays, and the
// next Escape closes it.
TEST_F(NastaveniOknoTest, EscapeOnAnOpenListClosesTheListOnly) {
    // The claude program here, so that the naming level shows its picker.
    ModelNastaveni model(n_, std::nullopt, nullptr, nullptr, [] { return true; });
    NastaveniOkno okno(model, KNZalozka::prepis);
    okno.show();
    QApplication::setActiveWindow(&okno);
    auto* tab = qobject_cast<NastaveniPrepis*>(okno.obsah(KNZalozka::prepis));
    ASSERT_NE(tab, nullptr);
    auto* jazyk = tab->findChild<QComboBox*>();
    ASSERT_NE(jazyk, nullptr);
    for (QComboBox* seznam : {jazyk, tab->uroven()}) {
        ASSERT_TRUE(seznam->isVisible()) << seznam->accessibleName().toStdString();
        seznam->setFocus();
        seznam->showPopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return seznam->view()->isVisible(); }));
        QTest::keyClick(seznam->view(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !seznam->view()->isVisible(); }))
            << seznam->accessibleName().toStdString();
        EXPECT_TRUE(okno.isVisible()) << seznam->accessibleName().toStdString();
    }
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_FALSE(okno.isVisible());
}

// Tab and Shift+Tab go in the order of the screen, the toolbar's tabs first;
// every stop shows the keyboard's focus as a ring.
TEST_F(NastaveniOknoTest, TabGoesInScreenOrderAndEveryStopShowsItsRing) {
    NastaveniOkno okno(model_, KNZalozka::obecne);
    okno.show();
    QApplication::setActiveWindow(&okno);
    auto* vzhled = okno.obsah(KNZalozka::obecne)->findChild<LiSegmenty*>();
    ASSERT_NE(vzhled, nullptr);
    QAbstractButton* zvoleny = vzhled->skupina()->checkedButton();
    ASSERT_NE(zvoleny, nullptr);
    zvoleny->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(zvoleny->hasFocus());

    QStringList zpet;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        auto* tlacitko = qobject_cast<QToolButton*>(QApplication::focusWidget());
        zpet << (tlacitko ? tlacitko->text() : QStringLiteral("?"));
    }
    EXPECT_EQ(zpet, QStringList({"Úložiště", "Připojit k\u00A0AI", "Přepis", "Projekty", "Obecné"}))
        << zpet.join(" → ").toStdString();

    // Once round the window from the first tab's button: each stop looks
    // different with the focus than without it.
    QWidget* prvni = QApplication::focusWidget();
    QWidget* w = prvni;
    int zastavek = 0;
    do {
        const QImage sFokusem = w->grab().toImage();
        w->clearFocus();
        const QImage bezFokusu = w->grab().toImage();
        w->setFocus(Qt::TabFocusReason);
        EXPECT_NE(sFokusem, bezFokusu) << "no ring on " << w->metaObject()->className() << " "
                                       << w->accessibleName().toStdString();
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
    } while (w != prvni && ++zastavek < 60);
    EXPECT_EQ(w, prvni) << "Tab never came back round";
}

// Every tab keeps one margin from the window's edges, the bottom one too,
// and the fields beside their labels start at one x.
TEST_F(NastaveniOknoTest, TabsKeepTheirMarginsAndFieldsStartOnOneGrid) {
    ModelNastaveni model(n_, std::nullopt, nullptr, nullptr, [] { return true; });
    n_.zapis(PolozkyNastaveni::urovenPojmenovani, QStringLiteral("claude"));
    NastaveniOkno okno(model, KNZalozka::prepis);
    okno.show();
    for (KNZalozka z : {KNZalozka::obecne, KNZalozka::prepis, KNZalozka::uloziste}) {
        okno.ukaz(z);
        QWidget* tab = okno.obsah(z);
        int dole = 0;
        for (const QGroupBox* sekce : tab->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
            if (!sekce->isVisible()) {
                continue;
            }
            EXPECT_GE(sekce->geometry().left(), 20) << okno.windowTitle().toStdString();
            EXPECT_LE(sekce->geometry().right(), tab->width() - 21)
                << okno.windowTitle().toStdString();
            dole = std::max(dole, sekce->geometry().bottom());
        }
        EXPECT_LE(dole, tab->height() - 21) << okno.windowTitle().toStdString();

        std::set<int> zacatky;
        QStringList pole;
        for (const QLabel* popisek : tab->findChildren<QLabel*>()) {
            if (popisek->buddy() && popisek->isVisible()) {
                zacatky.insert(popisek->buddy()->mapTo(tab, QPoint()).x());
                pole << popisek->text();
            }
        }
        EXPECT_LE(zacatky.size(), 1u)
            << okno.windowTitle().toStdString() << ": " << pole.join(", ").toStdString();
    }
}

// On every tab of sections: each section has its title; the buttons of a
// section stand together at its right, every row of them ending on one
// edge; and a block of the tab's own (the model's state) starts on the
// labels' column.
TEST_F(NastaveniOknoTest, SectionsAreTitledAndTheirButtonsAndBlocksKeepTheGrid) {
    NastaveniOkno okno(model_, KNZalozka::obecne);
    okno.show();
    for (KNZalozka z : {KNZalozka::obecne, KNZalozka::prepis, KNZalozka::uloziste}) {
        okno.ukaz(z);
        QCoreApplication::processEvents();
        QWidget* tab = okno.obsah(z);
        SCOPED_TRACE(okno.windowTitle().toStdString());
        std::set<int> konceRad;
        for (const QGroupBox* sekce : tab->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
            if (!sekce->isVisible()) {
                continue;
            }
            EXPECT_FALSE(sekce->title().isEmpty());
            std::map<int, std::vector<QRect>> rady;
            for (const QPushButton* b : sekce->findChildren<QPushButton*>()) {
                if (b->isVisible()) {
                    const QRect r(b->mapTo(tab, QPoint()), b->size());
                    rady[r.center().y()].push_back(r);
                }
            }
            for (auto& [y, rada] : rady) {
                std::sort(rada.begin(), rada.end(),
                          [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
                for (size_t i = 1; i < rada.size(); ++i) {
                    EXPECT_LE(rada[i].x() - (rada[i - 1].x() + rada[i - 1].width()), 16)
                        << "a gap between the buttons at y " << y;
                }
                konceRad.insert(rada.back().x() + rada.back().width());
            }
        }
        EXPECT_LE(konceRad.size(), 1u);

        std::set<int> popisky;
        for (const QLabel* popisek : tab->findChildren<QLabel*>()) {
            if (popisek->buddy() && popisek->isVisible()) {
                popisky.insert(popisek->mapTo(tab, QPoint()).x());
            }
        }
        if (const QLabel* ikona = tab->findChild<QLabel*>(QStringLiteral("ikona"))) {
            EXPECT_EQ(popisky, std::set<int>{ikona->mapTo(tab, QPoint()).x()});
        }
    }
}

// Qt's own texts (the standard buttons, a text field's menu) in Czech.
TEST(PrekladyQt, QtsOwnTextsAreCzech) {
    QTranslator* preklad = nactiPrekladyQt();
    ASSERT_NE(preklad, nullptr) << "no Czech catalogue in " << slozkaPrekladuQt().toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Zrušit");
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Kopírovat");
    QCoreApplication::removeTranslator(preklad);
    delete preklad;
}

// The countdown exists in steps of 5 s: a typed value is stored as the
// nearest step once typed, never on the way.
TEST_F(NastaveniOknoTest, TheCountdownStoresOnlyItsSteps) {
    NastaveniObecne tab(model_);
    n_.zapis(PolozkyNastaveni::rezim, RezimDetekce::odpocet);
    tab.show();
    QApplication::setActiveWindow(&tab);
    QSpinBox* odpocet = tab.odpocet();
    odpocet->setFocus();
    struct Pripad {
        const char* napsano;
        int ulozeno;
    };
    for (const Pripad& p :
         {Pripad{"33", 35}, Pripad{"9", 10}, Pripad{"32", 30}, Pripad{"60", 60}}) {
        QList<int> zapsano;
        const auto sledovani =
            n_.sleduj(PolozkyNastaveni::odpocetSekund, &tab, [&zapsano](int h) { zapsano << h; });
        odpocet->selectAll();
        QTest::keyClicks(odpocet, p.napsano);
        QTest::keyClick(odpocet, Qt::Key_Return);
        EXPECT_EQ(n_.cti(PolozkyNastaveni::odpocetSekund), p.ulozeno) << p.napsano;
        EXPECT_EQ(odpocet->value(), p.ulozeno) << p.napsano;
        for (int h : zapsano) {
            EXPECT_EQ(h % 5, 0) << p.napsano << " stored " << h << " on the way";
        }
        QObject::disconnect(sledovani);
    }
}

// The control of the window named `nazev`: by the accessible name its label
// gave it, or, for a button, by its own text.
template <typename T>
T* ovladac(const QWidget& okno, const QString& nazev) {
    for (T* w : okno.findChildren<T*>()) {
        const auto* tlacitko = qobject_cast<const QAbstractButton*>(w);
        if (w->accessibleName() == nazev || (tlacitko && tlacitko->text() == nazev)) {
            return w;
        }
    }
    ADD_FAILURE() << "no control " << nazev.toStdString();
    return nullptr;
}

// The name the setting's declaration gives its control.
template <typename T>
QString nazev(const Polozka<T>& polozka) {
    return polozka.popis.pristupnyNazev();
}

// Picks an entry of the picker other than the one shown; returns its value.
QVariant vyberJinou(QComboBox* vyber) {
    const int i = vyber->currentIndex() == 0 ? 1 : 0;
    vyber->setCurrentIndex(i);
    return vyber->itemData(i);
}

// Every declared setting: the window's control named by its declaration
// stores what the user picks under the setting's key, in the form the
// settings file keeps. A setting the window edits in another way says where,
// so a declaration added without a control fails here until it has one or a
// reason.
TEST_F(NastaveniOknoTest, EveryDeclaredSettingIsStoredByItsControl) {
    ModelNastaveni model(n_, std::nullopt, nullptr, nullptr, [] { return true; });
    const std::shared_ptr<PAModel> ai = ukazkaPripojeni(UkazkaPripojeni::klienti);
    model.nastavPripojeniAI(ai.get());
    NastaveniOkno okno(model, KNZalozka::obecne);
    const QWidget& o = okno;
    namespace k = KliceNastaveni;
    // Each edit returns the value the settings file then holds.
    const std::map<QString, std::function<QVariant()>> upravy{
        {k::vzhled,
         [&] {
             ovladac<LiSegmenty>(o, nazev(PolozkyNastaveni::vzhled))->skupina()->button(2)->click();
             return QVariant("tmavy");
         }},
        {k::rezim,
         [&] {
             ovladac<QRadioButton>(o, "Vypnuto")->click();
             return QVariant("vypnuto");
         }},
        {k::odpocetSekund,
         [&] {
             ovladac<QSpinBox>(o, nazev(PolozkyNastaveni::odpocetSekund))->setValue(30);
             return QVariant(30);
         }},
        {k::jazykPrepisu,
         [&] {
             auto* jazyk = ovladac<QComboBox>(o, nazev(PolozkyNastaveni::jazykPrepisu));
             jazyk->setCurrentIndex(jazyk->findData(QStringLiteral("en")));
             return QVariant("en");
         }},
        {k::slovnik,
         [&] {
             ovladac<QPlainTextEdit>(o, nazev(PolozkyNastaveni::slovnik))
                 ->setPlainText("Kvelo, Zoom");
             return QVariant("Kvelo, Zoom");
         }},
        {k::pojmenovatPresClaude,
         [&] {
             ovladac<QCheckBox>(o, nazev(PolozkyNastaveni::pojmenovatPresClaude))->setChecked(true);
             return QVariant(true);
         }},
        {k::urovenPojmenovani,
         [&] {
             return vyberJinou(ovladac<QComboBox>(o, nazev(PolozkyNastaveni::urovenPojmenovani)));
         }},
        {k::modelClaude,
         [&] { return vyberJinou(ovladac<QComboBox>(o, nazev(PolozkyNastaveni::modelClaude))); }},
        {k::uchovatAudioDni,
         [&] {
             return vyberJinou(ovladac<QComboBox>(o, nazev(PolozkyNastaveni::uchovatAudioDni)));
         }},
        {k::aiJenCist,
         [&] {
             ovladac<QCheckBox>(o, PolozkyNastaveni::aiJenCist.popis.popisek())->click();
             return QVariant(true);
         }},
    };
    // Where the window edits the rest, or why it does not.
    const std::map<QString, const char*> jinde{
        {k::slozkaPrepisu, "the Storage tab's folder chooser"},
        {k::vzdyNahravat, "the General tab's application list"},
        {k::nikdyNenabizet, "the General tab's application list"},
        {k::slovnikCelouSchuzku, "no control: the recogniser's switch"},
        {k::slovnikPodleProjektu, "no control: the recogniser's switch"},
    };
    const auto ulozeno = [this](const QString& klic) -> QVariant {
        if (const auto b = d_->logicka(klic)) {
            return *b;
        }
        if (const auto c = d_->celeCislo(klic)) {
            return static_cast<int>(*c);
        }
        return d_->text(klic).value_or(QString());
    };
    std::apply(
        [&](const auto*... polozka) {
            for (const QString* klic : {&polozka->klic...}) {
                SCOPED_TRACE(klic->toStdString());
                if (jinde.contains(*klic)) {
                    continue;
                }
                const auto uprava = upravy.find(*klic);
                ASSERT_NE(uprava, upravy.end()) << "a declared setting with no control";
                const QVariant ocekavano = uprava->second();
                const QVariant hodnota = ulozeno(*klic);
                EXPECT_EQ(hodnota, ocekavano) << "stored " << hodnota.toString().toStdString()
                                              << ", picked " << ocekavano.toString().toStdString();
            }
        },
        PolozkyNastaveni::vsechny);
}

// An application without a desktop entry here shows the name call
// detection knows it by, and only that; one without any name shows its
// identifier, once.
TEST_F(NastaveniOknoTest, AListedApplicationShowsItsNameElseItsIdentifierOnce) {
    NastaveniObecne tab(model_);
    n_.zapis(PolozkyNastaveni::vzdyNahravat, {"com.google.Chrome", "org.example.Nic"});
    const QStringList t = texty(*tab.sekce(SeznamAplikaci::vzdyNahravat));
    EXPECT_EQ(t.count("Google Chrome"), 1) << t.join(" | ").toStdString();
    EXPECT_EQ(t.count("com.google.Chrome"), 0) << t.join(" | ").toStdString();
    EXPECT_EQ(t.count("org.example.Nic"), 1) << t.join(" | ").toStdString();
}

}  // namespace
}  // namespace kvelo
