#pragma once

// The two system clocks that timed rules read, in seconds since an arbitrary
// start. Neither jumps when the wall-clock time is changed.
namespace kvelo::Hodiny {

// Stands still while the computer sleeps (CLOCK_MONOTONIC): the process's
// uptime, for rules about how long something has been running.
double monotonni();

// Keeps counting through sleep (CLOCK_BOOTTIME). It runs ahead of monotonni()
// by the time slept, so a growing difference between the two tells that the
// computer slept.
double vcetneSpanku();

}  // namespace kvelo::Hodiny
