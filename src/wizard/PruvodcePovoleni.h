#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace kvelo {

// A permission's state as the wizard, the permission checks and the
// notices speak of it. Each raw text equals the case's name.
enum class PruvodcePovoleni {
    nezjisteno,  // not determined
    ceka,        // waiting for the user's answer
    povoleno,    // granted
    zamitnuto,   // refused
};

QString text(PruvodcePovoleni stav);
// Exactly one of the four raw texts; any other text is no state.
std::optional<PruvodcePovoleni> povoleniZTextu(const QString& text);

// The two permissions that recording needs.
enum class PruvodceOpravneni {
    mikrofon,
    zvukSystemu,
};

// What the sound server offers for recording. Linux asks nobody before a
// program records: what can fail is a server that does not run, or one with
// no microphone to record from.
enum class PruvodceServerZvuku {
    pripraven,     // answers and has a microphone
    nebezi,        // no server answers
    bezMikrofonu,  // answers, but has no real input
};

inline size_t qHash(PruvodceOpravneni o, size_t seed = 0) {
    return ::qHash(static_cast<int>(o), seed);
}

}  // namespace kvelo
