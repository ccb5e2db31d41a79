#include "Sondy.h"
#include "brand/Ikona.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvelo::KveloZnacka {
namespace {

using test::alfaV;
using test::pixelV;

TEST(Ikona, GeometryPerSize) {
    struct Pripad {
        double velikost;
        M m;
        double x, y;
        QRectF telo;
        double polomer;
        bool detail;
    };
    const double k64 = 64.0 / 1024, k128 = 128.0 / 1024;
    const Pripad pripady[] = {
        {16, {2, 2, 3, 1, Ocasek::male16}, 3, 4, {1, 1, 14, 14}, 14.0 * 185 / 824, false},
        {32, {4, 4, 6, 2, Ocasek::male32}, 6, 8, {2, 2, 28, 28}, 28.0 * 185 / 824, false},
        {64,
         {7, 8, 10.25, 3.125, Ocasek::bublina},
         13,
         18,
         {100 * k64, 100 * k64, 64 - 200 * k64, 64 - 200 * k64},
         185 * k64,
         true},
        {128,
         {14, 16, 20.5, 6.25, Ocasek::bublina},
         27,
         36,
         {100 * k128, 100 * k128, 128 - 200 * k128, 128 - 200 * k128},
         185 * k128,
         true},
        // 512 − (572 + 0.33 × 69.44) / 2 = 214.54 rounds to 215; 518 − 225.
        {1024, M::vzor(), 215, 293, {100, 100, 824, 824}, 185, true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.velikost);
        const IkonaGeo g = ikonaGeo(p.velikost);
        EXPECT_EQ(g.m, p.m);
        EXPECT_DOUBLE_EQ(g.x, p.x);
        EXPECT_DOUBLE_EQ(g.y, p.y);
        EXPECT_EQ(g.telo, p.telo);
        EXPECT_DOUBLE_EQ(g.polomer, p.polomer);
        EXPECT_EQ(g.detail, p.detail);
        EXPECT_DOUBLE_EQ(g.k, p.velikost / 1024);
    }
}

TEST(Ikona, DetailFrom48AndRoundingFromWhole256) {
    EXPECT_TRUE(ikonaGeo(48).detail);
    EXPECT_FALSE(ikonaGeo(47).detail);
    // 300.5 is not whole: the M is centred without rounding.
    const double k = 300.5 / 1024;
    const M m = M::vzor().zmenseny(k);
    const IkonaGeo g = ikonaGeo(300.5);
    EXPECT_DOUBLE_EQ(g.x, 512 * k - (m.sirka() + 0.33 * m.presah()) / 2);
    EXPECT_DOUBLE_EQ(g.y, 518 * k - m.vyska() / 2);
    EXPECT_NE(g.x, std::round(g.x));
    // 200 is whole but below 256: not rounded either.
    EXPECT_NE(ikonaGeo(200).x, std::round(ikonaGeo(200).x));
    EXPECT_EQ(ikonaGeo(256).x, std::round(ikonaGeo(256).x));
}

TEST(Ikona, LightIconIsTransparentInTheCornerAndOpaqueInTheMiddle) {
    for (Vzhled vzhled : {Vzhled::svetly, Vzhled::tmavy, Vzhled::tonovany}) {
        SCOPED_TRACE(static_cast<int>(vzhled));
        const QImage o = obrazekIkony(1024, vzhled);
        ASSERT_EQ(o.size(), QSize(1024, 1024));
        EXPECT_EQ(qAlpha(o.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(o.pixel(512, 512)), 255);
        // The body's corner is rounded: its bounding square's corner stays
        // clear apart from the soft shadow.
        EXPECT_LT(alfaV(o, {101, 101}), 128);
    }
}

TEST(Ikona, ShadowFallsBelowTheBody) {
    const QImage o = obrazekIkony(1024, Vzhled::svetly);
    // Just under the body's lower edge the shadow shows; as far above its
    // upper edge it is fainter, since the shadow is moved down.
    const int pod = alfaV(o, {512, 95});
    const int nad = alfaV(o, {512, 929});
    EXPECT_GT(pod, 10);
    EXPECT_GT(pod, nad);
    EXPECT_EQ(alfaV(o, {512, 1020}), 0);
}

TEST(Ikona, MarkColoursFollowTheAppearance) {
    // Points inside the left (back) stroke and the right (front) stroke.
    const IkonaGeo g = ikonaGeo(1024);
    const QPointF zadni(g.x + g.m.S / 2, g.y + 200);
    const QPointF predniBod(g.x + g.m.S / 2 + 2 * g.m.R + 30, g.y + 150);
    for (Vzhled vzhled : {Vzhled::svetly, Vzhled::tmavy}) {
        SCOPED_TRACE(static_cast<int>(vzhled));
        const QImage o = obrazekIkony(1024, vzhled);
        const QColor z(pixelV(o, zadni)), p(pixelV(o, predniBod));
        // The back shape is blue, the front one green.
        EXPECT_GT(z.blue(), z.green() + 40);
        EXPECT_GT(p.green(), p.blue() + 20);
    }
    const QColor sedy(pixelV(obrazekIkony(1024, Vzhled::tonovany), zadni));
    EXPECT_LT(std::abs(sedy.red() - sedy.blue()), 12);
}

TEST(Ikona, SmallSizesAreDrawnOnWholePixels) {
    for (int velikost : {16, 32}) {
        SCOPED_TRACE(velikost);
        const QImage o = obrazekIkony(velikost, Vzhled::svetly);
        ASSERT_EQ(o.size(), QSize(velikost, velikost));
        const IkonaGeo g = ikonaGeo(velikost);
        // The left stroke's pixels are fully covered.
        EXPECT_EQ(alfaV(o, {g.x + 0.5, g.y + g.m.S + 0.5}), 255);
        const QColor c(pixelV(o, {g.x + 0.5, g.y + g.m.S + 0.5}));
        EXPECT_GT(c.blue(), c.red() + 60);
        EXPECT_EQ(qAlpha(o.pixel(0, 0)), 0);
    }
}

TEST(Ikona, FullVariantFillsTheWholeCanvas) {
    const QImage o = obrazekIkony(824, Vzhled::svetly, true);
    ASSERT_EQ(o.size(), QSize(824, 824));
    for (const QPoint roh : {QPoint(0, 0), QPoint(823, 0), QPoint(0, 823), QPoint(823, 823)}) {
        EXPECT_EQ(qAlpha(o.pixel(roh)), 255) << roh.x() << "," << roh.y();
    }
    // Without a rim or a flat fill the corner shows the body's gradient top.
    EXPECT_GT(QColor(o.pixel(1, 1)).lightness(), 240);
}

}  // namespace
}  // namespace kvelo::KveloZnacka
