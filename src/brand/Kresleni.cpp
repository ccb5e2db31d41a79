/*
 * Paints blurred shadows, vertical gradients that can stop at their ends, and groups faded as one.
 * Shadows and layers are drawn into a separate picture in device pixels under the painter's
 * combined transform, then put back with the transform reset, while the painter's clip stays in
 * force. Platno sets up the upward y axis once, so the helpers take the transform as they find it.
 */
#include "brand/Kresleni.h"

#include <QLinearGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kvelo::KveloZnacka {
namespace {

// The widths of three box filters whose succession approximates a Gaussian
// of deviation `sigma`.
std::array<int, 3> krabice(double sigma) {
    // A box of width w has the variance (w² - 1) / 12, and three of them should add up to about
    // sigma². Widths are kept odd so that each box has a centre pixel. For sigma 2 the ideal is
    // 4.12, so 3 and 5 are mixed; m is 1.5, rounded to 2, which gives 3, 3, 5.
    const double idealni = std::sqrt(12 * sigma * sigma / 3 + 1);
    int mensi = static_cast<int>(std::floor(idealni));
    if (mensi % 2 == 0) {
        --mensi;
    }
    const int vetsi = mensi + 2;
    const double m =
        std::round((12 * sigma * sigma - 3 * mensi * mensi - 12 * mensi - 9) / (-4 * mensi - 4));
    std::array<int, 3> sirky{};
    for (int i = 0; i < 3; ++i) {
        sirky[static_cast<std::size_t>(i)] = i < m ? mensi : vetsi;
    }
    return sirky;
}

// One box pass along lines of `delka` values `krok` apart; `pocet` lines
// `rozestup` apart.
void boxPruchod(std::vector<float>& z, std::vector<float>& do_, int delka, int krok, int pocet,
                int rozestup, int polomer) {
    if (polomer <= 0) {
        do_ = z;
        return;
    }
    const float nasobek = 1.0F / static_cast<float>(2 * polomer + 1);
    for (int l = 0; l < pocet; ++l) {
        const float* vstup = z.data() + static_cast<std::ptrdiff_t>(l) * rozestup;
        float* vystup = do_.data() + static_cast<std::ptrdiff_t>(l) * rozestup;
        // Beyond the ends counts as zero, and the divisor stays the full width, so alpha fades out
        // at the picture's edges.
        const auto v = [&](int i) {
            return (i < 0 || i >= delka) ? 0.0F : vstup[static_cast<std::ptrdiff_t>(i) * krok];
        };
        float soucet = 0;
        for (int i = -polomer; i <= polomer; ++i) {
            soucet += v(i);
        }
        // The window slides: one value enters and one leaves, so the cost does not grow with the
        // radius. The leaving value is read after its place in the output has been written, so z
        // and do_ must be different buffers. With radius 1, 0 3 0 becomes 1 1 1.
        for (int i = 0; i < delka; ++i) {
            vystup[static_cast<std::ptrdiff_t>(i) * krok] = soucet * nasobek;
            soucet += v(i + polomer + 1) - v(i - polomer);
        }
    }
}

}  // namespace

Platno::Platno(double sirka, double vyska, double meritko)
    : obrazek_(std::max(1, static_cast<int>(std::lround(sirka * meritko))),
               std::max(1, static_cast<int>(std::lround(vyska * meritko))),
               QImage::Format_ARGB32_Premultiplied) {
    obrazek_.fill(Qt::transparent);
    malir_ = std::make_unique<QPainter>(&obrazek_);
    malir_->setRenderHint(QPainter::Antialiasing);
    // The one flip from the grid's y upwards to the picture's rows.
    malir_->translate(0, obrazek_.height());
    malir_->scale(meritko, -meritko);
}

// malir_ is declared after obrazek_ and so destroyed first; a painter must end before its picture
// goes.
Platno::~Platno() = default;

QImage Platno::obrazek() {
    // Read from the painter before it goes, so the caller must have undone any scaling of its own.
    // The canvas is spent after this call: malir() has no painter left to return.
    const double meritko = malir_->transform().m11();
    malir_.reset();
    obrazek_.setDevicePixelRatio(meritko);
    return obrazek_;
}

QPainterPath sPravidlem(QPainterPath cesta, Qt::FillRule pravidlo) {
    cesta.setFillRule(pravidlo);
    return cesta;
}

void vypln(QPainter& p, const QPainterPath& cesta, const QColor& barva) {
    p.fillPath(sPravidlem(cesta, Qt::WindingFill), barva);
}

