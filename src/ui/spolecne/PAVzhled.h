#pragma once

#include "ui/spolecne/LiVzhled.h"

#include <QMargins>

// The look of the panel that connects AI clients: its colours, which are
// the shared ones under the names the panel uses, and its sizes in pixels.
namespace kvelo {

namespace PABarva {

// The accent of the panel and the first layer of its introduction symbol.
inline constexpr LiBarva hlasJa = LiBarvy::ja;
inline constexpr LiBarva hlasOstatni = LiBarvy::ostatni;
// Secondary texts, footers, neutral state symbols, copy buttons.
inline constexpr LiBarva textTlumeny = LiBarvy::vedlejsi;
inline constexpr LiBarva pripojeno = LiBarvy::zelena;
// Restart needed, another copy, a foreign entry, unreadable settings, a
// failed action.
inline constexpr LiBarva pozor = LiBarvy::oranzova;
// Text, and thin lines and fills over the cards.
inline constexpr LiBarva primarni = LiBarvy::primarni;
// A section's card.
inline constexpr LiBarva karta = LiBarvy::kartaAI;

}  // namespace PABarva

namespace PAMiry {

// The whole panel: its margins and the space between sections.
inline constexpr QMargins okraj{20, 16, 20, 20};
inline constexpr int mezeraSekci = 18;
// A section: header above, card, footer below.
inline constexpr int mezeraNadpisu = 6;
inline constexpr QMargins okrajKarty{12, 8, 12, 8};
inline constexpr qreal polomerKarty = 8;
inline constexpr qreal okrajKartyPruhlednost = 0.08;
inline constexpr int mezeraRadkuKarty = 10;
// Fonts.
inline constexpr int pismoNadpisu = 13;
inline constexpr int pismoTextu = 13;
inline constexpr int pismoRadku = 12;
inline constexpr int pismoPaticky = 11;
// The leading symbol of a row and its space.
inline constexpr int ikona = 32;
inline constexpr int symbolSekce = 14;
inline constexpr int symbolUvodu = 22;
inline constexpr int symbolTerminalu = 17;
inline constexpr qreal polomerIkony = 7;
inline constexpr qreal vyplnIkony = 0.06;
inline constexpr int mezeraIkony = 12;
// Under the icon: the message and the steps start where the name does.
inline constexpr int odsazeni = ikona + mezeraIkony;
inline constexpr int mezeraStavu = 5;
inline constexpr int symbolStavu = 11;
inline constexpr int symbolZpravy = 12;
inline constexpr int mezeraZpravy = 6;
inline constexpr int mezeraAkci = 4;
inline constexpr int sirkaPrubehu = 60;
inline constexpr int mezeraRadkuDeniku = 10;
// The least space before what a row ends with (a time, a copy button).
inline constexpr int mezeraPruzna = 8;
inline constexpr int symbolDeniku = 10;
// A code block.
inline constexpr int okrajKodu = 8;
inline constexpr qreal polomerKodu = 6;
inline constexpr int symbolKopirovani = 14;

}  // namespace PAMiry
}  // namespace kvelo
