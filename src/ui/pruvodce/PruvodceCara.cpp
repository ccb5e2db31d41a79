/*
 * Paints the divider as a strip 0.75 high inside a widget fixed at 1, which takes the width its
 * layout offers.
 */
#include "ui/pruvodce/PruvodceCara.h"

#include "ui/pruvodce/PruvodceVzhled.h"

#include <QPainter>

namespace kvelo {

PruvodceCara::PruvodceCara(QWidget* rodic) : QWidget(rodic) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PruvodceCara::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRectF(0, 0, width(), 0.75), PruvodceBarvy::pro(*this).cara);
}

}  // namespace kvelo
