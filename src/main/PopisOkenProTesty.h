#pragma once

#include <QString>

namespace kvelo::PopisOkenProTesty {

// In a build that is not the production build, with KVELO_TEST_OKNA naming a
// file: ten times a second, whenever it changed, the file is replaced by a
// JSON array of what a user sees to click or read in the visible windows:
// every visible button (by its accessible name, else its text) and every
// visible widget with an accessible name, each with its window's title, its
// rectangle on screen, its accessible value and description; and every other
// visible label with its text and an empty name. Tests of the running
// application drive it with real X input at those places, including the
// popover, which as a popup is in no accessibility tree. Elsewhere nothing.
void spust();

// The array for the windows visible now.
QByteArray popis();

}  // namespace kvelo::PopisOkenProTesty
