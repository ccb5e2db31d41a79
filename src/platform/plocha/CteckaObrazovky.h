#pragma once

#include <optional>

// Whether a screen reader runs on the desktop.
namespace kvelo::CteckaObrazovky {

// Asks the accessibility bus's status (org.a11y.Status.ScreenReaderEnabled
// of org.a11y.Bus on the session bus); false when the bus does not answer.
// A bus that is not running is not started for the question. Main thread.
bool bezi();

// Tests decide the answer; none puts the real question back.
void nahrad(std::optional<bool> odpoved);

}  // namespace kvelo::CteckaObrazovky
