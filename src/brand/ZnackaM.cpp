/*
 * Builds the mark's outlines from the proportions of an M and fills them in two colours. ramec()
 * turns the proportions into the arch radii and centres that the outline functions share. An
 * outline is one closed walk on a baseline at y = 0 with y growing upwards, and the helpers append
 * to it from the point where the previous step ended, so their order matters. The drawing
 * functions then scale and move the finished outlines into place.
 */
#include "brand/ZnackaM.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvelo::KveloZnacka {
namespace {

using std::numbers::pi;

// A zero vector gives a zero point instead of a division by zero; its length comes back through
// `delka`.
QPointF jednotkovy(QPointF v, double& delka) {
    delka = std::hypot(v.x(), v.y());
    return delka > 0 ? v / delka : QPointF();
}

double skalarni(QPointF a, QPointF b) {
    return a.x() * b.x() + a.y() * b.y();
}

// The intersection with the larger coordinate chosen by `souradnice`; on a
// tie the second of the pair.
QPointF vetsi(const std::pair<QPointF, QPointF>& body, double (QPointF::*souradnice)() const) {
    return (body.first.*souradnice)() > (body.second.*souradnice)() ? body.first : body.second;
}

struct Ramec {
    double s, Ro, Ri;
    QPointF F, B;
};

// For vzor(), s = 62, Ro = 174 and Ri = 50, with the front centre F at (398, 226) and the back
// centre B at (174, 276). A negative `skok` counts as zero, here as in vyska().
Ramec ramec(const M& m) {
    const double s = m.S / 2;
    return {
        s, m.R + s, m.R - s, {s + 3 * m.R, s + m.L}, {s + m.R, s + m.L + std::max(m.skok, 0.0)}};
}

// The middle stroke's foot, from its right edge to its left one.
void stredniNoha(Obrys& o, const M& m, const Ramec& r) {
    o.cara(2 * m.R + m.S, r.s);
    o.oblouk({r.s + 2 * m.R, r.s}, r.s, {}, 0, -pi, true);
}

// Up the middle stroke's left edge and along the back arch's inner edge.
void vnitrekZadniho(Obrys& o, const M& m, const Ramec& r) {
    o.cara(2 * m.R, r.B.y());
    o.oblouk(r.B, r.Ri, {}, 0, pi, false);
}

// Down the left stroke's right edge, round its foot, and closed.
void levaNoha(Obrys& o, const M& m, const Ramec& r) {
    o.cara(m.S, r.s);
    o.oblouk({r.s, r.s}, r.s, {}, 0, -pi, true);
    o.zavrit();
}

}  // namespace

// A `delka` of zero makes chodidlo() draw a plain round foot and return before it reads the other
// measures.
const Ocasek Ocasek::zadny{0, 0, 0, 0, 0};
const Ocasek Ocasek::bublina{0.56, 1.05, 0.10, 0.05, 0.13};
const Ocasek Ocasek::male32{0.50, 0.80, 0.05, 0, 0.14};
const Ocasek Ocasek::male16{0.50, 0.60, 0, 0, 0.14};
const Ocasek Ocasek::favicon{0.34, 0.85, 0.06, 0, 0.14};
const Ocasek Ocasek::lista{0.60, 1.10, 0.08, 0, 0.12};
const Ocasek Ocasek::lista1x{0.50, 0.70, 0, 0, 0.12};

double M::vyska() const {
    return R + S + L + std::max(skok, 0.0);
}

// The tail is copied unscaled because its measures are multiples of S, which is scaled already.
M M::zmenseny(double f) const {
    return {R * f, S * f, L * f, skok * f, ocasek};
}

M M::vzor() {
    return {112, 124, 164, 50, Ocasek::bublina};
}

M faviconM() {
    return {6, 6, 9, 3, Ocasek::favicon};
}

