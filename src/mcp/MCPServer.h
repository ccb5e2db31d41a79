#pragma once

namespace kvelo::MCPServer {

// Serves one AI client over standard input and output: one JSON-RPC message
// or batch per input line, one reply per output line, nothing else on
// standard output (diagnostics go to the application log). Ends the process
// with status 0 when standard input ends or standard output fails.
[[noreturn]] void spust();

}  // namespace kvelo::MCPServer
