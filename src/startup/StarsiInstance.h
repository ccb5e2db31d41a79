#pragma once

#include "store/Seance.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// A copy of the earlier edition that still runs under the former identifier
// (it owns that name on the session bus): the start waits while it records a
// call, and otherwise ends it and removes its old launch agent.
namespace kvelo::StarsiInstance {

enum class Krok { pokracovat, cekat, ukoncit };
Krok krok(bool bezi, bool nahrava);

// A recording counts as in progress only while its state says so and a file
// in its folder changed in the last two minutes: a record that a crash left
// "recording" does not block anything for ever.
inline constexpr double cerstvostNahravani = 120;
bool nahravaPrave(const Seance& seance, const QDateTime& ted);
// Any stored recording is in progress now.
bool nahrava();

// The longest the start waits for an older copy's recording, in seconds;
// after it the start goes on beside the older copy and leaves it recording.
inline constexpr double maxCekani = 4 * 3600;

// What the takeover works with; the real one asks the session bus and the
// kernel, tests give their own.
struct Okoli {
    // The older copies' process ids: owners of the former identifier's bus
    // name that run as this user from a Kvelo executable, this process left out.
    std::function<QList<qint32>()> bezici;
    std::function<bool()> nahrava;
    // Signals one copy after checking it again; false when it no longer
    // passes the checks or has ended.
    std::function<bool(qint32 pid, int signal)> signal;
    std::function<bool(qint32 pid)> zije;
    // Removes the old launch agent's files and stops its job, waiting.
    std::function<void()> odstranAgenta;
    std::function<void(double sekundy)> spi;
    std::function<double()> cas;
    // A line for the user on standard error.
    std::function<void(const QString&)> chyba;
};
Okoli skutecneOkoli();

// Whether the program at `cesta` is a Kvelo executable.
bool jeProgramKvela(const QString& cesta);

// The takeover; returns when no older copy runs any more (or the wait for
// its recording ran out). Only in the production build, and not when this
// process runs as the old agent's job.
void pockejAUkonci();
void pockejAUkonci(const Okoli& okoli);

}  // namespace kvelo::StarsiInstance
