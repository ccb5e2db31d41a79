#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kvelo::aec {

// The whole kvelo-aec run for the arguments after the program name: prints
// the statistics line (or the usage or version text) on `vystup`, a failure as
// one line on `chyby`, and returns the exit status, 0 or 1. A failed run
// leaves none of the outputs it created behind.
int spustProgram(const std::vector<std::string>& argumenty, std::FILE* vystup, std::FILE* chyby);

}  // namespace kvelo::aec
