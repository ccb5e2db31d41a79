#pragma once

namespace kvelo {

// "--snimky <folder>": paints every screen of the application in its sample
// states, light and dark, as PNG files into the folder (made when missing),
// prints where they went and returns 0, also when single files could not be
// written. Runs headless and shows nothing.
int rezimSnimky(int& argc, char** argv);

}  // namespace kvelo
