#pragma once

#include "brand/Paleta.h"
#include "brand/ZnackaM.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

// The application icon: a rounded-square body with a soft shadow, a
// gradient and a thin rim, and on it the two-tone M with gradients, shadows
// and an inner bevel. 16 and 32 use whole-pixel geometry without shadows,
// 64 and 128 tuned proportions, every other size the 1024 design scaled.
namespace kvelo::KveloZnacka {

struct IkonaGeo {
    M m;
    double x, y;  // where the M's left edge and baseline lie
    QRectF telo;
    double polomer;
    bool detail;  // shadows and bevels
    double k;     // size / 1024
};

IkonaGeo ikonaGeo(double velikost);

// Draws the icon into (0, 0, velikost, velikost) of a painter with y
// upwards. `plne` leaves out the rounded body and its shadow and fills the
// whole canvas, for hosts that apply their own mask.
void kresliIkonu(QPainter& p, double velikost, Vzhled vzhled, bool plne = false);

// The icon as a picture of velikost × velikost pixels.
QImage obrazekIkony(int velikost, Vzhled vzhled, bool plne = false);

}  // namespace kvelo::KveloZnacka
