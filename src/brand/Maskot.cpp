/*
 * Builds the mascot from a pose, a set of 21 numbers, and paints it. pozaPohledu turns a state
 * into a pose and adapts it to size and theme; the geometry functions turn the pose into outlines
 * in units with y upwards, and doRamu maps those into a frame on screen. Poses add, subtract and
 * scale number by number, so two of them can be blended. The frame's scale comes from the resting
 * pose, so it does not change with the pose drawn.
 */
#include "brand/Maskot.h"

#include "brand/Obrys.h"
#include "brand/Paleta.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvelo::KveloZnacka {
namespace {

using std::numbers::pi;

double stupne(double a) {
    return a * pi / 180;
}
double omez(double x) {
    return std::clamp(x, 0.0, 1.0);
}

QPointF jednotkovy(QPointF v) {
    const double d = std::hypot(v.x(), v.y());
    return d > 0 ? v / d : QPointF();
}

MaskotPoza zeSlozek(const MaskotPoza::Slozky& a, const MaskotPoza::Slozky& b,
                    double (*op)(double, double)) {
    MaskotPoza::Slozky v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i] = op(a[i], b[i]);
    }
    return MaskotPoza(v);
}

QPainterPath tahem(const QPainterPath& osa, double sirka) {
    QPainterPathStroker tah;
    tah.setWidth(sirka);
    tah.setCapStyle(Qt::RoundCap);
    tah.setJoinStyle(Qt::RoundJoin);
    tah.setMiterLimit(10);
    QPainterPath vysledek = tah.createStroke(osa);
    vysledek.setFillRule(Qt::WindingFill);
    return vysledek;
}

}  // namespace

MaskotUcho MaskotUcho::natocene(double t) {
    t = omez(t);
    return {29 + 11 * t, 25 - 5 * t, 20 - 3 * t, 1.85 + 0.2 * t, 1};
}

// The order here must match the indices in the constructor below. Sums, differences and blends go
// through both, so a field missing from either would be lost.
MaskotPoza::Slozky MaskotPoza::slozky() const {
    return {
        R,           L,        T,           rk,       hak,      tl,           uJa.phi, uJa.ven,
        uJa.dovnitr, uJa.h,    uJa.aktivni, uOst.phi, uOst.ven, uOst.dovnitr, uOst.h,  uOst.aktivni,
        oko,         prohnuti, okoM,        pohledX,  pohledY};
}

MaskotPoza::MaskotPoza(const Slozky& s)
    : R(s[0]),
      L(s[1]),
      T(s[2]),
      rk(s[3]),
      hak(s[4]),
      tl(s[5]),
      uJa{s[6], s[7], s[8], s[9], s[10]},
      uOst{s[11], s[12], s[13], s[14], s[15]},
      oko(s[16]),
      prohnuti(s[17]),
      okoM(s[18]),
      pohledX(s[19]),
      pohledY(s[20]) {}

MaskotPoza MaskotPoza::pro(const KveloMaskotStav& stav, double zavreni) {
    using D = KveloMaskotStav::Druh;
    // Starts from the resting pose; a state overrides only what differs. The levels are read only
    // for naslouchaObe, and zavreni only for hotovo.
    MaskotPoza p;
    switch (stav.druh) {
        case D::vita:
            p.T = 0.9;
            p.rk = 1.7;
            p.hak = 62;
            break;
        case D::klid:
            break;
        case D::naslouchaJa:
            p.uJa = MaskotUcho::natocene(1);
            p.uOst = MaskotUcho::odpociva();
            p.pohledX = -0.13;
            p.pohledY = -0.04;
            break;
        case D::naslouchaOstatni:
            p.uJa = MaskotUcho::odpociva();
            p.uOst = MaskotUcho::natocene(1);
            p.pohledX = 0.13;
            p.pohledY = -0.04;
            break;
        case D::naslouchaObe: {
            // A silent side still turns its ear a little.
            const double j = omez(stav.urovenJa), o = omez(stav.urovenOstatni);
            p.uJa = MaskotUcho::natocene(0.22 + 0.78 * j);
            p.uOst = MaskotUcho::natocene(0.22 + 0.78 * o);
            p.pohledX = 0.14 * (o - j);
            p.pohledY = -0.08;
            break;
        }
        case D::hotovo: {
            // As z grows the eyes close; from about 0.66 on, oci draws them as curved lines.
            const double z = omez(zavreni);
            p.L = 3.25;
            p.T = 0.3;
            p.rk = 1.6;
            p.hak = 62;
            p.uJa = {32 + 2.5 * z, 26, 21, 1.68 - 0.08 * z, 1};
            p.uOst = p.uJa;
            p.oko = 1 - z;
            p.prohnuti = 1;
            break;
        }
        case D::upozornuje:
            p.L = 3.56;
            p.T = 0.7;
            p.uJa = {22, 20, 16, 2.2, 1};
            p.uOst = p.uJa;
            p.okoM = 1.1;
            break;
    }
    return p;
}

