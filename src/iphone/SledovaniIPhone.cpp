/*
 * Watches the phone's folder on one thread of its own and runs the takeover when the folder's
 * signature changes. Folder events, two deadlines and queued tasks all meet in `smycka`; other
 * threads reach it through `async`, which fills the locked queue and wakes the poll. Checks do
 * nothing until `spust` has found a source folder. A pass that changed something rebuilds the
 * index and then hands its result to the main thread.
 */
#include "iphone/SledovaniIPhone.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "core/SeriovaFronta.h"
#include "core/VychoziSlozka.h"
#include "store/Index.h"

#include <QFile>
#include <QFileInfo>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <condition_variable>

namespace kvelo {

namespace {

// Entries added, removed, renamed or written in the folder, and the folder
// itself going away.
constexpr uint32_t udalostiSlozky = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                    IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                    IN_ONLYDIR;

QString souhrn(const PrevzetiIPhone::Vysledek& v) {
    return QStringLiteral("iPhone: ") + QString::number(v.nove.size()) +
           QStringLiteral(" nových, ") + QString::number(v.aktualizovane.size()) +
           QStringLiteral(" změněných, ") + QString::number(v.stav.ceka) +
           QStringLiteral(" čeká na stažení, ") + QString::number(v.stav.konflikty) +
           QStringLiteral(" konfliktních kopií, ") + QString::number(v.stav.necitelne) +
           QStringLiteral(" nečitelných, ") + QString::number(v.chyby) +
           QStringLiteral(" chyb zápisu");
}

}  // namespace

SledovaniIPhone::SledovaniIPhone(Okoli okoli)
    : okoli_(std::move(okoli)),
      inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      probuzeni_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // Started in the body, when both descriptors exist, because the loop uses them at once.
    vlakno_ = std::thread([this] { smycka(); });
    ::pthread_setname_np(vlakno_.native_handle(), "kvelo.mac.iphone");
}

