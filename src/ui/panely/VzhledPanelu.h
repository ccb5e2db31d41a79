#pragma once

#include "ui/spolecne/LiVzhled.h"

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

// The look of the floating panels: their sizes, fonts and colour pairs
// (light, dark), from the shared table, and the card they are drawn on.
namespace kvelo::VzhledPanelu {

// The sizes are the shared table's.
using namespace LiMiryPanelu;

QFont pismoTitulku();
QFont pismoTextu();

inline constexpr LiBarva pozadi = LiBarvy::Panely::pozadi;
inline constexpr LiBarva text = LiBarvy::Panely::text;
inline constexpr LiBarva vedlejsiText = LiBarvy::Panely::vedlejsiText;
// The card's hairline: black or white, faint.
inline constexpr LiBarva okraj = LiBarvy::Panely::okraj;

// A panel's card in `karta` with rounded corners of `polomer` and a soft
// shadow in the `stin` pixels around it.
void kresliKartu(QPainter& p, const QRectF& karta, qreal polomer, bool tmavy);

}  // namespace kvelo::VzhledPanelu
