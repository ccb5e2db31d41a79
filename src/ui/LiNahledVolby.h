#pragma once

#include <QString>

#include <optional>

// The preview switches of the tray views: all off in normal operation; the
// renders turn them on to draw a view in a forced state.
namespace kvelo::LiNahledVolby {

// The recording card opens with its discard question.
inline bool potvrditZahozeni = false;
// The participants' row opens with its confirmation, which then stays.
inline bool upozornenoUcastniky = false;
// Failure details open expanded.
inline bool rozbalitPodrobnosti = false;
// The recent row of this transcript is drawn as if the pointer were on it.
inline std::optional<QString> najetyRadek;
// Forces the footer's first item: "Dokončit nastavení" when true, the
// wizard from its start when false.
inline std::optional<bool> dokoncitNastaveni;

}  // namespace kvelo::LiNahledVolby
