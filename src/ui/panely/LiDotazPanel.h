#pragma once

#include "ui/panely/LiNabidkaPanel.h"

namespace kvelo {

class DotazModel;
class LiDotazObsah;
class LiPanel;

// The question panel of a running recording: shown under the tray item
// while the state object asks, without taking the focus, and replaced by a
// new panel when the state object asks again; at most one is on screen.
// Each show is announced to a screen reader. Main thread.
namespace LiDotazRizeni {

// Shows the questions of `model` with its answers, placing the panel under
// the tray item that `ramecekIkony` finds.
void zapoj(DotazModel& model, LiNabidkaRizeni::RamecekIkony ramecekIkony);

// What the window port's ukazDotaz and skryjDotaz run: the show comes one
// event-loop turn later, after the question has been published.
void ukaz();
void skryj();
void ukazHned();

// The panel on screen, or none.
LiPanel* panel();
LiDotazObsah* obsah();

}  // namespace LiDotazRizeni
}  // namespace kvelo
