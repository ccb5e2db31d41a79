#pragma once

#include <QtGlobal>

#include <optional>

class QWindow;

namespace kvelo::OknaNahore {

// Asks the window manager to keep a shown window above the others and on
// every workspace (_NET_WM_STATE_ABOVE and _NET_WM_STATE_STICKY). Only on an
// X server; elsewhere (a Wayland session without XWayland, the offscreen
// platform of tests) nothing happens and it answers false.
bool drzNahoreVsude(QWindow& okno);

// The X window that has the keyboard now; none on another platform, or
// while the keyboard goes to the window under the pointer or nowhere.
std::optional<quint32> oknoSKlavesnici();
// Gives the keyboard back to `okno`, as a window manager does when the
// window that had it goes; nothing when `okno` is gone meanwhile.
void vratKlavesnici(quint32 okno);

}  // namespace kvelo::OknaNahore
