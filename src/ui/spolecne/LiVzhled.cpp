/*
 * Picks a colour pair's half by the window colour's lightness, 127 counting as dark and 128 as
 * light, and builds fonts in whole pixels.
 */
#include "ui/spolecne/LiVzhled.h"

namespace kvelo {

bool liTmavy(const QPalette& paleta) {
    return paleta.window().color().lightness() < 128;
}

QColor LiBarva::pro(bool tmavy, qreal pruhlednost) const {
    QColor barva = QColor::fromRgb(tmavy ? tmava : svetla);
    // The two opacities multiply: 0.45 at 0.5 gives 0.225.
    barva.setAlphaF(float((tmavy ? pruhlednostTmava : pruhlednostSvetla) * pruhlednost));
    return barva;
}

namespace LiPismo {

QFont pismo(qreal px, QFont::Weight vaha) {
    QFont f;
    f.setPixelSize(qRound(px));
    f.setWeight(vaha);
    return f;
}

QFont na(QFont zaklad, LiStylPisma styl) {
    zaklad.setPixelSize(styl.px);
    zaklad.setWeight(styl.vaha);
    return zaklad;
}

}  // namespace LiPismo
}  // namespace kvelo