SledovaniIPhone::~SledovaniIPhone() {
    {
        // The loop reads `konec_` together with the queue, so tasks queued before this point still
        // run before the thread ends.
        const Zamek z(zamek_);
        konec_ = true;
    }
    async({});
    // The join comes before the closing, since the thread polls and reads both descriptors until
    // it returns.
    vlakno_.join();
    for (int fd : {inotify_, probuzeni_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool SledovaniIPhone::jeNaFronte() const {
    return std::this_thread::get_id() == vlakno_.get_id();
}

// An empty function only wakes the loop. The task is queued before the write, so a wakeup never
// finds its task missing.
void SledovaniIPhone::async(std::function<void()> ukol) {
    if (ukol) {
        const Zamek z(zamek_);
        ukoly_.push_back(std::move(ukol));
    }
    const uint64_t jedna = 1;
    [[maybe_unused]] const ssize_t n = ::write(probuzeni_, &jedna, sizeof jedna);
}

void SledovaniIPhone::spust() {
    async([this] { spustNaFronte(); });
}

// Waits until the tasks queued earlier have run. It must be called from another thread, as the
// loop cannot run the marker while it waits here.
void SledovaniIPhone::dobehni() {
    std::mutex hotovoZamek;
    std::condition_variable hotovoPodminka;
    bool hotovo = false;
    async([&] {
        // Notifying under the lock keeps the caller from returning and destroying these locals
        // while the condition variable is still in use.
        const std::lock_guard z(hotovoZamek);
        hotovo = true;
        hotovoPodminka.notify_one();
    });
    std::unique_lock z(hotovoZamek);
    hotovoPodminka.wait(z, [&] { return hotovo; });
}

// Each turn takes in the folder's events first and runs the checks due, then
// the queued tasks: a task queued after a change to the folder or a move of
// the clock runs after what they caused.
void SledovaniIPhone::smycka() {
    for (;;) {
        prectiUdalosti();
        spustSplatne();
        std::deque<std::function<void()>> ukoly;
        bool konec = false;
        {
            const Zamek z(zamek_);
            // Tasks run from a local queue without the lock, so a task may itself call `async`;
            // what it adds waits for the next turn.
            ukoly.swap(ukoly_);
            konec = konec_;
        }
        for (auto& ukol : ukoly) {
            ukol();
        }
        if (konec) {
            return;
        }
        // A task queued since the swap has left the eventfd readable, so the poll returns at once.
        // Without inotify only wakeups and deadlines end the wait.
        pollfd fds[] = {{probuzeni_, POLLIN, 0}, {inotify_, POLLIN, 0}};
        ::poll(fds, inotify_ >= 0 ? 2 : 1, cekaniMs());
        uint64_t pocet = 0;
        [[maybe_unused]] const ssize_t n = ::read(probuzeni_, &pocet, sizeof pocet);
    }
}

int SledovaniIPhone::cekaniMs() const {
    std::optional<double> dalsi;
    for (const auto& termin : {casovac_, naplanovano_}) {
        if (termin) {
            dalsi = dalsi ? std::min(*dalsi, *termin) : *termin;
        }
    }
    // No deadline means waiting without limit, until a descriptor wakes the poll.
    if (!dalsi) {
        return -1;
    }
    const double sekund = Hodiny::nejdelsiCekani(std::max(0.0, *dalsi - Hodiny::monotonni()));
    // Rounded up so that the poll does not wake just before the deadline and spin: a wait of
    // 1.2345 s becomes 1235 ms.
    return static_cast<int>(std::min(std::ceil(sekund * 1000), double(INT_MAX)));
}

void SledovaniIPhone::spustSplatne() {
    const double ted = Hodiny::monotonni();
    if (naplanovano_ && ted >= *naplanovano_) {
        naplanovano_.reset();
        zkontroluj();
    }
    if (casovac_ && ted >= *casovac_) {
        // Counted from now, not from the missed deadline, so a long delay brings one check instead
        // of a series of them.
        casovac_ = ted + interval;
        zkontroluj();
    }
}

void SledovaniIPhone::prectiUdalosti() {
    if (inotify_ < 0) {
        return;
    }
    alignas(inotify_event) char buffer[4096];
    bool zmena = false;
    // The descriptor does not block, so this reads until the queue is empty.
    for (ssize_t n; (n = ::read(inotify_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n;) {
            const auto* udalost = reinterpret_cast<const inotify_event*>(buffer + i);
            i += static_cast<ssize_t>(sizeof(inotify_event) + udalost->len);
            // Events of a watch given up before count no more.
            if (hlidac_ < 0 || udalost->wd != hlidac_) {
                continue;
            }
            zmena = true;
            // IN_IGNORED says the kernel has already dropped the watch, so there is nothing left
            // to remove.
            if (udalost->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                // The folder went away: the next check that finds one there
                // watches that one.
                if (!(udalost->mask & IN_IGNORED)) {
                    ::inotify_rm_watch(inotify_, hlidac_);
                }
                hlidac_ = -1;
            }
        }
    }
    // The first event sets the deadline and later ones do not move it: a burst of writes ends in
    // one check, and steady writing cannot postpone it forever.
    if (zmena && !naplanovano_) {
        naplanovano_ = Hodiny::monotonni() + poZmene;
    }
}

void SledovaniIPhone::spustNaFronte() {
    KVELO_JEN_NA_FRONTE(*this);
    // A repeated start changes nothing once a source is set; after a failed one it looks again.
    if (zdroj_) {
        return;
    }
    const std::optional<QString> zdroj = PrevzetiIPhone::zdroj();
    if (!zdroj) {
        log(QStringLiteral(
            "iPhone: složka přepisů z iPhonu není dostupná, přepisy z iPhonu se nepřebírají"));
        return;
    }
    zdroj_ = zdroj;
    log(QStringLiteral("iPhone: sleduji přepisy z iPhonu (") +
        (PrevzetiIPhone::jeVKnihovne(*zdroj, Cesty::prepisy())
             ? QStringLiteral("složka iPhone je přímo v knihovně")
             : QStringLiteral("nové se kopírují do projektu iPhone")) +
        QLatin1Char(')'));
    casovac_ = Hodiny::monotonni() + prvniKontrola;
}

void SledovaniIPhone::hlidej() {
    if (hlidac_ >= 0 || inotify_ < 0) {
        return;
    }
    // A failed call returns -1, which leaves `hlidac_` meaning "no watch", so the next check tries
    // again.
    hlidac_ = ::inotify_add_watch(inotify_, QFile::encodeName(*zdroj_).constData(), udalostiSlozky);
}

void SledovaniIPhone::zkontroluj() {
    KVELO_JEN_NA_FRONTE(*this);
    if (!zdroj_ || !QFileInfo(*zdroj_).isDir()) {
        return;
    }
    // Watching starts before the folder is read, so a change made during the check still raises an
    // event.
    hlidej();
    const QString knihovna = Cesty::prepisy();
    const bool vKnihovne = PrevzetiIPhone::jeVKnihovne(*zdroj_, knihovna);
    if (!vKnihovne && VychoziSlozka::knihovnaSeNecte()) {
        return;
    }
    // This return and those above come before the signature is stored, so a change skipped now is
    // still seen as new by a later check.
    if (okoli_.nahrava && okoli_.nahrava()) {
        return;
    }
    const QString klic = PrevzetiIPhone::klicKnihovny(knihovna);
    if (posledniKnihovna_ != klic) {
        // Another library is always passed once.
        posledniKnihovna_ = klic;
        posledniPodpis_.reset();
    }
    const QString podpis = PrevzetiIPhone::podpis(*zdroj_);
    if (posledniPodpis_ == podpis) {
        return;
    }
    // Taken before the pass, so a file that arrives during it makes the next signature differ.
    posledniPodpis_ = podpis;

    const PrevzetiIPhone::Vysledek vysledek =
        PrevzetiIPhone::projdi(*zdroj_, knihovna, PrevzetiIPhone::souborZaznamu());
    // Counts are logged only when they say something new; files that keep waiting for download are
    // not reported at every pass.
    if (vysledek.stav != ohlasenyStav_ || vysledek.zmenilo() || vysledek.chyby > 0) {
        ohlasenyStav_ = vysledek.stav;
        log(souhrn(vysledek));
        if (vysledek.chyby > 0) {
            // The next periodic check tries again although nothing changed.
            posledniPodpis_.reset();
        }
    }
    if (!vysledek.zmenilo()) {
        return;
    }
    Sklad::generujIndex();
    if (okoli_.poPrevzeti) {
        // The lambda holds copies of the callback and the result, so it needs nothing from this
        // object when it runs.
        SeriovaFronta::naHlavnimVlakne(
            [poPrevzeti = okoli_.poPrevzeti, vysledek] { poPrevzeti(vysledek); });
    }
}

}  // namespace kvelo
