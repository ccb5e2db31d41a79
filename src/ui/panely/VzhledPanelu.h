#pragma once

#include <QColor>
#include <QFont>

// The look of the floating panels: sizes in pixels, fonts and the colour
// pairs (light, dark) resolved when painting.
namespace kvelo::VzhledPanelu {

inline constexpr int sirkaHlasky = 380;
inline constexpr int okrajHlasky = 14;
inline constexpr int mezeraHlasky = 12;
inline constexpr int mezeraTextu = 4;
inline constexpr int velikostSymbolu = 20;
inline constexpr int nejmensiMezera = 8;
// From the right and top edges of the screen's available area.
inline constexpr int odPraveho = 16;
inline constexpr int odHorniho = 12;
// The rounded corners and the room the shadow takes around them.
inline constexpr qreal polomer = 12;
inline constexpr int stin = 10;

QFont pismoTitulku();  // 13 px semibold
QFont pismoTextu();    // 12 px

QColor pozadi(bool tmavy);
QColor text(bool tmavy);
QColor vedlejsiText(bool tmavy);
QColor okraj(bool tmavy);

}  // namespace kvelo::VzhledPanelu
