/*
 * Draws the focus ring as a separate child of the window, so that it can reach outside the control
 * it surrounds. A control calls pruvodceRamFokusu() with its shape; the window's single ring then
 * follows that control through an event filter, and a later call from another control takes it
 * over.
 */
#include "ui/pruvodce/PruvodceRamFokusu.h"

#include "ui/pruvodce/PruvodceVzhled.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace kvelo {

PruvodceRamFokusu::PruvodceRamFokusu(QWidget* okno) : QWidget(okno) {
    // The ring lies over the control, so mouse events have to pass through to it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void PruvodceRamFokusu::sleduj(QWidget& ovladac, const QRectF& tvar, qreal polomer) {
    if (ovladac_ != &ovladac) {
        if (ovladac_) {
            ovladac_->removeEventFilter(this);
        }
        ovladac_ = &ovladac;
        ovladac.installEventFilter(this);
    }
    tvar_ = tvar;
    polomer_ = polomer;
    // Called while the control paints: the ring moves after that paint.
    if (!naplanovano_) {
        // Further calls before the timer fires only update the shape; the one pending move uses
        // the latest.
        naplanovano_ = true;
        QTimer::singleShot(0, this, [this] {
            naplanovano_ = false;
            umisti();
        });
    }
}

QRectF PruvodceRamFokusu::kruh() const {
    if (!ovladac_) {
        return {};
    }
    const qreal o = PruvodceMiry::fokusOdsazeni;
    // The shape is widened by the offset, then moved into the window's coordinates. With an offset
    // of 3, a 20 by 20 shape at 0,0 becomes 26 by 26 at -3,-3 before the move.
    return tvar_.adjusted(-o, -o, o, o).translated(ovladac_->mapTo(parentWidget(), QPoint(0, 0)));
}

void PruvodceRamFokusu::umisti() {
    if (!ovladac_ || !ovladac_->hasFocus() || !ovladac_->isVisible()) {
        hide();
        return;
    }
    // One spare pixel on each side leaves room for the smoothed edge.
    setGeometry(kruh().toAlignedRect().adjusted(-1, -1, 1, 1));
    raise();
    show();
    update();
}

// Only watches: the event is passed on and still reaches the control.
bool PruvodceRamFokusu::eventFilter(QObject* objekt, QEvent* udalost) {
    if (objekt == ovladac_) {
        switch (udalost->type()) {
            case QEvent::FocusOut:
            case QEvent::Hide:
            case QEvent::EnabledChange:
                hide();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                umisti();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(objekt, udalost);
}

void PruvodceRamFokusu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // From window to own coordinates; the adjustment below takes the offset off again, leaving the
    // control's own shape.
    const QRectF r = kruh().translated(-pos());
    const qreal o = PruvodceMiry::fokusOdsazeni;
    pruvodceFokus(p, palette(), r.adjusted(o, o, -o, -o), polomer_);
}

void pruvodceRamFokusu(QWidget& ovladac, const QRectF& tvar, qreal polomer) {
    QWidget* okno = ovladac.window();
    // Direct children only, so a ring deeper in the tree is not picked up. A new one belongs to
    // the window.
    auto* ram = okno->findChild<PruvodceRamFokusu*>(QString(), Qt::FindDirectChildrenOnly);
    if (!ram) {
        ram = new PruvodceRamFokusu(okno);
    }
    ram->sleduj(ovladac, tvar, polomer);
}

}  // namespace kvelo
