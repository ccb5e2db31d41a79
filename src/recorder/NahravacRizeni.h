#pragma once

#include "core/Mutex.h"
#include "core/SeriovaFronta.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace kvelo {

// The control unit of one track of the recorder ("mic" or "system"): the
// serial control queue on which everything of that track's capture runs,
// its delayed tasks (the scheduled restart, retries, the watchdog timer) and
// the flags of the restart scheduler.
//
// The flags are touched only on the control queue. Delayed tasks wait on the
// one clock (core/Hodiny.h), so tests move time instead of sleeping.
class NahravacRizeni {
public:
    using Ukol = std::uint64_t;

    // The watchdog's period and the first tick's delay.
    static constexpr double periodaHlidace = 2.0;

    explicit NahravacRizeni(const QString& nazev);
    // Cancels every delayed task, then runs what is already queued.
    ~NahravacRizeni();

    // The application's quit: cancels every delayed task and ends the timer
    // thread, then runs what is already queued and ends the control queue.
    // Nothing of the track runs afterwards. Not on the control queue.
    void ukonci();

    NahravacRizeni(const NahravacRizeni&) = delete;
    NahravacRizeni& operator=(const NahravacRizeni&) = delete;

    SeriovaFronta& fronta() { return fronta_; }

    // Queues `ukol` on the control queue `sekund` from now (at once for 0 or
    // less). The returned handle cancels it with zrus() as long as it has not
    // started.
    Ukol po(double sekund, std::function<void()> ukol);
    // Runs `ukol` on the control queue every `perioda` s, the first time
    // `perioda` s from now, until cancelled.
    Ukol kazdych(double perioda, std::function<void()> ukol);
    void zrus(Ukol ukol);
    // How many delayed tasks wait (for tests and the check that nothing is
    // left behind after a stop).
    std::size_t cekajicich() const;

    // Runs every delayed task that is due by the clock now and everything
    // they queue, and returns when the control queue is idle. Never call it
    // on the control queue. For tests that move the clock by hand.
    void dobehni();

    // On the control queue: inactive, the flags cleared, and every delayed
    // task of the unit (the watchdog, the scheduled restart, retries and
    // tidying passes) cancelled, so nothing of the track runs on afterwards.
    void zastav();

    // Blocks the calling thread until the clock has moved on by `sekund`:
    // the short pauses between capture attempts.
    static void cekej(double sekund);

    // On the control queue: replaces the watchdog timer by one that ticks
    // every 2 s, the first time 2 s from now.
    void spustHlidace(std::function<void()> tick);

    // The track's capture is meant to run: from the recorder's start of it
    // to zastav().
    bool aktivni = false;
    // The scheduled restart.
    std::optional<Ukol> naplanovano;
    // The scheduled restart was asked for without delay.
    bool urgentni = false;
    // The scheduled restart must happen even when the source still fits.
    bool povinnyRestart = false;
    // The watchdog timer.
    std::optional<Ukol> hlidac;

private:
    struct Odlozeny {
        Ukol id;
        double perioda;  // 0: once
        std::function<void()> ukol;
    };

    // Under zamek_: hands every task due at `ted` to the queue; returns how
    // many.
    int predejSplatne(double ted) KVELO_REQUIRES(zamek_);
    void spust(Ukol id);
    void smycka();

    mutable Mutex zamek_;
    std::condition_variable podminka_;
    std::multimap<double, Odlozeny> casovace_ KVELO_GUARDED_BY(zamek_);
    // Handed to the queue and not yet started; a cancelled one is dropped.
    std::map<Ukol, Odlozeny> predane_ KVELO_GUARDED_BY(zamek_);
    Ukol dalsi_ KVELO_GUARDED_BY(zamek_) = 1;
    bool konec_ KVELO_GUARDED_BY(zamek_) = false;
    std::thread vlakno_;
    // Last: destroyed first, it runs what is left while the rest still
    // exists.
    SeriovaFronta fronta_;
};

}  // namespace kvelo
