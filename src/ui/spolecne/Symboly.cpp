/*
 * Resolves a symbol name to an icon, from the desktop theme where it has one and from a built-in
 * vector drawing otherwise. Functions that take a name look it up through najdi, which returns a
 * row of the static table or records the name as unknown. A row pairs a theme icon name with a
 * drawing function, and nakresli runs that function with the painter mapped onto a 64 × 64 grid.
 * KreslenySymbol wraps the same call as an icon engine, so an icon and a direct paint give the
 * same shapes. kresliDveBubliny stands apart and uses no table.
 */
#include "ui/spolecne/Symboly.h"

#include "ui/spolecne/KreslenaIkona.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/SymbolyTabulka.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <initializer_list>
#include <iterator>

namespace kvelo {

namespace {

// The painted stand-ins, drawn into a 64 × 64 grid scaled to the target.
using Kresba = void (*)(QPainter&, const QColor&);

const QColor vychozi = LiBarvy::symbol.stala();

// An open line through the points, round at its ends and joints.
void lomena(QPainter& p, const QColor& barva, qreal sirka, std::initializer_list<QPointF> body) {
    // The round caps reach half the width beyond the end points: krizek's line from (14, 14) at
    // width 8 extends 4 units past it, so points must keep that distance from the grid's edge.
    p.setPen(QPen(barva, sirka, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(std::data(body), int(body.size()));
}

// The one drawing that is handed an invalid colour: it then takes the warning colour with a black
// mark, while a valid colour fills the triangle and turns the mark white. nakresli recognises this
// function by its address, so a new drawing with default colours of its own needs the same
// exception there.
void trojuhelnik(QPainter& p, const QColor& barva) {
    QPainterPath cesta;
    cesta.moveTo(32, 4);
    cesta.lineTo(62, 58);
    cesta.lineTo(2, 58);
    cesta.closeSubpath();
    // Without a colour given the sign keeps the warning's own colours.
    const bool vlastni = barva.isValid();
    p.fillPath(cesta, vlastni ? barva : LiBarvy::symbolVarovani.stala());
    p.setPen(Qt::NoPen);
    p.setBrush((vlastni ? LiBarvy::bila : LiBarvy::cerna).stala());
    p.drawRoundedRect(QRectF(29, 20, 6, 22), 3, 3);
    p.drawEllipse(QRectF(29, 46, 6, 6));
}

void kruhSVykricnikem(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawEllipse(QRectF(2, 2, 60, 60));
    p.setBrush(LiBarvy::bila.stala());
    p.drawRoundedRect(QRectF(28.5, 14, 7, 24), 3.5, 3.5);
    p.drawEllipse(QRectF(28, 43, 8, 8));
}

// Walks round the centre in 16 steps of 22.5°, with tips at radius 30 on even steps and roots at
// 23 on odd ones. Each step adds two points, `sirka` to either side of its angle: 11.25° × 0.9 is
// 10.125°, so a flat spans 20.25° and the remaining 2.25° becomes the slanted flank.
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
    // With the odd-even rule the inner circle, lying inside the outline, becomes a hole instead of
    // being filled over.
    kolo.setFillRule(Qt::OddEvenFill);
    p.fillPath(kolo, barva);
}

void knihy(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawRoundedRect(QRectF(6, 8, 12, 50), 3, 3);
    p.drawRoundedRect(QRectF(22, 8, 12, 50), 3, 3);
    // The third book is drawn upright at the origin and tilted 14° anticlockwise around its top
    // left corner at (44, 10); restoring drops the transformation for whatever is drawn next.
    p.save();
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

// Sets a pen 5 units wide and no brush, and leaves them so: bublinaSTextem and bublinaSPismenem
// draw their content with that pen right after calling this.
void bublina(QPainter& p, const QColor& barva) {
    QPainterPath cesta;
    cesta.addRoundedRect(QRectF(5, 8, 54, 38), 14, 14);
    QPainterPath ocas;
    ocas.moveTo(12, 40);
    ocas.lineTo(8, 58);
    ocas.lineTo(28, 44);
    ocas.closeSubpath();
    // Uniting the body and the tail leaves one outline; stroked apart, the body's lower edge would
    // run across the tail.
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
    // Callers rely on both settings: a drawing that needs a filled part changes the brush or the
    // pen after this call, since the call overwrites whatever was set before it.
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

// Papers stacked on a tray: everything there is, apart from the empty tray
// that waits to be sorted.
void prihradkaPlna(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(18, 7, 46, 7);
    p.drawLine(13, 17, 51, 17);
    p.drawRoundedRect(QRectF(8, 27, 48, 29), 5, 5);
    p.drawPolyline(QPolygonF({{8, 43}, {22, 43}, {26, 49}, {38, 49}, {42, 43}, {56, 43}}));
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
    const int vysky[] = {10, 24, 40, 18, 30, 12};
    for (int i = 0; i < 6; ++i) {
        // Six bars 9 units apart, from x 9 to 54, each centred on y 32: the height 40 runs from 12
        // to 52. The heights are even, so halving the integers loses nothing.
        const int x = 9 + i * 9;
        p.drawLine(x, 32 - vysky[i] / 2, x, 32 + vysky[i] / 2);
    }
}

void plus(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(32, 12, 32, 52);
    p.drawLine(12, 32, 52, 32);
}

void minus(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(12, 32, 52, 32);
}

void zamek(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    // Qt measures arcs in sixteenths of a degree, anticlockwise from three o'clock: 0 and 180 × 16
    // give the upper half of the ellipse, the shackle.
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
    p.setBrush(LiBarvy::symbolNahravani.stala());
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(20, 20, 24, 24));
}

void stop(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    // The disc and the square have fixed colours and no pen, so the sign looks the same whatever
    // colour is asked for.
    p.setBrush(LiBarvy::symbolNahravani.stala());
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.setBrush(LiBarvy::bila.stala());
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

// The player's and the transcript header's stand-ins.
void prehrat(QPainter& p, const QColor& barva) {
    QPainterPath cesta;
    cesta.moveTo(14, 6);
    cesta.lineTo(56, 32);
    cesta.lineTo(14, 58);
    cesta.closeSubpath();
    p.fillPath(cesta, barva);
}

void pauza(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawRoundedRect(QRectF(12, 6, 14, 52), 3, 3);
    p.drawRoundedRect(QRectF(38, 6, 14, 52), 3, 3);
}

void sipkaNahoru(QPainter& p, const QColor& barva) {
    lomena(p, barva, 7, {{14, 40}, {32, 22}, {50, 40}});
}

void kamera(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(4, 16, 40, 32), 5, 5);
    p.drawPolyline(QPolygonF({{44, 28}, {60, 18}, {60, 46}, {44, 36}}));
}

void notebook(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(12, 12, 40, 30), 3, 3);
    p.drawLine(4, 52, 60, 52);
}

void telefon(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(18, 4, 28, 56), 6, 6);
    p.drawLine(28, 52, 36, 52);
}

void mikrofon(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(22, 4, 20, 34), 10, 10);
    // Starting at 180° and running on for 180° gives the lower half of the ellipse; its lowest
    // point is (32, 50), where the stand begins. mikrofonPreskrtnuty calls this function and adds
    // its stroke with the pen left here.
    p.drawArc(QRectF(12, 16, 40, 34), 180 * 16, 180 * 16);
    p.drawLine(32, 50, 32, 60);
}

void stazeni(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(32, 6, 32, 40);
    p.drawPolyline(QPolygonF({{20, 28}, {32, 40}, {44, 28}}));
    p.drawPolyline(QPolygonF({{8, 36}, {8, 56}, {56, 56}, {56, 36}}));
}

// The bars open a gap around the stroke through them: the same colour
// drawn over them would merge with the bars into one blot at a small size.
void vlnaPreskrtnuta(QPainter& p, const QColor& barva) {
    // Fewer and bolder bars than the waveform's: the symbol stands alone
    // beside a sentence, small.
    const int vysky[] = {16, 32, 46, 28, 14};
    // The bars go into one path first, because the gap can only be cut from an area: createStroke
    // turns the lines into filled outlines, and subtracted then works on those.
    QPainterPath sloupce;
    for (int i = 0; i < 5; ++i) {
        const int x = 9 + i * 11;
        sloupce.moveTo(x, 32 - vysky[i] / 2);
        sloupce.lineTo(x, 32 + vysky[i] / 2);
    }
    QPainterPathStroker tah;
    tah.setWidth(7);
    tah.setCapStyle(Qt::RoundCap);
    QPainterPath cara;
    cara.moveTo(8, 8);
    cara.lineTo(56, 56);
    QPainterPathStroker mezera;
    // The gap is 17 units wide and the stroke drawn into it 6, which leaves 5.5 units clear on
    // either side.
    mezera.setWidth(17);
    mezera.setCapStyle(Qt::RoundCap);
    p.fillPath(tah.createStroke(sloupce).subtracted(mezera.createStroke(cara)), barva);
    lomena(p, barva, 6, {{8, 8}, {56, 56}});
}

// The transcript detail's commands.

void dveListy(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(18, 18, 36, 40), 4, 4);
    // Only the left and top edges of the sheet behind are drawn, as the unfilled front sheet would
    // let the rest show through.
    p.drawPolyline(QPolygonF({{10, 46}, {10, 10}, {40, 10}}));
}

