/*
 * Shows a countdown that is paced from outside: nastav stores the seconds left, rewrites the text
 * and its accessible name, and lets posun move the bar. Nothing here counts down by itself. The
 * one animation lasts a second and carries the bar to the share due a second later, so nastav has
 * to come about once a second for the glides to join up.
 */
#include "ui/panely/LiOdpocet.h"

#include "ui/panely/LiTextyNabidky.h"
#include "ui/panely/VzhledPanelu.h"
#include "ui/spolecne/LiPruh.h"
#include "ui/spolecne/LiText.h"

#include <QHBoxLayout>

#include <algorithm>

namespace kvelo {

LiOdpocet::LiOdpocet(QWidget* rodic) : QWidget(rodic) {
    pruh_ = new LiPruh(1, LiBarvy::ja, this);
    pruh_->setFixedHeight(VzhledPanelu::pruhOdpoctu);
    text_ = new LiText({}, LiPismo::pismo(LiPismo::Panely::drobny), LiBarvy::vedlejsi, this);
    // Figures of one width and a width fixed to the longest text keep the
    // row from jittering as the number changes.
    text_->setMinimumWidth(text_->fontMetrics().horizontalAdvance(LiTextyNabidky::odpocet(88)));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(VzhledPanelu::predCislyOdpoctu);
    l->addWidget(pruh_, 1, Qt::AlignVCenter);
    l->addWidget(text_, 0, Qt::AlignVCenter);
    animace_.setDuration(1000);
    animace_.setEasingCurve(QEasingCurve::Linear);
    connect(&animace_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { pruh_->nastavPodil(v.toDouble()); });
}

QLabel& LiOdpocet::text() {
    return *text_;
}

void LiOdpocet::nastav(int zbyva, int celkem, bool omezitPohyb, bool prvni) {
    zbyva_ = zbyva;
    // At least 1, because the shares below divide by it.
    celkem_ = std::max(celkem, 1);
    omezitPohyb_ = omezitPohyb;
    text_->setText(LiTextyNabidky::odpocet(zbyva));
    setAccessibleName(LiTextyNabidky::odpocetNahlas(zbyva));
    text_->setAccessibleName(accessibleName());
    if (prvni) {
        animace_.stop();
        // posun starts its glide from the bar's present share, so this must be set first: with 10
        // of 10 seconds left the bar starts at 1.0 and glides to 0.9.
        pruh_->nastavPodil(std::min(double(zbyva) / celkem_, 1.0));
    }
    posun();
}

void LiOdpocet::nastavOmezitPohyb(bool omezit) {
    if (omezit != omezitPohyb_) {
        omezitPohyb_ = omezit;
        posun();
    }
}

void LiOdpocet::posun() {
    animace_.stop();
    if (omezitPohyb_) {
        pruh_->nastavPodil(double(zbyva_) / celkem_);
        return;
    }
    animace_.setStartValue(pruh_->podil());
    // With 5 of 10 seconds left the glide ends at 0.4; with 0 left the share would be -0.1 and is
    // clamped to 0.
    animace_.setEndValue(std::clamp(double(zbyva_ - 1) / celkem_, 0.0, 1.0));
    animace_.start();
}

}  // namespace kvelo
