#include "Kontrast.h"
#include "SdilenyVzhled.h"

#include "ui/VzhledAplikace.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/Symboly.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <vector>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// A small button that opens a menu shows its symbol alone, exactly as the
// same button without a menu: a mark drawn over a small symbol changes what
// it shows ("⋯" read as a magnifier). Flat and standing, in both schemes.
TEST(StylOvladacu, ASymbolButtonWithAMenuShowsItsSymbolAlone) {
    for (const bool tmave : {false, true}) {
        for (const bool plochy : {true, false}) {
            SCOPED_TRACE(std::string(tmave ? "dark" : "light") + (plochy ? " flat" : " standing"));
            QWidget okno;
            okno.setPalette(tmave ? QPalette(QColor(0x1E, 0x1E, 0x1E)) : QPalette(Qt::white));
            auto* radek = new QHBoxLayout(&okno);
            QToolButton* tlacitka[2];
            for (QToolButton*& b : tlacitka) {
                b = new QToolButton(&okno);
                b->setIcon(symbol(QStringLiteral("ellipsis.circle")));
                b->setAutoRaise(plochy);
                b->setFixedSize(26, 26);
                radek->addWidget(b);
            }
            tlacitka[0]->setPopupMode(QToolButton::InstantPopup);
            tlacitka[0]->setMenu(new QMenu(tlacitka[0]));
            pouzijVzhledOvladacu(okno);
            okno.show();
            QApplication::processEvents();
            ASSERT_TRUE(test::veSdilenemVzhledu(*tlacitka[0]));
            EXPECT_EQ(tlacitka[0]->grab().toImage(), tlacitka[1]->grab().toImage());
        }
    }
}

// Leaves freed memory of a picture of `velikost` full of an opaque colour,
// where a picture that is never cleared would show it.
void zanesPamet(QSize velikost) {
    std::vector<QImage> obrazy;
    for (int i = 0; i < 8; ++i) {
        obrazy.emplace_back(velikost, QImage::Format_ARGB32_Premultiplied);
        obrazy.back().fill(Qt::magenta);
    }
}

// A text field's clear button is the look's own drawn symbol: sharp at any
// size asked of it, where the style's stock picture stops at 32 pixels and
// is blown up beyond, and clear around its disc. So also for a field that
// had its button before it got the look (the library's search), whose
// button stays hidden while the field is empty; and the field paints the
// same every time.
TEST(StylOvladacu, AClearButtonIsDrawnAtEverySize) {
    for (const bool predem : {true, false}) {
        for (const QString& text : {QStringLiteral("kauce"), QString()}) {
            SCOPED_TRACE(std::string(predem ? "button before the look" : "button after the look") +
                         (text.isEmpty() ? ", empty" : ", with text"));
            QWidget okno;
            auto* radek = new QHBoxLayout(&okno);
            auto* pole = new QLineEdit(&okno);
            radek->addWidget(pole);
            if (predem) {
                pole->setClearButtonEnabled(true);
                pole->setText(text);
            }
            pouzijVzhledOvladacu(okno);
            if (!predem) {
                pole->setClearButtonEnabled(true);
                pole->setText(text);
            }
            okno.show();
            QApplication::processEvents();
            const auto* vymazat =
                pole->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"));
            ASSERT_NE(vymazat, nullptr);
            const auto* tlacitko = pole->findChild<QToolButton*>();
            ASSERT_NE(tlacitko, nullptr);
            EXPECT_EQ(tlacitko->isVisible(), !text.isEmpty());
            for (const QIcon& ikona : {vymazat->icon(), tlacitko->icon()}) {
                for (const int strana : {16, 48, 64}) {
                    zanesPamet(QSize(strana, strana));
                    const QImage obraz = ikona.pixmap(QSize(strana, strana)).toImage();
                    EXPECT_EQ(obraz.size(), QSize(strana, strana)) << strana;
                    EXPECT_EQ(obraz.pixelColor(0, 0).alpha(), 0) << strana;
                    EXPECT_EQ(obraz.pixelColor(strana - 1, strana - 1).alpha(), 0) << strana;
                }
            }
            // The button fades in with the text: painted once it stands.
            const double konec = text.isEmpty() ? 0.0 : 1.0;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return tlacitko->property("opacity").toDouble() == konec; }, 10'000));
            const QImage prvni = pole->grab().toImage();
            for (const qreal meritko : {1.0, 2.0}) {
                zanesPamet(tlacitko->size() * meritko);
            }
            EXPECT_EQ(pole->grab().toImage(), prvni);
        }
    }
}

// A window's main action (the default button) has the filled painted
// button's weight: its button is as much wider than a secondary one with
// the same label as the heavier label is wider.
TEST(StylOvladacu, TheDefaultButtonsLabelHasTheFilledButtonsWeight) {
    QWidget okno;
    auto* radek = new QHBoxLayout(&okno);
    const QString text = QStringLiteral("Odeslat hlášení");
    auto* vedlejsi = new QPushButton(text, &okno);
    auto* hlavni = new QPushButton(text, &okno);
    hlavni->setDefault(true);
    radek->addWidget(vedlejsi);
    radek->addWidget(hlavni);
    pouzijVzhledOvladacu(okno);
    okno.show();
    QApplication::processEvents();
    QFont tucne(hlavni->font());
    tucne.setWeight(LiPismo::Tlacitka::plny.vaha);
    const int rozdil = QFontMetrics(tucne).horizontalAdvance(text) -
                       QFontMetrics(hlavni->font()).horizontalAdvance(text);
    ASSERT_GT(rozdil, 0);
    EXPECT_EQ(hlavni->sizeHint().width() - vedlejsi->sizeHint().width(), rozdil);
}

// A flat button with a label ("Nahrát" in the library's header) that is off
// draws its label as pale as every disabled control's text, not in the
// text's full colour. In both schemes.
TEST(StylOvladacu, AFlatButtonsLabelPalesWhenOff) {
    for (const bool tmave : {false, true}) {
        SCOPED_TRACE(tmave ? "dark" : "light");
        QWidget okno;
        okno.setPalette(paletaAplikace(tmave));
        auto* radek = new QHBoxLayout(&okno);
        auto* b = new QToolButton(&okno);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setText(QStringLiteral("Nahrát"));
        radek->addWidget(b);
        pouzijVzhledOvladacu(okno);
        okno.show();
        QApplication::processEvents();
        const QColor pozadi = okno.palette().color(QPalette::Window);
        const auto nejvic = [&] {
            const QImage obraz = b->grab().toImage();
            return test::nejvyssiKontrast(obraz, obraz.rect(), pozadi);
        };
        const double zapnute = nejvic();
        b->setEnabled(false);
        const double vypnute = nejvic();
        const double sedy =
            test::kontrast(okno.palette().color(QPalette::Disabled, QPalette::ButtonText), pozadi);
        EXPECT_LE(vypnute, sedy * 1.05) << "off: " << vypnute << ", on: " << zapnute;
        EXPECT_GT(zapnute, vypnute * 1.5);
    }
}

}  // namespace
}  // namespace kvelo
