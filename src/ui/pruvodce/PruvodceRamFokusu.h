#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

// The keyboard-focus ring that lies outside a control, 3 beyond its shape, as
// the guide's push buttons, choice cards and marks show it. A widget cannot
// paint beyond its own rectangle, so the ring is a widget of its own on top
// of the window that follows the focused control. A control with keyboard
// focus calls, when it paints,
//
//   pruvodceRamFokusu(*this, tvar, polomer);  // tvar in its own coordinates
//
// and the window's one ring moves there; it hides as soon as the control
// loses focus, hides or goes away. A link draws its ring on its own edge
// (pruvodceFokus) and needs none of this.
namespace kvelo {

class PruvodceRamFokusu : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceRamFokusu(QWidget* okno);

    // Follows `ovladac`, ringing `tvar` (its coordinates) with `polomer`.
    void sleduj(QWidget& ovladac, const QRectF& tvar, qreal polomer);
    QWidget* ovladac() const { return ovladac_; }
    // The ringed shape grown by the outset, in the window's coordinates.
    QRectF kruh() const;

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;
    void paintEvent(QPaintEvent* udalost) override;

private:
    void umisti();

    QPointer<QWidget> ovladac_;
    QRectF tvar_;
    qreal polomer_ = 0;
    bool naplanovano_ = false;
};

void pruvodceRamFokusu(QWidget& ovladac, const QRectF& tvar, qreal polomer);

}  // namespace kvelo
