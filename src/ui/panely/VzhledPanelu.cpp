#include "ui/panely/VzhledPanelu.h"

#include <QPainter>

namespace kvelo::VzhledPanelu {

QFont pismoTitulku() {
    QFont f;
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont pismoTextu() {
    QFont f;
    f.setPixelSize(12);
    return f;
}

QColor pozadi(bool tmavy) {
    return tmavy ? QColor(0x2B, 0x2B, 0x2E) : QColor(0xF6, 0xF6, 0xF6);
}

QColor text(bool tmavy) {
    return tmavy ? QColor(0xF2, 0xF2, 0xF7) : QColor(0x1C, 0x1C, 0x1E);
}

QColor vedlejsiText(bool tmavy) {
    return tmavy ? QColor(0xAE, 0xAE, 0xB2) : QColor(0x6C, 0x6C, 0x70);
}

QColor okraj(bool tmavy) {
    return tmavy ? QColor(255, 255, 255, 28) : QColor(0, 0, 0, 22);
}

void kresliKartu(QPainter& p, const QRectF& karta, qreal polomer, bool tmavy) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Rings that fade outwards from the card's edge.
    for (int i = stin; i > 0; --i) {
        p.setBrush(QColor(0, 0, 0, 4 + (stin - i) * (tmavy ? 3 : 2)));
        p.drawRoundedRect(karta.adjusted(-i, -i + 2, i, i + 2), polomer + i, polomer + i);
    }
    p.setBrush(pozadi(tmavy));
    p.setPen(QPen(okraj(tmavy), 1));
    p.drawRoundedRect(karta, polomer, polomer);
    p.restore();
}

}  // namespace kvelo::VzhledPanelu
