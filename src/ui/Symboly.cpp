#include "ui/Symboly.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <initializer_list>
#include <iterator>

namespace kvelo {

namespace {

// The painted stand-ins, drawn into a 64 × 64 grid scaled to the target.
using Kresba = void (*)(QPainter&, const QColor&);

const QColor vychozi(0x8E, 0x8E, 0x93);

// An open line through the points, round at its ends and joints.
void lomena(QPainter& p, const QColor& barva, qreal sirka, std::initializer_list<QPointF> body) {
    p.setPen(QPen(barva, sirka, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(std::data(body), int(body.size()));
}

void trojuhelnik(QPainter& p, const QColor& barva) {
    QPainterPath cesta;
    cesta.moveTo(32, 4);
    cesta.lineTo(62, 58);
    cesta.lineTo(2, 58);
    cesta.closeSubpath();
    // Without a colour given the sign keeps the warning's own colours.
    const bool vlastni = barva.isValid();
    // An invalid colour means yellow with a black mark. With a valid one the triangle takes that
    // colour and the mark turns white.
    p.fillPath(cesta, vlastni ? barva : QColor(0xFF, 0xCC, 0x00));
    p.setPen(Qt::NoPen);
    p.setBrush(vlastni ? QColor(Qt::white) : QColor(Qt::black));
    p.drawRoundedRect(QRectF(29, 20, 6, 22), 3, 3);
    p.drawEllipse(QRectF(29, 46, 6, 6));
}

void kruhSVykricnikem(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawEllipse(QRectF(2, 2, 60, 60));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(28.5, 14, 7, 24), 3.5, 3.5);
    p.drawEllipse(QRectF(28, 43, 8, 8));
}

// Sixteen flat arcs round the centre, alternately at radius 30 (a tooth) and 23 (a gap). Each step
// is 22.5 degrees and an arc covers 0.9 of it, 20.25 degrees; the 2.25 left over become the
// slanted side between tooth and gap.
void ozubeneKolo(QPainter& p, const QColor& barva) {
    QPainterPath kolo;
    constexpr int zubu = 8;
    for (int i = 0; i < zubu * 2; ++i) {
        const double uhel = M_PI * 2 * i / (zubu * 2);
        const double r = i % 2 == 0 ? 30 : 23;
        const double sirka = M_PI / (zubu * 2) * 0.9;
        const QPointF a(32 + r * std::cos(uhel - sirka), 32 + r * std::sin(uhel - sirka));
        const QPointF b(32 + r * std::cos(uhel + sirka), 32 + r * std::sin(uhel + sirka));
        if (i == 0) {
            kolo.moveTo(a);
        } else {
            kolo.lineTo(a);
        }
        kolo.lineTo(b);
    }
    kolo.closeSubpath();
    kolo.addEllipse(QPointF(32, 32), 10, 10);
    // Odd-even filling counts the inner circle as outside, which leaves a real hole where the
    // background shows through.
    kolo.setFillRule(Qt::OddEvenFill);
    p.fillPath(kolo, barva);
}

void knihy(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawRoundedRect(QRectF(6, 8, 12, 50), 3, 3);
    p.drawRoundedRect(QRectF(22, 8, 12, 50), 3, 3);
    p.save();
    // With the origin moved first, the third book turns about its own top left corner and not
    // about the grid's; restore then drops both the shift and the turn.
    p.translate(44, 10);
    p.rotate(-14);
    p.drawRoundedRect(QRectF(0, 0, 12, 50), 3, 3);
    p.restore();
}

void krizek(QPainter& p, const QColor& barva) {
    lomena(p, barva, 8, {{14, 14}, {50, 50}});
    lomena(p, barva, 8, {{50, 14}, {14, 50}});
}

void ctverec(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawRoundedRect(QRectF(8, 8, 48, 48), 8, 8);
}

void bublina(QPainter& p, const QColor& barva) {
    QPainterPath cesta;
    cesta.addRoundedRect(QRectF(5, 8, 54, 38), 14, 14);
    QPainterPath ocas;
    ocas.moveTo(12, 40);
    ocas.lineTo(8, 58);
    ocas.lineTo(28, 44);
    ocas.closeSubpath();
    // Joined into one outline, otherwise the stroke would also run along the edges where the tail
    // overlaps the bubble.
    cesta = cesta.united(ocas);
    p.setPen(QPen(barva, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cesta);
}

void fajfka(QPainter& p, const QColor& barva) {
    lomena(p, barva, 8, {{10, 34}, {26, 50}, {54, 14}});
}

void sipkaDolu(QPainter& p, const QColor& barva) {
    lomena(p, barva, 7, {{14, 24}, {32, 42}, {50, 24}});
}

void sipkaVpravo(QPainter& p, const QColor& barva) {
    lomena(p, barva, 7, {{24, 14}, {42, 32}, {24, 50}});
}

// The outline stand-ins: round lines 5 units wide, unfilled.
void obrys(QPainter& p, const QColor& barva) {
    p.setPen(QPen(barva, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

void kos(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(10, 14, 54, 14);
    p.drawLine(26, 8, 38, 8);
    p.drawRoundedRect(QRectF(16, 14, 32, 42), 4, 4);
}

void prihradka(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(8, 14, 48, 38), 5, 5);
    p.drawLine(8, 36, 22, 36);
    p.drawLine(42, 36, 56, 36);
    p.drawLine(22, 36, 26, 42);
    p.drawLine(26, 42, 38, 42);
    p.drawLine(38, 42, 42, 36);
}

void kalendar(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(8, 12, 48, 44), 5, 5);
    p.drawLine(8, 24, 56, 24);
    p.drawLine(20, 6, 20, 16);
    p.drawLine(44, 6, 44, 16);
}

void vlna(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    // Full heights of the bars, halved to either side of the middle line y = 32. The third, 40
    // high, stands at x = 9 + 2 * 9 = 27 and runs from 12 to 52. The loop's bound must match the
    // number of heights.
    const int vysky[] = {10, 24, 40, 18, 30, 12};
    for (int i = 0; i < 6; ++i) {
        const int x = 9 + i * 9;
        p.drawLine(x, 32 - vysky[i] / 2, x, 32 + vysky[i] / 2);
    }
}

void plus(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(32, 12, 32, 52);
    p.drawLine(12, 32, 52, 32);
}

void zamek(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    // Qt counts arc angles in sixteenths of a degree, from three o'clock anticlockwise: 180 * 16
    // is the upper half of the ellipse, the shackle.
    p.drawArc(QRectF(20, 8, 24, 28), 0, 180 * 16);
    p.setBrush(barva);
    p.drawRoundedRect(QRectF(14, 28, 36, 28), 4, 4);
}

void fajfkaVKruhu(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.drawLine(20, 33, 29, 42);
    p.drawLine(29, 42, 45, 23);
}

void nahravani(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    // The dot is red under any colour; only the ring round it follows the caller's.
    p.setBrush(QColor(0xE0, 0x3B, 0x3B));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(20, 20, 24, 24));
}

void stop(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    // Both fills are fixed, a red disc with a white square, and there is no outline.
    p.setBrush(QColor(0xE0, 0x3B, 0x3B));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(22, 22, 20, 20));
}

void hodiny(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.drawLine(32, 16, 32, 32);
    p.drawLine(32, 32, 44, 38);
}

void stoh(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(8, 22, 40, 34), 4, 4);
    p.drawLine(16, 14, 52, 14);
    p.drawLine(52, 14, 52, 46);
}

void radky(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(10, 16, 54, 16);
    p.drawLine(10, 28, 46, 28);
    p.drawLine(10, 40, 54, 40);
    p.drawLine(10, 52, 38, 52);
}

void razeni(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(22, 10, 22, 54);
    p.drawLine(12, 20, 22, 10);
    p.drawLine(32, 20, 22, 10);
    p.drawLine(42, 10, 42, 54);
    p.drawLine(32, 44, 42, 54);
    p.drawLine(52, 44, 42, 54);
}


// What stands behind one name: the theme icon to look for, and the function that paints when the
// theme lacks it.
struct Symbol {
    QString tema;
    Kresba kresba;
};

// Built on the first call and never changed afterwards, so the iterators the callers hold stay
// valid. Names may share a theme icon or a drawing: "tray" and "tray.full" are painted alike but
// ask the theme for different icons.
const QHash<QString, Symbol>& tabulka() {
    static const QHash<QString, Symbol> t{
        {QStringLiteral("exclamationmark.triangle.fill"),
         {QStringLiteral("dialog-warning"), &trojuhelnik}},
        {QStringLiteral("exclamationmark.circle.fill"),
         {QStringLiteral("dialog-error"), &kruhSVykricnikem}},
        {QStringLiteral("gearshape"), {QStringLiteral("preferences-system"), &ozubeneKolo}},
        {QStringLiteral("books.vertical"), {QStringLiteral("folder"), &knihy}},
        {QStringLiteral("xmark"), {QStringLiteral("window-close"), &krizek}},
        {QStringLiteral("stop.fill"), {QStringLiteral("media-playback-stop"), &ctverec}},
        {QStringLiteral("bubble.left"), {QStringLiteral("internet-group-chat"), &bublina}},
        {QStringLiteral("checkmark"), {QStringLiteral("object-select"), &fajfka}},
        {QStringLiteral("chevron.down"), {QStringLiteral("go-down"), &sipkaDolu}},
        {QStringLiteral("chevron.right"), {QStringLiteral("go-next"), &sipkaVpravo}},
        {QStringLiteral("exclamationmark.triangle"),
         {QStringLiteral("dialog-warning"), &trojuhelnik}},
        {QStringLiteral("trash"), {QStringLiteral("user-trash"), &kos}},
        {QStringLiteral("tray.full"), {QStringLiteral("mail-inbox"), &prihradka}},
        {QStringLiteral("tray"), {QStringLiteral("inbox"), &prihradka}},
        {QStringLiteral("calendar"), {QStringLiteral("x-office-calendar"), &kalendar}},
        {QStringLiteral("waveform"), {QStringLiteral("audio-x-generic"), &vlna}},
        {QStringLiteral("plus"), {QStringLiteral("list-add"), &plus}},
        {QStringLiteral("lock.fill"), {QStringLiteral("changes-prevent"), &zamek}},
        {QStringLiteral("checkmark.circle"), {QStringLiteral("emblem-ok"), &fajfkaVKruhu}},
        {QStringLiteral("record.circle"), {QStringLiteral("media-record"), &nahravani}},
        {QStringLiteral("stop.circle.fill"), {QStringLiteral("media-playback-stop"), &stop}},
        {QStringLiteral("clock"), {QStringLiteral("appointment-soon"), &hodiny}},
        {QStringLiteral("square.stack"), {QStringLiteral("edit-copy"), &stoh}},
        {QStringLiteral("text.alignleft"), {QStringLiteral("format-justify-left"), &radky}},
        {QStringLiteral("arrow.up.arrow.down"), {QStringLiteral("view-sort"), &razeni}},
    };
    return t;
}

void nakresli(QPainter& p, Kresba kresba, const QRectF& obdelnik,
              const std::optional<QColor>& barva) {
    // The triangle gets an invalid colour as the sign to use its own yellow and black. The test is
    // on the drawing function, so it covers both names that map to it.
    const QColor c = barva.value_or(kresba == &trojuhelnik ? QColor() : vychozi);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(obdelnik.topLeft());
    p.scale(obdelnik.width() / 64, obdelnik.height() / 64);
    kresba(p, c);
    p.restore();
}

}  // namespace

QIcon symbol(const QString& nazev) {
    const auto s = tabulka().constFind(nazev);
    if (s == tabulka().cend()) {
        return {};
    }
    QPixmap obraz(64, 64);
    obraz.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the icon; a pixmap
        // should not be copied while it is being painted on.
        QPainter p(&obraz);
        nakresli(p, s->kresba, QRectF(0, 0, 64, 64), std::nullopt);
    }
    // The theme's icon wins; the painted one is only its fallback, though it is prepared on every
    // call.
    return QIcon::fromTheme(s->tema, QIcon(obraz));
}

void kresliSymbol(QPainter& malir, const QString& nazev, const QRectF& obdelnik,
                  const std::optional<QColor>& barva) {
    const auto s = tabulka().constFind(nazev);
    if (s == tabulka().cend()) {
        return;
    }
    if (QIcon::hasThemeIcon(s->tema)) {
        // Icons take whole-pixel rectangles, so a fractional one grows to the smallest that
        // contains it: from x = 1.5 and 10 wide, it becomes x = 1 to 12.
        QIcon::fromTheme(s->tema).paint(&malir, obdelnik.toAlignedRect());
        return;
    }
    nakresli(malir, s->kresba, obdelnik, barva);
}

// Does not ask the theme, so the picture and its colour do not depend on the desktop.
void kresliNahradu(QPainter& malir, const QString& nazev, const QRectF& obdelnik,
                   const QColor& barva) {
    const auto s = tabulka().constFind(nazev);
    if (s != tabulka().cend()) {
        nakresli(malir, s->kresba, obdelnik, barva);
    }
}

}  // namespace kvelo
