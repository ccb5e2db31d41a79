#pragma once

#include "TestovaciSoubory.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvelo::aec::test {

// Writes a 16 kHz mono 16-bit WAV file with the plain 44-byte header.
void zapisWav(const QString& cesta, const std::vector<int16_t>& vzorky);
std::vector<int16_t> prectiWav(const QString& cesta);
using kvelo::test::prectiSoubor;
using kvelo::test::zapisSoubor;

// The bytes of a WAV file built chunk by chunk, for damaged and unusual files.
QByteArray bajty(const std::vector<int16_t>& vzorky);  // little-endian 16-bit samples
QByteArray blok(const char* id, const QByteArray& telo, std::optional<uint32_t> delka = {});
QByteArray fmt(uint16_t znacka = 1, uint16_t kanalu = 1, uint32_t vzorkovani = 16000,
               uint16_t bitu = 16, int delkaTela = 16);
QByteArray riff(const QByteArray& bloky);

// Speech from espeak-ng in the given voice, resampled to 16 kHz, ±1 full scale.
std::vector<float> rec(const QString& text, const QString& hlas);

// A loudspeaker and a microphone in a small room: the far end comes back
// delayed, through a decaying impulse response, with the two clocks drifting
// apart so that the delay grows by `driftPpm` microseconds per second.
struct Mistnost {
    double zpozdeniMs = 45;
    double driftPpm = 0;
    double zisk = 0.5;
    double dozvukMs = 100;  // time for the reflections to fall by 60 dB
};
std::vector<float> ozvena(const std::vector<float>& daleko, const Mistnost& mistnost, size_t delka);

// Gaussian noise of the given level in dBFS, reproducible.
std::vector<float> sum(size_t delka, double dbfs, unsigned semeno = 1);

std::vector<int16_t> naCela(const std::vector<float>& signal);

// The signal through the echo canceller's own high-pass filter, as the
// program filters the microphone before cancelling, so that a test can
// compare its output with what went in sample by sample.
std::vector<float> horniPropust(const std::vector<float>& signal);

// Mean power of samples [od, do) in dBFS, ±1 full scale.
double uroven(const std::vector<float>& signal, size_t od, size_t po);
double uroven(const std::vector<int16_t>& signal, size_t od, size_t po);

// One run of the real kvelo-aec program.
struct VysledekBehu {
    int kod = -1;
    QByteArray vystup;
    QByteArray chyby;
};
// With `limitSouboru` the program runs with that limit on the size of files
// it writes (RLIMIT_FSIZE), so writing beyond it fails as on a full disk.
VysledekBehu spustAec(const QStringList& argumenty, std::optional<long> limitSouboru = {});

}  // namespace kvelo::aec::test
