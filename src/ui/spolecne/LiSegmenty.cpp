#include "ui/spolecne/LiSegmenty.h"

#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/PoradiFokusu.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kvelo {

namespace {

constexpr int vyska = 26;
constexpr int okraj = 2;
constexpr qreal polomer = 7;
constexpr int okrajTextu = 14;

}  // namespace

LiSegmenty::LiSegmenty(const QStringList& popisy, QWidget* rodic)
    : QWidget(rodic), skupina_(new QButtonGroup(this)) {
    skupina_->setExclusive(true);
    auto* r = new QHBoxLayout(this);
    r->setContentsMargins(okraj, okraj, okraj, okraj);
    r->setSpacing(okraj);
    for (int i = 0; i < popisy.size(); ++i) {
        auto* segment = new LiSegment(popisy.at(i), this);
        skupina_->addButton(segment, i);
        r->addWidget(segment, 1);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    jednaZastavka(*skupina_);
}

void LiSegmenty::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath drazka;
    drazka.addRoundedRect(QRectF(rect()), polomer, polomer);
    p.fillPath(drazka, LiBarvy::primarni.pro(*this, liTmavy(*this) ? 0.12 : 0.07));
}

LiSegment::LiSegment(const QString& text, QWidget* rodic) : QAbstractButton(rodic) {
    setText(text);
    setAccessibleName(text);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LiSegment::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 2 * okrajTextu, vyska - 2 * okraj};
}

void LiSegment::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool tmavy = liTmavy(*this);
    if (isChecked()) {
        // The card: the window's own colour, lifted by a hairline.
        QPainterPath karta;
        karta.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), polomer - okraj,
                             polomer - okraj);
        p.fillPath(karta, LiBarvy::vybranySegment.pro(tmavy));
        p.strokePath(karta, QPen(LiBarvy::primarni.pro(tmavy, 0.12), 1));
    } else if (isDown()) {
        QPainterPath stisk;
        stisk.addRoundedRect(QRectF(rect()), polomer - okraj, polomer - okraj);
        p.fillPath(stisk, LiBarvy::primarni.pro(tmavy, 0.08));
    }
    QFont f = font();
    f.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
    p.setFont(f);
    p.setPen(LiBarvy::primarni.pro(tmavy));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

}  // namespace kvelo
