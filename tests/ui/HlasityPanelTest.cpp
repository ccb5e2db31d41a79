/*
 * Checks the on-screen panel for loud messages from its painting up to its use by the
 * notifications. `HlaskaView` is rendered into an image to inspect its pixels, and
 * `HlasityPanel::umisteni` is checked as plain arithmetic. The remaining tests show and close the
 * panel through `ukaz()` and `zavri()`, which work on one panel shared by the whole process. A
 * test that opens it must therefore also close it, and the last one also undoes the installed
 * callbacks and the environment variable.
 */
#include "ui/panely/HlasityPanel.h"

#include "app/OvladacUpozorneni.h"
#include "ui/panely/HlaskaView.h"
#include "ui/spolecne/LiTlacitko.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Looks through the application's real windows instead of asking `HlasityPanel`, so a replaced
// panel left on screen would be counted too. Hidden ones are skipped.
QList<HlaskaView*> panelyNaObrazovce() {
    QList<HlaskaView*> vysledek;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* h = qobject_cast<HlaskaView*>(w); h && h->isVisible()) {
            vysledek.append(h);
        }
    }
    return vysledek;
}

// The card's shadow fades out inside the window: the window's outermost
// pixels are left transparent, so no shadow ends in a hard line at its
// edge. Its button is the other panels' secondary one.
TEST(HlaskaView, TheShadowEndsInsideTheWindowAndTheButtonIsShared) {
    for (const char* schema : {"light", "dark"}) {
        SCOPED_TRACE(schema);
        HlaskaView view(QStringLiteral("Nahrávání se zastavilo"),
                        QStringLiteral("Na disku zbývá jen 250 MB."), nullptr);
        // The dark pass changes only this view's own palette, giving it a window colour of
        // lightness 30 out of 255.
        if (QByteArray(schema) == "dark") {
            QPalette paleta = view.palette();
            paleta.setColor(QPalette::Window, QColor::fromHsl(0, 0, 30));
            view.setPalette(paleta);
        }
        // The view is never shown, so it has to be given its size before the image is made from
        // it.
        view.adjustSize();
        QImage obraz(view.size(), QImage::Format_ARGB32_Premultiplied);
        // A new `QImage` holds undefined pixels. Cleared first, any alpha found later was painted
        // by the view.
        obraz.fill(Qt::transparent);
        // `DrawChildren` alone leaves out the window's own background, which could otherwise fill
        // the edge pixels being checked.
        view.render(&obraz, {}, {}, QWidget::DrawChildren);
        // Each comparison adds 0 or 1. Corners are counted twice, which does not matter when the
        // expected sum is zero.
        int naOkraji = 0;
        for (int x = 0; x < obraz.width(); ++x) {
            naOkraji += qAlpha(obraz.pixel(x, 0)) > 0;
            naOkraji += qAlpha(obraz.pixel(x, obraz.height() - 1)) > 0;
        }
        for (int y = 0; y < obraz.height(); ++y) {
            naOkraji += qAlpha(obraz.pixel(0, y)) > 0;
            naOkraji += qAlpha(obraz.pixel(obraz.width() - 1, y)) > 0;
        }
        EXPECT_EQ(naOkraji, 0) << "shadow pixels on the window's edge";
        // The card itself is painted.
        EXPECT_EQ(qAlpha(obraz.pixel(obraz.rect().center())), 255);
    }
    HlaskaView view(QStringLiteral("T"), QStringLiteral("Text."), nullptr);
    // The cast is needed to read the button's style, and gives null if it is not the shared kind.
    const auto* zavrit = dynamic_cast<const LiTlacitko*>(&view.zavrit());
    ASSERT_NE(zavrit, nullptr);
    EXPECT_EQ(zavrit->styl().druh, LiStyl::Druh::vedlejsi);
    EXPECT_EQ(zavrit->text(), QStringLiteral("Zavřít"));
}

