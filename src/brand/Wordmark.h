#pragma once

#include "brand/Obrys.h"
#include "brand/Paleta.h"

#include <QColor>
#include <QPainter>

// The wordmark: the product name in lower-case letters built from the mark's
// strokes and arches, every measure derived from the x-height; and the logo,
// the icon followed by the wordmark.
namespace kvelo::KveloZnacka {

// Proportions of the x-height X.
inline constexpr double tahKVysce = 0.235;        // stroke width
inline constexpr double presahKVysce = 0.014;     // overshoot of curved letters
inline constexpr double dotazniceKVysce = 1.38;   // ascender line
inline constexpr double logoMezeraKVysce = 0.42;  // gap between icon and wordmark

QPointF naElipse(QPointF c, double rx, double ry, double t);
// A vertical stroke with round ends whose cap centres lie at `od` and `do_`.
Obrys stadion(double x, double od, double do_, double S);

struct Wordmark {
    Obrys obrys;
    double sirka;
    double dotaznice;
};
Wordmark wordmark(double vyskaX);
double kresliWordmark(QPainter& p, double x, double y, double vyskaX,
                      const QColor& barvaPisma = barva(inkoust));
double sirkaLoga(double vyskaX);
// Draws the logo with its lower left corner at (x, y), returns its width.
double kresliLogo(QPainter& p, double x, double y, double vyskaX, Vzhled vzhled);

}  // namespace kvelo::KveloZnacka