void sdileni(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(32, 6, 32, 38);
    p.drawPolyline(QPolygonF({{20, 18}, {32, 6}, {44, 18}}));
    p.drawPolyline(QPolygonF({{20, 28}, {10, 28}, {10, 58}, {54, 58}, {54, 28}, {44, 28}}));
}

void slozka(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawPolygon(QPolygonF({{6, 14}, {24, 14}, {30, 20}, {58, 20}, {58, 54}, {6, 54}}));
}

void dokument(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawPolygon(QPolygonF({{14, 6}, {40, 6}, {50, 16}, {50, 58}, {14, 58}}));
    p.drawLine(22, 28, 42, 28);
    p.drawLine(22, 38, 42, 38);
    p.drawLine(22, 48, 36, 48);
}

void tuzka(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawPolygon(QPolygonF({{44, 8}, {56, 20}, {22, 54}, {8, 56}, {10, 42}}));
    p.drawLine(38, 14, 50, 26);
}

void tecky(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(4, 4, 56, 56));
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    for (const qreal x : {20.0, 32.0, 44.0}) {
        p.drawEllipse(QPointF(x, 32), 3.5, 3.5);
    }
}

void presypaciHodiny(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(14, 6, 50, 6);
    p.drawLine(14, 58, 50, 58);
    p.drawPolygon(QPolygonF({{18, 6}, {46, 6}, {32, 32}}));
    p.drawPolygon(QPolygonF({{32, 32}, {46, 58}, {18, 58}}));
}

