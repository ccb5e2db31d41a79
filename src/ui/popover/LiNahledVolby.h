#pragma once

// The preview switches of the tray views: all off in normal operation; the
// renders turn them on to draw a view in a forced state.
namespace kvelo::LiNahledVolby {

// The recording card opens with its discard question.
inline bool potvrditZahozeni = false;
// The participants' row opens with its confirmation, which then stays.
inline bool upozornenoUcastniky = false;
// Failure details open expanded.
inline bool rozbalitPodrobnosti = false;

}  // namespace kvelo::LiNahledVolby
