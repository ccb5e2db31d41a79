/*
 * Keeps the target progress in postup_ and lets posun_ slide the drawn fill towards it. Each
 * animation tick only asks for a repaint, and paintEvent() picks the value to show. Screen readers
 * get the target at once, not the values in between.
 */
#include "ui/pruvodce/PruvodcePruhPostupu.h"

#include "app/pruvodce/PruvodceModel.h"
#include "core/Format.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

// Infinity and NaN both become 0. A NaN let through would never equal postup_ and would restart
// the animation at each call.
double omez(double postup) {
    return std::isfinite(postup) ? std::clamp(postup, 0.0, 1.0) : 0.0;
}

}  // namespace

PruvodcePruhPostupu::PruvodcePruhPostupu(double postup, int sirka, const QString& popisek,
                                         QWidget* rodic)
    : QWidget(rodic), postup_(omez(postup)) {
    setFixedSize(sirka, vyska);
    setAccessibleName(popisek.isEmpty() ? PruvodceText::stavPrepisuje() : popisek);
    posun_.setDuration(250);
    posun_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&posun_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void PruvodcePruhPostupu::nastavPostup(double postup) {
    const double novy = omez(postup);
    if (novy == postup_) {
        return;
    }
    // Read before postup_ is replaced and the animation stopped. If a slide from 0.2 to 0.8 has
    // reached 0.6 when 0.5 arrives, the fill moves on from 0.6 without a jump.
    const double od =
        posun_.state() == QAbstractAnimation::Running ? posun_.currentValue().toDouble() : postup_;
    postup_ = novy;
    posun_.stop();
    posun_.setStartValue(od);
    posun_.setEndValue(novy);
    posun_.start();
    pruvodceOznamHodnotu(this);
}

QString PruvodcePruhPostupu::procenta(double postup) {
    return Format::procenta(omez(postup));
}

double PruvodcePruhPostupu::vyplneno(double postup, double sirka) {
    // Never narrower than the bar is high, so the rounded ends fit: 0.01 of 200 gives 2 and is
    // raised to 5. Zero progress also shows this dot.
    return std::max(omez(postup) * sirka, double(vyska));
}

void PruvodcePruhPostupu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool tmavy = PruvodceBarvy::tmavy(*this);
    const qreal r = vyska / 2.0;
    p.setBrush(LiBarvy::Pruvodce::drazkaPostupu.pro(tmavy));
    p.drawRoundedRect(QRectF(rect()), r, r);
    const double ukazano =
        posun_.state() == QAbstractAnimation::Running ? posun_.currentValue().toDouble() : postup_;
    p.setBrush(PruvodceBarvy::pro(tmavy).ja);
    p.drawRoundedRect(QRectF(0, 0, vyplneno(ukazano, width()), vyska), r, r);
}

}  // namespace kvelo
