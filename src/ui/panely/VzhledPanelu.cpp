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
    // Rings that fade outwards from the card's edge, a little lower than
    // the card as if lit from above. The widest ring, moved down, still
    // ends a pixel inside the `stin` pixels the window leaves around the
    // card: a ring that reached the window's edge would end in a hard line
    // there.
    constexpr int posun = 2;
    constexpr int kruhu = stin - posun - 1;
    for (int i = kruhu; i > 0; --i) {
        p.setBrush(LiBarvy::cerna.stala((4 + (kruhu - i) * (tmavy ? 3 : 2)) / 255.0));
        p.drawRoundedRect(karta.adjusted(-i, -i + posun, i, i + posun), polomer + i, polomer + i);
    }
    p.setBrush(pozadi.pro(tmavy));
    p.setPen(QPen(okraj.pro(tmavy), 1));
    p.drawRoundedRect(karta, polomer, polomer);
    p.restore();
}

}  // namespace kvelo::VzhledPanelu