void lupa(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(8, 8, 34, 34));
    p.drawLine(37, 37, 56, 56);
}

void retez(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.save();
    // The origin moves to the centre before the turn, so both links tilt around it. They span -28
    // to 2 and -2 to 28 along the chain and overlap by 4 units.
    p.translate(32, 32);
    p.rotate(-45);
    p.drawRoundedRect(QRectF(-28, -9, 30, 18), 9, 9);
    p.drawRoundedRect(QRectF(-2, -9, 30, 18), 9, 9);
    p.restore();
}

void hvezdy(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    const auto hvezda = [&p](QPointF stred, qreal r) {
        // The eight points alternate between a tip at distance `r` and a notch at 0.28 r on both
        // axes; for r 22 the notch lies 6.16 units out each way, which leaves four slender tips.
        const qreal u = r * 0.28;
        p.drawPolygon(
            QPolygonF({stred + QPointF(0, -r), stred + QPointF(u, -u), stred + QPointF(r, 0),
                       stred + QPointF(u, u), stred + QPointF(0, r), stred + QPointF(-u, u),
                       stred + QPointF(-r, 0), stred + QPointF(-u, -u)}));
    };
    hvezda({26, 36}, 22);
    hvezda({50, 14}, 11);
    hvezda({52, 50}, 8);
}

void obnoveni(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    // The arc starts at 60° and runs 300° anticlockwise to three o'clock, leaving the gap at the
    // upper right. With the radius 22 its start is about (43, 13), which is where the arrowhead
    // has its tip; moving one means moving the other.
    p.drawArc(QRectF(10, 10, 44, 44), 60 * 16, 300 * 16);
    p.drawPolyline(QPolygonF({{34, 4}, {43, 13}, {34, 21}}));
}

void obnoveniVKruhu(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(3, 3, 58, 58));
    p.drawArc(QRectF(18, 18, 28, 28), 60 * 16, 300 * 16);
    p.drawPolyline(QPolygonF({{33, 13}, {39, 19}, {33, 25}}));
}

void historie(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    // A negative span runs clockwise: from 200°, at the lower left, over the top to 260°, near the
    // bottom. The arrowhead sits by the arc's start, so the circle reads as turning back.
    p.drawArc(QRectF(8, 8, 48, 48), 200 * 16, -300 * 16);
    p.drawPolyline(QPolygonF({{4, 26}, {10, 34}, {18, 28}}));
    p.drawLine(32, 20, 32, 33);
    p.drawLine(32, 33, 41, 39);
}

void triTecky(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    for (const qreal x : {10.0, 32.0, 54.0}) {
        p.drawEllipse(QPointF(x, 32), 5.5, 5.5);
    }
}

// A quotation: two short lines under an opening quote mark.
void citace(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawLine(10, 16, 20, 16);
    p.drawLine(10, 16, 10, 26);
    p.drawLine(26, 16, 36, 16);
    p.drawLine(26, 16, 26, 26);
    p.drawLine(10, 40, 54, 40);
    p.drawLine(10, 52, 42, 52);
}

// A disk drive: a flat box with a light at its front.
void disk(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(6, 20, 52, 26), 6, 6);
    // The outline pen stays on for the light and adds 2.5 units all round, so the 5 unit dot shows
    // 10 across.
    p.setBrush(barva);
    p.drawEllipse(QRectF(44, 31, 5, 5));
}

void kruhSMinus(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawEllipse(QRectF(2, 2, 60, 60));
    p.setBrush(LiBarvy::bila.stala());
    p.drawRoundedRect(QRectF(16, 28.5, 32, 7), 3.5, 3.5);
}

// An application without an icon of its own: a window with a title bar.
void aplikace(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(6, 10, 52, 44), 7, 7);
    p.drawLine(6, 22, 58, 22);
}

// The AI connection's states and sections.
void plnyKruh(QPainter& p, const QColor& barva) {
    // Leaves no pen behind, so the two signs built on this disc set a pen of their own for their
    // white strokes.
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawEllipse(QRectF(2, 2, 60, 60));
}

