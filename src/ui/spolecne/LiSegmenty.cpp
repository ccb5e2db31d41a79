/*
 * Builds a row of LiSegment buttons, one per label and of equal stretch, and paints the track they
 * lie on. The exclusive button group holds the choice, so the widget keeps no index of its own.
 */
#include "ui/spolecne/LiSegmenty.h"

#include "ui/spolecne/LiSegment.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/MirySegmentu.h"
#include "ui/spolecne/PoradiFokusu.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kvelo {

LiSegmenty::LiSegmenty(const QStringList& popisy, QWidget* rodic)
    : QWidget(rodic), skupina_(new QButtonGroup(this)) {
    namespace M = MirySegmentu;
    skupina_->setExclusive(true);
    auto* r = new QHBoxLayout(this);
    // The same gap around and between the segments shows the track as an even border; LiSegment
    // takes this margin off its own height.
    r->setContentsMargins(M::okraj, M::okraj, M::okraj, M::okraj);
    r->setSpacing(M::okraj);
    for (int i = 0; i < popisy.size(); ++i) {
        auto* segment = new LiSegment(popisy.at(i), this);
        skupina_->addButton(segment, i);
        r->addWidget(segment, 1);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    jednaZastavka(*skupina_);
}

void LiSegmenty::paintEvent(QPaintEvent*) {
    namespace M = MirySegmentu;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath drazka;
    drazka.addRoundedRect(QRectF(rect()), M::polomer, M::polomer);
    p.fillPath(drazka, LiBarvy::primarni.pro(*this, liTmavy(*this) ? 0.12 : 0.07));
}

}  // namespace kvelo
