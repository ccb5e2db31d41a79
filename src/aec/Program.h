#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kvelo::aec {

// How the run treats subnormal floating-point numbers: as zeros (the
// program's way, much faster on silence) or as the processor's default does.
// Both give the same output; the second exists so that tests can show it.
enum class Podnormalni { naNulu, ponechat };

// The whole kvelo-aec run for the arguments after the program name: prints
// the statistics line (or the usage or version text) on `vystup`, a failure as
// one line on `chyby`, and returns the exit status, 0 or 1. A failed run
// leaves none of the outputs it created behind, and removes nothing else.
int spustProgram(const std::vector<std::string>& argumenty, std::FILE* vystup, std::FILE* chyby,
                 Podnormalni podnormalni = Podnormalni::naNulu);

}  // namespace kvelo::aec
