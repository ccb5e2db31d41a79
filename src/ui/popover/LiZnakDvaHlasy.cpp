/*
 * Paints the icon from two images, light and dark, which all instances share. Both are rendered at
 * the first paint, and each paint picks one by the current theme, so a theme change needs no new
 * rendering.
 */
#include "ui/popover/LiZnakDvaHlasy.h"

#include "brand/Ikona.h"
#include "ui/spolecne/LiVzhled.h"

#include <QImage>
#include <QPainter>

namespace kvelo {

LiZnakDvaHlasy::LiZnakDvaHlasy(QWidget* rodic) : QWidget(rodic) {
    setFixedSize(LiMiry::znak, LiMiry::znak);
    // Clicks pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LiZnakDvaHlasy::paintEvent(QPaintEvent*) {
    // Drawn at twice the size and scaled down smoothly, sharp on every
    // screen.
    static const QImage svetla =
        KveloZnacka::obrazekIkony(LiMiry::znak * 2, KveloZnacka::Vzhled::svetly);
    static const QImage tmava =
        KveloZnacka::obrazekIkony(LiMiry::znak * 2, KveloZnacka::Vzhled::tmavy);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), liTmavy(*this) ? tmava : svetla);
}

}  // namespace kvelo
