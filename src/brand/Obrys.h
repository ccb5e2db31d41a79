#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

// Recorded outlines: every brand graphic is built from these steps in a grid
// with y growing upwards, angles in radians counter-clockwise from the
// positive x axis, and turned into a path only when it is drawn.
namespace kvelo::KveloZnacka {

namespace krok {
struct Presun {
    QPointF p;
    bool operator==(const Presun&) const = default;
};
struct Cara {
    QPointF p;
    bool operator==(const Cara&) const = default;
};
// An elliptical arc from angle `od` to `k`; `poSmeru` is clockwise, the angle
// decreasing on the way.
struct Oblouk {
    QPointF stred;
    double rx, ry, od, k;
    bool poSmeru;
    bool operator==(const Oblouk&) const = default;
};
struct Kvadr {
    QPointF ridici, k;
    bool operator==(const Kvadr&) const = default;
};
struct Kubika {
    QPointF r1, r2, k;
    bool operator==(const Kubika&) const = default;
};
struct Zavrit {
    bool operator==(const Zavrit&) const = default;
};
}  // namespace krok

using Krok =
    std::variant<krok::Presun, krok::Cara, krok::Oblouk, krok::Kvadr, krok::Kubika, krok::Zavrit>;

// The end angle of an arc brought within one turn of its start in the arc's
// direction: clockwise it ends at most a tolerance after the start and at
// most one turn before it, counter-clockwise the other way round.
double normalizujKonec(double od, double k, bool poSmeru);

// Appends an elliptical arc to a path as cubic Béziers of at most a quarter
// turn each, under the map (u, v) → (stred.x + rx·u, stred.y + ry·v) of the
// unit circle. Like a drawing context's arc it first draws a line from the
// current point to the arc's start, or starts a new subpath there when the
// path has no element yet.
void pridejOblouk(QPainterPath& cesta, QPointF stred, double rx, double ry, double od, double k,
                  bool poSmeru);

class Obrys {
public:
    std::vector<Krok> kroky;

    void presun(double x, double y);
    void cara(double x, double y);
    void cara(QPointF p);
    void kvadr(QPointF ridici, QPointF k);
    void kubika(QPointF r1, QPointF r2, QPointF k);
    // A circular arc unless a second, vertical radius is given.
    void oblouk(QPointF stred, double r, std::optional<double> ry, double od, double k,
                bool poSmeru);
    void zavrit();

    // The outline as a path under the non-zero winding rule.
    QPainterPath cesta() const;
    // Every point p becomes (dx + p.x·meritko, dy + p.y·meritko); arcs keep
    // their angles and direction.
    Obrys posunuty(double dx, double dy, double meritko = 1.0) const;

    bool operator==(const Obrys&) const = default;
};

Obrys operator+(const Obrys& a, const Obrys& b);

// The direction of p seen from q.
double uhel(QPointF p, QPointF q);

// The two intersections of two circles. Circles that do not meet give their
// base point twice; concentric ones, which have no base point, give the
// first centre twice.
std::pair<QPointF, QPointF> prusecikKruznic(QPointF c1, double r1, QPointF c2, double r2);

QPainterPath kruh(QPointF c, double r);
// A rounded rectangle whose corners keep a continuous curvature into the
// straight sides (no visible kink where the corner starts).
QPainterPath squircle(QRectF obdelnik, double polomer);
QPainterPath posun(const QPainterPath& cesta, double dx, double dy);

}  // namespace kvelo::KveloZnacka
