/*
 * Checks the glyph at three levels: the numbers glyfGeo picks for a scale, the outlines built from
 * them, and the drawn pixels. A GlyfGeo feeds glyfM and kresliGlyf, while obrazekDoListy goes from
 * a state and a scale straight to a picture. The pixel tests take a point from the geometry and
 * read alpha or colour there, so point and picture must come from the same side of the scale
 * switch at 1.5. Here y points up, so adding to y moves towards the top of the glyph.
 */
#include "Sondy.h"
#include "brand/Glyf.h"
#include "brand/Kresleni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kvelo::KveloZnacka {
namespace {

using test::alfaV;
using test::pixelV;

TEST(Glyf, GeometryAtOneAndTwoTimes) {
    struct Pripad {
        double meritko;
        double skok;
        Ocasek ocasek;
        QPointF tecka;
        double polomer, krouzekPrubeh, vysec;
    };
    // There are two sets of numbers: 1.49 still gives the first, and 3.0 gives the same as 1.5.
    // The dot's right edge stays at x 19 in both, since 16.5 + 2.5 = 16.25 + 2.75.
    const Pripad pripady[] = {
        {1.0, 1.0, Ocasek::lista1x, {16.5, 14.5}, 2.5, 1.0, 1.0},
        {1.49, 1.0, Ocasek::lista1x, {16.5, 14.5}, 2.5, 1.0, 1.0},
        {1.5, 1.5, Ocasek::lista, {16.25, 13.75}, 2.75, 0.75, 1.25},
        {3.0, 1.5, Ocasek::lista, {16.25, 13.75}, 2.75, 0.75, 1.25},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.meritko);
        const GlyfGeo g = glyfGeo(p.meritko);
        EXPECT_EQ(g.m, (M{3, 2, 5, p.skok, p.ocasek}));
        EXPECT_EQ(g.x, 1);
        EXPECT_EQ(g.y, 3);
        EXPECT_EQ(g.tecka, p.tecka);
        EXPECT_EQ(g.polomer, p.polomer);
        EXPECT_EQ(g.odstup, 1);
        EXPECT_EQ(g.krouzekNabidka, 1);
        EXPECT_EQ(g.krouzekPrubeh, p.krouzekPrubeh);
        EXPECT_EQ(g.vysec, p.vysec);
    }
    // The M spans x 1 to 15 (the tail to 16) and y 3 to 14 at 1×, to 14.5 at 2×.
    const QRectF jedna = glyfM(glyfGeo(1)).cesta().boundingRect();
    // QRectF takes y as growing down, so top() is the glyph's lowest edge and bottom() its
    // highest. The highest edge gets the looser 1e-3 because arcs become curves that only
    // approximate them. It rises by the same half point as skok, from 1 to 1.5.
    EXPECT_NEAR(jedna.left(), 1, 1e-9);
    EXPECT_NEAR(jedna.right(), 16, 1e-9);
    EXPECT_NEAR(jedna.top(), 3, 1e-9);
    EXPECT_NEAR(jedna.bottom(), 14, 1e-3);
    EXPECT_NEAR(glyfM(glyfGeo(2)).cesta().boundingRect().bottom(), 14.5, 1e-3);
}

TEST(Glyf, PictureSizeFollowsTheState) {
    for (double meritko : {1.0, 2.0}) {
        SCOPED_TRACE(meritko);
        const QImage necinna = obrazekDoListy(StavListy::necinna(), {}, meritko, Qt::black);
        // Pixels grow with the scale and devicePixelRatio carries it, so the size in points stays
        // put: 34 by 36 pixels at scale 2 are still 17 by 18 points.
        EXPECT_EQ(necinna.size(), QSize(17, 18) * meritko);
        EXPECT_EQ(necinna.devicePixelRatio(), meritko);
        const QImage nabidka = obrazekDoListy(StavListy::nabidka(), {}, meritko, Qt::black);
        // The dot reaches x 19, past the idle width of 17; a width of 20 leaves one point of
        // margin.
        EXPECT_EQ(nabidka.size(), QSize(20, 18) * meritko);
    }
}

