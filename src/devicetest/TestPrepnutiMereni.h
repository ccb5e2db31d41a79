#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// The measurements of the device-switch test: reading segment files, runs of
// digital silence, and where the reference noise lies on both sides of a
// boundary between two segments.
namespace kvelo {

// The reference was not found reliably: the best normalised correlations of
// the window before and after the boundary (0 where a window was not
// searched or nothing was found).
struct ObsahNenalezen {
    double korelacePred = 0;
    double korelacePo = 0;
    bool operator==(const ObsahNenalezen&) const = default;
};

// Measured: milliseconds of sound missing at the boundary (negative when
// sound was doubled) and the correlations of the two windows.
struct ObsahZmeren {
    double ztrataMs = 0;
    double korelacePred = 0;
    double korelacePo = 0;
    bool operator==(const ObsahZmeren&) const = default;
};

// A segment too short to measure, or a file that cannot be read.
struct ObsahKratky {
    bool operator==(const ObsahKratky&) const = default;
};

using TestObsahPredelu = std::variant<ObsahNenalezen, ObsahZmeren, ObsahKratky>;

// A run of digital silence: its start and its length in seconds.
struct BehNul {
    double od = 0;
    double delka = 0;
    bool operator==(const BehNul&) const = default;
};

// `pocet` frames of the file from frame `od`, the channels averaged, and
// resampled by linear interpolation when the file's rate differs from
// `naFrekvenci` by more than 0.5 Hz. Absent for a bad range or a file that
// cannot be read that far.
std::optional<std::vector<float>> testNactiMono(const QString& soubor, std::int64_t od,
                                                std::int64_t pocet, double naFrekvenci);

// The runs of frames in which every channel is exactly 0.0, of at least
// `min` seconds. A file that begins with silence has a run at 0. An
// unreadable or empty file has none.
std::vector<BehNul> testBehyNul(const QString& soubor, double min);

// Prefix sums of the squared samples: n + 1 values starting at 0.
std::vector<double> testEnergie(const std::vector<float>& reference);

// Finds the reference noise in the last `okno` seconds before the end of the
// previous segment (less `okraj`) and in the first `okno` seconds of the next
// (after `okraj`), each within `rozsah` seconds of where the recording's
// timeline puts it, and measures the sound lost or doubled between them.
TestObsahPredelu testObsahPredelu(const QString& p, double offsetP, const QString& n,
                                  double offsetN, const std::vector<float>& ref,
                                  const std::vector<double>& energie, double rRef,
                                  double posunReference, double rozsah = 2.0, double okno = 0.2,
                                  double okraj = 0.03, double prahKorelace = 0.25);

}  // namespace kvelo
