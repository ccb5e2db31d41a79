#pragma once

#include <cstdint>

namespace kvelo {

// Host time: nanoseconds of CLOCK_MONOTONIC, the clock that capture stamps
// buffers with. It stands still while the computer sleeps.
using HostCas = std::uint64_t;

// The process's uptime in seconds without sleep: the clock of every silence,
// handover and watchdog decision of the recorder.
double nahravacUptime();

// Host-time helpers shared by the segment writer and the tracks. All of them
// read the one replaceable clock (core/Hodiny.h).
namespace NahravacCas {

// The current host time.
HostCas ted();

// Signed seconds from `od` to `do_` (negative when `do_` is earlier).
double sekundy(HostCas od, HostCas do_);

// Host ticks for a number of seconds; a negative number counts as 0.
HostCas host(double sekund);

// The sleep counter: time the computer has slept since boot, in host ticks.
// It grows only during sleep.
HostCas spanek();

// The sleep counter now exceeds `od` by more than 0.2 s.
bool spalo(HostCas od);

}  // namespace NahravacCas
}  // namespace kvelo
