/*
 * Paints one symbol centred in a fixed square and repaints it when its name or colour changes.
 */
#include "ui/ai/PASymbol.h"

#include "ui/spolecne/Symboly.h"

#include <QPainter>

namespace kvelo {

PASymbol::PASymbol(const QString& nazev, int velikost, int box, LiBarva barva, QWidget* rodic)
    : QWidget(rodic), nazev_(nazev), velikost_(velikost), barva_(barva) {
    setFixedSize(box, box);
    setAccessibleName({});
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PASymbol::nastav(const QString& nazev, LiBarva barva) {
    nazev_ = nazev;
    barva_ = barva;
    update();
}

void PASymbol::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Dividing by 2.0 keeps half pixels: a symbol of 15 in a box of 24 starts at 4.5, where whole
    // numbers would put it at 4.
    const QRectF ctverec((width() - velikost_) / 2.0, (height() - velikost_) / 2.0, velikost_,
                         velikost_);
    // Painted, not the theme's: the state is told by the colour.
    kresliNahradu(p, nazev_, ctverec, barva_.pro(*this));
}

}  // namespace kvelo
