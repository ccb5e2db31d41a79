/*
 * Turns a push button into a card sized by the layout installed on it, whose child widgets let
 * mouse events through to it. Selection comes from outside through nastavVybrano and a click does
 * not change it; paintEvent layers fill, border, selection outline and focus ring in that order.
 */
#include "ui/pruvodce/PruvodceVolba.h"

#include "ui/pruvodce/PruvodceKresbaOvladacu.h"
#include "ui/pruvodce/PruvodceRamFokusu.h"

#include <QChildEvent>
#include <QLayout>
#include <QPainter>

namespace kvelo {

PruvodceVolba::PruvodceVolba(QWidget* rodic) : QPushButton(rodic) {
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PruvodceVolba::nastavVybrano(bool vybrano) {
    if (vybrano != vybrano_) {
        vybrano_ = vybrano;
        // QAbstractButton ignores setChecked while the button is not checkable, so this call has
        // to come first.
        setCheckable(true);
        setChecked(vybrano);
        update();
    }
}

QSize PruvodceVolba::sizeHint() const {
    return layout() ? layout()->sizeHint() : QSize(0, 0);
}

QSize PruvodceVolba::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QSize(0, 0);
}

void PruvodceVolba::childEvent(QChildEvent* udalost) {
    // The card takes the clicks on its content.
    if (udalost->added() && udalost->child()->isWidgetType()) {
        static_cast<QWidget*>(udalost->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QPushButton::childEvent(udalost);
}

void PruvodceVolba::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool tmavy = PruvodceBarvy::tmavy(*this);
    // In light mode the card gives up 0.75 px at the bottom so that its shadow, the same shape
    // moved down by 0.75, still fits: at height 60 the card ends at 59.25 and the shadow at 60.
    const QRectF tvar = QRectF(rect()).adjusted(0, 0, 0, tmavy ? 0 : -0.75);
    if (tmavy) {
        pruvodceVypln(p, tvar, polomer, pruvodceBila(isDown() ? 0.11 : 0.07));
    } else {
        pruvodceVypln(p, tvar.translated(0, 0.75), polomer, pruvodceCerna(0.08));
        pruvodceVypln(p, tvar, polomer,
                      isDown() ? LiBarvy::Pruvodce::stisknutaVolba.pro(tmavy) : pruvodceBila(1));
        pruvodceObrys(p, tvar, polomer, 0.75, pruvodceCerna(0.10));
    }
    if (vybrano_) {
        pruvodceObrys(p, tvar, polomer, 1.5, PruvodceBarvy::pro(tmavy).ja);
    }
    if (pruvodceMaFokus(*this)) {
        pruvodceRamFokusu(*this, tvar, polomer);
    }
}

}  // namespace kvelo