// The point is the area's right edge minus the width and 16, and its top plus 12. Under the top
// bar that is 1920 - 380 - 16 = 1524 and 27 + 12 = 39. Screens left of or above the main one have
// negative coordinates, and the same sums hold: 0 - 380 - 16 = -396.
TEST(HlasityPanel, UmisteniAtTheTopRightOfTheAvailableArea) {
    struct Pripad {
        const char* nazev;
        QRect dostupna;
        QSize velikost;
        QPoint ocekavane;
    };
    const std::vector<Pripad> pripady{
        {"under a top bar", {0, 27, 1920, 1053}, {380, 90}, {1524, 39}},
        {"a second screen on the right", {1920, 0, 1280, 1024}, {380, 200}, {2804, 12}},
        {"a screen above and left", {-1280, -800, 1280, 800}, {380, 90}, {-396, -788}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(HlasityPanel::umisteni(p.dostupna, p.velikost), p.ocekavane);
    }
}

// One panel at a time, shown without taking the focus, above the others;
// its button and zavri() close it, and zavri() without one does nothing.
TEST(HlasityPanel, ShowsOneMessageAtATime) {
    // Clears anything left open, and must itself cope with there being no panel.
    HlasityPanel::zavri();
    HlasityPanel::ukaz(QStringLiteral("První"), QStringLiteral("Text prvního."));
    HlasityPanel::ukaz(QStringLiteral("Nahrávání se zastavilo"), QStringLiteral("Disk je plný."));
    QApplication::processEvents();
    const QList<HlaskaView*> panely = panelyNaObrazovce();
    ASSERT_EQ(panely.size(), 1);
    HlaskaView& view = *panely.first();
    EXPECT_EQ(HlasityPanel::panel(), &view);
    EXPECT_EQ(view.titulek().text(), QStringLiteral("Nahrávání se zastavilo"));
    EXPECT_EQ(view.text().text(), QStringLiteral("Disk je plný."));
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Kvelo: Nahrávání se zastavilo"));
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::FramelessWindowHint));
    // This attribute covers the moment of showing, while `WindowDoesNotAcceptFocus` below also
    // keeps later clicks from taking the focus.
    EXPECT_TRUE(view.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));

    // The card's right edge 16 px from the screen's, its top 12 px down.
    const QRect dostupna = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect obrys = view.geometry();
    // The window reaches 10 px beyond the card on each checked side to hold the shadow, so its own
    // edge lies 6 px from the area's right. The `+ 1` is there because `QRect::right()` is the
    // last pixel inside, not the edge.
    EXPECT_EQ(obrys.right() + 1 - 10, dostupna.right() + 1 - 16);
    EXPECT_EQ(obrys.top() + 10, dostupna.top() + 12);

    view.zavrit().click();
    QApplication::processEvents();
    EXPECT_EQ(HlasityPanel::panel(), nullptr);
    EXPECT_TRUE(panelyNaObrazovce().isEmpty());
    HlasityPanel::zavri();
    EXPECT_EQ(HlasityPanel::panel(), nullptr);
}

TEST(HlasityPanel, LongTextMakesItTallerFromTheSameTop) {
    HlasityPanel::ukaz(QStringLiteral("Krátká"), QStringLiteral("Jedna věta."));
    // Copied by value, since the next `ukaz()` may replace the panel it was read from.
    const QRect kratka = HlasityPanel::panel()->geometry();
    HlasityPanel::ukaz(
        QStringLiteral("Dlouhá"),
        QString(QStringLiteral("Dlouhý text, který se zalomí do více řádků. ")).repeated(8));
    const QRect dlouha = HlasityPanel::panel()->geometry();
    EXPECT_GT(dlouha.height(), kratka.height());
    EXPECT_EQ(dlouha.top(), kratka.top());
    // With the width fixed, longer text can only wrap and grow the panel downwards.
    EXPECT_EQ(dlouha.width(), kratka.width());
    HlasityPanel::zavri();
}

// A loud message with notifications refused shows the panel once the
// application has installed it as the notices' panel, in a production run
// only.
TEST(HlasityPanel, TheInstalledPanelShowsLoudMessages) {
    OvladacUpozorneni::nastavPanel({&HlasityPanel::ukaz, &HlasityPanel::zavri});
    // Set before either message is sent, so that both find notifications refused.
    qputenv("KVELO_TEST_POVOLENI", "oznameni=zamitnuto");
    // The two calls differ, apart from the title, only in the last argument: false for a test run,
    // which must show nothing, and true for a production one.
    OvladacUpozorneni::oznamVBehu(QStringLiteral("Testovací běh"), QStringLiteral("T"),
                                  std::nullopt, true, false);
    EXPECT_EQ(HlasityPanel::panel(), nullptr);
    OvladacUpozorneni::oznamVBehu(QStringLiteral("Ostrý běh"), QStringLiteral("T"), std::nullopt,
                                  true, true);
    ASSERT_NE(HlasityPanel::panel(), nullptr);
    EXPECT_EQ(static_cast<HlaskaView*>(HlasityPanel::panel())->titulek().text(),
              QStringLiteral("Ostrý běh"));
    // Closes through the second installed callback, so this checks that `zavri` was wired up as
    // well as `ukaz`.
    OvladacUpozorneni::zavriPanel();
    EXPECT_EQ(HlasityPanel::panel(), nullptr);
    // Both settings outlive the test within the process, so they are put back for the tests that
    // follow.
    qunsetenv("KVELO_TEST_POVOLENI");
    OvladacUpozorneni::nastavPanel({});
}

}  // namespace
}  // namespace kvelo