// R is set outright, while the other changes are relative to the pose, so this must be applied
// only once. T loses 0.3 but not below 0.2: 0.9 becomes 0.6, and 0.3 becomes 0.2.
MaskotPoza MaskotPoza::mala() const {
    MaskotPoza p = *this;
    p.R = 2.1;
    p.L -= 0.45;
    p.T = std::max(T - 0.3, 0.2);
    p.uJa.h += 0.22;
    p.uOst.h += 0.22;
    p.okoM *= 1.16;
    return p;
}

// The neutral element of addition, not the resting pose.
MaskotPoza MaskotPoza::zero() {
    return MaskotPoza(Slozky{});
}

MaskotPoza MaskotPoza::operator+(const MaskotPoza& b) const {
    return zeSlozek(slozky(), b.slozky(), [](double x, double y) { return x + y; });
}

MaskotPoza MaskotPoza::operator-(const MaskotPoza& b) const {
    return zeSlozek(slozky(), b.slozky(), [](double x, double y) { return x - y; });
}

MaskotPoza& MaskotPoza::operator+=(const MaskotPoza& b) {
    return *this = *this + b;
}
MaskotPoza& MaskotPoza::operator-=(const MaskotPoza& b) {
    return *this = *this - b;
}

MaskotPoza MaskotPoza::scale(double f) const {
    Slozky s = slozky();
    for (double& x : s) {
        x *= f;
    }
    return MaskotPoza(s);
}

// Degrees and lengths weigh alike, so angles dominate: hak off by 10 adds 100, oko off by 1 adds
// 1.
double MaskotPoza::magnitudeSquared() const {
    double soucet = 0;
    for (double x : slozky()) {
        soucet += x * x;
    }
    return soucet;
}

// t is not limited, so values outside 0 to 1 overshoot the two poses.
MaskotPoza MaskotPoza::mezi(const MaskotPoza& a, const MaskotPoza& b, double t) {
    return a + (b - a).scale(t);
}

MaskotBarvy MaskotBarvy::svetle() {
    return {barva(0x2B3040), barva(0x3F5BD8), barva(0x0F9A7A), barva(0xC9CDD7)};
}

MaskotBarvy MaskotBarvy::tmave() {
    return {barva(0xF3F4F7), barva(0x7D93FF), barva(0x3FD3AE), barva(0x4B4F5C)};
}

