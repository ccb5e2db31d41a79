/*
 * Paints the icon through the subclass's paint() into a fresh pixmap of the requested size,
 * cleared to transparent first.
 */
#include "ui/spolecne/KreslenaIkona.h"

#include <QPainter>

namespace kvelo {

QPixmap KreslenaIkona::pixmap(const QSize& velikost, QIcon::Mode rezim, QIcon::State stav) {
    QPixmap obraz(velikost);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    paint(&p, QRect(QPoint(0, 0), velikost), rezim, stav);
    return obraz;
}

}  // namespace kvelo
