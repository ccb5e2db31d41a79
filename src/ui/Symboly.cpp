#include "ui/Symboly.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kvelo {

namespace {

// The warning triangle in the warning colour, with its exclamation mark.
QIcon trojuhelnik() {
    QPixmap obraz(64, 64);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cesta;
    cesta.moveTo(32, 4);
    cesta.lineTo(62, 58);
    cesta.lineTo(2, 58);
    cesta.closeSubpath();
    p.fillPath(cesta, QColor(0xFF, 0xCC, 0x00));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(29, 20, 6, 22), 3, 3);
    p.drawEllipse(QRectF(29, 46, 6, 6));
    return QIcon(obraz);
}

}  // namespace

QIcon symbol(const QString& nazev) {
    struct Symbol {
        QString tema;
        QIcon (*nahrada)();
    };
    static const QHash<QString, Symbol> tabulka{
        {QStringLiteral("exclamationmark.triangle.fill"),
         {QStringLiteral("dialog-warning"), &trojuhelnik}},
    };
    const auto s = tabulka.constFind(nazev);
    if (s == tabulka.cend()) {
        return {};
    }
    return QIcon::fromTheme(s->tema, s->nahrada());
}

}  // namespace kvelo
