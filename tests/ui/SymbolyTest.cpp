#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/Symboly.h"
#include "ui/spolecne/SymbolyTabulka.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace kvelo {
namespace {

// How many pixels of a picture something was painted on.
int pokryto(const QImage& obraz) {
    int pocet = 0;
    for (int y = 0; y < obraz.height(); ++y) {
        for (int x = 0; x < obraz.width(); ++x) {
            pocet += qAlpha(obraz.pixel(x, y)) > 64 ? 1 : 0;
        }
    }
    return pocet;
}

// Every symbol of the table shows something in both schemes' colours: its
// painted stand-in in a dark and in a light colour, and the icon a button
// gets (the theme's, or the stand-in where the theme has none). At 32
// pixels a symbol covers a good part of its square, never all of it.
TEST(Symboly, EverySymbolOfTheTableDrawsSomething) {
    const QStringList nazvy = nazvySymbolu();
    ASSERT_FALSE(nazvy.isEmpty());
    // The ones the permission window and the models panel once lacked.
    for (const char* nazev :
         {"speaker.wave.2.fill", "bell.fill", "checkmark.shield", "pause.circle"}) {
        EXPECT_TRUE(nazvy.contains(QString::fromUtf8(nazev))) << nazev;
    }
    constexpr int strana = 32;
    for (const QString& nazev : nazvy) {
        SCOPED_TRACE(nazev.toStdString());
        for (const QColor barva : {QColor(0x1D, 0x1D, 0x1F), QColor(0xF5, 0xF5, 0xF7)}) {
            QImage obraz(strana, strana, QImage::Format_ARGB32_Premultiplied);
            obraz.fill(Qt::transparent);
            {
                QPainter p(&obraz);
                kresliNahradu(p, nazev, QRectF(0, 0, strana, strana), barva);
            }
            const int pixelu = pokryto(obraz);
            EXPECT_GE(pixelu, strana * strana / 40) << "nearly empty";
            EXPECT_LT(pixelu, strana * strana) << "a filled square";
        }
        const QIcon ikona = symbol(nazev);
        ASSERT_FALSE(ikona.isNull());
        EXPECT_GT(pokryto(ikona.pixmap(strana, strana).toImage()), 0);
    }
}

// An icon asked for at twice the density is drawn at that size, not a
// picture of one size enlarged or shrunk: its pixels are those of the
// symbol drawn straight at the doubled size, edges as sharp.
TEST(Symboly, AnIconAtTwiceTheDensityIsDrawnAtThatSize) {
    for (const char* nazev : {"tray", "waveform.slash", "trash", "checkmark.circle"}) {
        for (const int strana : {15, 24, 48}) {
            SCOPED_TRACE(std::string(nazev) + " at " + std::to_string(strana));
            const QPixmap obraz = symbol(QString::fromUtf8(nazev)).pixmap(QSize(strana, strana), 2);
            ASSERT_EQ(obraz.size(), QSize(strana, strana) * 2);
            EXPECT_EQ(obraz.devicePixelRatio(), 2);
            QImage primo(obraz.size(), QImage::Format_ARGB32_Premultiplied);
            primo.fill(Qt::transparent);
            {
                QPainter p(&primo);
                kresliNahradu(p, QString::fromUtf8(nazev), QRectF(QPointF(), obraz.size()),
                              LiBarvy::symbol.stala());
            }
            QImage ziskany = obraz.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ziskany.setDevicePixelRatio(1);
            EXPECT_EQ(ziskany, primo);
        }
    }
}

// A name the table lacks draws nothing and is remembered for the renders'
// test, which fails on it.
TEST(Symboly, AnUnknownNameIsRemembered) {
    QImage obraz(20, 20, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    {
        QPainter p(&obraz);
        kresliSymbol(p, QStringLiteral("zadny.takovy.symbol"), QRectF(0, 0, 20, 20));
    }
    EXPECT_EQ(pokryto(obraz), 0);
    EXPECT_TRUE(neznameSymboly().contains(QStringLiteral("zadny.takovy.symbol")));
}

// A button that the user reached with the keyboard shows a ring; the same
// focus given without keys (a window opening) shows none.
TEST(LiTlacitko, KlavesniceVidiFokus) {
    for (const LiStyl& styl : {LiStyl::vedlejsi(22, 11), LiStyl::textovy(),
                               LiStyl::plochy(6, LiBarvy::primarni, 0, 0.07, 0.13)}) {
        QWidget okno;
        auto* tlacitko = new LiTlacitko(styl, QStringLiteral("Kopírovat"), &okno);
        tlacitko->resize(80, 24);
        okno.show();
        QApplication::setActiveWindow(&okno);
        const QImage bez = tlacitko->grab().toImage();
        tlacitko->setFocus();
        ASSERT_TRUE(tlacitko->hasFocus());
        EXPECT_EQ(tlacitko->grab().toImage(), bez);
        okno.setAttribute(Qt::WA_KeyboardFocusChange);
        EXPECT_NE(tlacitko->grab().toImage(), bez);
    }
}

}  // namespace
}  // namespace kvelo
