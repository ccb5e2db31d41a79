/*
 * Paints one checkable button as a segment of a rounded track. The checked state is looked at
 * first, so a press on the chosen segment changes nothing in its ground, while a press on another
 * one tints it. The focus ring is left to the widget's style, which decides whether and how it
 * shows.
 */
#include "ui/spolecne/LiSegment.h"

#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/MirySegmentu.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kvelo {

LiSegment::LiSegment(const QString& text, QWidget* rodic) : QAbstractButton(rodic) {
    setText(text);
    setAccessibleName(text);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LiSegment::sizeHint() const {
    namespace M = MirySegmentu;
    // The track's margin is taken off above and below, so the segment plus both margins comes to
    // M::vyska again.
    return {fontMetrics().horizontalAdvance(text()) + 2 * M::okrajTextu, M::vyska - 2 * M::okraj};
}

void LiSegment::paintEvent(QPaintEvent*) {
    namespace M = MirySegmentu;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool tmavy = liTmavy(*this);
    if (isChecked()) {
        // The card: the window's own colour, lifted by a hairline.
        QPainterPath karta;
        // The radius is the track's less its margin, which keeps the two curves concentric. The
        // half-pixel inset centres the hairline within the edge pixels.
        karta.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), M::polomer - M::okraj,
                             M::polomer - M::okraj);
        p.fillPath(karta, LiBarvy::vybranySegment.pro(tmavy));
        p.strokePath(karta, QPen(LiBarvy::primarni.pro(tmavy, 0.12), 1));
    } else if (isDown()) {
        QPainterPath stisk;
        stisk.addRoundedRect(QRectF(rect()), M::polomer - M::okraj, M::polomer - M::okraj);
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
