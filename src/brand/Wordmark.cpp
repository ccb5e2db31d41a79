#include "brand/Wordmark.h"

#include "brand/Ikona.h"
#include "brand/ZnackaM.h"

#include <cmath>
#include <numbers>

namespace kvelo::KveloZnacka {
namespace {

using std::numbers::pi;

double vzdalenost(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A straight stroke of width S with round ends from a to b, walked
// clockwise like a stadium, so that it joins other strokes of a letter under
// the non-zero rule.
void tah(Obrys& o, QPointF a, QPointF b, double S) {
    const double s = S / 2;
    const double delka = vzdalenost(a, b);
    const QPointF smer = (b - a) / delka;
    const QPointF n(-smer.y(), smer.x());
    const double un = std::atan2(n.y(), n.x());
    o.presun(a.x() + n.x() * s, a.y() + n.y() * s);
    o.cara(b + n * s);
    o.oblouk(b, s, {}, un, un - pi, true);
    o.cara(a - n * s);
    o.oblouk(a, s, {}, un - pi, un, true);
    o.zavrit();
}

struct Miry {
    double X, S, s, R, o;
};

// The first letter, k: a stem to the ascender, an arm to the x-height and a
// leg that turns into a vertical foot ending in the mark's tail.
double pismenoK(Obrys& o, const Miry& m, double x0) {
    o = o + stadion(x0 + m.s, m.s, dotazniceKVysce * m.X - m.s, m.S);
    const QPointF spoj(x0 + m.s, 0.38 * m.X);
    const QPointF ruka(x0 + m.s + 0.44 * m.X, m.X - m.s);
    tah(o, spoj, ruka, m.S);
    const QPointF zacatekNohy = spoj + 0.42 * (ruka - spoj);
    const QPointF koleno(x0 + 0.56 * m.X, 0.30 * m.X);
    tah(o, zacatekNohy, koleno, m.S);
    o.presun(koleno.x() - m.s, koleno.y());
    o.oblouk(koleno, m.s, {}, pi, 0, true);
    chodidlo(o, koleno.x(), m.S, Ocasek::bublina);
    o.zavrit();
    return std::max(ruka.x(), koleno.x()) + m.s;
}

double pismenoV(Obrys& o, const Miry& m, double x0) {
    const double rozpeti = 0.58 * m.X;
    const QPointF levy(x0 + m.s, m.X - m.s);
    const QPointF dno(x0 + m.s + rozpeti / 2, m.s);
    const QPointF pravy(x0 + m.s + rozpeti, m.X - m.s);
    tah(o, levy, dno, m.S);
    tah(o, dno, pravy, m.S);
    return pravy.x() + m.s;
}

// An e: a bowl closed by a bar at half height, open at the lower right where
// it ends in a round terminal.
double pismenoE(Obrys& o, const Miry& m, double x0) {
    const double h = m.R + m.s, v = m.R + m.o + m.s;
    const double ih = m.R - m.s, iv = m.R + m.o - m.s;
    const QPointF c(x0 + h, m.X / 2);
    const double zacatek = -std::asin(m.s / v);
    const double konec = -0.8;
    o.presun(naElipse(c, h, v, zacatek).x(), c.y() - m.s);
    o.oblouk(c, h, v, zacatek, konec + 2 * pi, false);
    o.oblouk(naElipse(c, m.R, m.R + m.o, konec), m.s, {}, konec, konec + pi, false);
    o.oblouk(c, ih, iv, konec, -pi + std::asin(m.s / iv), true);
    o.zavrit();
    // The counter above the bar, the other way round so it stays empty.
    const double b = std::asin(m.s / iv);
    o.presun(naElipse(c, ih, iv, pi - b).x(), c.y() + m.s);
    o.oblouk(c, ih, iv, pi - b, b, true);
    o.zavrit();
    return c.x() + h;
}

double pismenoL(Obrys& o, const Miry& m, double x0) {
    o = o + stadion(x0 + m.s, m.s, dotazniceKVysce * m.X - m.s, m.S);
    return x0 + m.S;
}

double pismenoO(Obrys& o, const Miry& m, double x0) {
    const double h = m.R + m.s, v = m.R + m.o + m.s;
    const QPointF c(x0 + h, m.X / 2);
    o.presun(c.x() + h, c.y());
    o.oblouk(c, h, v, 0, 2 * pi, false);
    o.zavrit();
    o.presun(c.x() + m.R - m.s, c.y());
    o.oblouk(c, m.R - m.s, m.R + m.o - m.s, 0, -pi, true);
    o.oblouk(c, m.R - m.s, m.R + m.o - m.s, -pi, -2 * pi, true);
    o.zavrit();
    return c.x() + h;
}

}  // namespace

QPointF naElipse(QPointF c, double rx, double ry, double t) {
    return {c.x() + rx * std::cos(t), c.y() + ry * std::sin(t)};
}

Obrys stadion(double x, double od, double do_, double S) {
    Obrys o;
    o.presun(x - S / 2, od);
    o.cara(x - S / 2, do_);
    o.oblouk({x, do_}, S / 2, {}, pi, 0, true);
    o.cara(x + S / 2, od);
    o.oblouk({x, od}, S / 2, {}, 0, -pi, true);
    o.zavrit();
    return o;
}

Wordmark wordmark(double X) {
    const double S = tahKVysce * X;
    const Miry m{X, S, S / 2, (X - S) / 2, presahKVysce * X};
    Obrys o;
    // Gaps between the letters' outer edges, per pair: wider beside
    // straight stems, narrower where a stroke meets a round bowl.
    double x = pismenoK(o, m, 0);
    x = pismenoV(o, m, x + 0.16 * X);
    x = pismenoE(o, m, x + 0.15 * X);
    x = pismenoL(o, m, x + 0.17 * X);
    x = pismenoO(o, m, x + 0.17 * X);
    return {o, x, dotazniceKVysce * X};
}

double kresliWordmark(QPainter& p, double x, double y, double vyskaX, const QColor& barvaPisma) {
    const Wordmark w = wordmark(vyskaX);
    p.fillPath(w.obrys.posunuty(x, y).cesta(), barvaPisma);
    return w.sirka;
}

double sirkaLoga(double vyskaX) {
    return (dotazniceKVysce + logoMezeraKVysce) * vyskaX + wordmark(vyskaX).sirka;
}

double kresliLogo(QPainter& p, double x, double y, double vyskaX, Vzhled vzhled) {
    const double i = dotazniceKVysce * vyskaX;
    const double n = i * 1024 / 824;
    p.save();
    p.translate(x - 100 * n / 1024, y - 100 * n / 1024);
    kresliIkonu(p, n, vzhled, false);
    p.restore();
    const double sirka = kresliWordmark(p, x + i + logoMezeraKVysce * vyskaX, y, vyskaX,
                                        barva(vzhled == Vzhled::svetly ? inkoust : inkoustTmavy));
    return i + logoMezeraKVysce * vyskaX + sirka;
}

}  // namespace kvelo::KveloZnacka
