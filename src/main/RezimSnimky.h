#pragma once

#include <cstring>

namespace kvelo {

inline constexpr char volbaSnimky[] = "--snimky";

// Whether the program file opens the renders' library: "--snimky" is on the
// command line. That library holds every mode and the table of modes, which
// judges the rest of the line. Here, so that the program file chooses
// without any library.
inline bool jeRezimSnimky(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], volbaSnimky) == 0) {
            return true;
        }
    }
    return false;
}

// "--snimky <folder>": paints every screen of the application in its sample
// states, light and dark, as PNG files into the folder (made when missing),
// prints where they went and returns 0, also when single files could not be
// written. Runs headless and shows nothing.
int rezimSnimky(int& argc, char** argv);

}  // namespace kvelo
