#pragma once

namespace kvelo {

// The application's name and version in the desktop's about box, asked
// through the installed dialogs. Main thread.
void ukazOAplikaci();

}  // namespace kvelo
