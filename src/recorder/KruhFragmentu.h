#pragma once

#include "recorder/BufferPcm.h"
#include "recorder/NahravacCas.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace kvelo {

// What the write thread needs to know of one captured fragment besides its
// samples.
struct HlavickaFragmentu {
    // The samples' layout; a non-interleaved format keeps its blocks one
    // after another, each `snimku` frames long.
    FormatZvuku format;
    std::int64_t snimku = 0;
    std::optional<HostCas> host;
    int zdroj = 0;
    // Uptime when the fragment was captured.
    double ted = 0;
};

// A ring of captured fragments with a fixed capacity, between one capture
// thread at a time (the producer) and one write thread (the consumer). All
// memory is taken when the ring is made: handing a fragment over neither
// allocates nor takes a lock, so a capture callback can never wait for the
// writer. A fragment that finds no room is dropped and counted.
//
// The samples of a fragment lie in one piece of the sample store; one that
// would reach past its end starts at its beginning instead, so the largest
// fragment is a quarter of the store.
class KruhFragmentu {
public:
    KruhFragmentu(std::size_t bajtu, std::size_t fragmentu);

    KruhFragmentu(const KruhFragmentu&) = delete;
    KruhFragmentu& operator=(const KruhFragmentu&) = delete;

    // The largest fragment, in bytes.
    std::size_t nejvetsi() const { return bajtu_ / 4; }

    // Producer. Room for `bajtu` bytes of samples, or nullptr when the ring
    // is full (the fragment counts as dropped) or another thread is handing
    // a fragment over at this moment. odesli() publishes what was written
    // there; every rezervuj() that did not answer nullptr is followed by one.
    std::byte* rezervuj(std::size_t bajtu, std::int64_t snimku);
    void odesli(const HlavickaFragmentu& hlavicka);

    // Consumer. The oldest fragment not yet released, if any; its samples
    // stay valid until uvolni().
    struct Fragment {
        HlavickaFragmentu hlavicka;
        std::byte* data = nullptr;
    };
    std::optional<Fragment> prvni() const;
    void uvolni();

    // Fragments published so far, and released so far; any thread.
    std::uint64_t odeslano() const { return odeslano_.load(std::memory_order_acquire); }
    std::uint64_t uvolneno() const { return uvolneno_.load(std::memory_order_acquire); }
    // Fragments dropped for lack of room, and their frames; any thread.
    std::uint64_t zahozeno() const { return zahozeno_.load(std::memory_order_relaxed); }
    std::uint64_t zahozenoSnimku() const {
        return zahozenoSnimku_.load(std::memory_order_relaxed);
    }

private:
    struct Zaznam {
        HlavickaFragmentu hlavicka;
        std::uint64_t od = 0;     // position of the samples in the store
        std::uint64_t konec = 0;  // where the next fragment may start
    };

    void zahod(std::int64_t snimku);

    const std::size_t bajtu_;
    const std::size_t fragmentu_;
    const std::unique_ptr<std::byte[]> data_;
    const std::unique_ptr<Zaznam[]> zaznamy_;

    // The producer's side: set while a thread hands a fragment over, which
    // also passes the producer's own state on to the next thread that does.
    std::atomic_bool predava_{false};
    std::uint64_t zapsanoBajtu_ = 0;
    Zaznam rozpracovany_;

    std::atomic<std::uint64_t> odeslano_{0};
    std::atomic<std::uint64_t> uvolneno_{0};
    // The store's position up to which the consumer has released samples.
    std::atomic<std::uint64_t> uvolnenoBajtu_{0};
    std::atomic<std::uint64_t> zahozeno_{0};
    std::atomic<std::uint64_t> zahozenoSnimku_{0};
};

}  // namespace kvelo
