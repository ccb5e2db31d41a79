/*
 * Runs one thread that merges two sources into a single order: fragments from a lock-free ring and
 * tasks from a deque under a mutex. Each task records how many fragments had been published when
 * it was queued, and krok() receives fragments up to that count before running it. Both kinds of
 * hand-over wake the thread through one eventfd, written after the data is in place. Once the
 * destructor has set konec_, smycka() returns as soon as both sources are empty.
 */
#include "recorder/FrontaZapisu.h"

#include "core/Log.h"
#include "core/SeriovaFronta.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace kvelo {

FrontaZapisu::FrontaZapisu(QString stitek, std::size_t bajtu, std::size_t fragmentu)
    : stitek_(std::move(stitek)), kruh_(bajtu, fragmentu), udalost_(::eventfd(0, EFD_CLOEXEC)) {
    if (udalost_ < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    // Started only after the eventfd check: destroying a joinable std::thread while the
    // constructor throws would end the process.
    vlakno_ = std::thread([this] { smycka(); });
    // Thread names are limited to 15 bytes: the end of the label is the part
    // that tells the queues apart.
    const QByteArray nazev = stitek_.toUtf8().right(15);
    ::pthread_setname_np(vlakno_.native_handle(), nazev.constData());
}

FrontaZapisu::~FrontaZapisu() {
    {
        // The flag is set before the wake-up, so the woken thread sees it. The descriptor is
        // closed only after the join because smycka() reads from it until then.
        const Zamek zamek(zamek_);
        konec_ = true;
    }
    vzbud();
    vlakno_.join();
    ::close(udalost_);
}

void FrontaZapisu::vzbud() {
    // Adds to the eventfd's counter; it fails only when the counter would
    // overflow, and a counter that high wakes the thread anyway.
    const std::uint64_t jedna = 1;
    [[maybe_unused]] const ssize_t zapsano = ::write(udalost_, &jedna, sizeof jedna);
}

void FrontaZapisu::async(std::function<void()> ukol) {
    {
        const Zamek zamek(zamek_);
        // The count is read under the lock that also orders the tasks, so po never decreases along
        // the deque.
        ukoly_.push_back({kruh_.odeslano(), std::move(ukol)});
    }
    vzbud();
}

void FrontaZapisu::sync(const std::function<void()>& ukol) {
    // A task waiting here on the queue's own thread would wait forever, since the new task can
    // start only after the waiting one returns.
    if (jeNaFronte()) {
        throw std::logic_error("a task waits for its own write queue: " + stitek_.toStdString());
    }
    SeriovaFronta::pockej([this](std::function<void()> u) { async(std::move(u)); }, ukol);
}

bool FrontaZapisu::jeNaFronte() const {
    return std::this_thread::get_id() == vlakno_.get_id();
}

void FrontaZapisu::smycka() {
    for (;;) {
        if (krok()) {
            continue;
        }
        {
            const Zamek zamek(zamek_);
            if (konec_ && ukoly_.empty() && !kruh_.prvni()) {
                return;
            }
        }
        // A hand-over that comes after the check above leaves the counter above zero, so this read
        // returns at once and no wake-up is lost. One read clears several wake-ups, which is
        // enough because krok() is repeated until it finds nothing.
        std::uint64_t probuzeni = 0;
        // Blocks until something was handed over since the last read; an
        // interrupted read simply goes round again.
        [[maybe_unused]] const ssize_t precteno = ::read(udalost_, &probuzeni, sizeof probuzeni);
    }
}

bool FrontaZapisu::krok() {
    std::uint64_t hranice = std::numeric_limits<std::uint64_t>::max();
    bool maUkol = false;
    {
        const Zamek zamek(zamek_);
        if (!ukoly_.empty()) {
            maUkol = true;
            hranice = ukoly_.front().po;
        }
    }
    bool neco = false;
    // Both counts are totals since the start. With po = 5 and 3 released, two fragments are
    // received and then the task runs, even if a sixth is already published. Without a task the
    // limit is the largest value, and the ring is emptied.
    while (kruh_.uvolneno() < hranice && kruh_.prvni()) {
        prijmiPrvni();
        neco = true;
    }
    zalogujZahozene();
    if (!maUkol) {
        return neco;
    }
    // Only this thread removes tasks, so the front is still the one looked at above. It runs
    // without the lock, which lets it call async() itself.
    std::function<void()> prace;
    {
        const Zamek zamek(zamek_);
        prace = std::move(ukoly_.front().prace);
        ukoly_.pop_front();
    }
    prace();
    return true;
}

void FrontaZapisu::prijmiPrvni() {
    const std::optional<KruhFragmentu::Fragment> f = kruh_.prvni();
    const FormatZvuku& format = f->hlavicka.format;
    const auto naBlok =
        static_cast<std::size_t>(f->hlavicka.snimku) * static_cast<std::size_t>(format.bajtuNaSnimek());
    if (prijem_) {
        fragment_.obalSouvisle(format, f->data, naBlok);
        prijem_(f->hlavicka, fragment_);
    }
    // Released only after prijem_ returns, because the producer may then overwrite the samples.
    // Without a receiver it is released too, or the loop in krok() would never advance.
    kruh_.uvolni();
}

void FrontaZapisu::zalogujZahozene() {
    const std::uint64_t zahozeno = kruh_.zahozeno();
    if (zahozeno == zalogovanoZahozenych_) {
        return;
    }
    // The ring's counters are running totals, so the difference is what was lost since the last
    // message, and a burst of drops gives one line.
    log(QStringLiteral("Nahrávač: fronta ") + stitek_ + QStringLiteral(" neměla místo, zahozeno ") +
        QString::number(zahozeno - zalogovanoZahozenych_) +
        QStringLiteral(" bufferů (celkem ") + QString::number(zahozeno) + QStringLiteral(", ") +
        QString::number(kruh_.zahozenoSnimku()) + QStringLiteral(" snímků)"));
    zalogovanoZahozenych_ = zahozeno;
}

}  // namespace kvelo
