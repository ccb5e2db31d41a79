#include "ui/panely/VzhledPanelu.h"

#include <QPainter>

namespace kvelo::VzhledPanelu {

QFont pismoTitulku() {
    return LiPismo::pismo(LiPismo::Panely::titulek);
}

QFont pismoTextu() {
    return LiPismo::pismo(LiPismo::Panely::text);
}

void kresliKartu(QPainter& p, const QRectF& karta, qreal polomer, bool tmavy) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Rings that fade outwards from the card's edge.
    for (int i = stin; i > 0; --i) {
        p.setBrush(LiBarvy::cerna.stala((4 + (stin - i) * (tmavy ? 3 : 2)) / 255.0));
        p.drawRoundedRect(karta.adjusted(-i, -i + 2, i, i + 2), polomer + i, polomer + i);
    }
    p.setBrush(pozadi.pro(tmavy));
    p.setPen(QPen(okraj.pro(tmavy), 1));
    p.drawRoundedRect(karta, polomer, polomer);
    p.restore();
}

}  // namespace kvelo::VzhledPanelu
