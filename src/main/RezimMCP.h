#pragma once

#include <cstring>

namespace kvelo {

// Whether the command line starts the MCP server: --mcp, and neither of the
// two modes that vstup() tests before it. Here, so that the program file
// chooses without any library.
inline bool jeRezimMCP(int argc, char** argv) {
    bool mcp = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--prehraj-sum") == 0 ||
            std::strcmp(argv[i], "--test-prepnuti") == 0) {
            return false;
        }
        mcp = mcp || std::strcmp(argv[i], "--mcp") == 0;
    }
    return mcp;
}

// Runs the MCP server over standard input and output until its input ends;
// never returns.
[[noreturn]] void rezimMCP(int& argc, char** argv);

}  // namespace kvelo
