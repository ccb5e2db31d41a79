#pragma once

class QWindow;

namespace kvelo::OknaNahore {

// Asks the window manager to keep a shown window above the others and on
// every workspace (_NET_WM_STATE_ABOVE and _NET_WM_STATE_STICKY). Only on an
// X server; elsewhere (a Wayland session without XWayland, the offscreen
// platform of tests) nothing happens and it answers false.
bool drzNahoreVsude(QWindow& okno);

}  // namespace kvelo::OknaNahore
