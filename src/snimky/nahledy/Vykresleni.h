#pragma once

#include "Nahled.h"

#include <QImage>
#include <QPalette>
#include <QString>

#include <functional>
#include <optional>

namespace kvelo {

// The colour schemes in the order they are painted, with the names that end
// each file name.
enum class Schema { svetle, tmave };
inline constexpr Schema schemata[] = {Schema::svetle, Schema::tmave};
QString nazevSchematu(Schema schema);

// The fixed palette of a scheme, so that renders look the same on every
// machine whatever the desktop's theme.
QPalette paletaNahledu(Schema schema);

// Renders are painted at twice the device-independent size, as on a
// high-density screen.
inline constexpr qreal meritkoNahledu = 2;

// One painted file.
struct Snimek {
    QString soubor;
    QImage obraz;
    // The widget's size when it was painted, in device-independent pixels.
    QSize velikost;
    // Empty, or why the file was not written.
    QString chyba;
};

// Writes the picture to its file; a failure is logged and kept as the
// Snimek's error.
void zapis(Snimek& snimek);

// "<slozka>/<obrazovka>-<stav>-<schema>.png"; a state without a name adds
// nothing.
QString souborNahledu(const QString& slozka, const Nahled& nahled, Schema schema);

// Paints the entry offscreen in one scheme into `slozka` (made when
// missing), over a scene of its own: for a state that is shown in one
// scheme only. A file that cannot be written is logged and named in the
// Snimek. Main thread only.
Snimek vykresli(const Nahled& nahled, const QString& slozka, Schema schema,
                const std::function<void(QWidget&, Schema)>& prohlidka = {});

// A contact sheet: the pictures of each row in cells of `sloupcu` columns
// (a longer row goes on in the next line), each scaled by `meritko` from
// the first picture's pixel size, 24 pixels apart and from the edges, on a
// light grey; as wide as `sloupcu` cells whatever the rows hold. None
// without a picture.
std::optional<QImage> sestavArch(const QList<QList<QImage>>& radky, int sloupcu, qreal meritko);

// Paints the entry offscreen in the light and then the dark scheme into
// `slozka` (made when missing), each over a scene of its own. `prohlidka`,
// when given, sees each widget as it was painted. A file that cannot be
// written is logged and named in its Snimek; the other is still painted.
// Main thread only.
QList<Snimek> vykresli(const Nahled& nahled, const QString& slozka,
                       const std::function<void(QWidget&, Schema)>& prohlidka = {});

}  // namespace kvelo
