/*
 * Wraps a content widget in a frameless window that is larger than its visible card by V::stin on
 * each side, where paintEvent draws the shadow. ukazBezAktivace notes which window has the
 * keyboard before the panel appears, and setVisible hands it back on hiding if the panel holds it
 * by then. prolni runs one animation at a time for opacity and position, and its callback comes
 * after the final state is set.
 */
#include "ui/panely/LiPanel.h"

#include "platform/okna/OknaNahore.h"
#include "ui/panely/VzhledPanelu.h"
#include "ui/spolecne/LiVzhled.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

namespace kvelo {

namespace V = VzhledPanelu;

LiPanel::LiPanel(QWidget* obsah, const QString& titulek, qreal polomer, QWidget* rodic)
    : QWidget(rodic), obsah_(obsah), polomer_(polomer) {
    // It comes up without taking the keyboard from the call, and a click
    // on it gives it the keyboard, as the window system does for any
    // window that accepts it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Lets what lies behind the window show through around the card and its shadow.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(titulek);
    setAccessibleName(titulek);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(V::stin, V::stin, V::stin, V::stin);
    l->setSpacing(0);
    // The controller sizes the window to its content itself; a minimum the
    // layout set earlier would keep it from shrinking when content goes.
    l->setSizeConstraint(QLayout::SetNoConstraint);
    obsah_->setParent(this);
    l->addWidget(obsah_);
}

void LiPanel::nastavKlavesy(std::function<void()> zrusit, std::function<void()> potvrdit) {
    zrusit_ = std::move(zrusit);
    potvrdit_ = std::move(potvrdit);
}

QRect LiPanel::karta() const {
    return geometry().adjusted(V::stin, V::stin, -V::stin, -V::stin);
}

void LiPanel::nastavKartu(const QRect& karta) {
    setGeometry(karta.adjusted(-V::stin, -V::stin, V::stin, V::stin));
}

void LiPanel::ukazBezAktivace() {
    // Only a hidden panel takes the note: a visible one may hold the keyboard itself and would be
    // remembered as its own predecessor.
    if (!isVisible()) {
        predtim_ = OknaNahore::oknoSKlavesnici();
    }
    show();
    // The native window handle is there only once the window has been created, so show() comes
    // first.
    if (QWindow* okno = windowHandle()) {
        OknaNahore::drzNahoreVsude(*okno);
    }
}

void LiPanel::nastavKlavesnici(bool prijimat) {
    if (prijimat) {
        activateWindow();
        setFocus(Qt::ActiveWindowFocusReason);
    }
}

// Whether the panel has the keyboard is asked before it goes: once the
// window is unmapped, the keyboard has already fallen to the desktop.
void LiPanel::setVisible(bool videt) {
    // If the user has moved on to another window, the panel no longer has the keyboard and nothing
    // is handed back. Testing predtim_ here also covers its dereference below.
    const bool vratit = !videt && isVisible() && predtim_ &&
                        OknaNahore::oknoSKlavesnici() == static_cast<quint32>(winId());
    QWidget::setVisible(videt);
    if (!videt) {
        if (vratit) {
            OknaNahore::vratKlavesnici(*predtim_);
        }
        // Forgotten on every hide, so that the next showing cannot return the keyboard to a window
        // noted for an earlier one.
        predtim_.reset();
    }
}

void LiPanel::prolni(qreal cil, int ms, std::optional<QRect> karta, std::function<void()> potom) {
    if (prolnuti_) {
        prolnuti_->stop();
        // Deleted later, not at once: `potom` may itself call prolni while the old animation is
        // still emitting its finished signal.
        prolnuti_->deleteLater();
    }
    // Without a duration the end state is set directly, and `potom` runs before prolni returns.
    if (ms <= 0) {
        setWindowOpacity(cil);
        if (karta) {
            nastavKartu(*karta);
        }
        if (potom) {
            potom();
        }
        return;
    }
    auto* a = new QVariantAnimation(this);
    prolnuti_ = a;
    // Starting from the present opacity and place lets a fade that interrupts another carry on
    // from there without a jump.
    const qreal od = windowOpacity();
    const QRect odKarty = this->karta();
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setDuration(ms);
    QEasingCurve krivka(QEasingCurve::BezierSpline);
    krivka.addCubicBezierSegment({0.2, 0.9}, {0.3, 1.0}, {1.0, 1.0});
    a->setEasingCurve(krivka);
    connect(
        a, &QVariantAnimation::valueChanged, this,
        [this, od, cil, odKarty, karta](const QVariant& v) {
            const qreal t = v.toReal();
            setWindowOpacity(od + (cil - od) * t);
            if (karta) {
                // Only the corner glides; the card has its target size from the first step. From x
                // = 100 to 140, a t of 0.5 gives 120.
                nastavKartu(QRect(odKarty.topLeft() + (karta->topLeft() - odKarty.topLeft()) * t,
                                  karta->size()));
            }
        });
    connect(a, &QVariantAnimation::finished, this, [this, a, cil, karta, potom = std::move(potom)] {
        setWindowOpacity(cil);
        if (karta) {
            nastavKartu(*karta);
        }
        a->deleteLater();
        if (potom) {
            potom();
        }
    });
    a->start();
}

void LiPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    V::kresliKartu(p, QRectF(rect()).adjusted(V::stin, V::stin, -V::stin, -V::stin), polomer_,
                   liTmavy(*this));
}

void LiPanel::keyPressEvent(QKeyEvent* udalost) {
    if (udalost->key() == Qt::Key_Escape && zrusit_) {
        zrusit_();
        return;
    }
    // Key_Enter is the one on the numeric keypad. Without a handler the key goes on to QWidget.
    if ((udalost->key() == Qt::Key_Return || udalost->key() == Qt::Key_Enter) && potvrdit_) {
        potvrdit_();
        return;
    }
    QWidget::keyPressEvent(udalost);
}

void LiPanel::changeEvent(QEvent* udalost) {
    // paintEvent chooses light or dark colours as it paints, so a new palette needs a repaint.
    if (udalost->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(udalost);
}

}  // namespace kvelo
