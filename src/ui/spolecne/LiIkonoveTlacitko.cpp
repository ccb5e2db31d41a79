/*
 * Adds a centred symbol to LiTlacitko's flat button style: the base class paints the button, then
 * this class draws the symbol over it. The click action is optional and is connected once, in the
 * constructor.
 */
#include "ui/spolecne/LiIkonoveTlacitko.h"

#include "ui/spolecne/Symboly.h"

#include <QPainter>

namespace kvelo {

LiIkonoveTlacitko::LiIkonoveTlacitko(const QString& symbol, const QString& popis, int velikost,
                                     std::function<void()> akce, QWidget* rodic)
    : LiTlacitko(LiStyl::plochy(LiMiry::polomerIkonoveho, LiBarvy::primarni, 0, 0.07, 0.13), {},
                 rodic),
      symbolIkony_(symbol),
      velikost_(velikost) {
    setToolTip(popis);
    setAccessibleName(popis);
    setFixedSize(LiMiry::ikonoveTlacitko, LiMiry::ikonoveTlacitko);
    // An empty std::function would throw when called, so without an action nothing is connected.
    if (akce) {
        connect(this, &QAbstractButton::clicked, this, [akce = std::move(akce)] { akce(); });
    }
}

QSize LiIkonoveTlacitko::sizeHint() const {
    return {LiMiry::ikonoveTlacitko, LiMiry::ikonoveTlacitko};
}

void LiIkonoveTlacitko::nastavSymbolIkony(const QString& symbol) {
    symbolIkony_ = symbol;
    update();
}

void LiIkonoveTlacitko::paintEvent(QPaintEvent* udalost) {
    // Has to come first, or the button's fill would cover the symbol.
    LiTlacitko::paintEvent(udalost);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Halves are kept as fractions: a symbol of 16 in a button of 26 starts at 5, one of 15 at
    // 5.5.
    const QRectF ctverec((width() - velikost_) / 2.0, (height() - velikost_) / 2.0, velikost_,
                         velikost_);
    kresliSymbol(p, symbolIkony_, ctverec, LiBarvy::vedlejsi.pro(*this));
}

}  // namespace kvelo
