#pragma once

#include "core/Mutex.h"
#include "recorder/BufferPcm.h"
#include "recorder/KruhFragmentu.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <thread>

namespace kvelo {

// A track's write queue: one thread of its own, labelled like the serial
// queues ("com.kvelo.mac.nahravac.zapis.mic"), that receives the captured
// fragments of a ring and runs tasks, all in the order they were handed
// over. A task queued after a fragment was published runs after that
// fragment has been received, and before any fragment published later.
//
// Capture threads hand fragments over through zarad(), which neither
// allocates nor waits: the thread is woken through an eventfd. Tasks come
// from any other thread.
//
// Destroying the queue receives what was handed over and runs the tasks
// already queued, then ends the thread.
class FrontaZapisu {
public:
    // Runs on the queue's thread for every fragment, with the fragment's
    // samples wrapped as a buffer that is valid only during the call.
    using Prijem = std::function<void(const HlavickaFragmentu&, const BufferPcm&)>;

    // The ring's capacity: samples and fragments. Throws std::system_error
    // when the thread can't be woken (no eventfd).
    FrontaZapisu(QString stitek, std::size_t bajtu, std::size_t fragmentu);
    ~FrontaZapisu();

    FrontaZapisu(const FrontaZapisu&) = delete;
    FrontaZapisu& operator=(const FrontaZapisu&) = delete;

    // Set once, before the first fragment is handed over.
    void nastavPrijem(Prijem prijem) { prijem_ = std::move(prijem); }

    const QString& stitek() const { return stitek_; }
    // The largest fragment, in bytes.
    std::size_t nejvetsi() const { return kruh_.nejvetsi(); }

    // Capture thread: hands over one fragment whose samples `napln(cil)`
    // writes at `cil`, `bajtu` bytes laid out as the header's format says.
    // False when it found no room: it is dropped, counted and later logged.
    template <class Napln>
    bool zarad(const HlavickaFragmentu& hlavicka, std::size_t bajtu, Napln&& napln) {
        std::byte* cil = kruh_.rezervuj(bajtu, hlavicka.snimku);
        if (cil == nullptr) {
            return false;
        }
        napln(cil);
        kruh_.odesli(hlavicka);
        vzbud();
        return true;
    }

    // Queues the task behind everything handed over so far and returns.
    void async(std::function<void()> ukol);
    // Queues the task and waits until it has run. Called on the queue's own
    // thread it throws std::logic_error.
    void sync(const std::function<void()>& ukol);

    // True on the queue's thread.
    bool jeNaFronte() const;

private:
    struct Ukol {
        // Fragments published before it was queued.
        std::uint64_t po = 0;
        std::function<void()> prace;
    };

    void vzbud();
    void smycka();
    // Does what is ready; false when there was nothing.
    bool krok();
    void prijmiPrvni();
    void zalogujZahozene();

    const QString stitek_;
    KruhFragmentu kruh_;
    Prijem prijem_;
    int udalost_ = -1;
    Mutex zamek_;
    std::deque<Ukol> ukoly_ KVELO_GUARDED_BY(zamek_);
    bool konec_ KVELO_GUARDED_BY(zamek_) = false;
    // The queue's thread only: the drops already logged, and the buffer
    // that wraps each fragment while it is received.
    std::uint64_t zalogovanoZahozenych_ = 0;
    BufferPcm fragment_ = BufferPcm::obal({}, {});
    std::thread vlakno_;
};

}  // namespace kvelo
