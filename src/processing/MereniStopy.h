#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// How much sound one 16 kHz 16-bit track holds, measured in 0.1 s frames:
// the numbers of a recording's receipt come from here.
namespace kvelo::MereniStopy {

// One frame: 1600 samples, 0.1 s.
constexpr int ramec = 1600;
// A frame whose root mean square reaches this (16-bit scale, about -50 dBFS)
// has sound.
constexpr double prahRMS = 103.612416;
// A track whose loudest sample stays below this delivered no signal.
constexpr int spickaBezSignalu = 4;

struct Usek {
    double od = 0;
    double konec = 0;
    bool operator==(const Usek&) const = default;
};

struct Vysledek {
    double sekundSeZvukem = 0;
    int spicka = 0;       // largest absolute sample value seen
    qint64 vzorku = 0;    // samples measured, in whole frames
    QList<Usek> useky;    // spans with sound, in time order

    // No frame measured, or nothing louder than a few steps of noise.
    bool bezSignalu() const;
    bool operator==(const Vysledek&) const = default;
};

// Adds a block of 16-bit little-endian samples whose first sample lies at
// `offset` seconds. Bytes that do not fill a whole frame are ignored.
void pridej(Vysledek& vysledek, const char* vzorky, qint64 bajtu, double offset);
inline void pridej(Vysledek& vysledek, const QByteArray& vzorky, double offset) {
    pridej(vysledek, vzorky.constData(), vzorky.size(), offset);
}

// The longest stretch between 0 and `delka` seconds with no span of sound;
// nothing without spans or when no such stretch is left. Ties keep the
// earlier stretch.
std::optional<Usek> nejdelsiTicho(const Vysledek& vysledek, double delka);

// Seconds of sound after `limit`: the parts of the spans that lie past it.
double zvukPo(const Vysledek& vysledek, double limit);

}  // namespace kvelo::MereniStopy

namespace kvelo {

// Measures one track made of work WAV pieces given as (offset on the
// recording's timeline, WAV path), in any order. Pieces that are no readable
// work WAV contribute nothing; it never fails.
MereniStopy::Vysledek zpZmerStopu(const QList<QPair<double, QString>>& kusy);

}  // namespace kvelo