void fajfkaVPlnemKruhu(QPainter& p, const QColor& barva) {
    plnyKruh(p, barva);
    lomena(p, LiBarvy::bila.stala(), 7, {{18, 33}, {28, 43}, {46, 22}});
}

void obnoveniVPlnemKruhu(QPainter& p, const QColor& barva) {
    plnyKruh(p, barva);
    p.setPen(QPen(LiBarvy::bila.stala(), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(17, 17, 30, 30), 60 * 16, 300 * 16);
    p.drawPolyline(QPolygonF({{33, 11}, {39, 17}, {33, 23}}));
}

void kruh(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(6, 6, 52, 52));
}

void teckovanyKruh(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    constexpr int tecek = 12;
    for (int i = 0; i < tecek; ++i) {
        // Twelve dots 30° apart at radius 26; with their own 3.5 they reach 29.5 units from the
        // centre, inside the grid's 32.
        const double uhel = M_PI * 2 * i / tecek;
        p.drawEllipse(QPointF(32 + 26 * std::cos(uhel), 32 + 26 * std::sin(uhel)), 3.5, 3.5);
    }
}

void oko(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    QPainterPath cesta;
    cesta.moveTo(4, 32);
    // The control points at y 4 and 60 are not reached: the lids pass through y 18 and 46 in the
    // middle, halfway towards them.
    cesta.quadTo(32, 4, 60, 32);
    cesta.quadTo(32, 60, 4, 32);
    p.drawPath(cesta);
    p.setBrush(barva);
    p.drawEllipse(QPointF(32, 32), 8, 8);
}

void terminal(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(4, 10, 56, 44), 7, 7);
    p.drawPolyline(QPolygonF({{16, 24}, {25, 32}, {16, 40}}));
    p.drawLine(30, 42, 44, 42);
}

void slozeneZavorky(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    for (const qreal strana : {1.0, -1.0}) {
        QPainterPath cesta;
        // Mirrors an x around the centre line for the second brace: with `strana` -1, 24 becomes
        // 40 and 8 becomes 56; with 1 it stays as it is.
        const auto x = [strana](qreal v) { return 32 + strana * (v - 32); };
        cesta.moveTo(x(24), 8);
        cesta.quadTo(x(16), 8, x(16), 18);
        cesta.lineTo(x(16), 26);
        cesta.quadTo(x(16), 32, x(8), 32);
        cesta.quadTo(x(16), 32, x(16), 38);
        cesta.lineTo(x(16), 46);
        cesta.quadTo(x(16), 56, x(24), 56);
        p.drawPath(cesta);
    }
}

void mikrofonPlny(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawArc(QRectF(12, 16, 40, 34), 180 * 16, 180 * 16);
    p.drawLine(32, 50, 32, 60);
    // The stand needs the outline pen, so the pen is dropped only after it. The filled head is 24
    // × 38 because it lacks the stroke that widens mikrofon's 20 × 34 outline to 25 × 39.
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawRoundedRect(QRectF(20, 2, 24, 38), 12, 12);
}

void mikrofonPreskrtnuty(QPainter& p, const QColor& barva) {
    mikrofon(p, barva);
    p.drawLine(8, 8, 56, 56);
}

void dveOsoby(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(14, 14, 12, 12));
    p.drawEllipse(QRectF(38, 14, 12, 12));
    p.drawArc(QRectF(8, 32, 24, 24), 0, 180 * 16);
    p.drawArc(QRectF(32, 32, 24, 24), 0, 180 * 16);
    // The waves either side: voices.
    p.drawArc(QRectF(0, 12, 12, 20), 100 * 16, 160 * 16);
    // From -80° for 160° is the right side, the mirror of the left arc, which runs from 100° to
    // 260°.
    p.drawArc(QRectF(52, 12, 12, 20), -80 * 16, 160 * 16);
}

void ruka(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    for (const qreal x : {18.0, 27.0, 36.0, 45.0}) {
        // The outer two fingers begin at y 18, the inner ones at 10. Comparing the doubles with ==
        // holds here because `x` takes the very literals of the list.
        p.drawLine(QPointF(x, x == 18.0 || x == 45.0 ? 18 : 10), QPointF(x, 34));
    }
    QPainterPath dlan;
    dlan.moveTo(14, 32);
    dlan.lineTo(14, 44);
    dlan.quadTo(14, 58, 32, 58);
    dlan.quadTo(50, 58, 50, 44);
    dlan.lineTo(50, 30);
    p.drawPath(dlan);
}

void info(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.drawLine(32, 30, 32, 46);
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawEllipse(QPointF(32, 20), 3.5, 3.5);
}

