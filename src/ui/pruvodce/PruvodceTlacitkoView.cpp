/*
 * Paints a capsule button in one of several styles and sizes it to its label. The style picks the
 * label's weight, the fill and whether a stop square precedes the text; sizeHint() and
 * paintEvent() use the same font helper and the same square and gap, so the content fits the width
 * asked for. Painting goes from the capsule up to the label and the pressed tint, and finally
 * hands the shape to the window's shared focus ring.
 */
#include "ui/pruvodce/PruvodceTlacitkoView.h"

#include "ui/pruvodce/PruvodceKresbaOvladacu.h"
#include "ui/pruvodce/PruvodceRamFokusu.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace kvelo {

namespace {

using Styl = PruvodceTlacitko::Styl;

constexpr int okrajTlacitka = PruvodceMiry::okrajTlacitka;
constexpr qreal stopZnacka = PruvodceMiry::znackaZastavit;
constexpr int mezeraTlacitka = PruvodceMiry::zaZnackouZastavit;

// The main button's label in the weight every window's main action has.
QFont pismoTlacitka(Styl styl) {
    return LiPismo::pismo(PruvodcePismo::tlacitko.px, styl == Styl::hlavni
                                                          ? LiPismo::Tlacitka::plny.vaha
                                                          : PruvodcePismo::tlacitko.vaha);
}

}  // namespace

PruvodceTlacitkoView::PruvodceTlacitkoView(const QString& titulek, PruvodceTlacitko::Styl styl,
                                           QWidget* rodic)
    : QPushButton(titulek, rodic), styl_(styl) {
    // Focus comes by Tab and not by a click, so pressing with the mouse does not move it here.
    setFocusPolicy(Qt::TabFocus);
    // Otherwise a push button inside a dialog could be triggered by Enter as its default.
    setAutoDefault(false);
    setFixedHeight(vyska);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PruvodceTlacitkoView::nastavStyl(PruvodceTlacitko::Styl styl) {
    if (styl != styl_) {
        styl_ = styl;
        // The label's weight and the stop square both affect the width, so a new style needs a new
        // layout.
        updateGeometry();
        update();
    }
}

QSize PruvodceTlacitkoView::sizeHint() const {
    qreal sirka = 2 * okrajTlacitka + QFontMetricsF(pismoTlacitka(styl_)).horizontalAdvance(text());
    if (styl_ == Styl::zastavit) {
        sirka += stopZnacka + mezeraTlacitka;
    }
    // Rounded up so that a fraction of the label is not lost, and short labels still get the
    // minimum width.
    return {std::max(minSirka, int(std::ceil(sirka))), vyska};
}

void PruvodceTlacitkoView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool tmavy = PruvodceBarvy::tmavy(*this);
    const PruvodceBarvy b = PruvodceBarvy::pro(tmavy);
    const bool hlavni = styl_ == Styl::hlavni;
    if (!isEnabled()) {
        // Set before anything is drawn, so it dims the capsule, label and square alike.
        p.setOpacity(PruvodceMiry::vypnuto);
    }
    const QRectF tvar(rect());
    const qreal r = tvar.height() / 2;
    if (hlavni) {
        // The shadow shows below the capsule's lower edge.
        pruvodceVypln(p, tvar.translated(0, 1).adjusted(0.5, 0, -0.5, 0), r,
                      LiBarvy::Pruvodce::stinTlacitka.pro(tmavy));
        pruvodceVypln(p, tvar, r, b.tlacitko);
        // The gloss fades from 0.16 white at the top edge to nothing at mid-height. The clip keeps
        // it to the upper half, and restore() lifts it before the label is drawn.
        QLinearGradient lesk(tvar.topLeft(), QPointF(tvar.left(), tvar.center().y()));
        lesk.setColorAt(0, pruvodceBila(0.16));
        lesk.setColorAt(1, pruvodceBila(0));
        lesk.setSpread(QGradient::PadSpread);
        p.save();
        p.setClipRect(QRectF(tvar.left(), tvar.top(), tvar.width(), tvar.height() / 2));
        pruvodceVypln(p, tvar, r, lesk);
        p.restore();
    } else {
        pruvodceVypln(p, tvar, r, tmavy ? pruvodceBila(0.12) : pruvodceBila(1));
        pruvodceObrys(p, tvar, r, 0.75, tmavy ? pruvodceBila(0.06) : pruvodceCerna(0.13));
    }

    const QFont pismo = pismoTlacitka(styl_);
    const qreal textSirka = QFontMetricsF(pismo).horizontalAdvance(text());
    const qreal obsah = textSirka + (styl_ == Styl::zastavit ? stopZnacka + mezeraTlacitka : 0);
    // Square, gap and label are centred as one block: a plain label 40 wide in a button of 92
    // starts at 26.
    qreal x = (tvar.width() - obsah) / 2;
    if (styl_ == Styl::zastavit) {
        pruvodceVypln(p, QRectF(x, (tvar.height() - stopZnacka) / 2, stopZnacka, stopZnacka), 1.5,
                      b.cervena);
        x += stopZnacka + mezeraTlacitka;
    }
    p.setFont(pismo);
    p.setPen(hlavni ? pruvodceBila(1) : b.t1);
    // The extra unit of width leaves room for rounding at the label's end.
    p.drawText(QRectF(x, 0, textSirka + 1, tvar.height()), Qt::AlignLeft | Qt::AlignVCenter,
               text());
    // Drawn after the label, so the press darkens the text together with the capsule.
    if (isDown()) {
        pruvodceVypln(p, tvar, r, pruvodceCerna(hlavni ? 0.18 : 0.06));
    }
    if (pruvodceMaFokus(*this)) {
        pruvodceRamFokusu(*this, tvar, r);
    }
}

}  // namespace kvelo
