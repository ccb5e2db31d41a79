#pragma once

#include <array>
#include <optional>

namespace kvelo {

// How many seconds of the last minute had sound, kept in 60 one-second bins.
// Fed with the seconds since the recording's start, ten times a second.
struct OknoZvuku {
    static constexpr int delka = 60;
    static constexpr double minZvuk = 2.0;

    void pridej(double cas, bool zvuk);
    double sekundZvuku() const;
    // At least 1.95 s of sound in the window.
    bool maObsah() const;

    std::array<double, delka> kose{};
    long long posledniKos = -1;
    std::optional<double> posledniCas;
};

}  // namespace kvelo
