#include "brand/Obrys.h"
#include "brand/Paleta.h"
#include "brand/ZnackaM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kvelo::KveloZnacka {
namespace {

constexpr double pi = std::numbers::pi;

TEST(Paleta, HexTurnsIntoItsSrgbColour) {
    const QColor c = barva(0x3F5BD8);
    EXPECT_NEAR(c.redF(), 63 / 255.0, 1e-6);
    EXPECT_NEAR(c.greenF(), 91 / 255.0, 1e-6);
    EXPECT_NEAR(c.blueF(), 216 / 255.0, 1e-6);
    EXPECT_EQ(c.alphaF(), 1.0);
    EXPECT_NEAR(barva(0xFFFFFF, 0.3).alphaF(), 0.3, 1e-4);
    EXPECT_EQ(paleta(Vzhled::svetly).jaPlna, kobalt);
    EXPECT_EQ(paleta(Vzhled::tmavy).osPlna, nefritTmavy);
    EXPECT_EQ(paleta(Vzhled::tonovany).teloPlna, 0x323337U);
}

TEST(Obrys, ArcEndIsNormalisedInItsDirection) {
    struct Pripad {
        const char* nazev;
        double od, k;
        bool poSmeru;
        double ocekavany;
    };
    const Pripad pripady[] = {
        {"clockwise 0 to pi", 0, pi, true, -pi},
        {"counter-clockwise 0 to -pi", 0, -pi, false, pi},
        {"clockwise end equal to start", 1, 1, true, 1},
        {"counter-clockwise end equal to start", 1, 1, false, 1},
        {"clockwise full turn stays", 0, -2 * pi, true, -2 * pi},
        {"counter-clockwise full turn stays", 0, 2 * pi, false, 2 * pi},
        {"clockwise two turns back", 0, -5 * pi, true, -pi},
        {"counter-clockwise two turns on", 0, 5 * pi, false, pi},
        {"end within the tolerance after start", 0, 1e-10, true, 1e-10},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Obrys o;
        o.oblouk({0, 0}, 1, {}, p.od, p.k, p.poSmeru);
        ASSERT_EQ(o.kroky.size(), 1U);
        const auto& oblouk = std::get<krok::Oblouk>(o.kroky[0]);
        EXPECT_NEAR(oblouk.k, p.ocekavany, 1e-12);
        EXPECT_EQ(oblouk.rx, oblouk.ry);
    }
}

TEST(Obrys, MovedCopyScalesPointsAndRadiiButNotAngles) {
    Obrys o;
    o.presun(1, 1);
    o.oblouk({2, 3}, 3, 1.5, 0.25, 1.5, false);
    o.zavrit();
    const Obrys posunuty = o.posunuty(10, 20, 2);
    ASSERT_EQ(posunuty.kroky.size(), 3U);
    EXPECT_EQ(std::get<krok::Presun>(posunuty.kroky[0]).p, QPointF(12, 22));
    const auto& oblouk = std::get<krok::Oblouk>(posunuty.kroky[1]);
    EXPECT_EQ(oblouk.stred, QPointF(14, 26));
    EXPECT_EQ(oblouk.rx, 6);
    EXPECT_EQ(oblouk.ry, 3);
    EXPECT_EQ(oblouk.od, 0.25);
    EXPECT_EQ(oblouk.k, 1.5);
    EXPECT_TRUE(std::holds_alternative<krok::Zavrit>(posunuty.kroky[2]));
    // The original is a value and stays as it was.
    EXPECT_EQ(std::get<krok::Presun>(o.kroky[0]).p, QPointF(1, 1));
    EXPECT_EQ((o + posunuty).kroky.size(), 6U);
}

TEST(Obrys, EmptyOutlineGivesEmptyPath) {
    EXPECT_TRUE(Obrys().cesta().isEmpty());
}

TEST(Obrys, ArcPathFollowsTheEllipseWithinAHairInQuarterTurnsAtMost) {
    // A half ellipse, counter-clockwise from the right end over the top:
    // every point the path passes lies on the ellipse.
    Obrys o;
    o.oblouk({10, 20}, 4, 2, 0, pi, false);
    const QPainterPath cesta = o.cesta();
    // A start point and at most one curve per quarter turn, three points each.
    EXPECT_EQ(cesta.elementCount(), 1 + 2 * 3);
    for (int i = 0; i <= 100; ++i) {
        const QPointF b = cesta.pointAtPercent(i / 100.0);
        const double u = (b.x() - 10) / 4, v = (b.y() - 20) / 2;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-3) << i;
        EXPECT_GE(v, -1e-9);
    }
    const QRectF meze = cesta.boundingRect();
    EXPECT_NEAR(meze.top(), 20, 1e-9);
    EXPECT_NEAR(meze.bottom(), 22, 1e-3);
}

