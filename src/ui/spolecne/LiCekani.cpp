/*
 * Draws a ring of spokes and lets a timer move the brightest one on by one place per tick. The
 * timer runs only while the widget is shown and motion is allowed, so showing, hiding and the
 * motion setting all start or stop it.
 */
#include "ui/spolecne/LiCekani.h"

#include "ui/spolecne/LiVzhled.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvelo {

LiCekani::LiCekani(int velikost, QWidget* rodic) : QWidget(rodic), velikost_(velikost) {
    setFixedSize(velikost_, velikost_);
    // Whole milliseconds: 1000 / 12 gives 83, so a full turn takes 996 ms.
    otacka_.setInterval(1000 / paprsku);
    connect(&otacka_, &QTimer::timeout, this, [this] {
        krok_ = (krok_ + 1) % paprsku;
        update();
    });
}

void LiCekani::nastavOmezitPohyb(bool omezit) {
    omezitPohyb_ = omezit;
    if (omezit) {
        otacka_.stop();
        krok_ = 0;
        update();
    } else if (isVisible()) {
        otacka_.start();
    }
}

void LiCekani::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    if (!omezitPohyb_) {
        otacka_.start();
    }
}

void LiCekani::hideEvent(QHideEvent* udalost) {
    QWidget::hideEvent(udalost);
    otacka_.stop();
}

void LiCekani::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = velikost_ / 2.0;
    const qreal sirka = std::max(1.5, velikost_ / 9.0);
    p.translate(r, r);
    for (int i = 0; i < paprsku; ++i) {
        // The spokes behind the brightest fade to a quarter.
        const int odstup = (krok_ - i + paprsku) % paprsku;
        const qreal sila = 1.0 - 0.75 * odstup / (paprsku - 1);
        p.save();
        p.rotate(360.0 * i / paprsku);
        p.setPen(QPen(LiBarvy::vedlejsi.pro(*this, sila), sirka, Qt::SolidLine, Qt::RoundCap));
        // Ends half a pen width short of the edge, so the round cap just touches it.
        p.drawLine(QPointF(0, -r * 0.48), QPointF(0, -r + sirka / 2));
        p.restore();
    }
}

}  // namespace kvelo
