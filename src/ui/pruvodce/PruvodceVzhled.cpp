#include "ui/pruvodce/PruvodceVzhled.h"

#include "ui/spolecne/LiVzhled.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace kvelo {

namespace {

// The light palette's translucent colours are one ink at different
// opacities; the dark palette's are white.
constexpr quint32 inkoustSvetly = 0x1B2034;
constexpr quint32 bila = 0xFFFFFF;

}  // namespace

QColor PruvodceBarvy::hex(quint32 hodnota, double pruhlednost) {
    return QColor::fromRgbF(float(((hodnota >> 16) & 0xFF) / 255.0),
                            float(((hodnota >> 8) & 0xFF) / 255.0), float((hodnota & 0xFF) / 255.0),
                            float(pruhlednost));
}

const PruvodceBarvy& PruvodceBarvy::svetle() {
    static const PruvodceBarvy b{
        hex(0xFCFCFD),
        hex(0xEFF1F5),
        hex(inkoustSvetly, 0.06),
        hex(0xFFFFFF),
        hex(inkoustSvetly, 0.1),
        hex(0x1C1F2A),
        hex(0x5B6172),
        hex(0x676C7D),
        hex(0x3F5BD8),
        hex(0x0F9A7A),
        hex(0x0B7D63),
        hex(0x2B3040),
        hex(0xC9CDD7),
        hex(0xFF3B30),
        hex(0x3F5BD8),
        hex(inkoustSvetly, 0.065),
        hex(inkoustSvetly, 0.05),
        hex(inkoustSvetly, 0.04),
        hex(inkoustSvetly, 0.14),
    };
    return b;
}

const PruvodceBarvy& PruvodceBarvy::tmave() {
    static const PruvodceBarvy b{
        hex(0x1B1C20),   hex(0x24252B),   hex(bila, 0.07), hex(0x26272D),   hex(bila, 0.1),
        hex(0xF3F4F7),   hex(0xA9ADBA),   hex(0x8D91A0),   hex(0x7D93FF),   hex(0x3FD3AE),
        hex(0x3FD3AE),   hex(0xF3F4F7),   hex(0x4B4F5C),   hex(0xFF453A),   hex(0x3F5BD8),
        hex(bila, 0.08), hex(bila, 0.07), hex(bila, 0.05), hex(bila, 0.18),
    };
    return b;
}

PruvodceBarvy PruvodceBarvy::pro(bool tmavy) {
    return tmavy ? tmave() : svetle();
}

bool PruvodceBarvy::tmavy(const QWidget& widget) {
    return liTmavy(widget);
}

PruvodceBarvy PruvodceBarvy::pro(const QWidget& widget) {
    return pro(tmavy(widget));
}

namespace PruvodcePismo {

QFont pismo(qreal px, QFont::Weight vaha) {
    QFont f;
    f.setPixelSize(qRound(px));
    f.setWeight(vaha);
    return f;
}

}  // namespace PruvodcePismo

QColor pruvodceOranzova(bool tmavy) {
    return LiBarvy::oranzova.pro(tmavy);
}

void pruvodceFokus(QPainter& malir, const QPalette& paleta, const QRectF& tvar, qreal polomer,
                   qreal odsazeni) {
    const qreal s = PruvodceMiry::fokusSirka;
    // The pen is centred on its path: half its width inward of the ring's
    // outer edge.
    const QRectF kruh =
        tvar.adjusted(-odsazeni + s / 2, -odsazeni + s / 2, odsazeni - s / 2, odsazeni - s / 2);
    const qreal r = std::max<qreal>(0, polomer + odsazeni - s / 2);
    malir.save();
    malir.setRenderHint(QPainter::Antialiasing);
    malir.setBrush(Qt::NoBrush);
    malir.setPen(QPen(paleta.color(QPalette::Highlight), s));
    malir.drawRoundedRect(kruh, r, r);
    malir.restore();
}

void pruvodceVypln(QPainter& malir, const QRectF& tvar, qreal polomer, const QBrush& stetec) {
    malir.setPen(Qt::NoPen);
    malir.setBrush(stetec);
    malir.drawRoundedRect(tvar, polomer, polomer);
}

void pruvodceObrys(QPainter& malir, const QRectF& tvar, qreal polomer, qreal sirka,
                   const QColor& barva) {
    const QRectF r = tvar.adjusted(sirka / 2, sirka / 2, -sirka / 2, -sirka / 2);
    const qreal rr = std::max<qreal>(0, polomer - sirka / 2);
    malir.setBrush(Qt::NoBrush);
    malir.setPen(QPen(barva, sirka));
    malir.drawRoundedRect(r, rr, rr);
}

}  // namespace kvelo
