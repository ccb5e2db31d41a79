#pragma once

#include <QColor>

#include <cstdint>

// Kvelo's brand colours and the colour table of the application icon. The
// mark, the icon, the glyph and the wordmark are drawn in code from these,
// without image files.
namespace kvelo::KveloZnacka {

// A colour as 0xRRGGBB.
using Hex = std::uint32_t;

// Kobalt is the user's own side of a call, nefrit the other participants',
// inkoust the ink of text and lines, papir the paper; each with the value for
// a dark appearance beside it.
inline constexpr Hex kobalt = 0x3F5BD8;
inline constexpr Hex kobaltTmavy = 0x7D93FF;
inline constexpr Hex nefrit = 0x0F9A7A;
inline constexpr Hex nefritTmavy = 0x3FD3AE;
inline constexpr Hex inkoust = 0x2B3040;
inline constexpr Hex inkoustTmavy = 0xF3F4F7;
inline constexpr Hex papir = 0xFCFCFD;
inline constexpr Hex papirTmavy = 0x1B1C20;

// The appearance of the application icon; `tonovany` is the grey variant
// meant to be tinted in one colour.
enum class Vzhled { svetly, tmavy, tonovany };

// The icon's colours for one appearance: the user's shape, the others' shape
// and the body, each as the top and bottom of its gradient and a flat fill.
struct Paleta {
    Hex jaH, jaD, jaPlna;
    Hex osH, osD, osPlna;
    Hex teloH, teloD, teloPlna;
};

// The sRGB colour of a 0xRRGGBB value.
QColor barva(Hex hex, double alfa = 1.0);
Paleta paleta(Vzhled vzhled);

}  // namespace kvelo::KveloZnacka
