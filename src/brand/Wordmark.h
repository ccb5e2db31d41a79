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
// The parameter at which the ellipse point, moving from `od` towards `do_`,
// enters the circle (k, r): a scan in 4000 steps, then 60 halvings.
double vstupDoKruhu(QPointF c, double rx, double ry, double od, double do_, QPointF k, double r);
// A vertical stroke with round ends whose cap centres lie at `od` and `do_`.
Obrys stadion(double x, double od, double do_, double S);
// A bowl centred at c with a stem on its right reaching up to `nohaDo`.
Obrys kruhSNohou(QPointF c, double R, double S, double o, double nohaDo);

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
