#include "ui/VzhledAplikace.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace kvelo {
namespace {

// Assigning the appearance setting recolours the whole application, and
// "system" gives the platform theme its colours back.
TEST(VzhledAplikace, TheSettingRecoloursTheApplication) {
    auto domena = DomenaNastaveni::otevri("test.vzhled." +
                                          QUuid::createUuid().toString(QUuid::WithoutBraces));
    Nastaveni nastaveni(*domena);
    zapojVzhled(nastaveni);
    const QColor systemova = QApplication::palette().color(QPalette::Window);
    const QColor tmava = paletaAplikace(true).color(QPalette::Window);
    const QColor svetla = paletaAplikace(false).color(QPalette::Window);
    ASSERT_NE(systemova, tmava);

    const struct {
        Vzhled vzhled;
        QColor okno;
    } pripady[] = {
        {Vzhled::tmavy, tmava},
        {Vzhled::svetly, svetla},
        {Vzhled::system, systemova},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(textVzhledu(pripad.vzhled).toStdString());
        nastaveni.zapis(PolozkyNastaveni::vzhled, pripad.vzhled);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::palette().color(QPalette::Window) == pripad.okno; }, 2000));
    }
}

// How far the drawn indicator of an unchecked button gets from the field's
// colour inside it, in lightness.
template <typename Tlacitko>
int kontrastIndikatoru(QStyle::SubElement prvek) {
    Tlacitko tlacitko(QStringLiteral("Volba"));
    tlacitko.resize(tlacitko.sizeHint());
    const QImage obraz = tlacitko.grab().toImage();
    QStyleOptionButton volba;
    volba.initFrom(&tlacitko);
    const QRect indikator = tlacitko.style()->subElementRect(prvek, &volba, &tlacitko) &
                            QRect(QPoint(), obraz.size() / obraz.devicePixelRatio());
    const int pole = tlacitko.palette().color(QPalette::Base).lightness();
    int nejvic = 0;
    for (int y = indikator.top(); y <= indikator.bottom(); ++y) {
        for (int x = indikator.left(); x <= indikator.right(); ++x) {
            nejvic = std::max(nejvic, std::abs(obraz.pixelColor(x, y).lightness() - pole));
        }
    }
    return nejvic;
}

// The ring of an unchecked radio button and the frame of a check box stand
// out from their field in the dark appearance about as they do in the light
// one, where they are plain to see.
TEST(VzhledAplikace, UncheckedChoicesStayVisibleInTheDarkAppearance) {
    const struct {
        const char* nazev;
        int (*kontrast)(QStyle::SubElement);
        QStyle::SubElement prvek;
    } pripady[] = {
        {"radio button", kontrastIndikatoru<QRadioButton>, QStyle::SE_RadioButtonIndicator},
        {"check box", kontrastIndikatoru<QCheckBox>, QStyle::SE_CheckBoxIndicator},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        nastavVzhled(Vzhled::svetly);
        const int svetly = pripad.kontrast(pripad.prvek);
        nastavVzhled(Vzhled::tmavy);
        const int tmavy = pripad.kontrast(pripad.prvek);
        EXPECT_GE(svetly, 40);
        EXPECT_GE(tmavy, svetly * 3 / 4) << "light " << svetly << ", dark " << tmavy;
    }
    nastavVzhled(Vzhled::system);
}

// With a chosen appearance a disabled control still looks disabled: its
// text is not the enabled text's colour.
TEST(VzhledAplikace, DisabledControlsStayGreyInAChosenAppearance) {
    for (const bool tmava : {false, true}) {
        SCOPED_TRACE(tmava);
        const QPalette p = paletaAplikace(tmava);
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            EXPECT_NE(p.color(QPalette::Disabled, role), p.color(QPalette::Active, role)) << role;
            EXPECT_EQ(p.color(QPalette::Disabled, role), p.color(QPalette::PlaceholderText));
        }
    }
}

}  // namespace
}  // namespace kvelo
