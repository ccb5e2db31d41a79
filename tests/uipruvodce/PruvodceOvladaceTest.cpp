#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePrepinac.h"
#include "ui/pruvodce/PruvodceTlacitkoView.h"
#include "ui/pruvodce/PruvodceVolba.h"
#include "ui/pruvodce/PruvodceZaskrtavatko.h"

#include "ui/pruvodce/PruvodceRamFokusu.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include "Cekani.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace kvelo {
namespace {

using Styl = PruvodceTlacitko::Styl;

// Push buttons are 28 high and never narrower than 92; the stop button
// makes room for its square before the title.
TEST(PruvodceTlacitkoView, IsAtLeast92WideAnd28High) {
    PruvodceTlacitkoView kratke(QStringLiteral("OK"), Styl::hlavni);
    EXPECT_EQ(kratke.sizeHint(), QSize(92, 28));
    const QString dlouhy = QStringLiteral("Zastavit a přepsat nahrávku");
    PruvodceTlacitkoView vedlejsi(dlouhy, Styl::vedlejsi);
    PruvodceTlacitkoView stop(dlouhy, Styl::zastavit);
    EXPECT_GT(vedlejsi.sizeHint().width(), 92);
    EXPECT_EQ(stop.sizeHint().width(), vedlejsi.sizeHint().width() + 9 + 8);
}

// The main button's label has the weight of every other window's main
// action (the filled button's); the others keep the guide's own.
TEST(PruvodceTlacitkoView, TheMainButtonsLabelHasTheFilledButtonsWeight) {
    const QString dlouhy = QStringLiteral("Zastavit a přepsat nahrávku");
    PruvodceTlacitkoView hlavni(dlouhy, Styl::hlavni);
    PruvodceTlacitkoView vedlejsi(dlouhy, Styl::vedlejsi);
    const auto sirka = [&dlouhy](QFont::Weight vaha) {
        return QFontMetricsF(LiPismo::pismo(LiPismo::Pruvodce::tlacitko.px, vaha))
            .horizontalAdvance(dlouhy);
    };
    ASSERT_GT(sirka(LiPismo::Tlacitka::plny.vaha), sirka(LiPismo::Pruvodce::tlacitko.vaha) + 1);
    EXPECT_EQ(hlavni.sizeHint().width() - vedlejsi.sizeHint().width(),
              int(std::ceil(sirka(LiPismo::Tlacitka::plny.vaha) + 2 * PruvodceMiry::okrajTlacitka)) -
                  int(std::ceil(sirka(LiPismo::Pruvodce::tlacitko.vaha) +
                                2 * PruvodceMiry::okrajTlacitka)));
}

// A disabled button ignores clicks; a link never is disabled by the style.
TEST(PruvodceTlacitkoView, ADisabledButtonDoesNotReact) {
    PruvodceTlacitkoView tlacitko(QStringLiteral("Pokračovat"), Styl::hlavni);
    tlacitko.resize(tlacitko.sizeHint());
    QSignalSpy kliknuti(&tlacitko, &QAbstractButton::clicked);
    tlacitko.setEnabled(false);
    QTest::mouseClick(&tlacitko, Qt::LeftButton);
    EXPECT_EQ(kliknuti.count(), 0);
    tlacitko.setEnabled(true);
    QTest::mouseClick(&tlacitko, Qt::LeftButton);
    EXPECT_EQ(kliknuti.count(), 1);
}

TEST(PruvodceOdkaz, PlainIs28AndAccentedIs22High) {
    PruvodceOdkaz odkaz(QStringLiteral("Přeskočit"));
    EXPECT_EQ(odkaz.height(), 28);
    odkaz.nastavAkcent(true);
    EXPECT_EQ(odkaz.height(), 22);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&odkaz)->role(), QAccessible::Button);
}

// The whole row of a check box takes the click, the label included, and a
// screen reader meets an ordinary check box with its state.
TEST(PruvodceZaskrtavatko, TheWholeRowTogglesAndReadsAsACheckBox) {
    PruvodceZaskrtavatko box(QStringLiteral("Za informování ostatních účastníků odpovídám já."));
    box.resize(box.sizeHint());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 4, box.height() / 2));
    EXPECT_TRUE(box.isChecked());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&box);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    EXPECT_TRUE(a->state().checked);
    EXPECT_EQ(a->text(QAccessible::Name), box.popisek().text());
    box.setEnabled(false);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2));
    EXPECT_TRUE(box.isChecked());
}

