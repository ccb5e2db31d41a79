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

// The library's roles of the shared table; the voices' own colours are
// LiBarvy::ja, jaPlna and ostatni.
namespace KNBarva {
inline constexpr LiBarva hlasOstatniText = LiBarvy::Knihovna::hlasOstatniText;
inline constexpr LiBarva okr = LiBarvy::Knihovna::okr;
inline constexpr LiBarva okrText = LiBarvy::Knihovna::okrText;
inline constexpr LiBarva znacka = LiBarvy::Knihovna::znacka;
inline constexpr LiBarva svestka = LiBarvy::Knihovna::svestka;
inline constexpr LiBarva modra = LiBarvy::Knihovna::modra;
inline constexpr LiBarva papir = LiBarvy::papir;
inline constexpr LiBarva inkoust = LiBarvy::Knihovna::inkoust;
inline constexpr LiBarva nalez = LiBarvy::Knihovna::nalez;
inline constexpr LiBarva nalezText = LiBarvy::Knihovna::nalezText;
inline constexpr LiBarva nalezSlaby = LiBarvy::Knihovna::nalezSlaby;
// A failed action's message under a form or in a dialog.
inline constexpr LiBarva chyba = LiBarvy::chyba;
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

// The window's text styles and sizes, from the shared table.
namespace KNPismo = LiPismo::Knihovna;
namespace KNMiry = LiMiryKnihovny;

// A 12 × 12 image with a circle 8 across in the middle, cached for the
// process under `klic`: the first colour asked under a key stays its colour.
QImage knTecka(const QColor& barva, const QString& klic);

}  // namespace kvelo
