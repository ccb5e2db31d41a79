#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace kvelo {

// One level bar of a meter: a rectangle with round ends, antialiased, in
// `barva`.
void liNamalujSloupec(QPainter& p, const QRectF& obdelnik, const QColor& barva);

// The same bar in a frame of a glide, at `pruhlednost` of `barva`. A gliding
// row places each bar at a new fraction of a pixel in every frame, so no
// exactly drawn bar repeats, and drawing them all anew is nearly half of
// what an open popover costs while it records. Here the bar's place and
// size on the device are rounded to an eighth of a pixel, its picture is
// drawn once and then copied, and its opacity is applied as it is copied:
// a bar keeps a few pictures for the three seconds it crosses the row. It
// lies at most an eighth of a pixel from the exact bar, for the hundredths
// of a second a frame shows; a row at rest is drawn exactly. The pictures
// are kept in one store of bounded size. Main thread only.
void liNamalujKlouzajiciSloupec(QPainter& p, const QRectF& obdelnik, const QColor& barva,
                                qreal pruhlednost);

}  // namespace kvelo
