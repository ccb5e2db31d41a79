#include "Sondy.h"
#include "brand/Kresleni.h"
#include "brand/Wordmark.h"
#include "brand/ZnackaM.h"

#include <gtest/gtest.h>

namespace kvelo::KveloZnacka {
namespace {

using test::alfaV;

TEST(Wordmark, MetricsOfTheXHeight) {
    const Wordmark w = wordmark(10);
    EXPECT_DOUBLE_EQ(w.dotaznice, 13.8);
    EXPECT_DOUBLE_EQ(tahKVysce * 10, 2.35);
    const QRectF meze = w.obrys.cesta().boundingRect();
    EXPECT_NEAR(meze.left(), 0, 1e-3);
    EXPECT_NEAR(meze.right(), w.sirka, 1e-3);
    // The stems reach the ascender line; the bowls overshoot the baseline
    // by 0.014 X, a little more than the first letter's tail dips.
    EXPECT_NEAR(meze.bottom(), 13.8, 1e-3);
    EXPECT_NEAR(meze.top(), -0.14, 1e-3);
    // An arched letter from these metrics is exactly the x-height high.
    const double S = 2.35;
    const M oblouk{(10 - S) / 2, S, 10.0 / 2 - S / 2, 0, Ocasek::zadny};
    const QRectF m = cele(oblouk).cesta().boundingRect();
    EXPECT_NEAR(m.top(), 0, 1e-9);
    EXPECT_NEAR(m.bottom(), 10, 1e-3);
}

TEST(Wordmark, ScalesWithTheXHeight) {
    EXPECT_NEAR(wordmark(20).sirka, 2 * wordmark(10).sirka, 1e-9);
    EXPECT_EQ(wordmark(10).obrys.posunuty(0, 0, 2), wordmark(20).obrys);
}

TEST(Wordmark, LetterCountersStayEmpty) {
    constexpr double X = 20;
    const double sirka = wordmark(X).sirka;
    Platno platno(sirka + 2, 30, 4);
    kresliWordmark(platno.malir(), 1, 2, X, Qt::black);
    const QImage o = platno.obrazek();
    const auto alfa = [&](double x, double y) { return alfaV(o, {1 + x, 2 + y}); };
    // The o, last: its counter empty, its sides ink.
    EXPECT_EQ(alfa(sirka - X / 2, X / 2), 0);
    EXPECT_EQ(alfa(sirka - 0.06 * X, X / 2), 255);
    EXPECT_EQ(alfa(sirka - 0.94 * X, X / 2), 255);
    // The k's stem reaches the ascender; its foot stands on the baseline.
    EXPECT_EQ(alfa(0.1175 * X, 1.3 * X), 255);
    EXPECT_EQ(alfa(0.1175 * X, 0.05 * X), 255);
    EXPECT_EQ(alfa(0.1175 * X, 1.4 * X), 0);
}

TEST(Wordmark, LogoWidthIsWhatDrawingItReturns) {
    for (double X : {10.0, 24.0, 40.0}) {
        SCOPED_TRACE(X);
        Platno platno(sirkaLoga(X) + 20, 1.38 * X + 20, 1);
        EXPECT_DOUBLE_EQ(kresliLogo(platno.malir(), 10, 10, X, Vzhled::svetly), sirkaLoga(X));
    }
}

TEST(Wordmark, LogoIconBodyIsAsHighAsTheAscender) {
    constexpr double X = 40;
    const double i = 1.38 * X;
    Platno platno(sirkaLoga(X) + 40, i + 40, 2);
    kresliLogo(platno.malir(), 20, 20, X, Vzhled::svetly);
    const QImage o = platno.obrazek();
    EXPECT_EQ(alfaV(o, {20 + i / 2, 20 + i / 2}), 255);
    EXPECT_EQ(alfaV(o, {20 + i / 2, 20 + i - 1}), 255);
    EXPECT_LT(alfaV(o, {20 + i / 2, 20 + i + 3}), 128);
}

TEST(Stadion, RoundEndsAtTheGivenCentres) {
    const QRectF meze = stadion(3, 1, 9, 2).cesta().boundingRect();
    EXPECT_NEAR(meze.left(), 2, 1e-9);
    EXPECT_NEAR(meze.right(), 4, 1e-9);
    EXPECT_NEAR(meze.top(), 0, 1e-9);
    EXPECT_NEAR(meze.bottom(), 10, 1e-9);
}

}  // namespace
}  // namespace kvelo::KveloZnacka
