#include "core/PodrizeneProcesy.h"

#include "core/Hodiny.h"

#include <QMutex>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <set>
#include <thread>
#include <vector>

namespace kvelo::PodrizeneProcesy {

namespace {

constexpr double krok = 0.05;

struct Registr {
    QMutex zamek;
    std::set<std::shared_ptr<PodrizenyProces>> bezici;
    std::atomic<bool> ukoncuje = false;
};

Registr& registr() {
    static Registr r;
    return r;
}

std::vector<std::shared_ptr<PodrizenyProces>> snimek() {
    Registr& r = registr();
    const QMutexLocker zamek(&r.zamek);
    return {r.bezici.begin(), r.bezici.end()};
}

}  // namespace

void pridej(std::shared_ptr<PodrizenyProces> proces) {
    Registr& r = registr();
    const QMutexLocker zamek(&r.zamek);
    r.bezici.insert(std::move(proces));
}

void odeber(const std::shared_ptr<PodrizenyProces>& proces) {
    Registr& r = registr();
    const QMutexLocker zamek(&r.zamek);
    r.bezici.erase(proces);
}

int pocet() {
    Registr& r = registr();
    const QMutexLocker zamek(&r.zamek);
    return static_cast<int>(r.bezici.size());
}

bool ukoncuje() {
    return registr().ukoncuje;
}

int ukonciVse(double limit) {
    std::vector<std::shared_ptr<PodrizenyProces>> procesy;
    {
        Registr& r = registr();
        const QMutexLocker zamek(&r.zamek);
        r.ukoncuje = true;
        procesy.assign(r.bezici.begin(), r.bezici.end());
    }
    std::erase_if(procesy, [](const auto& p) { return !p->bezi(); });
    // A child that leads a group of its own gets every signal with all the
    // helpers it started, as at the end of its time limit: they would
    // outlive the application otherwise.
    const auto posli = [](const PodrizenyProces& p, int signal) {
        if (!p.vlastniSkupina() || !p.posliSignalSkupine(signal)) {
            p.posliSignal(signal);
        }
    };
    for (const auto& p : procesy) {
        posli(*p, SIGCONT);
    }
    for (const auto& p : procesy) {
        posli(*p, SIGTERM);
    }
    const double konec = Hodiny::monotonni() + limit;
    const auto nektereBezi = [&] {
        return std::any_of(procesy.begin(), procesy.end(), [](const auto& p) { return p->bezi(); });
    };
    while (nektereBezi() && Hodiny::monotonni() < konec) {
        std::this_thread::sleep_for(std::chrono::duration<double>(Hodiny::nejdelsiCekani(krok)));
    }
    for (const auto& p : procesy) {
        if (p->bezi()) {
            posli(*p, SIGKILL);
        } else if (p->vlastniSkupina()) {
            // The leader ended; helpers that ignore SIGTERM may remain.
            p->posliSignalSkupine(SIGKILL);
        }
    }
    return static_cast<int>(procesy.size());
}

bool posliSignal(pid_t pid, int signal) {
    for (const auto& p : snimek()) {
        if (p->pid() == pid) {
            return p->posliSignal(signal);
        }
    }
    return false;
}

bool nastavPrioritu(pid_t pid, int nice) {
    for (const auto& p : snimek()) {
        // An ended child keeps its id until its runner collects it; the id
        // is only reused after that, so a child that still runs is ours.
        if (p->pid() == pid) {
            return p->bezi() && ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice) == 0;
        }
    }
    return false;
}

}  // namespace kvelo::PodrizeneProcesy
