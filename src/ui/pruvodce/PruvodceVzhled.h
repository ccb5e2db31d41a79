#pragma once

#include "ui/spolecne/LiVzhled.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>

class QPainter;
class QPalette;
class QWidget;

// The first-run guide's own look, the same whatever the desktop's accent:
//
// - PruvodceBarvy: the palette, nineteen named colours resolved from the
//   shared table's roles (LiBarvy, most of them LiBarvy::Pruvodce) for the
//   light or the dark appearance. A view takes `PruvodceBarvy::pro(*this)`
//   each time it paints and names colours by field (`b.t1`, `b.ja`);
//   nothing is cached across a palette change.
// - PruvodceMiry: the guide's sizes in pixels (a point of the design is one
//   device-independent pixel), from the shared table: the window, the
//   building blocks and each step's layout.
// - PruvodcePismo: the guide's text styles, from the shared table.
// - pruvodceFokus: paints the 3-pixel keyboard-focus ring (a link along its
//   own edge; the other controls through PruvodceRamFokusu, outside it).
// - pruvodceVypln, pruvodceObrys: a rounded rectangle filled, or bordered
//   inside its edge, as the guide's cards, capsules and marks are drawn.
namespace kvelo {

struct PruvodceBarvy {
    QColor okno;
    QColor panel;
    QColor panelObrys;
    QColor karta;
    QColor cara;
    QColor t1;
    QColor t2;
    QColor t3;
    QColor ja;
    QColor ostatni;
    QColor ostatniText;
    QColor inkoust;
    QColor neaktivni;
    QColor cervena;
    QColor tlacitko;
    QColor pilulka;
    QColor dlazdice;
    QColor citace;
    QColor citaceProuzek;

    static const PruvodceBarvy& svetle();
    static const PruvodceBarvy& tmave();
    // A copy of the dark palette for a dark scheme, else of the light one.
    static PruvodceBarvy pro(bool tmavy);
    // Dark when the widget's palette window colour is dark.
    static PruvodceBarvy pro(const QWidget& widget);
    static bool tmavy(const QWidget& widget);

    bool operator==(const PruvodceBarvy&) const = default;
};

namespace PruvodceMiry = LiMiryPruvodce;
namespace PruvodcePismo = LiPismo::Pruvodce;

// The desktop's warning orange, for warning notes and the problem mark.
QColor pruvodceOranzova(bool tmavy);

// The keyboard-focus ring along a rounded rectangle grown by `odsazeni` on
// every side, in the desktop's highlight colour.
void pruvodceFokus(QPainter& malir, const QPalette& paleta, const QRectF& tvar, qreal polomer,
                   qreal odsazeni = PruvodceMiry::fokusOdsazeni);

// Fills a rounded rectangle without a pen.
void pruvodceVypln(QPainter& malir, const QRectF& tvar, qreal polomer, const QBrush& stetec);

// A border `sirka` wide drawn inside the edge of a rounded rectangle.
void pruvodceObrys(QPainter& malir, const QRectF& tvar, qreal polomer, qreal sirka,
                   const QColor& barva);

}  // namespace kvelo
