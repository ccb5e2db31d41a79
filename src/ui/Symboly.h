#pragma once

#include <QIcon>
#include <QString>

namespace kvelo {

// The icon for a symbol name of the interface's design ("exclamationmark.
// triangle.fill", …): the desktop theme's icon of the same meaning, or a
// small painted stand-in when the theme has none, so every meaning shows
// also without an icon theme.
QIcon symbol(const QString& nazev);

}  // namespace kvelo
