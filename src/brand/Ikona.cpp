/*
 * Paints the application icon from the back forwards: the body with its shadow, the rim, the rear
 * piece of the M, the front piece and last the bevels. ikonaGeo turns the size into positions, and
 * shadows and bevels are measured in its k, so their numbers read as units of the 1024 design. The
 * order matters, because the gradients cover the plain fills that were drawn along with the
 * shadows.
 */
#include "brand/Ikona.h"

#include "brand/Kresleni.h"

#include <QPainterPathStroker>

#include <cmath>

namespace kvelo::KveloZnacka {
namespace {

QColor srgb(int r, int g, int b, double alfa) {
    QColor c(r, g, b);
    c.setAlphaF(static_cast<float>(alfa));
    return c;
}

QColor bila(double alfa) {
    return srgb(255, 255, 255, alfa);
}

// The outside of a shape as a path: even-odd turns the shape into a hole in a square from -n to
// 2n, which reaches past the canvas on each side.
QPainterPath ctverecSCestou(double n, const QPainterPath& cesta) {
    QPainterPath vysledek;
    vysledek.setFillRule(Qt::OddEvenFill);
    vysledek.addRect(QRectF(-n, -n, 3 * n, 3 * n));
    vysledek.addPath(cesta);
    return vysledek;
}

// One pass of the inner bevel: a band of height |dy| along the upper (dy < 0)
// or lower (dy > 0) edges of a shape, as the even-odd difference of a large
// square and the shape moved by dy.
void zkoseni(QPainter& p, double n, const QPainterPath& tvar, const QPainterPath* predni, double dy,
             const QColor& barva) {
    p.save();
    p.setClipPath(sPravidlem(tvar, Qt::WindingFill), Qt::IntersectClip);
    // Keeps the rear piece's bevel off the front piece lying over it.
    if (predni != nullptr) {
        p.setClipPath(ctverecSCestou(n, *predni), Qt::IntersectClip);
    }
    // Painted opaque and faded as one layer, so that places covered by both fills do not come out
    // stronger.
    QColor plna = barva;
    plna.setAlphaF(1);
    vrstva(p, barva.alphaF(), [&](QPainter& v) {
        v.fillPath(ctverecSCestou(n, posun(tvar, 0, dy)), plna);
        // The moved front piece counts as outside too, which gives the rear piece a band along the
        // edge where the two meet.
        if (predni != nullptr) {
            vypln(v, posun(*predni, 0, dy), plna);
        }
    });
    p.restore();
}

}  // namespace

IkonaGeo ikonaGeo(double velikost) {
    const double k = velikost / 1024;
    if (velikost == 16) {
        return {{2, 2, 3, 1, Ocasek::male16}, 3, 4, {1, 1, 14, 14}, 14.0 * 185 / 824, false, k};
    }
    if (velikost == 32) {
        return {{4, 4, 6, 2, Ocasek::male32}, 6, 8, {2, 2, 28, 28}, 28.0 * 185 / 824, false, k};
    }
    const QRectF telo(100 * k, 100 * k, velikost - 200 * k, velikost - 200 * k);
    if (velikost == 64) {
        return {{7, 8, 10.25, 3.125, Ocasek::bublina}, 13, 18, telo, 185 * k, true, k};
    }
    if (velikost == 128) {
        return {{14, 16, 20.5, 6.25, Ocasek::bublina}, 27, 36, telo, 185 * k, true, k};
    }
    const M m = M::vzor().zmenseny(k);
    double x = 512 * k - (m.sirka() + 0.33 * m.presah()) / 2;
    double y = 518 * k - m.vyska() / 2;
    if (velikost >= 256 && velikost == std::floor(velikost)) {
        // std::round takes halves away from zero.
        x = std::round(x);
        y = std::round(y);
    }
    return {m, x, y, telo, 185 * k, velikost >= 48, k};
}

void kresliIkonu(QPainter& p, double velikost, Vzhled vzhled, bool plne) {
    const bool svetly = vzhled == Vzhled::svetly;
    const bool tonovany = vzhled == Vzhled::tonovany;
    const Paleta pal = paleta(vzhled);
    // Enlarged so that the body alone covers the canvas: for 824, n is 1024, the body spans 100 to
    // 924, and the shift by -100 below brings it to 0 to 824. The geometry is then chosen by n,
    // not by velikost.
    const double n = plne ? velikost * 1024 / 824 : velikost;
    const IkonaGeo g = ikonaGeo(n);
    const double k = g.k;

    QPainterPath telo;
    p.save();
    if (plne) {
        telo.addRect(g.telo);
        p.translate(-g.telo.left(), -g.telo.top());
    } else {
        telo = squircle(g.telo, g.polomer);
        vyplnSeStinem(p, telo, barva(pal.teloPlna),
                      {{0, -12 * k}, 28 * k, srgb(22, 27, 48, svetly ? 0.3 : 0.45)});
    }
    // With y upwards bottom() is the larger y and so the upper edge on screen; teloH therefore
    // lies at the top.
    gradient(p, telo, pal.teloH, pal.teloD, g.telo.bottom(), g.telo.top());

    if (!plne) {
        p.save();
        p.setClipPath(telo, Qt::IntersectClip);
        // The stroke is centred on the outline and the clip to the body hides its outer half,
        // leaving 3 units of the 1024 design.
        if (n >= 64) {
            QPainterPathStroker tah;
            tah.setWidth(6 * k);
            tah.setCapStyle(Qt::RoundCap);
            tah.setJoinStyle(Qt::RoundJoin);
            tah.setMiterLimit(4);
            p.setClipPath(tah.createStroke(telo), Qt::IntersectClip);
            gradient(p, telo, svetly ? bila(1) : bila(0.16),
                     svetly ? srgb(27, 32, 52, 0.1) : bila(0.02), g.telo.bottom(), g.telo.top(),
                     false);
        } else {
            // Only the inner half of the line shows, through the clip.
            QPen pero(svetly ? srgb(27, 32, 52, 0.16) : bila(0.14), n <= 16 ? 1.0 : 1.2);
            p.strokePath(telo, pero);
        }
        p.restore();
    }

    const QPainterPath zadni = zadniCely(g.m).posunuty(g.x, g.y).cesta();
    const QPainterPath predniCesta = predni(g.m).posunuty(g.x, g.y).cesta();
    const double vrch = g.y + g.m.vyska();

    if (g.detail) {
        // Joined into one path, the two pieces cast a common shadow on the body and none on each
        // other.
        QPainterPath obe = zadni;
        obe.addPath(predniCesta);
        vyplnSeStinem(
            p, obe, barva(pal.jaPlna),
            {{0, -16 * k}, 34 * k, svetly ? srgb(31, 42, 102, 0.22) : srgb(0, 0, 0, 0.55)});
    }
    gradient(p, zadni, pal.jaH, pal.jaD, vrch + 60 * k, g.y);
    if (g.detail) {
        p.save();
        // The front piece's shadow may fall only on the rear piece. The plain fill is clipped
        // along with it; the whole front piece comes with the gradient that follows.
        p.setClipPath(zadni, Qt::IntersectClip);
        const double alfa = svetly ? 0.4 : 0.55;
        vyplnSeStinem(
            p, predniCesta, barva(pal.osPlna),
            {{-10 * k, -4 * k}, 20 * k, tonovany ? srgb(0, 0, 0, alfa) : srgb(10, 18, 64, alfa)});
        p.restore();
    }
    gradient(p, predniCesta, pal.osH, pal.osD, vrch + 10 * k, g.y);

    if (g.detail) {
        const double dy = 7 * k;
        const QColor svetlo = bila(0.26);
        const QColor tma =
            tonovany ? srgb(0, 0, 0, svetly ? 0.12 : 0.18) : srgb(11, 16, 48, svetly ? 0.12 : 0.18);
        zkoseni(p, n, zadni, &predniCesta, -dy, svetlo);
        zkoseni(p, n, zadni, &predniCesta, 0.9 * dy, tma);
        zkoseni(p, n, predniCesta, nullptr, -dy, svetlo);
        zkoseni(p, n, predniCesta, nullptr, 0.9 * dy, tma);
    }
    p.restore();
}

QImage obrazekIkony(int velikost, Vzhled vzhled, bool plne) {
    Platno platno(velikost, velikost);
    kresliIkonu(platno.malir(), velikost, vzhled, plne);
    return platno.obrazek();
}

}  // namespace kvelo::KveloZnacka
