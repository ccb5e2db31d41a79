#pragma once

namespace kvelo {

// Wires the program: installs every hook through which a lower layer reaches
// a higher one. Every program entry (kvelo's main, the test mains, the
// benchmarks, the fuzz targets, helper programs of the tests) calls it first,
// before any other code of the system runs. Nothing registers itself from a
// static initializer: what a program needs is installed here, in one place,
// whichever object files the linker happened to pull in.
//
// Calling it again puts back every hook that a test replaced.
void zapoj();

// The part of zapoj() that reading and writing the library needs, and all of
// it that the MCP server needs: kvelo --mcp runs from the program file alone,
// without the modes' library (see main.cpp), and wires only this.
void zapojKnihovnu();

}  // namespace kvelo
