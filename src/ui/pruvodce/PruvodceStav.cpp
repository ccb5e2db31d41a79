/*
 * Shows a single-line status with an optional mark before it and fades new text in. nastav()
 * stores the text and kind, restarts the fade if a visible row gets a new text, then asks for
 * layout and repaint; every animation step repaints, and the paint reads the opacity from the
 * animation. The kind decides font, mark and text offset, and sizeHint() must reckon with the same
 * three as paintEvent().
 */
#include "ui/pruvodce/PruvodceStav.h"

#include "ui/spolecne/Symboly.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvelo {

PruvodceStav::PruvodceStav(const QString& text, Druh druh, QWidget* rodic)
    : QWidget(rodic), text_(text), druh_(druh) {
    setAccessibleName(text);
    prechod_.setStartValue(0.0);
    prechod_.setEndValue(1.0);
    prechod_.setDuration(250);
    prechod_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&prechod_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void PruvodceStav::nastav(const QString& text, Druh druh) {
    const bool novyText = text != text_;
    if (!novyText && druh == druh_) {
        return;
    }
    text_ = text;
    druh_ = druh;
    setAccessibleName(text);
    // A status set before the row is shown is simply drawn so.
    if (novyText && isVisible()) {
        // start() does nothing while the animation runs, so stop() comes first: a second text
        // within the 250 ms fades in from zero again.
        prechod_.stop();
        prechod_.start();
    }
    // Needed for a new kind alone too, since the font and the mark change the width.
    updateGeometry();
    update();
}

QFont PruvodceStav::pismo() const {
    return LiPismo::pismo(druh_.typ == Druh::Typ::neutralni ? PruvodcePismo::popis
                                                            : PruvodcePismo::akcent);
}

namespace {

constexpr qreal znackaStavu = PruvodceMiry::znackaStavu;
constexpr qreal mezeraStavu = PruvodceMiry::zaZnackouStavu;

}  // namespace

QSize PruvodceStav::sizeHint() const {
    const qreal znacka = druh_.typ == Druh::Typ::neutralni ? 0 : znackaStavu + mezeraStavu;
    const QFontMetricsF m(pismo());
    // The mark's height is the lower limit even for a neutral row that has no mark.
    return {int(std::ceil(znacka + m.horizontalAdvance(text_))),
            int(std::ceil(std::max(znackaStavu, m.height())))};
}

void PruvodceStav::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At rest the opacity is left alone, so a row that has never faded is drawn in full.
    if (prechod_.state() == QAbstractAnimation::Running) {
        p.setOpacity(prechod_.currentValue().toReal());
    }
    const bool tmavy = PruvodceBarvy::tmavy(*this);
    const PruvodceBarvy b = PruvodceBarvy::pro(tmavy);
    const QRectF znacka(0, (height() - znackaStavu) / 2, znackaStavu, znackaStavu);
    qreal x = 0;
    if (druh_.typ == Druh::Typ::ok) {
        p.setPen(Qt::NoPen);
        // A null colour pointer must not be dereferenced; such a tick falls back to `ja`.
        p.setBrush(druh_.barva ? b.*druh_.barva : b.ja);
        p.drawEllipse(znacka);
        kresliNahradu(p, QStringLiteral("checkmark"), znacka.adjusted(3, 3, -3, -3),
                      LiBarvy::bila.stala());
        x = znackaStavu + mezeraStavu;
    } else if (druh_.typ == Druh::Typ::problem) {
        kresliNahradu(p, QStringLiteral("exclamationmark.triangle.fill"),
                      znacka.adjusted(0.5, 0.5, -0.5, -0.5), pruvodceOranzova(tmavy));
        x = znackaStavu + mezeraStavu;
    }
    p.setFont(pismo());
    p.setPen(druh_.typ == Druh::Typ::neutralni ? b.t3 : b.t1);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace kvelo
