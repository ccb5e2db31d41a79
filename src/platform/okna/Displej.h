#pragma once

// The display a process of the program opens its windows on.
namespace kvelo::Displej {

// Under a Wayland session the windows go through XWayland: Wayland lets no
// window place itself or stay above, and grabs no keys. Call it before the
// application object is made; a platform chosen by name stays.
void zvolPlatformu();

// Whether a window can open in this process, which has no application object
// yet: the platform Qt will use reaches its display. Qt ends a program whose
// X server does not answer, so the X server is asked first; a platform other
// than X11 chosen by name (the offscreen one of tests) is taken at its word.
bool naDosah();

}  // namespace kvelo::Displej