TEST(Glyf, DotCentreIsHollowInTheOfferAndFullWhileRecording) {
    const QPointF stred = glyfGeo(1).tecka;
    const QImage nabidka = obrazekDoListy(StavListy::nabidka(), {}, 1, Qt::black);
    EXPECT_EQ(alfaV(nabidka, stred), 0);
    // The ring itself, a point wide from radius 1.5 to 2.5.
    EXPECT_GT(alfaV(nabidka, stred + QPointF(0, 2)), 128);
    const QImage nahravani = obrazekDoListy(StavListy::nahravani(), {}, 1, Qt::black);
    EXPECT_EQ(alfaV(nahravani, stred), 255);
    // Idle: no dot.
    const QImage necinna = obrazekDoListy(StavListy::necinna(), {}, 1, Qt::black);
    EXPECT_EQ(necinna.width(), 17);
    // The probe lies in the last column of the 17 point picture. The M ends at 16, so only a dot
    // could colour it, and this point is 0.3 from where its centre would be.
    EXPECT_EQ(alfaV(necinna, {16.2, stred.y()}), 0);
}

TEST(Glyf, GapAroundTheDotIsCutOutOfTheM) {
    const GlyfGeo g = glyfGeo(2);
    // The right stroke's top, inside the cut circle of radius polomer + odstup.
    const QPointF vRezu = g.tecka + QPointF(-3.0, -2.0);
    // The probe is √13 ≈ 3.61 from the centre: inside the cut at 2.75 + 1 = 3.75, but outside the
    // dot's own 2.75. Alpha 0 there therefore means the gap.
    ASSERT_LT(std::hypot(vRezu.x() - g.tecka.x(), vRezu.y() - g.tecka.y()), g.polomer + g.odstup);
    // Without this, the zeros below would also pass for a point the M does not cover.
    ASSERT_TRUE(glyfM(g).cesta().contains(vRezu));
    const auto alfa = [&](const StavListy& stav) {
        // Scale 8 is past the switch at 1.5, so the picture shares the geometry of glyfGeo(2) that
        // vRezu was taken from.
        return alfaV(obrazekDoListy(stav, {}, 8, Qt::black), vRezu);
    };
    EXPECT_EQ(alfa(StavListy::necinna()), 255);
    EXPECT_EQ(alfa(StavListy::nabidka()), 0);
    EXPECT_EQ(alfa(StavListy::nahravani()), 0);
}

TEST(Glyf, ProcessingSectorGrowsClockwiseFromTwelve) {
    const GlyfGeo g = glyfGeo(2);
    // The probes sit 0.625 × √2 ≈ 0.88 from the centre, inside the sector's radius of 1.25 and on
    // the diagonal of each quadrant, away from the sector's edges at quarter steps.
    const double d = g.vysec * 0.5;
    const QPointF vpravoNahore = g.tecka + QPointF(d, d);
    const QPointF vpravoDole = g.tecka + QPointF(d, -d);
    const QPointF vlevoDole = g.tecka + QPointF(-d, -d);
    const QPointF vlevoNahore = g.tecka + QPointF(-d, d);
    struct Pripad {
        double postup;
        bool vpravoNahore, vpravoDole, vlevoDole, vlevoNahore;
    };
    // Progress is held to 0 to 1, so -1 draws like 0 and 1.5 like 1. A value that is not a number
    // fills the whole sector.
    const Pripad pripady[] = {
        {0, false, false, false, false},
        {-1, false, false, false, false},
        {0.25, true, false, false, false},
        {0.5, true, true, false, false},
        {0.75, true, true, true, false},
        {1, true, true, true, true},
        {1.5, true, true, true, true},
        {std::numeric_limits<double>::quiet_NaN(), true, true, true, true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.postup);
        // Drawn larger than any screen would, so every quadrant has pixels.
        Platno platno(GlyfGeo::sirkaAktivni, GlyfGeo::vyska, 16);
        // Passing g keeps the geometry of scale 2, however much the canvas enlarges it.
        kresliGlyf(platno.malir(), StavListy::zpracovani(p.postup), g, Qt::black);
        const QImage o = platno.obrazek();
        // Only full coverage counts as filled; a partly covered pixel compares as false.
        EXPECT_EQ(alfaV(o, vpravoNahore) == 255, p.vpravoNahore);
        EXPECT_EQ(alfaV(o, vpravoDole) == 255, p.vpravoDole);
        EXPECT_EQ(alfaV(o, vlevoDole) == 255, p.vlevoDole);
        EXPECT_EQ(alfaV(o, vlevoNahore) == 255, p.vlevoNahore);
        // The ring of width 0.75 between radii 2.0 and 2.75 is always there,
        // and the space between the ring and the sector stays empty.
        EXPECT_EQ(alfaV(o, g.tecka + QPointF(0, -2.4)), 255);
        EXPECT_EQ(alfaV(o, g.tecka + QPointF(0, -1.6)), 0);
    }
}

