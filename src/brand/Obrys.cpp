#include "brand/Obrys.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvelo::KveloZnacka {
namespace {

constexpr double epsilon = 1e-9;
constexpr double otocka = 2 * std::numbers::pi;

template <class... F>
struct Prehled : F... {
    using F::operator()...;
};
template <class... F>
Prehled(F...) -> Prehled<F...>;

QPointF posunBod(QPointF p, double dx, double dy, double meritko) {
    return {dx + p.x() * meritko, dy + p.y() * meritko};
}

}  // namespace

double normalizujKonec(double od, double k, bool poSmeru) {
    if (!std::isfinite(od) || !std::isfinite(k)) {
        return k;
    }
    if (poSmeru) {
        while (k > od + epsilon) {
            k -= otocka;
        }
        while (od - k > otocka + epsilon) {
            k += otocka;
        }
    } else {
        while (k < od - epsilon) {
            k += otocka;
        }
        while (k - od > otocka + epsilon) {
            k -= otocka;
        }
    }
    return k;
}

void pridejOblouk(QPainterPath& cesta, QPointF stred, double rx, double ry, double od, double k,
                  bool poSmeru) {
    const double konec = normalizujKonec(od, k, poSmeru);
    const auto bod = [&](double u, double v) {
        return QPointF(stred.x() + rx * u, stred.y() + ry * v);
    };
    const QPointF zacatek = bod(std::cos(od), std::sin(od));
    if (cesta.elementCount() == 0) {
        cesta.moveTo(zacatek);
    } else {
        cesta.lineTo(zacatek);
    }
    const double rozsah = konec - od;
    if (!std::isfinite(rozsah) || std::abs(rozsah) < epsilon) {
        return;
    }
    const int dilu =
        std::max(1, static_cast<int>(std::ceil(std::abs(rozsah) / (std::numbers::pi / 2) - 1e-12)));
    const double krok = rozsah / dilu;
    // The control distance of a circular arc of angle `krok` on the unit
    // circle; the affine map keeps the approximation's error small for the
    // ellipse too.
    const double t = 4.0 / 3.0 * std::tan(krok / 4);
    double a = od;
    for (int i = 0; i < dilu; ++i) {
        const double b = (i + 1 == dilu) ? konec : a + krok;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        cesta.cubicTo(bod(ca - t * sa, sa + t * ca), bod(cb + t * sb, sb - t * cb), bod(cb, sb));
        a = b;
    }
}

void Obrys::presun(double x, double y) {
    kroky.emplace_back(krok::Presun{{x, y}});
}
void Obrys::cara(double x, double y) {
    kroky.emplace_back(krok::Cara{{x, y}});
}
void Obrys::cara(QPointF p) {
    kroky.emplace_back(krok::Cara{p});
}
void Obrys::kvadr(QPointF ridici, QPointF k) {
    kroky.emplace_back(krok::Kvadr{ridici, k});
}
void Obrys::kubika(QPointF r1, QPointF r2, QPointF k) {
    kroky.emplace_back(krok::Kubika{r1, r2, k});
}
void Obrys::zavrit() {
    kroky.emplace_back(krok::Zavrit{});
}

void Obrys::oblouk(QPointF stred, double r, std::optional<double> ry, double od, double k,
                   bool poSmeru) {
    kroky.emplace_back(
        krok::Oblouk{stred, r, ry.value_or(r), od, normalizujKonec(od, k, poSmeru), poSmeru});
}

QPainterPath Obrys::cesta() const {
    QPainterPath cesta;
    for (const Krok& k : kroky) {
        std::visit(Prehled{
                       [&](const krok::Presun& s) { cesta.moveTo(s.p); },
                       [&](const krok::Cara& s) { cesta.lineTo(s.p); },
                       [&](const krok::Oblouk& s) {
                           pridejOblouk(cesta, s.stred, s.rx, s.ry, s.od, s.k, s.poSmeru);
                       },
                       [&](const krok::Kvadr& s) { cesta.quadTo(s.ridici, s.k); },
                       [&](const krok::Kubika& s) { cesta.cubicTo(s.r1, s.r2, s.k); },
                       [&](const krok::Zavrit&) { cesta.closeSubpath(); },
                   },
                   k);
    }
    // Set last: an empty path that has a fill rule already holds a move to
    // the origin, and an arc at the start would draw a line from there.
    cesta.setFillRule(Qt::WindingFill);
    return cesta;
}

