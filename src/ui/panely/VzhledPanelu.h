#pragma once

#include "ui/spolecne/LiVzhled.h"

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

// The look of the floating panels, where it is their own: sizes in pixels,
// fonts and the colour pairs (light, dark) resolved when painting.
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

// The call offer: fixed width, the height its content needs (at least
// `nejnizsiNabidka`), 14 px corners.
inline constexpr int sirkaNabidky = 340;
inline constexpr int vyskaNabidky = 132;
inline constexpr int nejnizsiNabidka = 80;
inline constexpr qreal polomerNabidky = 14;
inline constexpr int ikonaNabidky = 36;
// The question's width.
inline constexpr int sirkaDotazu = 360;

QFont pismoTitulku();  // 13 px semibold
QFont pismoTextu();    // 12 px

inline constexpr LiBarva pozadi = LiBarvy::Panely::pozadi;
inline constexpr LiBarva text = LiBarvy::Panely::text;
inline constexpr LiBarva vedlejsiText = LiBarvy::Panely::vedlejsiText;
// The card's hairline: black or white, faint.
inline constexpr LiBarva okraj = LiBarvy::Panely::okraj;

// A panel's card in `karta` with rounded corners of `polomer` and a soft
// shadow in the `stin` pixels around it.
void kresliKartu(QPainter& p, const QRectF& karta, qreal polomer, bool tmavy);

}  // namespace kvelo::VzhledPanelu
