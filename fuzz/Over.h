#pragma once

#include <cstdlib>

// A promise the fuzzed code broke: aborting makes libFuzzer keep the input
// and report it as a crash, in every build type.
inline void over(bool podminka) {
    if (!podminka) {
        std::abort();
    }
}
