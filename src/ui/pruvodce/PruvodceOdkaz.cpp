/*
 * Draws a push button as bare text, with its size, font and colour all following the accent flag.
 * The height is fixed from sizeHint, so a change of the flag has to set it again.
 */
#include "ui/pruvodce/PruvodceOdkaz.h"

#include "ui/pruvodce/PruvodceKresbaOvladacu.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kvelo {

namespace {

constexpr int okrajOdkazu = PruvodceMiry::okrajOdkazu;

}  // namespace

PruvodceOdkaz::PruvodceOdkaz(const QString& titulek, bool akcent, QWidget* rodic)
    : QPushButton(titulek, rodic), akcent_(akcent) {
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
    setFlat(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

void PruvodceOdkaz::nastavAkcent(bool akcent) {
    if (akcent != akcent_) {
        akcent_ = akcent;
        // The two looks differ in height, and the fixed height set earlier would otherwise stay in
        // force.
        setFixedHeight(sizeHint().height());
        updateGeometry();
        update();
    }
}

QFont PruvodceOdkaz::pismoOdkazu() const {
    return LiPismo::pismo(akcent_ ? PruvodcePismo::akcent : PruvodcePismo::text);
}

QSize PruvodceOdkaz::sizeHint() const {
    const qreal sirka = QFontMetricsF(pismoOdkazu()).horizontalAdvance(text());
    // The width is rounded up so the text is not cut: an advance of 50.2 gives 51 plus both
    // margins.
    return {int(std::ceil(sirka)) + 2 * okrajOdkazu,
            akcent_ ? PruvodceMiry::vyskaAkcentu : PruvodceMiry::vyskaOdkazu};
}

void PruvodceOdkaz::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PruvodceBarvy b = PruvodceBarvy::pro(*this);
    // Pressing shows as t1 instead of t2 on a plain link, and as 0.7 opacity on an accented one.
    QColor barva = akcent_ ? b.ja : (isDown() ? b.t1 : b.t2);
    if (akcent_ && isDown()) {
        barva.setAlphaF(0.7F);
    }
    p.setFont(pismoOdkazu());
    p.setPen(barva);
    p.drawText(rect().adjusted(okrajOdkazu, 0, -okrajOdkazu, 0), Qt::AlignLeft | Qt::AlignVCenter,
               text());
    if (pruvodceMaFokus(*this)) {
        pruvodceFokus(p, palette(), QRectF(rect()), 6, 0);
    }
}

}  // namespace kvelo
