#pragma once

#include <QString>

namespace kvelo {

// The application's name and version in the desktop's about box, asked
// through the installed dialogs. Main thread.
void ukazOAplikaci();

// The about box's title and its text, the name and the version.
QString titulekOAplikaci();
QString textOAplikaci();

}  // namespace kvelo
