#include "ui/popover/LiSloupec.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace kvelo {
namespace {

// A transparent canvas 60 × 40 units at `meritko` device pixels per unit,
// painted by `kresba` moved by `posun`, as a row is within its window.
QImage namaluj(qreal meritko, QPointF posun, const std::function<void(QPainter&)>& kresba) {
    QImage platno(QSize(60, 40) * meritko, QImage::Format_ARGB32_Premultiplied);
    platno.setDevicePixelRatio(meritko);
    platno.fill(Qt::transparent);
    QPainter p(&platno);
    p.translate(posun);
    kresba(p);
    return platno;
}

int nejvetsiRozdil(const QImage& a, const QImage& b) {
    int rozdil = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            rozdil = std::max({rozdil, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                               std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return rozdil;
}

// A gliding bar comes out where the exact bar lies and in its colour and
// opacity: its edges move by at most an eighth of a pixel, which changes a
// pixel by at most about a sixth of full scale, whereas a bar a pixel off
// or in the other row's colour differs by most of it. The same device
// geometry at two pixel ratios, two colours over one geometry, and each
// bar drawn a second time from its kept picture.
TEST(LiSloupec, AGlidingBarLiesWithinAnEighthOfAPixelOfTheExactOne) {
    const struct {
        QRectF obdelnik;
        qreal meritko;
        QPointF posun;
        qreal pruhlednost;
    } pripady[] = {
        {QRectF(10.3, 4.6, 5, 17.2), 1, QPointF(0, 0), 1},
        {QRectF(5.15, 2.3, 2.5, 8.6), 2, QPointF(0, 0), 1},
        {QRectF(-2.7, 11.05, 5, 3.1), 1, QPointF(7, 3), 0.42},
        {QRectF(33.93, 0, 5, 26), 1, QPointF(0, 0), 0.97},
        {QRectF(20.49, 12.2, 2, 2), 2, QPointF(1, 2), 0.6},
    };
    const QColor barvy[] = {QColor(0x2f, 0x5b, 0xea), QColor(0xe8, 0x6a, 0x1c, 0xd0)};
    for (const auto& pripad : pripady) {
        for (const QColor& barva : barvy) {
            SCOPED_TRACE(testing::Message()
                         << pripad.obdelnik.x() << "," << pripad.obdelnik.y() << " at "
                         << pripad.meritko << " in " << qPrintable(barva.name(QColor::HexArgb)));
            QColor pruhledna = barva;
            pruhledna.setAlphaF(float(barva.alphaF() * pripad.pruhlednost));
            const QImage presne = namaluj(pripad.meritko, pripad.posun, [&](QPainter& p) {
                liNamalujSloupec(p, pripad.obdelnik, pruhledna);
            });
            for (int kolikrat = 0; kolikrat < 2; ++kolikrat) {
                const QImage klouzajici = namaluj(pripad.meritko, pripad.posun, [&](QPainter& p) {
                    liNamalujKlouzajiciSloupec(p, pripad.obdelnik, barva, pripad.pruhlednost);
                });
                EXPECT_LE(nejvetsiRozdil(presne, klouzajici), 48);
            }
        }
    }
}

}  // namespace
}  // namespace kvelo