TEST(Obrys, ClockwiseArcGoesTheOtherWayRound) {
    Obrys o;
    o.oblouk({0, 0}, 1, {}, 0, pi, true);  // through the bottom
    const QRectF meze = o.cesta().boundingRect();
    EXPECT_NEAR(meze.top(), -1, 1e-3);
    EXPECT_NEAR(meze.bottom(), 0, 1e-9);
}

TEST(PrusecikKruznic, TableOfCircles) {
    struct Pripad {
        const char* nazev;
        QPointF c1;
        double r1;
        QPointF c2;
        double r2;
        QPointF prvni, druhy;
    };
    const Pripad pripady[] = {
        {"two points", {0, 0}, 5, {8, 0}, 5, {4, -3}, {4, 3}},
        {"touching from outside", {0, 0}, 2, {5, 0}, 3, {2, 0}, {2, 0}},
        {"apart: base point twice", {0, 0}, 1, {10, 0}, 1, {5, 0}, {5, 0}},
        {"one inside the other: base point twice", {0, 0}, 5, {1, 0}, 1, {12.5, 0}, {12.5, 0}},
        // Concentric circles have no base point; before the fix the points
        // were not numbers.
        {"concentric", {3, 4}, 2, {3, 4}, 5, {3, 4}, {3, 4}},
        {"same circle", {3, 4}, 2, {3, 4}, 2, {3, 4}, {3, 4}},
        {"centres closer than the tolerance", {0, 0}, 2, {1e-12, 0}, 5, {0, 0}, {0, 0}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const auto [a, b] = prusecikKruznic(p.c1, p.r1, p.c2, p.r2);
        ASSERT_TRUE(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) &&
                    std::isfinite(b.y()));
        EXPECT_NEAR(a.x(), p.prvni.x(), 1e-9);
        EXPECT_NEAR(a.y(), p.prvni.y(), 1e-9);
        EXPECT_NEAR(b.x(), p.druhy.x(), 1e-9);
        EXPECT_NEAR(b.y(), p.druhy.y(), 1e-9);
    }
}

TEST(PrusecikKruznic, ConcentricCirclesLeaveTheArcsAfterThemWhole) {
    // An M without arch radius and step has its two arch centres in one
    // point; the cut along the front arch then meets concentric circles.
    const M m{0, 2, 5, 0, Ocasek::zadny};
    const Obrys obrys = zadniViditelny(m, 0.5);
    for (const Krok& k : obrys.kroky) {
        if (const auto* oblouk = std::get_if<krok::Oblouk>(&k)) {
            EXPECT_TRUE(std::isfinite(oblouk->od) && std::isfinite(oblouk->k));
        }
    }
    // Qt drops points that are not numbers silently, so the path alone would
    // not show the loss.
    const QPainterPath cesta = obrys.cesta();
    ASSERT_GT(cesta.elementCount(), 0);
    for (int i = 0; i < cesta.elementCount(); ++i) {
        const QPainterPath::Element e = cesta.elementAt(i);
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y)) << i;
    }
}

TEST(Obrys, AngleIsTheDirectionSeenFromTheSecondPoint) {
    EXPECT_NEAR(uhel({0, 1}, {0, 0}), pi / 2, 1e-12);
    EXPECT_NEAR(uhel({-1, 0}, {0, 0}), pi, 1e-12);
    EXPECT_NEAR(uhel({2, 2}, {3, 3}), -3 * pi / 4, 1e-12);
}

TEST(Squircle, StaysInsideItsRectangleAndKeepsItsSides) {
    const QRectF o(100, 100, 824, 824);
    const QPainterPath c = squircle(o, 185);
    const QRectF meze = c.boundingRect();
    EXPECT_NEAR(meze.left(), 100, 1e-6);
    EXPECT_NEAR(meze.right(), 924, 1e-6);
    EXPECT_NEAR(meze.top(), 100, 1e-6);
    EXPECT_NEAR(meze.bottom(), 924, 1e-6);
    EXPECT_TRUE(c.contains(QPointF(512, 512)));
    EXPECT_TRUE(c.contains(QPointF(512, 101)));   // the middle of a side is straight
    EXPECT_FALSE(c.contains(QPointF(102, 102)));  // the corner is cut
    // The corner starts 1.53 radii from the vertex and meets the diagonal
    // about where a circular corner would.
    EXPECT_TRUE(c.contains(QPointF(100 + 185 * 1.5, 100.5)));
    EXPECT_FALSE(c.contains(QPointF(100 + 185 * 0.27, 100 + 185 * 0.27)));
    EXPECT_TRUE(c.contains(QPointF(100 + 185 * 0.31, 100 + 185 * 0.31)));
}

}  // namespace
}  // namespace kvelo::KveloZnacka
