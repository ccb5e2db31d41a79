#include "core/Zapojeni.h"
#include "main/RezimMCP.h"
#include "main/Vstup.h"
#include "wiring/Zapoj.h"

// The two entries the program file opens (see main.cpp), each in a library of
// its own that holds everything it runs.

#ifdef KVELO_REZIM_MCP

extern "C" __attribute__((visibility("default"))) int kvelo_rezim(int* argc, char** argv) {
    // The server reads and writes the library and nothing else: the store's
    // wiring is all it needs.
    kvelo::zapojKnihovnu();
    kvelo::Zapojeni::oznacHotovo();
    kvelo::rezimMCP(*argc, argv);
}

#else

extern "C" __attribute__((visibility("default"))) int kvelo_rezim(int* argc, char** argv) {
    kvelo::zapoj();
    return kvelo::vstup(*argc, argv);
}

#endif
