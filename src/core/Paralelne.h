#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Work that splits into independent pieces, spread over the machine's cores.
namespace kvelo::Paralelne {

// Calls `prace(i)` once for every i from 0 to `pocet` − 1, on as many threads
// as the machine has cores (the calling thread among them), and returns when
// all calls are done. Pieces are handed out in runs of `davka` from the
// front, so a slow piece does not hold up the rest; pieces that each take
// long (an encode of an hour of audio) go out one by one. The first
// exception a call throws is thrown here once every thread has stopped; the
// remaining pieces are then skipped.
template <typename F>
void pro(std::size_t pocet, const F& prace, std::size_t davka = 8) {
    const std::size_t vlaken = std::min<std::size_t>(
        std::max(1u, std::thread::hardware_concurrency()), (pocet + davka - 1) / davka);
    std::atomic<std::size_t> dalsi{0};
    std::atomic<bool> selhalo{false};
    std::exception_ptr chyba;
    std::mutex zamekChyby;
    const auto pracuj = [&] {
        while (!selhalo.load(std::memory_order_relaxed)) {
            const std::size_t od = dalsi.fetch_add(davka, std::memory_order_relaxed);
            if (od >= pocet) {
                return;
            }
            try {
                for (std::size_t i = od; i < std::min(od + davka, pocet); ++i) {
                    prace(i);
                }
            } catch (...) {
                const std::lock_guard drzeni(zamekChyby);
                if (!chyba) {
                    chyba = std::current_exception();
                }
                selhalo = true;
            }
        }
    };
    std::vector<std::thread> pomocnici;
    for (std::size_t v = 1; v < vlaken; ++v) {
        pomocnici.emplace_back(pracuj);
    }
    pracuj();
    for (std::thread& t : pomocnici) {
        t.join();
    }
    if (chyba) {
        std::rethrow_exception(chyba);
    }
}

}  // namespace kvelo::Paralelne
