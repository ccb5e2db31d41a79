#include "ui/popover/LiSloupec.h"

#include <QCache>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace kvelo {

void liNamalujSloupec(QPainter& p, const QRectF& obdelnik, const QColor& barva) {
    const qreal r = obdelnik.width() / 2;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawRoundedRect(obdelnik, r, r);
}

namespace {

// A gliding bar's place and size on the device are rounded to this many
// parts of a pixel.
constexpr int dilku = 8;

// A bar's picture: where in its first device pixel the bar begins and how
// large it is, in eighths of a device pixel, its colour, and the device's
// pixels per unit of the painting.
struct Klic {
    int x;
    int y;
    int sirka;
    int vyska;
    quint64 barva;
    qreal meritko;

    friend bool operator==(const Klic&, const Klic&) = default;
};

size_t qHash(const Klic& k, size_t seed = 0) {
    return qHashMulti(seed, k.x, k.y, k.sirka, k.vyska, k.barva, k.meritko);
}

// A bar's picture at the popover's size is under a kilobyte, and the two
// rows use a few hundred at a time; the least recently used go first.
QCache<Klic, QImage>& obrazky() {
    static QCache<Klic, QImage> pamet(1 << 20);
    return pamet;
}

QImage obrazekSloupce(const Klic& k, const QColor& barva) {
    const auto pixelu = [](int dilky) { return (dilky + dilku - 1) / dilku; };
    QImage obrazek(pixelu(k.x + k.sirka), pixelu(k.y + k.vyska),
                   QImage::Format_ARGB32_Premultiplied);
    obrazek.fill(Qt::transparent);
    {
        QPainter p(&obrazek);
        liNamalujSloupec(p, QRectF(QPointF(k.x, k.y) / dilku, QSizeF(k.sirka, k.vyska) / dilku),
                         barva);
    }
    obrazek.setDevicePixelRatio(k.meritko);
    return obrazek;
}

}  // namespace

void liNamalujKlouzajiciSloupec(QPainter& p, const QRectF& obdelnik, const QColor& barva,
                                qreal pruhlednost) {
    // The widget's painter scales by the device's pixel ratio and moves by
    // whole device pixels: the picture is placed at a whole device pixel.
    const QTransform naZarizeni = p.deviceTransform();
    const QRectF r = naZarizeni.mapRect(obdelnik);
    const auto dilky = [](qreal v) { return int(std::lround(v * dilku)); };
    const int x = dilky(r.x());
    const int y = dilky(r.y());
    const int pixelX = int(std::floor(double(x) / dilku));
    const int pixelY = int(std::floor(double(y) / dilku));
    const Klic klic{.x = x - pixelX * dilku,
                    .y = y - pixelY * dilku,
                    .sirka = dilky(r.width()),
                    .vyska = dilky(r.height()),
                    .barva = barva.rgba64(),
                    .meritko = naZarizeni.m11()};
    const QImage* ulozeny = obrazky().object(klic);
    const QImage obrazek = ulozeny ? *ulozeny : obrazekSloupce(klic, barva);
    if (!ulozeny) {
        obrazky().insert(klic, new QImage(obrazek), obrazek.sizeInBytes());
    }
    const qreal predtim = p.opacity();
    p.setOpacity(predtim * pruhlednost);
    p.drawImage(naZarizeni.inverted().map(QPointF(pixelX, pixelY)), obrazek);
    p.setOpacity(predtim);
}

}  // namespace kvelo