TEST(Glyf, TemplateIsTheTextColourAndAGivenDotKeepsItsColour) {
    const QColor text(200, 210, 220);
    const QColor cervena(229, 72, 77);
    const GlyfGeo g = glyfGeo(1);
    const QPointF vM(g.x + 0.5, g.y + 3);  // inside the left stroke
    const QImage sablona = obrazekDoListy(StavListy::nahravani(), {}, 1, text);
    // QColor::rgb() reports full opacity whatever the alpha, so these lines compare colour alone
    // and not coverage.
    EXPECT_EQ(QColor(pixelV(sablona, g.tecka)).rgb(), text.rgb());
    EXPECT_EQ(QColor(pixelV(sablona, vM)).rgb(), text.rgb());
    const QImage barevny = obrazekDoListy(StavListy::nahravani(), cervena, 1, text);
    EXPECT_EQ(QColor(pixelV(barevny, g.tecka)).rgb(), cervena.rgb());
    EXPECT_EQ(QColor(pixelV(barevny, vM)).rgb(), text.rgb());
    for (const QImage& o : {sablona, barevny}) {
        EXPECT_EQ(o.text(QStringLiteral("Description")), QStringLiteral("Kvelo"));
    }
}

TEST(Glyf, PartsCanBeDrawnAlone) {
    const GlyfGeo g = glyfGeo(1);
    const QPointF vM(g.x + 0.5, g.y + 3);
    const auto kresli = [&](bool jenM, bool jenTecka) {
        Platno platno(GlyfGeo::sirkaAktivni, GlyfGeo::vyska, 1);
        // The empty colour leaves the dot in the text colour. The last two flags each keep one
        // part, and the probes lie in different parts, so one must read 255 and the other 0.
        kresliGlyf(platno.malir(), StavListy::nahravani(), g, Qt::black, {}, jenM, jenTecka);
        const QImage o = platno.obrazek();
        return std::pair(alfaV(o, vM), alfaV(o, g.tecka));
    };
    EXPECT_EQ(kresli(true, false), std::pair(255, 0));
    EXPECT_EQ(kresli(false, true), std::pair(0, 255));
}

TEST(Glyf, StatesCompareTheirProgressOnlyWhileProcessing) {
    EXPECT_EQ(StavListy::zpracovani(0.5), StavListy::zpracovani(0.5));
    EXPECT_NE(StavListy::zpracovani(0.5), StavListy::zpracovani(0.6));
    // The 0.3 is ignored here, because progress has no meaning outside processing.
    EXPECT_EQ((StavListy{StavListy::Druh::nahravani, 0.3}), StavListy::nahravani());
    EXPECT_NE(StavListy::nabidka(), StavListy::nahravani());
    // Without a dot there is no outline, so a caller has to test the optional before using it.
    EXPECT_FALSE(cestaTecky(StavListy::necinna(), glyfGeo(1)).has_value());
}

}  // namespace
}  // namespace kvelo::KveloZnacka
