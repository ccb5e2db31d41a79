#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where a floating panel goes: just under the tray item on the item's
// screen (above it when the item is in the screen's lower half), or, when
// the panel does not tell where the item is, at the top right of the main
// screen. A panel that tells only where it was clicked gives that point as a
// 1 × 1 rectangle. A pure function of the item's rectangle and the
// screens, in Qt's coordinates (y grows downwards).
namespace kvelo::UmisteniPanelu {

struct Obrazovka {
    QRect obrys;     // the whole screen
    QRect dostupna;  // without the desktop's panels
};

// The distances of the top right corner, used without an item rectangle.
struct Roh {
    int zprava;
    int shora;
};

// The call offer's corner: 12 px from the right, 8 px from the top.
inline constexpr Roh rohNabidky{12, 8};
// The question's corner: 16 px from the right, 12 px from the top.
inline constexpr Roh rohDotazu{16, 12};
// From the item and from the screen's side edges.
inline constexpr int podIkonou = 6;
inline constexpr int odOkraje = 8;
// Where a panel goes when there is no screen at all.
inline const QRect bezObrazovky{0, 0, 1440, 900};

// The top left corner of a panel of `velikost`. `ikona` is the item's
// rectangle (none, or an empty one, when unknown); `hlavni` is the index of
// the primary screen in `obrazovky` (-1 for none). Under the item the panel
// is centred on it, kept 8 px inside the screen's area, and its top sits
// 6 px below the item or below the area's top, whichever is lower; above
// the item, its bottom sits 6 px above the item or above the area's bottom,
// whichever is higher. The
// item's screen is the first whose rectangle holds the item's centre, else
// the first whose columns hold it, else the primary screen.
QPoint umisteni(const std::optional<QRect>& ikona, const QList<Obrazovka>& obrazovky, int hlavni,
                QSize velikost, Roh roh);

// The same on the screens the application has now.
QPoint naObrazovkach(const std::optional<QRect>& ikona, QSize velikost, Roh roh);

}  // namespace kvelo::UmisteniPanelu
