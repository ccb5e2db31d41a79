#include "main/RezimMCP.h"
#include "main/RezimSnimky.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

// The program file holds only the choice of the library. The MCP server,
// which an AI client starts for every session as "kvelo --mcp", lies with
// the store and the core in kvelo-mcp.so and needs no library but Qt Core;
// every mode, with the libraries they use (the interface, the desktop bus,
// the network), and the table of modes that judges any other command line
// lie in kvelo-rezimy.so, which the tray application runs from. A line with
// --snimky opens kvelo-snimky.so, that library again with the renders, their
// sample data and the guide's substitute services added, so that the
// application carries none of them. All three are in the helper folder and
// each holds everything it runs, so a process has one copy of every object
// whichever it opens. Linked into the program, the libraries the server never
// calls cost the dynamic loader most of the server's start.

namespace {

// The helper folder lies at ../libexec/kvelo from the program's own folder,
// in the build tree as in an installation.
std::string cestaKnihovny(const char* jmeno) {
    char cesta[PATH_MAX];
    const ssize_t delka = ::readlink("/proc/self/exe", cesta, sizeof cesta - 1);
    std::string slozka = delka > 0 ? std::string(cesta, static_cast<size_t>(delka)) : std::string();
    slozka.erase(slozka.rfind('/') + 1);
    return slozka + "../libexec/kvelo/" + jmeno;
}

}  // namespace

int main(int argc, char** argv) {
    const char* jmeno = kvelo::jeRezimMCP(argc, argv)      ? "kvelo-mcp.so"
                        : kvelo::jeRezimSnimky(argc, argv) ? "kvelo-snimky.so"
                                                           : "kvelo-rezimy.so";
    const std::string soubor = cestaKnihovny(jmeno);
    void* knihovna = ::dlopen(soubor.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Rezim = int (*)(int*, char**);
    const auto rezim =
        knihovna ? reinterpret_cast<Rezim>(::dlsym(knihovna, "kvelo_rezim")) : nullptr;
    if (!rezim) {
        std::fprintf(stderr, "Kvelo: chybí část programu (%s)\n", ::dlerror());
        return 1;
    }
    return rezim(&argc, argv);
}
