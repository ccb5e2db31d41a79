/*
 * Paints a rounded fill and then a 0.75 outline over it, in palette colours fetched at each paint,
 * behind children that the column places edge to edge.
 */
#include "ui/pruvodce/PruvodceKarta.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

PruvodceKarta::PruvodceKarta(QWidget* rodic) : QWidget(rodic), obsah_(new QVBoxLayout(this)) {
    obsah_->setContentsMargins(0, 0, 0, 0);
    obsah_->setSpacing(0);
}

void PruvodceKarta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PruvodceBarvy b = PruvodceBarvy::pro(*this);
    pruvodceVypln(p, QRectF(rect()), polomer, b.karta);
    pruvodceObrys(p, QRectF(rect()), polomer, 0.75, b.cara);
}

}  // namespace kvelo
