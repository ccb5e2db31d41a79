#pragma once

#include <cstdint>
#include <optional>

namespace kvelo {

// The pure rules of handing a track over between capture sources and of
// restarting capture. The capture code applies them; they read no clock and
// touch no device, so each can be checked on its own.
namespace NahravacRestart {

// Silence of an old source after which a new source that delivers zeros may
// take over.
inline constexpr double limitMlceni = 0.3;
// The longest gap that is filled with silence or bridged by continuation.
inline constexpr double maxDorovnani = 30.0;

// Take over now: there is no old source, the new buffer has sound, or the
// old source has been silent for at least limitMlceni seconds.
bool predat(bool maStary, bool nenulovy, double staryMlci);

// The old source's missing time up to the handover point (seconds, negative
// for an overlap) is bridged when it is at most maxDorovnani.
bool dorovnatDoPredani(double chybi);

// The position of a new segment: the continuation position when there is
// one, the computer did not sleep, and it lies within
// max(delkaRetezu, 0) × 0.0005 + 0.5 s of the clock position; else the
// clock position.
double offset(std::optional<double> navazny, double hodiny, double delkaRetezu, bool spalo);

// Log the n-th consecutive write failure: the first and every 1000th.
bool logovatSelhaniZapisu(std::int64_t poradi);

// Skip a scheduled restart: the source runs, nothing mismatches and the
// restart is not mandatory.
bool vynechat(bool povinny, bool bezi, bool nesedi);

// Replace a scheduled restart by a new request: not when the scheduled one
// is urgent and the new one is not.
bool odlozit(bool naplanovanyUrgentni, bool novyUrgentni);

// The delay of a restart after a device change: none when the sound the
// capture recorded has already left its device (the device disappeared, or
// the applications' streams moved to the new default output) or the
// capture is silent.
double odklad(double za, bool zvukOdesel, bool mlci);

// Capture the microphone through the audio engine instead of a device
// callback.
bool mikrofonPresEngine(bool vynuceno, int selhaniIOProc, bool ioProcDodal, int mrtvychPoSobe);

// Move the microphone to the target input.
bool micZkusitCil(std::optional<std::uint32_t> zarizeni, std::optional<std::uint32_t> cil,
                  double odPokusu);

// Leave a pending microphone source alone while it is young and on target.
bool setritCekajici(bool cekajici, bool naCili, double stari);

// Seconds between computer-sound start attempts.
double odstupPokusuSystemu(int selhaniPoSobe, bool neniCoZkouset);

// A quick retry after a failed computer-sound start, if any.
std::optional<double> rychlyPokusSystemu(int selhaniPoSobe, bool neniCoZkouset);

// Tell the user about failing computer-sound starts.
bool hlasitSelhaniSystemu(int selhaniPoSobe, bool neniCoZkouset);

}  // namespace NahravacRestart
}  // namespace kvelo
