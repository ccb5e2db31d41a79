#include "ui/tray/PolozkaListy.h"

#include "brand/Znacka.h"

#include <QPainter>
#include <QPixmap>

namespace kvelo {

namespace {

// A plain dot until the brand's glyph takes its place: a tray item without a
// picture is not shown at all.
QIcon docasnyObrazek() {
    QPixmap obrazek(22, 22);
    obrazek.fill(Qt::transparent);
    QPainter malir(&obrazek);
    malir.setRenderHint(QPainter::Antialiasing);
    malir.setPen(Qt::NoPen);
    malir.setBrush(QColor(0x80, 0x80, 0x80));
    malir.drawEllipse(QRectF(5, 5, 12, 12));
    return QIcon(obrazek);
}

}  // namespace

PolozkaListy::PolozkaListy(QObject* rodic) : QObject(rodic), ikona_(docasnyObrazek()) {
    ikona_.setToolTip(Znacka::nazev());
    ikona_.show();
}

}  // namespace kvelo