// The path must already be on the stroke's right edge above the foot; it ends on the left edge at
// height S / 2.
void chodidlo(Obrys& o, double xc, double S, const Ocasek& oc) {
    const double s = S / 2;
    if (oc.delka <= 0) {
        o.cara(xc + s, s);
        o.oblouk({xc, s}, s, {}, 0, -pi, true);
        return;
    }
    const QPointF T(s + S * oc.delka, -S * oc.pokles);
    const double j = 0.6 * s + 0.1 * S * oc.delka;
    // Q lies 22% of the way from (j, 0) to the tip T. The closing quadratic uses (j, 0) as its
    // control point, so it leaves Q along the tail's straight underside and meets the baseline
    // flat, without a corner at either end.
    const QPointF Q =
        oc.pokles > 0 ? QPointF(j + 0.22 * (T.x() - j), -0.22 * S * oc.pokles) : QPointF(0, 0);
    const QPointF C2(s + 0.42 * S * oc.delka, S * oc.nabeh);
    const QPointF x(xc, 0);

    o.cara(xc + s, S * oc.vyska);
    const QPointF r1(xc + s, 0.42 * S * oc.vyska);
    if (oc.spicka == 0) {
        o.kubika(r1, x + C2, x + T);
    } else {
        double d1 = 0, d2 = 0;
        const QPointF e1 = jednotkovy(C2 - T, d1);
        const QPointF e2 = jednotkovy(Q - T, d2);
        // Rounding can push the product of two unit vectors just past 1, where acos() has no
        // result.
        const double theta = std::acos(std::clamp(skalarni(e1, e2), -1.0, 1.0));
        // The rounding circle touches both sides of the tip at distance t = rho / tan(theta / 2).
        // This limit keeps t within 80% of the shorter side, so a large `spicka` cannot push the
        // touching points past C2 or Q.
        const double rho = std::min(std::tan(theta / 2) * 0.8 * std::min(d1, d2), S * oc.spicka);
        const double t = rho / std::tan(theta / 2);
        const QPointF A1 = T + t * e1;
        const QPointF A2 = T + t * e2;
        double soucet = 0;
        const QPointF osa = jednotkovy(e1 + e2, soucet);
        const QPointF Z = T + rho / std::sin(theta / 2) * osa;
        o.kubika(r1, x + C2, x + A1);
        const QPointF a = A1 - Z, b = A2 - Z;
        // The sign of the cross product of the two radii picks the direction that takes the short
        // way round the tip.
        o.oblouk(x + Z, rho, {}, uhel(A1, Z), uhel(A2, Z), a.x() * b.y() < a.y() * b.x());
    }
    if (oc.pokles > 0) {
        o.cara(x + Q);
        o.kvadr(QPointF(xc + j, 0), QPointF(xc, 0));
    } else {
        o.cara(xc, 0);
    }
    o.oblouk({xc, s}, s, {}, -pi / 2, -pi, true);
}

// Walks up the middle stroke's left edge, over the outer arch, round the tailed foot and back
// under the inner arch to the middle foot.
Obrys predni(const M& m) {
    const Ramec r = ramec(m);
    Obrys o;
    o.presun(2 * m.R, r.s);
    o.cara(2 * m.R, r.s + m.L);
    o.oblouk(r.F, r.Ro, {}, pi, 0, true);
    chodidlo(o, r.s + 4 * m.R, m.S, m.ocasek);
    o.cara(4 * m.R, r.s + m.L);
    o.oblouk(r.F, r.Ri, {}, 0, pi, false);
    stredniNoha(o, m, r);
    o.zavrit();
    return o;
}

Obrys zadniCely(const M& m) {
    const Ramec r = ramec(m);
    Obrys o;
    o.presun(0, r.s);
    o.cara(0, r.B.y());
    o.oblouk(r.B, r.Ro, {}, pi, 0, true);
    stredniNoha(o, m, r);
    vnitrekZadniho(o, m, r);
    levaNoha(o, m, r);
    return o;
}

