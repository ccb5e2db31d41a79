#include "Sondy.h"
#include "brand/Kresleni.h"
#include "brand/ZnackaM.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvelo::KveloZnacka {
namespace {

using test::alfaV;

TEST(ZnackaM, ReferenceDesignMeasures) {
    const M m = M::vzor();
    EXPECT_DOUBLE_EQ(m.sirka(), 572);
    EXPECT_DOUBLE_EQ(m.vyska(), 450);
    EXPECT_NEAR(m.presah(), 69.44, 1e-9);
    const M polovicni = m.zmenseny(0.5);
    EXPECT_DOUBLE_EQ(polovicni.sirka(), 286);
    EXPECT_EQ(polovicni.ocasek, Ocasek::bublina);
    // A negative step does not lower the back arch.
    EXPECT_DOUBLE_EQ((M{3, 2, 5, -4, Ocasek::zadny}).vyska(), 3 + 2 + 5);
}

TEST(ZnackaM, FlatMarkAtReferenceHeightIsTheReferenceDesign) {
    const PlochaZnacka z = plochaZnacka(450);
    EXPECT_NEAR(z.sirka, 572 + 69.44, 1e-9);
    EXPECT_EQ(z.predni, predni(M::vzor()));
    EXPECT_EQ(z.zadni, zadniViditelny(M::vzor(), 0.065 * 124));
    EXPECT_NEAR(spara * M::vzor().S, 8.06, 1e-12);
}

TEST(ZnackaM, ShapesSpanTheLettersBox) {
    const M m = M::vzor();
    const QRectF predniMeze = predni(m).cesta().boundingRect();
    EXPECT_NEAR(predniMeze.left(), 2 * m.R, 1e-6);
    // The tail reaches out and dips, up to its rounded tip.
    EXPECT_GT(predniMeze.right(), m.sirka() + m.presah() / 2);
    EXPECT_LT(predniMeze.right(), m.sirka() + m.presah());
    EXPECT_LT(predniMeze.top(), 0);
    EXPECT_GT(predniMeze.top(), -m.ocasek.pokles * m.S);
    EXPECT_NEAR(predniMeze.bottom(), m.R + m.S + m.L, 0.05);  // the front arch's top
    const QRectF zadniMeze = zadniCely(m).cesta().boundingRect();
    EXPECT_NEAR(zadniMeze.left(), 0, 1e-6);
    EXPECT_NEAR(zadniMeze.top(), 0, 1e-6);
    EXPECT_NEAR(zadniMeze.bottom(), m.vyska(), 0.05);
    EXPECT_NEAR(zadniMeze.right(), 2 * m.R + m.S, 1e-6);
    const QRectF celeMeze = cele(m).cesta().boundingRect();
    EXPECT_NEAR(celeMeze.left(), 0, 1e-6);
    EXPECT_NEAR(celeMeze.bottom(), m.vyska(), 0.05);
}

TEST(ZnackaM, FootWithoutTailIsAHalfCircle) {
    const M m{112, 124, 164, 50, Ocasek::zadny};
    const QPainterPath c = predni(m).cesta();
    const double xc = m.S / 2 + 4 * m.R, s = m.S / 2;
    // The lowest point of the right foot is its centre's, right under it.
    EXPECT_TRUE(c.contains(QPointF(xc, 1)));
    EXPECT_FALSE(c.contains(QPointF(xc + s * 0.8, s * 0.3)));
    EXPECT_NEAR(c.boundingRect().right(), m.sirka(), 1e-6);
    EXPECT_NEAR(c.boundingRect().top(), 0, 1e-6);
}

TEST(ZnackaM, GapSeparatesTheBackShapeFromTheFrontArch) {
    const M m = M::vzor();
    const QPainterPath sMezerou = zadniViditelny(m, spara * m.S).cesta();
    const QPainterPath bez = zadniViditelny(m, 0).cesta();
    const QPainterPath predniCesta = predni(m).cesta();
    // Without a gap the back arch reaches the front arch's edge; with one
    // it keeps apart by the gap.
    const QPointF F(m.S / 2 + 3 * m.R, m.S / 2 + m.L);
    const double r = m.R + m.S / 2 + 4;
    const QPointF uHrany(F.x() + r * std::cos(2.3), F.y() + r * std::sin(2.3));
    EXPECT_TRUE(bez.contains(uHrany));
    EXPECT_FALSE(sMezerou.contains(uHrany));
    EXPECT_TRUE(sMezerou.intersected(predniCesta).isEmpty());
    // The back arch itself is intact left of the cut.
    EXPECT_TRUE(sMezerou.contains(QPointF(m.S / 2 + m.R, m.vyska() - 5)));
    for (const QPainterPath& c : {sMezerou, bez}) {
        const QRectF meze = c.boundingRect();
        EXPECT_TRUE(std::isfinite(meze.width()) && std::isfinite(meze.height()));
    }
}

TEST(ZnackaM, CutEndsOnTheInnerArchWhenTheGapReachesAboveTheStep) {
    // With no step the gap circle crosses the middle stroke's edge higher than
    // the back arch's centre: the cut ends on the back arch's inner edge.
    const M m{112, 124, 164, 0, Ocasek::bublina};
    const Obrys o = zadniViditelny(m, 20);
    const QRectF meze = o.cesta().boundingRect();
    EXPECT_TRUE(std::isfinite(meze.width()));
    EXPECT_NEAR(meze.bottom(), m.vyska(), 0.05);
    EXPECT_TRUE(o.cesta().intersected(predni(m).cesta()).isEmpty());
}

TEST(ZnackaM, FaviconHasTheGapFrom32On) {
    // At 16 the back shape reaches the front one; at 32 a gap keeps them apart.
    const auto mezeraMezi = [](double velikost) {
        Platno platno(velikost, velikost, 8);
        kresliFavicon(platno.malir(), velikost, false);
        const QImage obrazek = platno.obrazek();
        // Along the front arch's outer edge, left of the middle stroke's top.
        const double k = velikost / 32;
        const M m = faviconM();
        const QPointF F(m.S / 2 + 3 * m.R, m.S / 2 + m.L + 4);
        const double r = m.R + m.S / 2 + 0.3;
        int pruhledne = 0;
        for (int i = 0; i < 20; ++i) {
            const double a = 2.2 + i * 0.02;
            const QPointF b(F.x() + r * std::cos(a), F.y() + r * std::sin(a));
            if (alfaV(obrazek, b * k) < 128) {
                ++pruhledne;
            }
        }
        return pruhledne;
    };
    EXPECT_EQ(mezeraMezi(16), 0);
    EXPECT_GT(mezeraMezi(32), 10);
}

}  // namespace
}  // namespace kvelo::KveloZnacka
