#pragma once

#include "brand/MaskotStav.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <array>

// The mascot: a small cat of one continuous line with two filled ears and
// two eyes. Its left ear is the user's, its right one the others'; the ears
// turn towards whoever speaks, the eyes look to the louder side and the
// posture follows the state. A pose is 21 numbers, so a view can animate
// between poses component by component.
namespace kvelo::KveloZnacka {

// One ear; angles in degrees from straight up towards the ear's own side.
struct MaskotUcho {
    double phi = 29;      // direction
    double ven = 25;      // how far the base reaches outwards
    double dovnitr = 20;  // how far it reaches inwards
    double h = 1.85;      // length beyond the head's line
    double aktivni = 1;

    static MaskotUcho odpociva() { return {32, 26, 21, 1.66, 1}; }
    // Turned towards a sound of strength t (0 to 1).
    static MaskotUcho natocene(double t);
    bool operator==(const MaskotUcho&) const = default;
};

// A pose in the mascot's grid: y upwards, the bottom of the line at y = 0.
struct MaskotPoza {
    double R = 2.4;   // head radius on the line's centre
    double L = 3.4;   // height of the body's straight sides
    double T = 0.5;   // how far the tail rises above its turn
    double rk = 1.9;  // radius of the tail's curl
    double hak = 52;  // angle of the curl, degrees
    double tl = 1.0;  // width of the line
    MaskotUcho uJa, uOst;
    double oko = 1;       // openness of the eyes
    double prohnuti = 0;  // bend of a closed eye's line
    double okoM = 1;      // size of the eyes
    double pohledX = 0, pohledY = 0;

    static constexpr std::size_t pocetSlozek = 21;
    using Slozky = std::array<double, pocetSlozek>;

    Slozky slozky() const;
    explicit MaskotPoza(const Slozky& slozky);
    MaskotPoza() = default;

    // The pose of a state; `zavreni` (0 to 1) closes the eyes in `hotovo`.
    static MaskotPoza pro(const KveloMaskotStav& stav, double zavreni = 0);
    // Adjusted for a mascot of at most 48 points.
    MaskotPoza mala() const;

    static MaskotPoza zero();
    MaskotPoza operator+(const MaskotPoza& b) const;
    MaskotPoza operator-(const MaskotPoza& b) const;
    MaskotPoza& operator+=(const MaskotPoza& b);
    MaskotPoza& operator-=(const MaskotPoza& b);
    MaskotPoza scale(double f) const;
    double magnitudeSquared() const;
    static MaskotPoza mezi(const MaskotPoza& a, const MaskotPoza& b, double t);

    bool operator==(const MaskotPoza&) const = default;
};

struct MaskotBarvy {
    QColor inkoust, ja, ostatni, neaktivni;
    static MaskotBarvy svetle();
    static MaskotBarvy tmave();
};

// The parts of the mascot in its grid, and the fit of the grid into a frame.
namespace MaskotGeometrie {
inline constexpr double osa = 0.95;  // x of the figure's vertical axis

QPainterPath osaTela(const MaskotPoza& p);
QPainterPath telo(const MaskotPoza& p);
QPainterPath ucho(const MaskotPoza& p, const MaskotUcho& u, bool levy);
QPainterPath oci(const MaskotPoza& p);
double vyskaKlid();
double pulSirky();
double pomerStran();
// Into a frame with y downwards: the frame's height is the resting height
// and the axis lands on the frame's middle.
QPainterPath doRamu(const QPainterPath& cesta, const QRectF& ramec);
}  // namespace MaskotGeometrie

// The pose a view draws: with reduced motion the ears do not follow live
// levels, a mascot of at most 48 points takes the small pose, and on a dark
// background the line is a little thinner.
MaskotPoza pozaPohledu(const KveloMaskotStav& stav, double zavreni, double velikost, bool tmavy,
                       bool omezitPohyb);

// Draws the mascot into a frame of a painter with y downwards, back to
// front: the two ears, the body and the eyes. An ear whose sound is not
// available takes the inactive colour, or a colour between them while it
// changes (`jaAktivni`, `ostatniAktivni` from 0 to 1).
void kresliMaskota(QPainter& p, const QRectF& ramec, const MaskotPoza& poza,
                   const MaskotBarvy& barvy, double jaAktivni, double ostatniAktivni);

}  // namespace kvelo::KveloZnacka
