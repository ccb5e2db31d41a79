#pragma once

#include "core/Mutex.h"
#include "iphone/PrevzetiIPhone.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <thread>

namespace kvelo {

// While the tray application runs, keeps the library in step with the
// phone's folder: a check 5 s after the start and then every minute, and 3 s
// after the folder changed (a burst of changes gives one check). A check
// whose folder signature is the one of the last pass does nothing; otherwise
// it runs a takeover pass, logs what it found when that differs from what it
// last logged, rewrites INDEX.md and hands the result to the main thread.
// Nothing runs while a recording does, or while the library must not be read.
//
// Everything happens on the watcher's own thread ("com.kvelo.mac.iphone"),
// which owns the timers and the folder's inotify watch; the timers read the
// one clock (core/Hodiny.h), so a test moves time instead of waiting.
class SledovaniIPhone {
public:
    struct Okoli {
        // Whether a recording runs now. On the watcher's thread: it must not
        // wait for the main thread, which may be waiting for the watcher.
        std::function<bool()> nahrava;
        // A pass added or changed transcripts. On the main thread.
        std::function<void(const PrevzetiIPhone::Vysledek&)> poPrevzeti;
    };

    static constexpr double prvniKontrola = 5;
    static constexpr double interval = 60;
    static constexpr double poZmene = 3;

    explicit SledovaniIPhone(Okoli okoli);
    // Ends the thread after the check that runs, if any.
    ~SledovaniIPhone();

    SledovaniIPhone(const SledovaniIPhone&) = delete;
    SledovaniIPhone& operator=(const SledovaniIPhone&) = delete;

    // Starts watching; returns at once. Without a container it logs so and
    // stays idle; once started, a second call does nothing.
    void spust();

    // Returns once the thread has taken in the folder's pending events and
    // run every check due by the clock now. For tests.
    void dobehni();

    bool jeNaFronte() const;

private:
    void smycka();
    void async(std::function<void()> ukol);
    void spustNaFronte();
    void zkontroluj();
    void hlidej();
    void prectiUdalosti();
    void spustSplatne();
    // How long poll() may wait: until the next check is due, or for ever.
    int cekaniMs() const;

    const Okoli okoli_;

    Mutex zamek_;
    std::deque<std::function<void()>> ukoly_ KVELO_GUARDED_BY(zamek_);
    bool konec_ KVELO_GUARDED_BY(zamek_) = false;

    // The rest is read and written on the watcher's thread only.
    int inotify_ = -1;
    int probuzeni_ = -1;  // an eventfd: tasks were queued
    int hlidac_ = -1;     // the inotify watch of the folder
    std::optional<QString> zdroj_;
    std::optional<double> casovac_;      // when the next periodic check is due
    std::optional<double> naplanovano_;  // when the check after an event is due
    std::optional<QString> posledniPodpis_;
    std::optional<QString> posledniKnihovna_;
    PrevzetiIPhone::Stav ohlasenyStav_;

    std::thread vlakno_;
};

}  // namespace kvelo
