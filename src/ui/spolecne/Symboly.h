#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace kvelo {

// The icon for a symbol name of the interface's design ("exclamationmark.
// triangle.fill", …): the desktop theme's icon of the same meaning, or a
// small painted stand-in when the theme has none, so every meaning shows
// also without an icon theme.
// Both are drawn anew at the size and density each use asks for.
QIcon symbol(const QString& nazev);

// The painted stand-in alone as an icon, in `barva`; a null icon for an
// unknown name.
QIcon nahradaSymbolu(const QString& nazev, const QColor& barva);

// Draws the symbol into `obdelnik`: the theme's icon when the theme has one,
// else the painted stand-in in `barva` (monochrome symbols) or in its own
// colours (the warning triangle without `barva`). Nothing for an unknown
// name.
void kresliSymbol(QPainter& malir, const QString& nazev, const QRectF& obdelnik,
                  const std::optional<QColor>& barva = std::nullopt);

// The painted stand-in alone, in `barva`: for a glyph inside a button's
// label, which must take the label's colour whatever the theme draws.
void kresliNahradu(QPainter& malir, const QString& nazev, const QRectF& obdelnik,
                   const QColor& barva);

// Two speech bubbles, the first layer in `prvni` and the second in `druha`
// ("bubble.left.and.bubble.right.fill"): a symbol of two colours.
void kresliDveBubliny(QPainter& malir, const QRectF& obdelnik, const QColor& prvni,
                      const QColor& druha);

}  // namespace kvelo
