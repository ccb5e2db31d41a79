#pragma once

#include "store/Odstavec.h"
#include "store/Prepis.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QRgb>
#include <QString>

// The look of the library window: its colours, the speakers' colours, its
// fonts and the dots of the project menus. A colour is a light and a dark
// value, chosen from the palette at drawing time; nothing resolved is kept,
// so a change of the desktop's scheme repaints with the other value.
namespace kvelo {

// A colour of the window: light and dark 0xRRGGBB.
struct KNBarvaPar {
    QRgb svetla = 0;
    QRgb tmava = 0;

    // Dark when the palette's window colour is dark.
    QColor pro(const QPalette& paleta) const;
    QColor pro(bool tmavy) const { return QColor::fromRgb(tmavy ? tmava : svetla); }

    friend bool operator==(const KNBarvaPar&, const KNBarvaPar&) = default;
};

bool knJeTmava(const QPalette& paleta);

// A project's stored colour ("#RRGGBB"), grey when it cannot be read.
QColor knBarvaZHex(const QString& hex);

namespace KNBarva {
inline constexpr KNBarvaPar hlasJa{0x3F5BD8, 0x7D93FF};
inline constexpr KNBarvaPar hlasJaPlna{0x3F5BD8, 0x4C66E0};
inline constexpr KNBarvaPar hlasOstatni{0x0F9A7A, 0x3FD3AE};
inline constexpr KNBarvaPar hlasOstatniText{0x0B7D63, 0x3FD3AE};
inline constexpr KNBarvaPar okr{0xB5651D, 0xE09A5C};
inline constexpr KNBarvaPar okrText{0x9E5718, 0xE09A5C};
inline constexpr KNBarvaPar znacka{0x6E6E73, 0x9A9BA0};
inline constexpr KNBarvaPar svestka{0x8E44AD, 0xC48DE3};
inline constexpr KNBarvaPar modra{0x2C7DA0, 0x6DB7DA};
inline constexpr KNBarvaPar papir{0xFCFCFD, 0x1B1C20};
inline constexpr KNBarvaPar inkoust{0x2B3040, 0xC9CEDB};
// The background of found words: the desktop's find colour, a warm yellow
// under black text in both schemes.
inline constexpr KNBarvaPar nalez{0xFFE03D, 0xF5CF2A};
}  // namespace KNBarva

// A speaker's colours: marks and fills, and the name. The neutral pair has
// none of its own and takes the palette's secondary text colour.
struct KNHlas {
    std::optional<KNBarvaPar> barva;
    std::optional<KNBarvaPar> text;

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
