#pragma once

#include <QString>

// Renders of every brand graphic into PNG files, for review and for the
// desktop's icon theme.
namespace kvelo::KveloZnacka {

// The freedesktop icon sizes the installation carries.
inline constexpr int velikostiIkon[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Every mark, the glyph in each state at 1× and 2×, the icon in its sizes and
// appearances, the wordmark, the logo and the mascot in each state, light
// and dark. Returns an empty text or what failed.
QString vykresliNahledy(const QString& slozka);
// The icon theme tree <slozka>/<n>x<n>/apps/kvelo.png for every size.
QString vykresliIkony(const QString& slozka);

}  // namespace kvelo::KveloZnacka