void rozmazAlfu(QImage& obrazek, double odchylka) {
    const int w = obrazek.width(), h = obrazek.height();
    if (odchylka <= 0.05 || w == 0 || h == 0) {
        return;
    }
    std::vector<float> a(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::vector<float> b(a.size());
    for (int y = 0; y < h; ++y) {
        const auto* radek = reinterpret_cast<const QRgb*>(obrazek.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            a[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
              static_cast<std::size_t>(x)] = static_cast<float>(qAlpha(radek[x]));
        }
    }
    // Each box goes along the rows from a to b and down the columns from b to a, so the result is
    // back in a for the next.
    for (int sirka : krabice(odchylka)) {
        const int polomer = (sirka - 1) / 2;
        boxPruchod(a, b, w, 1, h, w, polomer);
        boxPruchod(b, a, h, w, w, 1, polomer);
    }
    for (int y = 0; y < h; ++y) {
        auto* radek = reinterpret_cast<QRgb*>(obrazek.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int alfa = std::clamp(
                static_cast<int>(
                    std::lround(a[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(x)])),
                0, 255);
            radek[x] = qRgba(0, 0, 0, alfa);
        }
    }
}

void vyplnSeStinem(QPainter& p, const QPainterPath& cesta, const QBrush& vypln, const Stin& stin) {
    const QPainterPath vinuti = sPravidlem(cesta, Qt::WindingFill);
    const QTransform t = p.combinedTransform();
    // The difference of two mapped points leaves out the translation. The determinant below is
    // negative under the flipped y, hence its absolute value.
    const QPointF posunZarizeni = t.map(stin.posun) - t.map(QPointF(0, 0));
    const double meritko = std::sqrt(std::abs(t.determinant()));
    const double odchylka = stin.rozmazani * meritko / 2;
    // A soft shadow loses nothing when blurred at a coarser grid: a
    // deviation of several pixels is blurred at a fraction of the size.
    const int zmenseni = std::max(1, static_cast<int>(odchylka / 2.5));
    // At least three deviations, in whole steps of zmenseni. For a deviation of 14, zmenseni is 5,
    // the blur runs at 2.8 and the margin is (42 / 5 + 2) * 5 = 50.
    const int okraj = (static_cast<int>(std::ceil(3 * odchylka)) / zmenseni + 2) * zmenseni;

    const QRect platno(0, 0, p.device()->width(), p.device()->height());
    // Parts just off the canvas are kept, as their blur can still reach into it.
    QRect oblast = t.map(vinuti)
                       .boundingRect()
                       .translated(posunZarizeni)
                       .toAlignedRect()
                       .adjusted(-okraj, -okraj, okraj, okraj)
                       .intersected(platno.adjusted(-okraj, -okraj, okraj, okraj));
    if (!oblast.isEmpty() && stin.barva.alpha() > 0) {
        // Rounded up to whole mask pixels, or the mask would be stretched when drawn back: with
        // zmenseni 5, 103 becomes 105 and the mask 21 wide.
        oblast.setWidth((oblast.width() + zmenseni - 1) / zmenseni * zmenseni);
        oblast.setHeight((oblast.height() + zmenseni - 1) / zmenseni * zmenseni);
        QImage maska(oblast.size() / zmenseni, QImage::Format_ARGB32_Premultiplied);
        maska.fill(Qt::transparent);
        {
            QPainter m(&maska);
            m.setRenderHint(QPainter::Antialiasing);
            // These apply to a point from the last call to the first: t to device pixels, then the
            // shadow's offset and the region's corner, then the reduction.
            m.scale(1.0 / zmenseni, 1.0 / zmenseni);
            m.translate(posunZarizeni - QPointF(oblast.topLeft()));
            m.setTransform(t, true);
            m.fillPath(vinuti, Qt::black);
        }
        rozmazAlfu(maska, odchylka / zmenseni);
        {
            QPainter m(&maska);
            m.setCompositionMode(QPainter::CompositionMode_SourceIn);
            m.fillRect(maska.rect(), stin.barva);
        }
        p.save();
        p.resetTransform();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(oblast), maska);
        p.restore();
    }
    p.fillPath(vinuti, vypln);
}

void gradient(QPainter& p, const QPainterPath& cesta, const QColor& h1, const QColor& h2, double od,
              double do_, bool rozsirit) {
    QLinearGradient g(QPointF(0, od), QPointF(0, do_));
    g.setColorAt(0, h1);
    g.setColorAt(1, h2);
    g.setSpread(QGradient::PadSpread);
    const QPainterPath oblast = sPravidlem(cesta, Qt::WindingFill);
    if (rozsirit) {
        p.fillPath(oblast, g);
        return;
    }
    // A gradient that is not extended paints only between its two ends.
    const QRectF meze = oblast.boundingRect();
    p.save();
    p.setClipRect(QRectF(meze.left() - 1, std::min(od, do_), meze.width() + 2, std::abs(do_ - od)),
                  Qt::IntersectClip);
    p.fillPath(oblast, g);
    p.restore();
}

void vrstva(QPainter& p, double alfa, const std::function<void(QPainter&)>& kresli) {
    // Only the clip's reach can show, so the layer need not be larger.
    const QTransform t = p.combinedTransform();
    QRect oblast(0, 0, p.device()->width(), p.device()->height());
    if (p.hasClipping()) {
        oblast &= t.mapRect(p.clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    if (oblast.isEmpty()) {
        return;
    }
    QImage obrazek(oblast.size(), QImage::Format_ARGB32_Premultiplied);
    obrazek.fill(Qt::transparent);
    {
        QPainter v(&obrazek);
        v.setRenderHint(QPainter::Antialiasing);
        v.translate(-QPointF(oblast.topLeft()));
        v.setTransform(t, true);
        kresli(v);
    }
    p.save();
    p.resetTransform();
    // One opacity for the finished layer, so overlapping fills inside it do not show through each
    // other.
    p.setOpacity(p.opacity() * alfa);
    p.drawImage(oblast.topLeft(), obrazek);
    p.restore();
}

}  // namespace kvelo::KveloZnacka
