#pragma once

#include "devicetest/TestPrepnutiMereni.h"

#include <QString>

#include <optional>

// The lines of the device-switch test's report that judge one boundary, and
// the guard that keeps the test away from real data.
namespace kvelo {

// One judged line and whether it counts as an error.
struct RadekTestu {
    QString text;
    bool chyba = false;
};

// The timeline across a boundary: `mezeraMs` is how far the next segment
// starts after the end of the previous one (negative: overlap).
RadekTestu testRadekOsy(double mezeraMs);

// Digital silence at a boundary, from its longest run in milliseconds.
RadekTestu testRadekNul(double nejdelsiMs);

// The measured content; `mic` adds the hint to raise the microphone's level
// when the reference was not found. Content that could not be measured is
// no error but leaves `neovereno` set.
RadekTestu testRadekObsahu(const TestObsahPredelu& obsah, bool mic, bool& neovereno);

// The refusal for a folder that is, or lies in, a place of real data (the
// home folder itself, the support and log folders of a normal run, the
// default transcripts folder); absent for a folder the test may use. Reads
// the environment, not the well-known paths, which a test run redirects.
std::optional<QString> testSkutecnaData(const QString& slozka);

// The path with every symbolic link of the part that exists resolved and
// the rest appended, cleaned of "." and "..".
QString testKanonickaCesta(const QString& cesta);

}  // namespace kvelo