void kompas(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    // The needle's halves share the edge from (28, 28) to (36, 36), whose middle is the dial's
    // centre (32, 32); one half is filled, and the other gets a thinner line of 3 units so that
    // its inside stays open.
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawPolygon(QPolygonF({{44, 20}, {36, 36}, {28, 28}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(barva, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(QPolygonF({{20, 44}, {28, 28}, {36, 36}}));
}

// The first-run guide's test meeting and done step.

void procesor(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(16, 16, 32, 32), 4, 4);
    p.drawRect(QRectF(26, 26, 12, 12));
    // The same three values serve as x for the pins above and below and as y for those left and
    // right, which works as the chip, from 16 to 48, is centred in the grid.
    for (const qreal x : {24.0, 32.0, 40.0}) {
        p.drawLine(QPointF(x, 6), QPointF(x, 16));
        p.drawLine(QPointF(x, 48), QPointF(x, 58));
        p.drawLine(QPointF(6, x), QPointF(16, x));
        p.drawLine(QPointF(48, x), QPointF(58, x));
    }
}

void bublinaSUvozovkami(QPainter& p, const QColor& barva) {
    bublina(p, barva);
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawEllipse(QRectF(20, 23, 8, 8));
    p.drawEllipse(QRectF(36, 23, 8, 8));
}

void bublinaSTextem(QPainter& p, const QColor& barva) {
    bublina(p, barva);
    p.drawLine(18, 22, 46, 22);
    p.drawLine(18, 32, 38, 32);
}

void bublinaSPismenem(QPainter& p, const QColor& barva) {
    bublina(p, barva);
    p.drawPolyline(QPolygonF({{23, 38}, {32, 16}, {41, 38}}));
    p.drawLine(26, 31, 38, 31);
}

void reproduktorPreskrtnuty(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawPolygon(QPolygonF({{8, 24}, {20, 24}, {34, 12}, {34, 52}, {20, 40}, {8, 40}}));
    p.drawLine(6, 6, 58, 58);
}

void stopky(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(10, 14, 44, 44));
    p.drawLine(26, 6, 38, 6);
    p.drawLine(32, 6, 32, 14);
    p.drawLine(32, 36, 32, 24);
}

void stazeniVKruhu(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.drawLine(32, 18, 32, 44);
    p.drawPolyline(QPolygonF({{22, 34}, {32, 44}, {42, 34}}));
}

// A cloud with an arrow down out of it: a file on its way from a sync
// service.
void mrakSeSipkou(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    QPainterPath mrak;
    mrak.moveTo(20, 44);
    // The outline starts and ends on the baseline y 44 and is left open between x 20 and 46, where
    // the arrow comes out.
    mrak.cubicTo(8, 44, 6, 30, 16, 27);
    mrak.cubicTo(16, 14, 34, 10, 39, 21);
    mrak.cubicTo(50, 16, 60, 26, 54, 36);
    mrak.cubicTo(58, 42, 52, 44, 46, 44);
    p.drawPath(mrak);
    p.drawLine(33, 30, 33, 58);
    p.drawPolyline(QPolygonF({{25, 50}, {33, 58}, {41, 50}}));
}

void zvonek(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    QPainterPath cesta;
    cesta.moveTo(14, 46);
    cesta.cubicTo(18, 40, 16, 24, 22, 18);
    cesta.cubicTo(28, 10, 36, 10, 42, 18);
    cesta.cubicTo(48, 24, 46, 40, 50, 46);
    cesta.closeSubpath();
    p.drawPath(cesta);
    p.drawArc(QRectF(26, 46, 12, 10), 180 * 16, 180 * 16);
}

void zvonekPlny(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    QPainterPath cesta;
    cesta.moveTo(10, 48);
    cesta.cubicTo(16, 40, 14, 22, 21, 15);
    cesta.cubicTo(28, 7, 36, 7, 43, 15);
    cesta.cubicTo(50, 22, 48, 40, 54, 48);
    cesta.closeSubpath();
    p.drawPath(cesta);
    p.drawEllipse(QRectF(25, 48, 14, 12));
}

void reproduktorSVlnami(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawPolygon(QPolygonF({{4, 24}, {16, 24}, {30, 10}, {30, 54}, {16, 40}, {4, 40}}));
    // The cone is filled without a pen, so the waves set one after it. Each arc runs from -60° to
    // 60°, the side facing right.
    p.setPen(QPen(barva, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(26, 20, 16, 24), -60 * 16, 120 * 16);
    p.drawArc(QRectF(28, 10, 28, 44), -60 * 16, 120 * 16);
}

// A shield with a check mark: a file being checked.
void stitSFajfkou(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    QPainterPath stit;
    stit.moveTo(32, 4);
    stit.lineTo(54, 12);
    stit.lineTo(54, 30);
    stit.quadTo(54, 50, 32, 60);
    stit.quadTo(10, 50, 10, 30);
    stit.lineTo(10, 12);
    stit.closeSubpath();
    p.drawPath(stit);
    p.drawPolyline(QPolygonF({{21, 32}, {29, 40}, {43, 24}}));
}

void pauzaVKruhu(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.drawLine(26, 22, 26, 42);
    p.drawLine(38, 22, 38, 42);
}

void listaSIkonou(QPainter& p, const QColor& barva) {
    obrys(p, barva);
    p.drawRoundedRect(QRectF(6, 12, 52, 40), 5, 5);
    p.drawLine(6, 24, 58, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    // Without the pen the dot keeps to 6 units and fits the bar, which is 12 high and loses 2.5 at
    // each edge to its lines.
    p.drawEllipse(QRectF(44, 15, 6, 6));
}

// A table row: the icon name looked up in the desktop theme, and the function that draws the
// symbol where the theme lacks it. The function is a plain pointer and is called without a null
// check, so a row needs both.
struct Symbol {
    QString tema;
    Kresba kresba;
};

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
        {QStringLiteral("tray.full"), {QStringLiteral("mail-inbox"), &prihradkaPlna}},
        {QStringLiteral("tray"), {QStringLiteral("inbox"), &prihradka}},
        {QStringLiteral("calendar"), {QStringLiteral("x-office-calendar"), &kalendar}},
        {QStringLiteral("waveform"), {QStringLiteral("audio-x-generic"), &vlna}},
        {QStringLiteral("plus"), {QStringLiteral("list-add"), &plus}},
        {QStringLiteral("minus"), {QStringLiteral("list-remove"), &minus}},
        {QStringLiteral("lock.fill"), {QStringLiteral("changes-prevent"), &zamek}},
        {QStringLiteral("checkmark.circle"), {QStringLiteral("emblem-ok"), &fajfkaVKruhu}},
        {QStringLiteral("record.circle"), {QStringLiteral("media-record"), &nahravani}},
        {QStringLiteral("stop.circle.fill"), {QStringLiteral("media-playback-stop"), &stop}},
        {QStringLiteral("clock"), {QStringLiteral("appointment-soon"), &hodiny}},
        {QStringLiteral("square.stack"), {QStringLiteral("edit-copy"), &stoh}},
        {QStringLiteral("text.alignleft"), {QStringLiteral("format-justify-left"), &radky}},
        {QStringLiteral("arrow.up.arrow.down"), {QStringLiteral("view-sort"), &razeni}},
        {QStringLiteral("play.fill"), {QStringLiteral("media-playback-start"), &prehrat}},
        {QStringLiteral("pause.fill"), {QStringLiteral("media-playback-pause"), &pauza}},
        {QStringLiteral("chevron.up"), {QStringLiteral("go-up"), &sipkaNahoru}},
        {QStringLiteral("video"), {QStringLiteral("camera-video"), &kamera}},
        {QStringLiteral("laptopcomputer"), {QStringLiteral("computer-laptop"), &notebook}},
        {QStringLiteral("iphone"), {QStringLiteral("phone"), &telefon}},
        {QStringLiteral("mic"), {QStringLiteral("audio-input-microphone"), &mikrofon}},
        {QStringLiteral("mic.fill"), {QStringLiteral("audio-input-microphone"), &mikrofonPlny}},
        {QStringLiteral("mic.slash"),
         {QStringLiteral("microphone-sensitivity-muted"), &mikrofonPreskrtnuty}},
        {QStringLiteral("person.2.wave.2"), {QStringLiteral("system-users"), &dveOsoby}},
        {QStringLiteral("hand.raised"), {QStringLiteral("security-high"), &ruka}},
        {QStringLiteral("info.circle"), {QStringLiteral("dialog-information"), &info}},
        {QStringLiteral("safari"), {QStringLiteral("web-browser"), &kompas}},
        {QStringLiteral("square.and.arrow.down"), {QStringLiteral("document-save"), &stazeni}},
        {QStringLiteral("waveform.slash"),
         {QStringLiteral("audio-volume-muted"), &vlnaPreskrtnuta}},
        {QStringLiteral("doc.on.doc"), {QStringLiteral("edit-copy"), &dveListy}},
        {QStringLiteral("square.and.arrow.up"), {QStringLiteral("document-send"), &sdileni}},
        {QStringLiteral("folder"), {QStringLiteral("folder"), &slozka}},
        {QStringLiteral("doc.text"), {QStringLiteral("text-x-generic"), &dokument}},
        {QStringLiteral("lock"), {QStringLiteral("changes-prevent"), &zamek}},
        {QStringLiteral("checkmark.circle.fill"), {QStringLiteral("emblem-ok"), &fajfkaVKruhu}},
        {QStringLiteral("pencil"), {QStringLiteral("document-edit"), &tuzka}},
        {QStringLiteral("ellipsis.circle"), {QStringLiteral("view-more"), &tecky}},
        {QStringLiteral("hourglass"), {QStringLiteral("content-loading"), &presypaciHodiny}},
        {QStringLiteral("magnifyingglass"), {QStringLiteral("edit-find"), &lupa}},
        {QStringLiteral("link"), {QStringLiteral("insert-link"), &retez}},
        {QStringLiteral("text.quote"), {QStringLiteral("format-text-blockquote"), &citace}},
        {QStringLiteral("cpu"), {QStringLiteral("cpu"), &procesor}},
        {QStringLiteral("quote.bubble"),
         {QStringLiteral("format-text-blockquote"), &bublinaSUvozovkami}},
        {QStringLiteral("text.bubble"), {QStringLiteral("dialog-messages"), &bublinaSTextem}},
        {QStringLiteral("character.bubble"),
         {QStringLiteral("preferences-desktop-locale"), &bublinaSPismenem}},
        {QStringLiteral("speaker.slash"),
         {QStringLiteral("audio-volume-muted"), &reproduktorPreskrtnuty}},
        {QStringLiteral("timer"), {QStringLiteral("chronometer"), &stopky}},
        {QStringLiteral("arrow.down.circle"), {QStringLiteral("folder-download"), &stazeniVKruhu}},
        {QStringLiteral("icloud.and.arrow.down"),
         {QStringLiteral("cloud-download"), &mrakSeSipkou}},
        {QStringLiteral("bell"), {QStringLiteral("preferences-system-notifications"), &zvonek}},
        {QStringLiteral("bell.fill"),
         {QStringLiteral("preferences-system-notifications"), &zvonekPlny}},
        {QStringLiteral("speaker.wave.2.fill"),
         {QStringLiteral("audio-volume-high"), &reproduktorSVlnami}},
        {QStringLiteral("checkmark.shield"), {QStringLiteral("security-high"), &stitSFajfkou}},
        {QStringLiteral("pause.circle"), {QStringLiteral("media-playback-pause"), &pauzaVKruhu}},
        {QStringLiteral("menubar.rectangle"),
         {QStringLiteral("preferences-desktop"), &listaSIkonou}},
        {QStringLiteral("internaldrive"), {QStringLiteral("drive-harddisk"), &disk}},
        {QStringLiteral("minus.circle.fill"), {QStringLiteral("list-remove"), &kruhSMinus}},
        {QStringLiteral("sparkles"), {QStringLiteral("tools-wizard"), &hvezdy}},
        {QStringLiteral("arrow.clockwise"), {QStringLiteral("view-refresh"), &obnoveni}},
        {QStringLiteral("arrow.clockwise.circle"),
         {QStringLiteral("view-refresh"), &obnoveniVKruhu}},
        {QStringLiteral("clock.arrow.circlepath"),
         {QStringLiteral("document-open-recent"), &historie}},
        {QStringLiteral("ellipsis"), {QStringLiteral("view-more"), &triTecky}},
        {QStringLiteral("app"), {QStringLiteral("application-x-executable"), &aplikace}},
        {QStringLiteral("checkmark.circle.fill"),
         {QStringLiteral("emblem-ok"), &fajfkaVPlnemKruhu}},
        {QStringLiteral("arrow.clockwise.circle.fill"),
         {QStringLiteral("view-refresh"), &obnoveniVPlnemKruhu}},
        {QStringLiteral("circle"), {QStringLiteral("radio-unchecked"), &kruh}},
        {QStringLiteral("circle.dotted"), {QStringLiteral("content-loading"), &teckovanyKruh}},
        {QStringLiteral("eye"), {QStringLiteral("view-visible"), &oko}},
        {QStringLiteral("terminal"), {QStringLiteral("utilities-terminal"), &terminal}},
        {QStringLiteral("curlybraces"), {QStringLiteral("text-x-script"), &slozeneZavorky}},
    };
    return t;
}

// The names asked for that the table lacks: a view that names one shows an
// empty box, which the renders' test reads here.
QSet<QString>& nezname() {
    // The set only grows; nothing here clears it, and it is changed without a lock, so lookups
    // belong on one thread.
    static QSet<QString> n;
    return n;
}

// Lookups by name go through here, so that a miss is recorded whichever function asked. The match
// is exact, case included. The pointer belongs to the table, and on null the callers draw nothing
// or return a null icon.
const Symbol* najdi(const QString& nazev) {
    const auto s = tabulka().constFind(nazev);
    if (s == tabulka().cend()) {
        nezname().insert(nazev);
        return nullptr;
    }
    return &*s;
}

void nakresli(QPainter& p, Kresba kresba, const QRectF& obdelnik,
              const std::optional<QColor>& barva) {
    const QColor c = barva.value_or(kresba == &trojuhelnik ? QColor() : vychozi);
    // Saving here undoes the transformation, the hint, and the pen and brush that the drawings
    // leave behind.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The move comes before the scaling, so the offset stays in the target's units: in a 32 × 32
    // rectangle at (100, 20) the factor is 0.5 and the grid's (32, 4) lands on (116, 22). Width
    // and height scale separately, so a rectangle that is not square stretches the drawing.
    p.translate(obdelnik.topLeft());
    p.scale(obdelnik.width() / 64, obdelnik.height() / 64);
    kresba(p, c);
    p.restore();
}

// A stand-in drawn anew at every size and density it is asked for: a
// picture made once at one size and scaled blurs on a screen of twice the
// density (and in the renders, which are drawn at twice the size).
class KreslenySymbol final : public KreslenaIkona {
public:
    KreslenySymbol(Kresba kresba, std::optional<QColor> barva)
        : kresba_(kresba), barva_(std::move(barva)) {}

    void paint(QPainter* malir, const QRect& obdelnik, QIcon::Mode rezim, QIcon::State) override {
        // The largest square that fits, centred, keeps the drawing's proportions: a 40 × 24
        // rectangle at the origin gives a square of 24 from x 8 to 32. The centre is taken from a
        // QRectF, as QRect's is rounded to whole pixels.
        const qreal strana = std::min(obdelnik.width(), obdelnik.height());
        QRectF ctverec(0, 0, strana, strana);
        ctverec.moveCenter(QRectF(obdelnik).center());
        malir->save();
        if (rezim == QIcon::Disabled) {
            // Multiplied, so an opacity the caller has set still counts. The other modes and the
            // on/off state change nothing.
            malir->setOpacity(malir->opacity() * LiMiry::vypnuteTlacitko);
        }
        nakresli(*malir, kresba_, ctverec, barva_);
        malir->restore();
    }

    QIconEngine* clone() const override { return new KreslenySymbol(kresba_, barva_); }
    QString key() const override { return QStringLiteral("kvelo-symbol"); }

private:
    Kresba kresba_;
    // Empty for icons from symbol(), which leaves the choice of colour to nakresli when it paints.
    std::optional<QColor> barva_;
};

}  // namespace

QIcon symbol(const QString& nazev) {
    const Symbol* s = najdi(nazev);
    if (!s) {
        return {};
    }
    return QIcon::fromTheme(s->tema, QIcon(new KreslenySymbol(s->kresba, std::nullopt)));
}

// Skips the theme even where it has the icon, so that the result is certain to be the drawing in
// `barva`; parts with fixed colours, such as a white mark, keep them. An unknown name gives a null
// icon.
QIcon nahradaSymbolu(const QString& nazev, const QColor& barva) {
    const Symbol* s = najdi(nazev);
    return s ? QIcon(new KreslenySymbol(s->kresba, barva)) : QIcon();
}

void kresliSymbol(QPainter& malir, const QString& nazev, const QRectF& obdelnik,
                  const std::optional<QColor>& barva) {
    const Symbol* s = najdi(nazev);
    if (!s) {
        return;
    }
    if (QIcon::hasThemeIcon(s->tema)) {
        // QIcon paints into whole pixels; toAlignedRect rounds outwards, so x from 0.5 to 10.5
        // becomes 0 to 11.
        QIcon::fromTheme(s->tema).paint(&malir, obdelnik.toAlignedRect());
        return;
    }
    nakresli(malir, s->kresba, obdelnik, barva);
}

// The direct counterpart of nahradaSymbolu: the drawing in `barva` whatever the theme holds.
// Unlike the icon engine it fits no square, so the caller passes a square rectangle to keep the
// proportions.
void kresliNahradu(QPainter& malir, const QString& nazev, const QRectF& obdelnik,
                   const QColor& barva) {
    if (const Symbol* s = najdi(nazev)) {
        nakresli(malir, s->kresba, obdelnik, barva);
    }
}

// Sorted because QHash keeps its keys in no fixed order, which may differ from one run to the
// next.
QStringList nazvySymbolu() {
    QStringList nazvy = tabulka().keys();
    nazvy.sort();
    return nazvy;
}

// A sorted copy of the names najdi has missed since the program started; empty until a lookup
// fails.
QStringList neznameSymboly() {
    QStringList nazvy(nezname().cbegin(), nezname().cend());
    nazvy.sort();
    return nazvy;
}

// Needs two colours, which a Kresba cannot take, so it stands outside the table and repeats
// nakresli's mapping onto the 64 × 64 grid itself.
void kresliDveBubliny(QPainter& malir, const QRectF& obdelnik, const QColor& prvni,
                      const QColor& druha) {
    malir.save();
    malir.setRenderHint(QPainter::Antialiasing);
    malir.translate(obdelnik.topLeft());
    malir.scale(obdelnik.width() / 64, obdelnik.height() / 64);
    malir.setPen(Qt::NoPen);
    malir.setBrush(prvni);
    malir.drawRoundedRect(QRectF(2, 6, 38, 28), 10, 10);
    // The tail's base lies inside the body, above its lower edge at 34, so the two fills join
    // without a gap.
    malir.drawPolygon(QPolygonF({{8, 30}, {6, 44}, {20, 32}}));
    // The second bubble is painted over the first where they overlap, x 24 to 40 and y 24 to 34,
    // so the order of the two decides which looks nearer.
    malir.setBrush(druha);
    malir.drawRoundedRect(QRectF(24, 24, 38, 28), 10, 10);
    malir.drawPolygon(QPolygonF({{56, 48}, {58, 62}, {44, 50}}));
    malir.restore();
}

}  // namespace kvelo
