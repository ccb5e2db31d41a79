#pragma once

#include <QtGlobal>

#include <optional>

// Whether the desktop asks applications for less motion.
namespace kvelo::OmezenyPohyb {

// Asks the desktop portal's settings (org.freedesktop.portal.Settings of
// org.freedesktop.portal.Desktop on the session bus): the appearance
// namespace's "reduced-motion" where the portal has it, else whether GNOME's
// interface switched its animations off. False when the portal does not
// answer; a portal that is not running is not started for the question.
// Main thread.
bool zadan();

// The rule over the two answers (absent when the portal gave none): a
// reduced-motion of 1 asks for less motion and 0 for none; without it,
// animations switched off do.
bool zHodnot(std::optional<quint32> omezenyPohyb, std::optional<bool> animace);

// Tests decide the answer; none puts the real question back.
void nahrad(std::optional<bool> odpoved);

}  // namespace kvelo::OmezenyPohyb