namespace MaskotGeometrie {

// The centre line in one stroke: up the left side, over the head, down the right side, through a
// bend of radius 1 and up to the hook. The bend's lowest point is 1.5 - 1 = 0.5, level with the
// start of the left side.
QPainterPath osaTela(const MaskotPoza& p) {
    QPainterPath c;
    c.moveTo(-p.R, 0.5);
    c.lineTo(-p.R, p.L + 0.5);
    pridejOblouk(c, {0, p.L + 0.5}, p.R, p.R, pi, 0, true);
    c.lineTo(p.R, 1.5);
    pridejOblouk(c, {p.R + 1, 1.5}, 1, 1, pi, 2 * pi, false);
    c.lineTo(p.R + 2, p.T + 1.5);
    if (p.hak > 0.5) {
        pridejOblouk(c, {p.R + 2 + p.rk, p.T + 1.5}, p.rk, p.rk, pi, pi - stupne(p.hak), true);
    }
    return c;
}

QPainterPath telo(const MaskotPoza& p) {
    return tahem(osaTela(p), p.tl);
}

QPainterPath ucho(const MaskotPoza& p, const MaskotUcho& u, bool levy) {
    const double sigma = levy ? -1 : 1;
    const double g = p.R + p.tl / 2;
    const double m = p.L + 0.5;
    // Polar coordinates about the head's centre: a in degrees from the vertical, r the distance;
    // sigma mirrors the left ear.
    const auto P = [&](double a, double r) {
        return QPointF(sigma * r * std::sin(stupne(a)), m + r * std::cos(stupne(a)));
    };
    const QPointF Tp = P(u.phi, u.h + g);
    const QPointF B1 = P(u.phi + u.ven, g - 0.25);
    const QPointF B2 = P(u.phi - u.dovnitr, g - 0.25);
    // The outline starts 9 degrees outside the base and just under the body's outer edge g, which
    // makes the ear flare into the head.
    const QPointF F1 = P(u.phi + u.ven + 9, g - 0.05);
    const QPointF F2 = P(u.phi - u.dovnitr - 9, g - 0.05);
    const QPointF C1 = B1 + 0.36 * (Tp - B1);
    const QPointF C2 = B2 + 0.36 * (Tp - B2);
    const double I = 0.42 * std::hypot(C1.x() - F1.x(), C1.y() - F1.y());
    const double J = 0.42 * std::hypot(C2.x() - F2.x(), C2.y() - F2.y());
    const double a1 = u.phi + u.ven + 9;
    const double a2 = u.phi - u.dovnitr - 9;

    QPainterPath c;
    c.setFillRule(Qt::WindingFill);
    c.moveTo(F1);
    // The first handle lies along the tangent of the head's circle, so the side leaves the head
    // without a corner.
    c.cubicTo(QPointF(F1.x() - sigma * std::cos(stupne(a1)) * I, F1.y() + std::sin(stupne(a1)) * I),
              B1 + 0.14 * (Tp - B1), C1);
    // The tip rounded by an arc tangent to both of its sides.
    const double rho = 0.27;
    const QPointF e1 = jednotkovy(C1 - Tp), e2 = jednotkovy(C2 - Tp);
    // The arc touches the sides at rho / tan(theta / 2) from the tip, with its centre at rho /
    // sin(theta / 2) on the bisector; at 60 degrees that is 0.47 and 0.54. Rounding can push the
    // dot product past 1, where acos gives no number, hence the clamp.
    const double theta = std::acos(std::clamp(e1.x() * e2.x() + e1.y() * e2.y(), -1.0, 1.0));
    if (theta > 1e-6 && theta < pi - 1e-6) {
        const double t = rho / std::tan(theta / 2);
        const QPointF A1 = Tp + t * e1, A2 = Tp + t * e2;
        const QPointF Z = Tp + rho / std::sin(theta / 2) * jednotkovy(e1 + e2);
        double od = uhel(A1, Z), k = uhel(A2, Z);
        // The shorter way round; its sign differs between mirrored ears and sets the arc's
        // direction.
        double rozsah = std::remainder(k - od, 2 * pi);
        c.lineTo(A1);
        pridejOblouk(c, Z, rho, rho, od, od + rozsah, rozsah < 0);
    } else {
        c.lineTo(Tp);
    }
    c.lineTo(C2);
    c.cubicTo(B2 + 0.14 * (Tp - B2),
              QPointF(F2.x() + sigma * std::cos(stupne(a2)) * J, F2.y() - std::sin(stupne(a2)) * J),
              F2);
    // Closes the ear along the middle of the body's line, which is painted later and hides the
    // seam.
    for (int i = 0; i <= 10; ++i) {
        c.lineTo(P(a2 + (a1 - a2) * i / 10, p.R));
    }
    c.closeSubpath();
    return c;
}

QPainterPath oci(const MaskotPoza& p) {
    const double rx = 0.37 * p.okoM, ry = 0.4 * p.okoM;
    const double cy = p.L + 0.45 + p.pohledY;
    QPainterPath c;
    c.setFillRule(Qt::WindingFill);
    for (const double cx : {p.pohledX - 0.86, p.pohledX + 0.86}) {
        // The change of shape at 0.34 hardly shows: at okoM 1 the ellipse is then 0.4 * 0.34 =
        // 0.136 half-high, and the line that replaces it 0.14.
        if (p.oko > 0.34) {
            const double v = ry * std::min(p.oko, 1.0);
            c.addEllipse(QPointF(cx, cy), rx, v);
        } else {
            const double o = std::max(p.oko, 0.0);
            // w grows from 0 to 0.2 as the eye closes, widening and bending the line. The line's
            // ends are drawn in by 0.14, which the round caps add back.
            const double w = (1 - o / 0.34) * 0.2;
            const double b = p.prohnuti;
            QPainterPath cara;
            cara.moveTo(cx - (rx + w) + 0.14, cy + 0.35 * b * w);
            cara.quadTo(QPointF(cx, cy - 1.65 * b * w),
                        QPointF(cx + (rx + w) - 0.14, cy + 0.35 * b * w));
            c.addPath(tahem(cara, 0.28));
        }
    }
    return c;
}

double vyskaKlid() {
    // Measured once. With y upwards bottom() is the largest y, here the ear tips.
    static const double vyska = [] {
        const MaskotPoza p;
        return std::max(ucho(p, p.uJa, true).boundingRect().bottom(),
                        ucho(p, p.uOst, false).boundingRect().bottom());
    }();
    return vyska;
}

double pulSirky() {
    static const double pul = [] {
        // The half width is taken about x = osa: the vita pose's right edge on one side, the left
        // side plus 0.5 on the other. The larger counts, with 0.1 to spare.
        const MaskotPoza p = MaskotPoza::pro({KveloMaskotStav::Druh::vita});
        return std::max(telo(p).boundingRect().right() - osa, p.R + osa + 0.5) + 0.1;
    }();
    return pul;
}

double pomerStran() {
    return 2 * pulSirky() / vyskaKlid();
}

QPainterPath doRamu(const QPainterPath& cesta, const QRectF& ramec) {
    // Scaled by height alone: y = 0 lands on the frame's lower edge, the resting height on its
    // upper edge and x = osa in the middle. The width is not looked at, so the frame should keep
    // to pomerStran.
    const double s = ramec.height() / vyskaKlid();
    const QTransform t(s, 0, 0, -s, ramec.center().x() - s * osa, ramec.bottom());
    return t.map(cesta);
}

}  // namespace MaskotGeometrie

