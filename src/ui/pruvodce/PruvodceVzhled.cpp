/*
 * Resolves the guide's palette from the shared colour table and draws its rounded shapes. Each of
 * the two palettes is built once, on first use, and kept; the overloads of pro pick one by flag or
 * by widget and return a copy. The fill and outline helpers leave their pen and brush set on the
 * painter, while the focus ring restores its state.
 */
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace kvelo {

namespace {

// The values fill PruvodceBarvy by position, so their order must match its fields; all are QColor,
// and a swapped pair would still compile.
PruvodceBarvy barvy(bool tmavy) {
    namespace B = LiBarvy::Pruvodce;
    const auto c = [tmavy](const LiBarva& barva) { return barva.pro(tmavy); };
    return {
        c(B::okno),
        c(B::panel),
        c(B::panelObrys),
        c(B::karta),
        c(B::cara),
        c(B::t1),
        c(B::t2),
        c(B::t3),
        c(LiBarvy::ja),
        c(LiBarvy::ostatni),
        c(LiBarvy::ostatniTextOkna),
        c(LiBarvy::inkoust),
        c(B::neaktivni),
        c(LiBarvy::cervena),
        c(B::tlacitko),
        c(B::pilulka),
        c(B::dlazdice),
        c(B::citace),
        c(B::citaceProuzek),
    };
}

}  // namespace

const PruvodceBarvy& PruvodceBarvy::svetle() {
    static const PruvodceBarvy b = barvy(false);
    return b;
}

const PruvodceBarvy& PruvodceBarvy::tmave() {
    static const PruvodceBarvy b = barvy(true);
    return b;
}

PruvodceBarvy PruvodceBarvy::pro(bool tmavy) {
    return tmavy ? tmave() : svetle();
}

bool PruvodceBarvy::tmavy(const QWidget& widget) {
    return liTmavy(widget);
}

PruvodceBarvy PruvodceBarvy::pro(const QWidget& widget) {
    return pro(tmavy(widget));
}

QColor pruvodceOranzova(bool tmavy) {
    return LiBarvy::oranzova.pro(tmavy);
}

void pruvodceFokus(QPainter& malir, const QPalette& paleta, const QRectF& tvar, qreal polomer,
                   qreal odsazeni) {
    const qreal s = PruvodceMiry::fokusSirka;
    // The pen is centred on its path: half its width inward of the ring's
    // outer edge.
    const QRectF kruh =
        tvar.adjusted(-odsazeni + s / 2, -odsazeni + s / 2, odsazeni - s / 2, odsazeni - s / 2);
    // With a 3 px pen, odsazeni 5 and polomer 8, the path runs 3.5 px outside the shape with a
    // radius of 11.5, which puts the ring's outer edge 5 px out.
    const qreal r = std::max<qreal>(0, polomer + odsazeni - s / 2);
    malir.save();
    malir.setRenderHint(QPainter::Antialiasing);
    malir.setBrush(Qt::NoBrush);
    malir.setPen(QPen(paleta.color(QPalette::Highlight), s));
    malir.drawRoundedRect(kruh, r, r);
    malir.restore();
}

void pruvodceVypln(QPainter& malir, const QRectF& tvar, qreal polomer, const QBrush& stetec) {
    malir.setPen(Qt::NoPen);
    malir.setBrush(stetec);
    malir.drawRoundedRect(tvar, polomer, polomer);
}

void pruvodceObrys(QPainter& malir, const QRectF& tvar, qreal polomer, qreal sirka,
                   const QColor& barva) {
    // Half the pen falls on each side of the path: a 1.5 px border on radius 10 runs 0.75 px
    // inside the edge with radius 9.25.
    const QRectF r = tvar.adjusted(sirka / 2, sirka / 2, -sirka / 2, -sirka / 2);
    const qreal rr = std::max<qreal>(0, polomer - sirka / 2);
    malir.setBrush(Qt::NoBrush);
    malir.setPen(QPen(barva, sirka));
    malir.drawRoundedRect(r, rr, rr);
}

}  // namespace kvelo
