#include "core/Zapojeni.h"
#include "koren/Zapoj.h"
#include "main/RezimMCP.h"
#include "main/RezimSnimky.h"
#include "main/Vstup.h"

// The three entries the program file opens (see main.cpp), each in a library
// of its own that holds everything it runs.

#ifdef KVELO_REZIM_MCP

extern "C" __attribute__((visibility("default"))) int kvelo_rezim(int* argc, char** argv) {
    // The server reads and writes the library and nothing else: the store's
    // wiring is all it needs. The program file opens this library only for
    // the line "--mcp" alone, so the server's row needs no table.
    kvelo::zapojKnihovnu();
    kvelo::Zapojeni::oznacHotovo();
    kvelo::KontextRezimu kontext{*argc, argv, nullptr};
    kvelo::strazRezimu(kvelo::radekMCP);
    return kvelo::radekMCP.spust(kontext);
}

#elif defined(KVELO_REZIM_SNIMKY)

extern "C" __attribute__((visibility("default"))) int kvelo_rezim(int* argc, char** argv) {
    // Every mode, as in the other library, and with them the snapshots:
    // whatever the command line, the modes are tested in the same order.
    kvelo::zapoj();
    return kvelo::vstup(*argc, argv, kvelo::rezimSnimky);
}

#else

extern "C" __attribute__((visibility("default"))) int kvelo_rezim(int* argc, char** argv) {
    kvelo::zapoj();
    return kvelo::vstup(*argc, argv);
}

#endif
