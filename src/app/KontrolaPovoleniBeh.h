#pragma once

#include "permissions/VyzvaPovoleni.h"

// The start-up and periodic check of the capture permissions: it tells the
// user once per spell of missing permissions (a notification, the tray's
// notice and, at start only, the permission window) and keeps the notice in
// step every 5 s. Main thread only.
namespace kvelo {
class ZverejnenyStav;
}

namespace kvelo::KontrolaPovoleni {

// The published state the checks write: the missing permission and whether
// the sound server runs. The root gives it with the controllers' hooks
// (zapojOvladac()), before any check.
void nastavStav(ZverejnenyStav& stav);

// The start-up entry: one check that may open the window, then one every 5 s.
// The application also checks on each of its activations.
void priStartu(bool stavajici);
// One check; only with `otevritOkno`, and not over an open popover, may it
// open the permission window. The sound server is asked off the main
// thread and the answer acted on when it is back; until then the published
// state stays as it was. A check while one is out is made once that one is
// answered.
void zkontroluj(bool otevritOkno);
// One check without the window, for a part that found the sound server other
// than the published state says; none before the start-up's checks run,
// whose first answer comes anyway.
void zkontrolujZnovu();

}  // namespace kvelo::KontrolaPovoleni
