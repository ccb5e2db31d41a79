#pragma once

#include "detection/DetekceKatalog.h"
#include "detection/Prohlizece.h"
#include "wizard/PruvodceProhlizec.h"

#include <QString>

#include <vector>

namespace kvelo {

// Which catalogue browsers' tabs can be read, and whether they can be read
// now. Browsers found readable are remembered until the tab reader takes
// them, so that it tries a browser again that it had given up on. Every
// function may be called from any thread.
namespace CteniKaret {

// The catalogue browsers whose tabs can be read on this system and that are
// installed, in catalogue order.
std::vector<DetekceAplikace> nainstalovane(const Prohlizece& prohlizece = kvelo::prohlizece());

// The state of one browser: `nebezi` when it does not run (nothing is
// asked), `povoleno` when its tabs answer, `nezjisteno` otherwise. There is
// no question to put to the user on this system, so `zeptatSe` changes
// nothing. Reading the tabs may take up to a few seconds: never on the main
// thread.
PruvodceProhlizec::Stav stav(const QString& bundleID, bool zeptatSe = false,
                             Prohlizece& prohlizece = kvelo::prohlizece());

// Takes the browser out of the remembered readable ones; true when it was
// there.
bool vezmiPovolene(const QString& bundleID);

}  // namespace CteniKaret
}  // namespace kvelo