Obrys zadniViditelny(const M& m, double mezera) {
    const Ramec r = ramec(m);
    const double rg = r.Ro + mezera;
    // The gap circle round F crosses the middle stroke's left edge, x = 2R, at height G above F.
    const double G = std::sqrt(std::max(rg * rg - r.Ro * r.Ro, 0.0));
    const QPointF P1 = vetsi(prusecikKruznic(r.B, r.Ro, r.F, rg), &QPointF::y);

    Obrys o;
    o.presun(0, r.s);
    o.cara(0, r.B.y());
    o.oblouk(r.B, r.Ro, {}, pi, uhel(P1, r.B), true);
    // With `skok` at least G the cut ends on the straight edge, and the usual inner walk can
    // follow. Otherwise it ends on the inner arch at P2. vzor() with a gap of 0.065 S has rg =
    // 182.06 and G of about 53.6, more than its `skok` of 50, so it takes the second branch.
    if (std::max(m.skok, 0.0) >= G) {
        o.oblouk(r.F, rg, {}, uhel(P1, r.F), std::atan2(G, -r.Ro), false);
        vnitrekZadniho(o, m, r);
    } else {
        const QPointF P2 = vetsi(prusecikKruznic(r.B, r.Ri, r.F, rg), &QPointF::x);
        o.oblouk(r.F, rg, {}, uhel(P1, r.F), uhel(P2, r.F), false);
        o.oblouk(r.B, r.Ri, {}, uhel(P2, r.B), pi, false);
    }
    levaNoha(o, m, r);
    return o;
}

Obrys cele(const M& m) {
    const Ramec r = ramec(m);
    // The outer arches meet at their upper crossing; turning there from one to the other leaves no
    // overlap inside the outline.
    const QPointF P = vetsi(prusecikKruznic(r.B, r.Ro, r.F, r.Ro), &QPointF::y);
    Obrys o;
    o.presun(0, r.s);
    o.cara(0, r.B.y());
    o.oblouk(r.B, r.Ro, {}, pi, uhel(P, r.B), true);
    o.oblouk(r.F, r.Ro, {}, uhel(P, r.F), 0, true);
    chodidlo(o, r.s + 4 * m.R, m.S, m.ocasek);
    o.cara(4 * m.R, r.F.y());
    o.oblouk(r.F, r.Ri, {}, 0, pi, false);
    stredniNoha(o, m, r);
    vnitrekZadniho(o, m, r);
    levaNoha(o, m, r);
    return o;
}

// `vyska` measures the letter without the tail's dip below the baseline. A height of 45 against
// the pattern's 450 scales by 0.1, and the default tail gives a width of 44.8 + 12.4 + 6.944 =
// 64.144.
PlochaZnacka plochaZnacka(double vyska, const Ocasek& ocasek) {
    M m = M::vzor().zmenseny(vyska / M::vzor().vyska());
    m.ocasek = ocasek;
    return {zadniViditelny(m, spara * m.S), predni(m), 4 * m.R + m.S + m.S * ocasek.delka};
}

double kresliPlochou(QPainter& p, double x, double y, double vyska, const QColor& ja,
                     const QColor& ostatni) {
    const PlochaZnacka z = plochaZnacka(vyska);
    p.fillPath(z.zadni.posunuty(x, y).cesta(), ja);
    p.fillPath(z.predni.posunuty(x, y).cesta(), ostatni);
    return z.sirka;
}

void kresliFavicon(QPainter& p, double velikost, bool tmavy) {
    const double k = velikost / 32;
    const M m = faviconM();
    // The favicon is designed on a grid of 32. At size 16 the gap would shrink to 0.3 units, so
    // below 32 the two shapes touch instead.
    const Obrys zadni = zadniViditelny(m, velikost >= 32 ? faviconSpara : 0.0);
    const auto umisti = [&](const Obrys& o) {
        return o.posunuty(faviconPocatek.x() * k, faviconPocatek.y() * k, k).cesta();
    };
    p.fillPath(umisti(zadni), barva(tmavy ? kobaltTmavy : kobalt));
    p.fillPath(umisti(predni(m)), barva(tmavy ? nefritTmavy : nefrit));
}

}  // namespace kvelo::KveloZnacka
