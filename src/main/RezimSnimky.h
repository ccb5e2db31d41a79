#pragma once

#include <cstring>

namespace kvelo {

// Whether vstup() would run the snapshots: the first "--snimky" has a value
// after it. The modes it tests before that one run from the renders' library
// as well. Here, so that the program file chooses without any library.
inline bool jeRezimSnimky(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--snimky") == 0) {
            return i + 1 < argc && argv[i + 1][0] != '\0';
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
