#pragma once

#include <QDateTime>

#include <cstdint>

// The one place the system reads time. Every timed rule goes through these
// functions, so a test can install a clock it advances by hand instead of
// sleeping (see ZdrojCasu and Hodiny::Nahrada).
namespace kvelo {

// A source of the three readings the system uses. The real one reads the
// system clocks; tests install their own.
class ZdrojCasu {
public:
    virtual ~ZdrojCasu() = default;

    // Wall-clock time, which the user or the network may set at any moment.
    virtual QDateTime ted() const = 0;

    // Seconds since an arbitrary start; stands still while the computer
    // sleeps (CLOCK_MONOTONIC).
    virtual double monotonni() const = 0;

    // Seconds since an arbitrary start; keeps counting through sleep
    // (CLOCK_BOOTTIME).
    virtual double vcetneSpanku() const = 0;

    // How long a waiter may block in real time while it waits for
    // monotonni() to advance by `sekundy`. The system's clocks advance on
    // their own, so that is the whole span; a clock that a test advances by
    // hand answers with a short slice, so that the waiter looks again soon
    // after the test moved it.
    virtual double nejdelsiCekani(double sekundy) const { return sekundy; }
    // monotonni() in whole nanoseconds: the host time that audio buffers are
    // stamped with. The system clock reads it exactly; a source that only
    // knows seconds is rounded.
    virtual std::int64_t monotonniNs() const;
};

namespace Hodiny {

// Local wall-clock time of the installed source.
QDateTime ted();

// The same instant in UTC.
QDateTime tedUtc();

// The process's uptime without sleep: for rules about how long something has
// been running.
double monotonni();

// Keeps counting through sleep. It runs ahead of monotonni() by the time
// slept, so a growing difference between the two tells that the computer
// slept.
double vcetneSpanku();

// How long to block in real time before reading monotonni() again when it
// must advance by `sekundy`; never negative. Every wait for a deadline on the
// monotonic clock blocks at most this long at a time.
double nejdelsiCekani(double sekundy);
// monotonni() in nanoseconds (CLOCK_MONOTONIC): host time of audio buffers.
std::int64_t monotonniNs();

// The clock of the operating system, installed when nothing else is.
const ZdrojCasu& systemove();

// Installs another source for as long as it lives, and puts the previous one
// back afterwards. Meant for tests. Its destructor returns once no reading
// of the replaced source is under way, so worker threads that still read the
// clock meanwhile get the previous source and never a destroyed one.
class Nahrada {
public:
    explicit Nahrada(const ZdrojCasu& zdroj);
    ~Nahrada();
    Nahrada(const Nahrada&) = delete;
    Nahrada& operator=(const Nahrada&) = delete;

private:
    const ZdrojCasu* predchozi_;
};

}  // namespace Hodiny
}  // namespace kvelo
