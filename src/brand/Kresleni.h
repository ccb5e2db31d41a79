#pragma once

#include "brand/Paleta.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <functional>
#include <memory>

// Drawing helpers on QPainter for outlines in the grid with y upwards: a
// canvas whose painter flips y once, fills, gradients, shadows and
// transparency layers. All of them work on whatever transform and clip the
// painter has.
namespace kvelo::KveloZnacka {

// A transparent picture of sirka × vyska points at a scale (device pixels per
// point), with a painter whose user space has y upwards and the origin at the
// lower left corner.
class Platno {
public:
    Platno(double sirka, double vyska, double meritko = 1.0);
    ~Platno();
    Platno(const Platno&) = delete;
    Platno& operator=(const Platno&) = delete;

    QPainter& malir() { return *malir_; }
    // Ends the drawing; the picture carries the scale as its pixel ratio.
    QImage obrazek();

private:
    QImage obrazek_;
    std::unique_ptr<QPainter> malir_;
};

// A shadow as a drawing context casts it: the shape's alpha moved, blurred
// and painted in a colour beneath the shape. The offset is in user units,
// the blur in user units as well (roughly twice the Gaussian's deviation).
struct Stin {
    QPointF posun;
    double rozmazani = 0;
    QColor barva;
};

// Fills with the non-zero winding rule.
void vypln(QPainter& p, const QPainterPath& cesta, const QColor& barva);
// Fills a path with a shadow beneath it.
void vyplnSeStinem(QPainter& p, const QPainterPath& cesta, const QBrush& vypln, const Stin& stin);

// A vertical two-colour gradient from `od` to `do_` inside a path; extended
// beyond both ends unless `rozsirit` is off, when nothing is drawn outside
// its range.
void gradient(QPainter& p, const QPainterPath& cesta, const QColor& h1, const QColor& h2, double od,
              double do_, bool rozsirit = true);
inline void gradient(QPainter& p, const QPainterPath& cesta, Hex h1, Hex h2, double od,
                     double do_) {
    gradient(p, cesta, barva(h1), barva(h2), od, do_);
}

// Draws into an offscreen picture of the painter's device with the same
// transform and composites it with an opacity, under the painter's clip.
void vrstva(QPainter& p, double alfa, const std::function<void(QPainter&)>& kresli);

// Path with the given fill rule (a copy).
QPainterPath sPravidlem(QPainterPath cesta, Qt::FillRule pravidlo);

// Blurs the alpha of a premultiplied picture with three box passes, close to
// a Gaussian of that deviation in pixels.
void rozmazAlfu(QImage& obrazek, double odchylka);

}  // namespace kvelo::KveloZnacka
