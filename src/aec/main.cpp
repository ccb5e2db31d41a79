/*
 * Hands the arguments, without the program name, and the standard streams to spustProgram.
 */
#include "aec/Program.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    return kvelo::aec::spustProgram(std::vector<std::string>(argv + 1, argv + argc), stdout,
                                    stderr);
}
