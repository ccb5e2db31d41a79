/*
 * Draws the application's icon through a Qt icon engine that asks for the mark at the size wanted,
 * so no ready-made picture is stretched here. Painting goes through the same pixmap method that
 * answers direct requests, with the painter's density applied first. The engine holds no state, so
 * a clone is simply a new one.
 */
#include "ui/IkonaAplikace.h"

#include "brand/Ikona.h"
#include "brand/Nahledy.h"
#include "ui/spolecne/PopisekIkony.h"

#include <QIconEngine>
#include <QPainter>

#include <algorithm>

namespace kvelo {

namespace {

class KreslenaIkona final : public QIconEngine {
public:
    void paint(QPainter* malir, const QRect& obdelnik, QIcon::Mode mode,
               QIcon::State stav) override {
        const qreal meritko = hustotaKresleni(*malir);
        // Made in device pixels and then marked with the same ratio, so it covers the rectangle's
        // logical size: 32 x 32 at density 2 is drawn from 64 x 64 pixels.
        QPixmap obraz = pixmap(obdelnik.size() * meritko, mode, stav);
        obraz.setDevicePixelRatio(meritko);
        malir->drawPixmap(obdelnik.topLeft(), obraz);
    }

    QPixmap pixmap(const QSize& velikost, QIcon::Mode, QIcon::State) override {
        // The mark is a centred square on the shorter side: in 100 x 40 it is 40 wide and starts
        // at x 30, y 0.
        const int strana = std::min(velikost.width(), velikost.height());
        if (strana <= 0) {
            return {};
        }
        QPixmap obraz(velikost);
        obraz.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is returned.
            QPainter p(&obraz);
            p.drawImage((velikost.width() - strana) / 2, (velikost.height() - strana) / 2,
                        KveloZnacka::obrazekIkony(strana, KveloZnacka::Vzhled::svetly));
        }
        return obraz;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> velikosti;
        for (const int v : KveloZnacka::velikostiIkon) {
            velikosti.append(QSize(v, v));
        }
        return velikosti;
    }

    QSize actualSize(const QSize& velikost, QIcon::Mode, QIcon::State) override {
        const int strana = std::min(velikost.width(), velikost.height());
        return {strana, strana};
    }

    QIconEngine* clone() const override { return new KreslenaIkona; }
    QString key() const override { return QStringLiteral("kvelo-ikona-aplikace"); }
};

}  // namespace

QIcon ikonaAplikace() {
    return QIcon(new KreslenaIkona);
}

}  // namespace kvelo
