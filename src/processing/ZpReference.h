#pragma once

#include <QList>
#include <QString>

#include <variant>

namespace kvelo {

// One piece of the computer-sound track: where it starts on the recording's
// timeline and how long it was when converted (seconds), and its work WAV.
struct ZpZdrojReference {
    double offset = 0;
    double delka = 0;
    QString url;
};

// The outcome of building an echo reference.
struct ZpReference {
    struct Ok {
        bool operator==(const Ok&) const = default;
    };
    // No computer sound falls into the window; no file was written.
    struct Ticho {
        bool operator==(const Ticho&) const = default;
    };
    // Writing failed; the text says why. No file is left.
    struct Chyba {
        QString text;
        bool operator==(const Chyba&) const = default;
    };
    std::variant<Ok, Ticho, Chyba> stav;
    bool operator==(const ZpReference&) const = default;
};

// Lays the computer-sound pieces onto one work WAV at `cil` that covers the
// window [zacatek, zacatek + delka) of one microphone piece sample for
// sample: round(delka × 16 000) samples, digital silence where no piece
// plays. Where pieces overlap, the earlier one wins; samples are never
// mixed. The file is streamed in one forward pass with its final header.
// Logs nothing; blocks its caller.
ZpReference zpReferencniWav(double zacatek, double delka, const QList<ZpZdrojReference>& zdroje,
                            const QString& cil);

}  // namespace kvelo