MaskotPoza pozaPohledu(const KveloMaskotStav& stav, double zavreni, double velikost, bool tmavy,
                       bool omezitPohyb) {
    // With reduced motion the levels are fixed at 0.5: both ears turn by 0.61 and the gaze stays
    // centred, however the levels change.
    const KveloMaskotStav pouzity = stav.druh == KveloMaskotStav::Druh::naslouchaObe && omezitPohyb
                                        ? KveloMaskotStav::naslouchaObe(0.5, 0.5)
                                        : stav;
    MaskotPoza p = MaskotPoza::pro(pouzity, zavreni);
    if (velikost <= 48) {
        p = p.mala();
    }
    if (tmavy) {
        p.tl *= 0.95;
    }
    return p;
}

void kresliMaskota(QPainter& p, const QRectF& ramec, const MaskotPoza& poza,
                   const MaskotBarvy& barvy, double jaAktivni, double ostatniAktivni) {
    namespace G = MaskotGeometrie;
    const auto mezi = [](const QColor& a, const QColor& b, double t) {
        t = std::clamp(t, 0.0, 1.0);
        return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                                static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                                static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                                static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The ears come first because the body's line has to cover their lower ends.
    p.fillPath(G::doRamu(G::ucho(poza, poza.uJa, true), ramec),
               mezi(barvy.neaktivni, barvy.ja, jaAktivni));
    p.fillPath(G::doRamu(G::ucho(poza, poza.uOst, false), ramec),
               mezi(barvy.neaktivni, barvy.ostatni, ostatniAktivni));
    p.fillPath(G::doRamu(G::telo(poza), ramec), barvy.inkoust);
    p.fillPath(G::doRamu(G::oci(poza), ramec), barvy.inkoust);
    p.restore();
}

}  // namespace kvelo::KveloZnacka
