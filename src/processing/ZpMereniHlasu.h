#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The user's own voice on a microphone piece, before and after echo removal:
// whether the cleaning ate it, how much of it is left, and how loud it is.
// Every input is a work WAV (16 kHz mono 16-bit) that the pipeline wrote;
// unreadable inputs shrink the measurement instead of failing it. Nothing
// here logs or throws; everything blocks its caller.
namespace kvelo {

// One measurement input. The files cover the same window from the same
// moment: their 20 ms frames are matched by position.
struct ZpMereniHlasu {
    QString mic;                    // the WAV measured (raw or cleaned)
    std::optional<QString> ref;     // the echo reference of the window
    std::optional<QString> surova;  // the raw microphone WAV, when mic is cleaned
    bool operator==(const ZpMereniHlasu&) const = default;
};

// A voice level in dBFS and the seconds of frames it was taken from.
struct ZpUrovenHlasu {
    double db = 0;
    double sekund = 0;
    bool operator==(const ZpUrovenHlasu&) const = default;
};

// Walks `mic` in 20 ms frames and tells, per frame: its level in dBFS,
// whether the reference plays (a loud frame and the half second after it),
// and how many dB the cleaning took out (raw level minus mic level; none
// where the raw file has no such frame). The inputs are streamed in step.
void zpProjdiRamce(
    const ZpMereniHlasu& mereni,
    const std::function<void(double uroven, bool hraje, std::optional<double> rozdil)>& ramec);

// The user's voice level over all measurements together: frames without
// computer sound, and frames with it that the cleaning left within 3 dB;
// nothing with less than 5 s of voice, or with a level of -45 dBFS or below
// whose loudest frames do not stand clear of the quietest (steady noise).
std::optional<ZpUrovenHlasu> zpUrovenHlasu(const QList<ZpMereniHlasu>& mereni);

// The reason to throw the cleaned outputs away: the voice vanished from one
// or lost more than 3 dB in it; nothing when they may be used.
std::optional<QString> zpPoskozenyHlas(const std::optional<ZpUrovenHlasu>& pred,
                                       const QList<std::optional<ZpUrovenHlasu>>& po);

// Seconds of the user's voice still present in a cleaned file: frames that
// lost less than 3 dB against the raw file and lie above -40 dBFS, or, on a
// quiet microphone, 10 dB above the raw file's noise floor (but not below
// -70 dBFS).
double zpSekundMehoHlasu(const QString& cisty, const QString& surova);

}  // namespace kvelo
