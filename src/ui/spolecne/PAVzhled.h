#pragma once

#include "ui/spolecne/LiVzhled.h"

#include <QMargins>

// The look of the panel that connects AI clients: its colours and sizes,
// which are the shared table's under the names the panel uses.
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

// Its text styles and sizes, from the shared table.
namespace PAPismo = LiPismo::AI;
namespace PAMiry = LiMiryAI;
}  // namespace kvelo
