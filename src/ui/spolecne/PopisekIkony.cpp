/*
 * Draws an icon label at the density of the device being painted on: nastavIkonu stores the icon,
 * size and mode, and paintEvent asks the icon for a pixmap again.
 */
#include "ui/spolecne/PopisekIkony.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyle>

namespace kvelo {

qreal hustotaKresleni(const QPainter& malir) {
    const QPaintEngine* stroj = malir.paintEngine();
    const QPaintDevice* cil = stroj && stroj->paintDevice() ? stroj->paintDevice() : malir.device();
    return cil ? cil->devicePixelRatioF() : 1.0;
}

PopisekIkony::PopisekIkony(QWidget* rodic) : QLabel(rodic) {}

void PopisekIkony::nastavIkonu(const QIcon& ikona, const QSize& velikost, QIcon::Mode rezim) {
    ikona_ = ikona;
    velikost_ = velikost;
    rezim_ = rezim;
    setPixmap(ikona.pixmap(velikost, devicePixelRatioF(), rezim));
}

void PopisekIkony::paintEvent(QPaintEvent* udalost) {
    // With no icon stored, or a null one, QLabel paints its own text or pixmap.
    if (ikona_.isNull()) {
        QLabel::paintEvent(udalost);
        return;
    }
    QPainter p(this);
    // Resolves the label's alignment for right-to-left layouts too.
    const QRect misto = QStyle::alignedRect(layoutDirection(),
                                            QStyle::visualAlignment(layoutDirection(), alignment()),
                                            velikost_, contentsRect());
    p.drawPixmap(misto, ikona_.pixmap(velikost_, hustotaKresleni(p), rezim_));
}

}  // namespace kvelo
