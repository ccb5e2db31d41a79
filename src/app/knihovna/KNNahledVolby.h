#pragma once

// The preview switches of the library window: all off in normal operation;
// the renders turn one on to draw a view in a state that only the user's
// clicks reach, and off again once it is painted.
namespace kvelo::KNNahledVolby {

// A failed recording's details open expanded in the processing list and in
// the empty transcript's notice.
inline bool rozbalitPodrobnosti = false;

}  // namespace kvelo::KNNahledVolby
