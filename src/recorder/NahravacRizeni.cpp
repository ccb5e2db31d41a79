/*
 * Runs delayed and repeating tasks on a serial queue, with a separate thread that watches the due
 * times. Entries wait in casovace_ ordered by due time; predejSplatne moves the due ones to
 * predane_ and queues spust, which takes the task out by id and runs it. Both containers are
 * guarded by zamek_. A task missing from predane_ when its turn comes is skipped, which is how
 * zrus, zastav and ukonci cancel work that is already queued.
 */
#include "recorder/NahravacRizeni.h"

#include "core/Hodiny.h"

#include <chrono>

namespace kvelo {

NahravacRizeni::NahravacRizeni(const QString& nazev)
    : fronta_(QStringLiteral("com.kvelo.mac.nahravac.") + nazev) {
    // Started in the body, once every member is constructed, because smycka uses the lock and the
    // timers at once.
    vlakno_ = std::thread([this] { smycka(); });
}

NahravacRizeni::~NahravacRizeni() {
    ukonci();
}

void NahravacRizeni::ukonci() {
    {
        const Zamek zamek(zamek_);
        konec_ = true;
        casovace_.clear();
        // Emptied before the queue finishes its remainder, so spust calls still queued find
        // nothing and return.
        predane_.clear();
    }
    podminka_.notify_one();
    // The thread has to end before the queue does, since smycka hands tasks to it; joinable() lets
    // a second call, such as the destructor's, skip the join.
    if (vlakno_.joinable()) {
        vlakno_.join();
    }
    fronta_.ukonci(SeriovaFronta::Zbytek::dokoncit);
}

NahravacRizeni::Ukol NahravacRizeni::po(double sekund, std::function<void()> ukol) {
    Ukol id;
    {
        const Zamek zamek(zamek_);
        id = dalsi_++;
        casovace_.emplace(Hodiny::monotonni() + std::max(sekund, 0.0),
                          Odlozeny{id, 0, std::move(ukol)});
    }
    // Wakes smycka, whose current wait may end later than the new entry is due.
    podminka_.notify_one();
    return id;
}

NahravacRizeni::Ukol NahravacRizeni::kazdych(double perioda, std::function<void()> ukol) {
    Ukol id;
    {
        const Zamek zamek(zamek_);
        id = dalsi_++;
        casovace_.emplace(Hodiny::monotonni() + perioda, Odlozeny{id, perioda, std::move(ukol)});
    }
    podminka_.notify_one();
    return id;
}

void NahravacRizeni::zrus(Ukol ukol) {
    const Zamek zamek(zamek_);
    predane_.erase(ukol);
    for (auto it = casovace_.begin(); it != casovace_.end(); ++it) {
        if (it->second.id == ukol) {
            casovace_.erase(it);
            break;
        }
    }
}

std::size_t NahravacRizeni::cekajicich() const {
    const Zamek zamek(zamek_);
    // A set, because a repeating task can be in both containers under one id and must count once.
    std::set<Ukol> ukoly;
    for (const auto& [kdy, o] : casovace_) {
        ukoly.insert(o.id);
    }
    for (const auto& [id, o] : predane_) {
        ukoly.insert(id);
    }
    return ukoly.size();
}

void NahravacRizeni::dobehni() {
    // A task may schedule another one that is due at once; a few rounds
    // reach the end of such a chain.
    for (int kolo = 0; kolo < 20; ++kolo) {
        int predano;
        {
            const Zamek zamek(zamek_);
            predano = predejSplatne(Hodiny::monotonni());
        }
        fronta_.sync([] {});
        // Handing over nothing is not enough to finish: smycka may have handed over a task itself,
        // or another may have come due meanwhile.
        if (predano == 0) {
            const Zamek zamek(zamek_);
            if (predane_.empty() &&
                (casovace_.empty() || casovace_.begin()->first > Hodiny::monotonni())) {
                return;
            }
        }
    }
}

void NahravacRizeni::zastav() {
    aktivni = false;
    {
        const Zamek zamek(zamek_);
        casovace_.clear();
        predane_.clear();
    }
    hlidac.reset();
    naplanovano.reset();
    urgentni = false;
    povinnyRestart = false;
}

void NahravacRizeni::cekej(double sekund) {
    const double konec = Hodiny::monotonni() + sekund;
    for (double zbyva = sekund; zbyva > 0; zbyva = konec - Hodiny::monotonni()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(Hodiny::nejdelsiCekani(zbyva)));
    }
}

void NahravacRizeni::spustHlidace(std::function<void()> tick) {
    if (hlidac) {
        zrus(*hlidac);
    }
    hlidac = kazdych(periodaHlidace, std::move(tick));
}

int NahravacRizeni::predejSplatne(double ted) {
    int predano = 0;
    while (!casovace_.empty() && casovace_.begin()->first <= ted) {
        auto uzel = casovace_.extract(casovace_.begin());
        Odlozeny& o = uzel.mapped();
        const Ukol id = o.id;
        if (o.perioda > 0) {
            // A tick that is late is not made up for: the next one comes a
            // period after this one was due, or after now when that is later.
            const double dalsi = std::max(uzel.key() + o.perioda, ted);
            // Copied, because the next line moves the original back to the timers. An earlier tick
            // of this id that has not run yet is replaced, so the first queued spust runs the task
            // and the second finds nothing: late ticks do not pile up.
            predane_.insert_or_assign(id, o);
            casovace_.emplace(dalsi, std::move(o));
        } else {
            predane_.insert_or_assign(id, std::move(o));
        }
        fronta_.async([this, id] { spust(id); });
        ++predano;
    }
    return predano;
}

void NahravacRizeni::spust(Ukol id) {
    std::function<void()> ukol;
    {
        const Zamek zamek(zamek_);
        const auto it = predane_.find(id);
        if (it == predane_.end()) {
            return;
        }
        ukol = std::move(it->second.ukol);
        predane_.erase(it);
    }
    // Called without the lock, so the task can itself use po, zrus or zastav.
    ukol();
}

void NahravacRizeni::smycka() {
    Zamek zamek(zamek_);
    while (!konec_) {
        const double ted = Hodiny::monotonni();
        predejSplatne(ted);
        if (casovace_.empty()) {
            zamek.cekej(podminka_);
        } else {
            const double zbyva = Hodiny::nejdelsiCekani(casovace_.begin()->first - ted);
            // Waking early is harmless, as the loop reads the clock and the first timer again.
            zamek.cekejNejdele(podminka_, std::chrono::duration<double>(std::max(zbyva, 0.0)));
        }
    }
}

}  // namespace kvelo