// A radio group only reports the option clicked; the owner's choice decides
// which mark is on, and a choice that matches no option leaves all off. It
// reads as one group named by its title, of radio buttons.
TEST(PruvodcePrepinac, ShowsTheOwnersChoiceAndReportsClicks) {
    PruvodcePrepinac prepinac(QStringLiteral("Když poznám online schůzku"),
                              {{{QStringLiteral("Jen nabídnout"), std::nullopt},
                                {QStringLiteral("  doporučeno"), &PruvodceBarvy::t3}},
                               {{QStringLiteral("Vypnuto"), std::nullopt}}});
    prepinac.show();
    QSignalSpy vybrano(&prepinac, &PruvodcePrepinac::vybrano);
    const auto zapnute = [&] {
        QList<bool> z;
        for (auto* v : prepinac.volby()) {
            z.append(v->isChecked());
        }
        return z;
    };
    EXPECT_EQ(zapnute(), (QList<bool>{false, false}));
    prepinac.nastavVyber(0);
    EXPECT_EQ(zapnute(), (QList<bool>{true, false}));
    QTest::mouseClick(prepinac.volby()[1], Qt::LeftButton);
    ASSERT_EQ(vybrano.count(), 1);
    EXPECT_EQ(vybrano.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(zapnute(), (QList<bool>{true, false}));
    QTest::mouseClick(prepinac.volby()[0], Qt::LeftButton);
    EXPECT_EQ(zapnute(), (QList<bool>{true, false}));
    prepinac.nastavVyber(1);
    EXPECT_EQ(zapnute(), (QList<bool>{false, true}));
    prepinac.nastavVyber(7);
    EXPECT_EQ(zapnute(), (QList<bool>{false, false}));

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&prepinac);
    EXPECT_EQ(a->role(), QAccessible::Grouping);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Když poznám online schůzku"));
    QAccessibleInterface* prvni = QAccessible::queryAccessibleInterface(prepinac.volby()[0]);
    EXPECT_EQ(prvni->role(), QAccessible::RadioButton);
    EXPECT_EQ(prvni->text(QAccessible::Name), QStringLiteral("Jen nabídnout  doporučeno"));
    // The remark is drawn in t3, the main part in the row's own t1.
    EXPECT_EQ(prepinac.volby()[0]->popisek().barvaBehu(1), PruvodceBarvy::svetle().t3);
    EXPECT_EQ(prepinac.volby()[0]->popisek().barvaBehu(0), PruvodceBarvy::svetle().t1);
}

// A choice card takes the clicks on whatever it holds.
TEST(PruvodceVolba, ClicksOnItsContentReachTheCard) {
    PruvodceVolba volba;
    auto* sloupec = new QVBoxLayout(&volba);
    auto* text = new PruvodceSazba(QStringLiteral("Ano"), LiPismo::pismo(13), &PruvodceBarvy::t1);
    sloupec->addWidget(text);
    volba.resize(200, 60);
    volba.show();
    QSignalSpy kliknuti(&volba, &QAbstractButton::clicked);
    QTest::mouseClick(&volba, Qt::LeftButton, {}, text->geometry().center());
    EXPECT_EQ(kliknuti.count(), 1);
    volba.nastavVybrano(true);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&volba)->state().checked);
    // A click does not change the selection by itself.
    QTest::mouseClick(&volba, Qt::LeftButton);
    EXPECT_TRUE(volba.vybrano());
    EXPECT_TRUE(volba.isChecked());
}

// Keyboard focus rings a push button 3 outside its capsule, even where its
// row is exactly as high as the button; the ring goes with the focus.
TEST(PruvodceRamFokusu, RingsTheFocusedControlOutsideItsShape) {
    QWidget okno;
    okno.resize(300, 100);
    auto* radek = new QWidget(&okno);
    radek->setGeometry(20, 30, 260, 28);
    auto* hlavni = new PruvodceTlacitkoView(QStringLiteral("Pokračovat"), Styl::hlavni, radek);
    auto* zpet = new PruvodceTlacitkoView(QStringLiteral("Zpět"), Styl::vedlejsi, radek);
    hlavni->setGeometry(150, 0, 110, 28);
    zpet->setGeometry(0, 0, 92, 28);
    okno.show();
    QApplication::setActiveWindow(&okno);
    hlavni->setFocus(Qt::TabFocusReason);
    PruvodceRamFokusu* ram = nullptr;
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        ram = okno.findChild<PruvodceRamFokusu*>();
        return ram && ram->isVisible();
    }));
    EXPECT_EQ(ram->ovladac(), hlavni);
    EXPECT_EQ(ram->kruh(), QRectF(20 + 150 - 3, 30 - 3, 116, 34));
    EXPECT_TRUE(ram->geometry().contains(ram->kruh().toAlignedRect()));

    zpet->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return ram->ovladac() == zpet && ram->isVisible(); }));
    EXPECT_EQ(ram->kruh(), QRectF(20 - 3, 30 - 3, 98, 34));
    zpet->clearFocus();
    EXPECT_FALSE(ram->isVisible());
}

}  // namespace
}  // namespace kvelo
