#include "core/SeriovaFronta.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <pthread.h>
#include <exception>
#include <stdexcept>

namespace kvelo {

namespace {

// Tasks on their way to the main thread, in the order they were handed
// over. Qt's event queue carries only a wake-up for each: Qt passes data
// between threads under locks of its own, which ThreadSanitizer cannot see
// in a Qt not built for it, while this lock orders each task's data for it.
struct ProHlavniVlakno {
    Mutex zamek;
    std::deque<std::function<void()>> ukoly KVELO_GUARDED_BY(zamek);
};

ProHlavniVlakno& proHlavniVlakno() {
    // Never destroyed: a task left at exit may hold objects whose
    // destructors need what static destruction has already taken down.
    static auto* const ukoly = new ProHlavniVlakno;
    return *ukoly;
}

}  // namespace

SeriovaFronta::SeriovaFronta(QString stitek)
    : stitek_(std::move(stitek)), vlakno_([this] { smycka(); }) {
    // Thread names are limited to 15 bytes: the end of the label is the part
    // that tells the queues apart.
    const QByteArray nazev = stitek_.toUtf8().right(15);
    ::pthread_setname_np(vlakno_.native_handle(), nazev.constData());
}

SeriovaFronta::~SeriovaFronta() {
    {
        const Zamek zamek(zamek_);
        konec_ = true;
    }
    podminka_.notify_one();
    vlakno_.join();
}

void SeriovaFronta::async(std::function<void()> ukol) {
    {
        const Zamek zamek(zamek_);
        ukoly_.push_back(std::move(ukol));
    }
    podminka_.notify_one();
}

void SeriovaFronta::sync(const std::function<void()>& ukol) {
    if (jeNaFronte()) {
        throw std::logic_error("a task waits for its own serial queue: " + stitek_.toStdString());
    }
    pockej([this](std::function<void()> u) { async(std::move(u)); }, ukol);
}

void SeriovaFronta::pockej(const std::function<void(std::function<void()>)>& zarad,
                           const std::function<void()>& ukol) {
    std::mutex hotovoZamek;
    std::condition_variable hotovoPodminka;
    bool hotovo = false;
    std::exception_ptr chyba;
    zarad([&] {
        try {
            ukol();
        } catch (...) {
            chyba = std::current_exception();
        }
        const std::lock_guard zamek(hotovoZamek);
        hotovo = true;
        hotovoPodminka.notify_one();
    });
    std::unique_lock zamek(hotovoZamek);
    hotovoPodminka.wait(zamek, [&] { return hotovo; });
    if (chyba) {
        std::rethrow_exception(chyba);
    }
}

bool SeriovaFronta::jeNaFronte() const {
    return std::this_thread::get_id() == vlakno_.get_id();
}

void SeriovaFronta::naHlavnimVlakne(std::function<void()> ukol) {
    QCoreApplication* aplikace = QCoreApplication::instance();
    if (aplikace == nullptr) {
        return;
    }
    {
        ProHlavniVlakno& cekajici = proHlavniVlakno();
        const Zamek zamek(cekajici.zamek);
        cekajici.ukoly.push_back(std::move(ukol));
    }
    QMetaObject::invokeMethod(
        aplikace,
        // Nothing captured: the wake-up itself carries no data.
        [] {
            ProHlavniVlakno& cekajici = proHlavniVlakno();
            std::function<void()> dalsi;
            {
                const Zamek zamek(cekajici.zamek);
                dalsi = std::move(cekajici.ukoly.front());
                cekajici.ukoly.pop_front();
            }
            dalsi();
        },
        Qt::QueuedConnection);
}

void SeriovaFronta::smycka() {
    for (;;) {
        std::function<void()> ukol;
        {
            Zamek zamek(zamek_);
            while (!konec_ && ukoly_.empty()) {
                zamek.cekej(podminka_);
            }
            if (ukoly_.empty()) {
                return;
            }
            ukol = std::move(ukoly_.front());
            ukoly_.pop_front();
        }
        ukol();
    }
}

}  // namespace kvelo
