#pragma once

#include "brand/Obrys.h"
#include "brand/Paleta.h"

#include <QColor>
#include <QPainter>

// The mark: an M of three strokes and two arches, read as two overlapping
// n-shapes, the back one the user's voice and the front one the others'; the
// foot of its right stroke may end in a speech-bubble tail. One set of
// proportions serves every size from a 16-pixel favicon to the 1024 icon.
namespace kvelo::KveloZnacka {

// The tail, in multiples of the stroke width.
struct Ocasek {
    double delka = 0;   // how far the tip reaches right of the stroke
    double vyska = 0;   // where it leaves the stroke's right edge
    double spicka = 0;  // largest rounding radius of the tip
    double pokles = 0;  // how far the tip dips below the baseline
    double nabeh = 0;   // height of the curve's second control point

    static const Ocasek zadny, bublina, male32, male16, favicon, lista, lista1x;
    bool operator==(const Ocasek&) const = default;
};

// The letter's proportions: arch radius on the stroke's centre line, stroke
// width, straight height of the strokes and how much higher the back arch
// sits than the front one.
struct M {
    double R = 0, S = 0, L = 0, skok = 0;
    Ocasek ocasek;

    double sirka() const { return 4 * R + S; }
    double presah() const { return ocasek.delka * S; }
    double vyska() const;
    M zmenseny(double f) const;
    // The reference design in the 1024 icon grid.
    static M vzor();
    bool operator==(const M&) const = default;
};

// The gap between the back and the front shape, in stroke widths.
inline constexpr double spara = 0.065;
M faviconM();
inline constexpr QPointF faviconPocatek{0, 4};
inline constexpr double faviconSpara = 0.6;

// Appends a stroke's foot, from its right edge to its left edge at half a
// stroke's height, with the tail when it has one.
void chodidlo(Obrys& o, double xc, double S, const Ocasek& oc);
// The front n: middle stroke, right arch, right stroke with the tail.
Obrys predni(const M& m);
// The back n whole: left stroke, left arch, middle stroke.
Obrys zadniCely(const M& m);
// The back n with a gap cut along the front arch.
Obrys zadniViditelny(const M& m, double spara);
// Both shapes as one outline, for the mark in one colour.
Obrys cele(const M& m);

struct PlochaZnacka {
    Obrys zadni, predni;
    double sirka;
};
PlochaZnacka plochaZnacka(double vyska, const Ocasek& ocasek = Ocasek::bublina);
// The flat two-colour mark with its local origin at (x, y); returns its width
// including the tail.
double kresliPlochou(QPainter& p, double x, double y, double vyska,
                     const QColor& ja = barva(kobalt), const QColor& ostatni = barva(nefrit));
// The favicon on a square of side `velikost`, without background.
void kresliFavicon(QPainter& p, double velikost, bool tmavy);

}  // namespace kvelo::KveloZnacka
