#pragma once

#include "aec/Dofiltr.h"

#include <string>
#include <variant>
#include <vector>

namespace kvelo::aec {

enum class Rezim { dofiltr, linearni, plny };

// The settings of one run, as given on the command line.
struct Parametry {
    std::string mic;
    std::string ref;
    std::string out;
    std::string outMix;
    int predstih = 80;  // ms by which the reference leads the microphone
    std::string rezimText = "dofiltr";
    Rezim rezim = Rezim::dofiltr;
    ParametryDofiltru hlavni{4, 0.0562f, 0.5f};
    ParametryDofiltru poslech{1.5f, 0.3162f, 0.5f};
    int delka = 20;  // blocks of the adaptive filters
    bool zarovnani = true;
    double zahrati = 12;  // s
    double prahZ = 9;
    bool ladeni = false;
};

// -h or --help, and --version: the text to print on standard output before
// ending with status 0.
struct Vypis {
    std::string text;
};

// Reads the arguments (without the program name) and checks them; throws
// ChybaAec with the message of the first failing check.
std::variant<Parametry, Vypis> nactiParametry(const std::vector<std::string>& argumenty);

}  // namespace kvelo::aec
