#pragma once

#include <QRect>

#include <functional>
#include <optional>

namespace kvelo {

class LiNabidkaObsah;
class LiPanel;
class NabidkaModel;

// The call-offer panel: one window made at the first offer and kept, shown
// under the tray item while the state object offers a call, sliding down
// and fading in (only fading with reduced motion), and fading out when the
// offer ends. A second offer while it is up moves and resizes it at once.
// It grows or shrinks downwards when the countdown appears or goes, its top
// edge kept. Every show is announced to a screen reader. Main thread.
namespace LiNabidkaRizeni {

// Where the tray item is now; none when the panel does not say.
using RamecekIkony = std::function<std::optional<QRect>()>;

// Shows the offer of `model` with its answers, placing the panel under the
// tray item that `ramecekIkony` finds.
void zapoj(NabidkaModel& model, RamecekIkony ramecekIkony);

// What the window port's ukazNabidku and skryjNabidku run: the show comes
// one event-loop turn later, after the offer has been published.
void ukaz();
void skryj();
// The show itself, at once.
void ukazHned();

void nastavOmezitPohyb(bool omezit);

LiPanel* panel();
LiNabidkaObsah* obsah();
bool viditelny();
// The announcement of the call offered now.
QString textOhlasu(bool ctecka);

}  // namespace LiNabidkaRizeni
}  // namespace kvelo
