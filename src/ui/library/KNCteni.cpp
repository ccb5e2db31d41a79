#include "ui/library/KNCteni.h"

#include "library/KNPrehravac.h"
#include "store/Knihovna.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kvelo {

KNCteni::KNCteni(Knihovna& knihovna, KNSledovani& sledovani, QWidget* rodic)
    : QScrollArea(rodic), knihovna_(knihovna), sledovani_(sledovani) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    stranka_ = new QWidget(this);
    obsah_ = new QVBoxLayout(stranka_);
    obsah_->setContentsMargins(24, 30, 24, 48);
    setWidget(stranka_);
    posun_ = new QPropertyAnimation(verticalScrollBar(), "value", this);
}

void KNCteni::nastav(const Prepis& prepis, bool) {
    if (nazev_ == nullptr) {
        nazev_ = new QLabel(stranka_);
        obsah_->addWidget(nazev_);
        obsah_->addStretch();
    }
    nazev_->setText(prepis.nazev);
}

void KNCteni::nastavZvyrazneni(const QStringList&, const std::optional<KNShoda>&) {}

void KNCteni::nastavOmezitPohyb(bool omezit) {
    omezitPohyb_ = omezit;
}

void KNCteni::posunNa(int, double, int) {}

bool KNCteni::animuje() const {
    return posun_->state() == QAbstractAnimation::Running;
}

void KNCteni::resizeEvent(QResizeEvent* udalost) {
    QScrollArea::resizeEvent(udalost);
    emit sirkaZmenena(viewport()->width());
}

void KNCteni::rozvrhni() {}

}  // namespace kvelo
