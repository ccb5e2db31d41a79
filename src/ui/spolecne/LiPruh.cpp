/*
 * Paints a rounded progress bar: a faint track over the full width and, on top, a fill as wide as
 * vyplneno() works out from the share.
 */
#include "ui/spolecne/LiPruh.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvelo {

LiPruh::LiPruh(double podil, LiBarva barva, QWidget* rodic)
    : QWidget(rodic), podil_(podil), barva_(barva) {}

void LiPruh::nastavPodil(double podil) {
    podil_ = podil;
    update();
}

void LiPruh::nastavBarvu(LiBarva barva, qreal pruhlednost) {
    barva_ = barva;
    pruhlednost_ = pruhlednost;
    update();
}

double LiPruh::vyplneno(double podil, double sirka) {
    // A share of 0.25 on a width of 200 gives 50, and 1.7 gives the full 200. NaN and infinity
    // count as 0, since clamp alone would let NaN through.
    return sirka * std::clamp(std::isfinite(podil) ? podil : 0.0, 0.0, 1.0);
}

void LiPruh::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool tmavy = liTmavy(*this);
    const qreal r = height() / 2.0;
    p.setBrush(LiBarvy::primarni.pro(tmavy, 0.09));
    p.drawRoundedRect(QRectF(rect()), r, r);
    const double plne = vyplneno(podil_, width());
    if (plne > 0) {
        p.setBrush(barva_.pro(tmavy, pruhlednost_));
        p.drawRoundedRect(QRectF(0, 0, plne, height()), r, r);
    }
}

}  // namespace kvelo
