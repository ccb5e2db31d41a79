#pragma once

#include "main/Rezim.h"

#include <cstring>

namespace kvelo {

inline constexpr char volbaMCP[] = "--mcp";

// Whether the program file opens the MCP server's own library: the command
// line is "--mcp" alone, as an AI client starts the server. Any other line
// with "--mcp" goes to the modes' library, whose table judges it. Here, so
// that the program file chooses without any library.
inline bool jeRezimMCP(int argc, char** argv) {
    return argc == 2 && std::strcmp(argv[1], volbaMCP) == 0;
}

// Runs the MCP server over standard input and output until its input ends;
// never returns.
[[noreturn]] int rezimMCP(KontextRezimu& kontext);

// The server's row of the table of modes. It stands here, since the
// server's own library runs this row without the table.
inline constexpr Rezim radekMCP{
    .volba = volbaMCP,
    .strazce = Strazce::oddelenaData,
    .spust = rezimMCP,
    .popis = "server MCP pro asistenty AI",
};

}  // namespace kvelo
