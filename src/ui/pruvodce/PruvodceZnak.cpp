/*
 * Paints one named symbol, centred in a widget of fixed size.
 */
#include "ui/pruvodce/PruvodceZnak.h"

#include "ui/spolecne/Symboly.h"

#include <QPainter>

#include <cmath>

namespace kvelo {

PruvodceZnak::PruvodceZnak(const QString& nazev, qreal velikost, std::optional<PruvodceBarva> barva,
                           int sirka, QWidget* rodic)
    : QWidget(rodic), nazev_(nazev), velikost_(velikost), barva_(barva) {
    const int strana = static_cast<int>(std::ceil(velikost));
    // The side is rounded up so that a fractional size fits, and sirka can only widen the box:
    // velikost 12.5 with sirka 20 gives 20 × 13, with sirka 0 it gives 13 × 13.
    setFixedSize(std::max(sirka, strana), strana);
    setAccessibleName({});
}

void PruvodceZnak::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool tmavy = PruvodceBarvy::tmavy(*this);
    // barva_ points to a palette field, so the colour follows the appearance at each paint.
    const QColor barva = barva_ ? PruvodceBarvy::pro(tmavy).*(*barva_) : pruvodceOranzova(tmavy);
    const QRectF ctverec((width() - velikost_) / 2, (height() - velikost_) / 2, velikost_,
                         velikost_);
    kresliNahradu(p, nazev_, ctverec, barva);
}

}  // namespace kvelo
