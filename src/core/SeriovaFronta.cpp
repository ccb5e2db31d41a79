#include "core/SeriovaFronta.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <pthread.h>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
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
    ukonci(Zbytek::dokoncit);
}

void SeriovaFronta::ukonci(Zbytek zbytek) {
    if (jeNaFronte()) {
        throw std::logic_error("a serial queue is ended from its own task: " +
                               stitek_.toStdString());
    }
    // Dropped tasks are destroyed here, outside the lock: what they hold may
    // queue work on its way out.
    std::deque<std::function<void()>> zahozene;
    {
        const Zamek zamek(zamek_);
        konec_ = true;
        if (zbytek == Zbytek::zahodit) {
            zahozene.swap(ukoly_);
        }
    }
    podminka_.notify_one();
    if (vlakno_.joinable()) {
        vlakno_.join();
    }
    {
        const Zamek zamek(zamek_);
        ukonceno_ = true;
        zahozene.insert(zahozene.end(), std::make_move_iterator(ukoly_.begin()),
                        std::make_move_iterator(ukoly_.end()));
        ukoly_.clear();
    }
}

void SeriovaFronta::async(std::function<void()> ukol) {
    {
        const Zamek zamek(zamek_);
        if (ukonceno_) {
            return;
        }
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
    struct Cekani {
        std::mutex zamek;
        std::condition_variable podminka;
        bool hotovo = false;
        std::exception_ptr chyba;
    };
    // Owned by the wrapper alone: when its last copy goes, having run or
    // dropped by a queue that ended, the waiting ends.
    struct Ohlaseni {
        std::shared_ptr<Cekani> cekani;
        ~Ohlaseni() {
            const std::lock_guard zamek(cekani->zamek);
            cekani->hotovo = true;
            cekani->podminka.notify_one();
        }
    };
    const auto cekani = std::make_shared<Cekani>();
    {
        const auto ohlaseni = std::make_shared<Ohlaseni>();
        ohlaseni->cekani = cekani;
        zarad([ohlaseni, &ukol] {
            try {
                ukol();
            } catch (...) {
                ohlaseni->cekani->chyba = std::current_exception();
            }
        });
    }
    std::unique_lock zamek(cekani->zamek);
    cekani->podminka.wait(zamek, [&] { return cekani->hotovo; });
    if (cekani->chyba) {
        std::rethrow_exception(cekani->chyba);
    }
}

bool SeriovaFronta::jeNaFronte() const {
    return std::this_thread::get_id() == vlakno_.get_id();
}

bool SeriovaFronta::konci() const {
    const Zamek zamek(zamek_);
    return konec_;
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
