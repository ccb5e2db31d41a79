#pragma once

#include <QDateTime>
#include <QString>

#include "store/Seance.h"

#include <cstdint>
#include <optional>
#include <vector>

// The four scenarios of the reliability simulation and the audio routines
// they share. Each scenario prints its lines and returns the exit status.
namespace kvelo::Simulace {

// A disk that another application fills while a call is recorded.
int disk(int balastMB);
// A recording left running in silence, replayed from a microphone file.
int ticho(const QString& mic);
// Meetings that are muted, drop out and follow one another.
int schuzky(const QString& ja, const QString& ostatni, const QString& poKonci);
// Transcription interrupted by a recording that starts and ends meanwhile.
int prerus(const QString& mic, std::uint64_t pametGB);

// A whole audio file as mono samples at its own rate.
struct Vzorky {
    std::vector<float> vzorky;
    int frekvence = 0;
};
// Any file the audio toolkit reads; absent when it cannot be read.
std::optional<Vzorky> vzorky(const QString& cesta);

// Copies at most the first `sekund` of an audio file into a segment file of
// the recorder's own format (16-bit PCM CAF) at the file's rate, in one
// channel. False when the source cannot be read or the target written.
bool orizni(const QString& zdroj, const QString& cil, double sekund);

// A recording of the first `sekund` of a microphone file that ended
// `predKoncem` seconds ago, saved as waiting for processing, processed up
// to `zpracovatDo` when that leaves out more than the last second and keeps
// at least 3 s. On a failure, a line saying why and nothing; the record's
// folder may stay.
std::optional<Seance> nahravkaMikrofonu(const QString& mic, double sekund, double predKoncem,
                                        std::optional<double> zpracovatDo = std::nullopt);

// The record as it reads back from disk: waiting for processing, with
// every segment file readable and holding sound frames. On a failure, a
// line saying what failed and false.
bool nactiZpet(const Seance& seance);

// A new recording record of this computer ("mac"), its folder made; when
// that fails, a line saying why and nothing.
std::optional<Seance> novaSeance(const std::optional<QString>& aplikace,
                                 const std::optional<QString>& bundleID, const QDateTime& zacatek);

}  // namespace kvelo::Simulace
