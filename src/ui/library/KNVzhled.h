#pragma once

#include "app/knihovna/KnihovnaModel.h"
#include "ui/spolecne/LiVzhled.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QString>

// The look of the library window: its own colours, the speakers' colours,
// its fonts and the dots of the project menus. A colour is a shared pair
// (LiBarva), chosen from the palette at drawing time; nothing resolved is
// kept, so a change of the desktop's scheme repaints with the other value.
namespace kvelo {

// A project's stored colour ("#RRGGBB"), grey when it cannot be read.
QColor knBarvaZHex(const QString& hex);

// The voices' own colours are the shared LiBarvy::ja, jaPlna and ostatni.
namespace KNBarva {
inline constexpr LiBarva hlasOstatniText{0x0B7D63, 0x3FD3AE};
inline constexpr LiBarva okr{0xB5651D, 0xE09A5C};
inline constexpr LiBarva okrText{0x9E5718, 0xE09A5C};
inline constexpr LiBarva znacka{0x6E6E73, 0x9A9BA0};
inline constexpr LiBarva svestka{0x8E44AD, 0xC48DE3};
inline constexpr LiBarva modra{0x2C7DA0, 0x6DB7DA};
inline constexpr LiBarva papir{0xFCFCFD, 0x1B1C20};
inline constexpr LiBarva inkoust{0x2B3040, 0xC9CEDB};
// The background of found words: the desktop's find colour, a warm yellow
// under black text in both schemes.
inline constexpr LiBarva nalez{0xFFE03D, 0xF5CF2A};
}  // namespace KNBarva

// A speaker's colours: marks and fills, and the name. The neutral pair has
// none of its own and takes the palette's secondary text colour.
struct KNHlas {
    std::optional<LiBarva> barva;
    std::optional<LiBarva> text;

    QColor barvaPro(const QPalette& paleta) const;
    QColor textPro(const QPalette& paleta) const;

    static const KNHlas ja;
    static const KNHlas ostatni;
    static const KNHlas okr;
    static const KNHlas svestka;
    static const KNHlas modra;
    static const KNHlas neutralni;

    // Every speaker of the transcript and its paragraphs, each once: "Já"
    // takes ja, "Ostatní" ostatni, the others the free pairs in the order of
    // their first appearance, then neutralni.
    static QHash<QString, KNHlas> mapa(const Prepis& prepis, const QList<Odstavec>& odstavce);

    friend bool operator==(const KNHlas&, const KNHlas&) = default;
};

namespace KNPismo {
QFont prepis();  // 15 px regular: paragraph text
QFont nadpis();  // 24 px bold: the title
QFont mluvci();  // 12 px semibold: speaker names
QFont znacka();  // 11 px regular: time stamps
}  // namespace KNPismo

// A 12 × 12 image with a circle 8 across in the middle, cached for the
// process under `klic`: the first colour asked under a key stays its colour.
QImage knTecka(const QColor& barva, const QString& klic);

}  // namespace kvelo