Obrys Obrys::posunuty(double dx, double dy, double meritko) const {
    Obrys vysledek;
    vysledek.kroky.reserve(kroky.size());
    const auto p = [&](QPointF b) { return posunBod(b, dx, dy, meritko); };
    for (const Krok& k : kroky) {
        vysledek.kroky.push_back(
            std::visit(Prehled{
                           [&](const krok::Presun& s) -> Krok { return krok::Presun{p(s.p)}; },
                           [&](const krok::Cara& s) -> Krok { return krok::Cara{p(s.p)}; },
                           [&](const krok::Oblouk& s) -> Krok {
                               return krok::Oblouk{p(s.stred), s.rx * meritko, s.ry * meritko, s.od,
                                                   s.k,        s.poSmeru};
                           },
                           [&](const krok::Kvadr& s) -> Krok {
                               return krok::Kvadr{p(s.ridici), p(s.k)};
                           },
                           [&](const krok::Kubika& s) -> Krok {
                               return krok::Kubika{p(s.r1), p(s.r2), p(s.k)};
                           },
                           [&](const krok::Zavrit& s) -> Krok { return s; },
                       },
                       k));
    }
    return vysledek;
}

Obrys operator+(const Obrys& a, const Obrys& b) {
    Obrys vysledek = a;
    vysledek.kroky.insert(vysledek.kroky.end(), b.kroky.begin(), b.kroky.end());
    return vysledek;
}

double uhel(QPointF p, QPointF q) {
    return std::atan2(p.y() - q.y(), p.x() - q.x());
}

std::pair<QPointF, QPointF> prusecikKruznic(QPointF c1, double r1, QPointF c2, double r2) {
    const QPointF d = c2 - c1;
    const double vzdalenost = std::hypot(d.x(), d.y());
    // Concentric circles have no line through both centres and so no base
    // point; dividing by their distance would give points that are not
    // numbers and spoil every arc built from them.
    if (vzdalenost < epsilon) {
        return {c1, c1};
    }
    const double a = (r1 * r1 - r2 * r2 + vzdalenost * vzdalenost) / (2 * vzdalenost);
    const double h = std::sqrt(std::max(r1 * r1 - a * a, 0.0));
    const QPointF b = c1 + d * (a / vzdalenost);
    const double ux = d.x() / vzdalenost, uy = d.y() / vzdalenost;
    return {QPointF(b.x() + h * uy, b.y() - h * ux), QPointF(b.x() - h * uy, b.y() + h * ux)};
}

QPainterPath kruh(QPointF c, double r) {
    QPainterPath cesta;
    cesta.setFillRule(Qt::WindingFill);
    cesta.addEllipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    return cesta;
}

QPainterPath squircle(QRectF o, double polomer) {
    // A corner of radius r reaches 1.528665 r along each side and is made of
    // three curves whose curvature grows from zero, as a continuous corner
    // is; a radius that would make two corners overlap is reduced.
    const double r = std::clamp(polomer, 0.0, std::min(o.width(), o.height()) / 2 / 1.52866483);
    QPainterPath cesta;
    cesta.setFillRule(Qt::WindingFill);
    if (o.isEmpty()) {
        return cesta;
    }
    // One corner in a frame where (0, 0) is the corner, `a` runs along the
    // side it comes from and `b` along the side it goes to.
    const auto roh = [&](QPointF vrchol, QPointF a, QPointF b) {
        const auto m = [&](double u, double v) { return vrchol + a * (u * r) + b * (v * r); };
        cesta.lineTo(m(1.52866483, 0));
        cesta.cubicTo(m(1.08849296, 0), m(0.86840694, 0), m(0.63149399, 0.07491100));
        cesta.cubicTo(m(0.37282392, 0.16905422), m(0.16905422, 0.37282392),
                      m(0.07491100, 0.63149399));
        cesta.cubicTo(m(0, 0.86840694), m(0, 1.08849296), m(0, 1.52866483));
    };
    // In a frame with y upwards, walked counter-clockwise: right side, top,
    // left side, bottom.
    cesta.moveTo(o.left() + 1.52866483 * r, o.top());
    roh({o.right(), o.top()}, {-1, 0}, {0, 1});
    roh({o.right(), o.bottom()}, {0, -1}, {-1, 0});
    roh({o.left(), o.bottom()}, {1, 0}, {0, -1});
    roh({o.left(), o.top()}, {0, 1}, {1, 0});
    cesta.closeSubpath();
    return cesta;
}

QPainterPath posun(const QPainterPath& cesta, double dx, double dy) {
    return cesta.translated(dx, dy);
}

}  // namespace kvelo::KveloZnacka
