/*
 * Passes fragments of varying length through a byte store and a parallel table of records.
 * Positions and counts only grow and are taken modulo the capacity on access, so plain subtraction
 * tells how much is in use. rezervuj() claims the producer's side and finds room, the caller fills
 * it, and odesli() publishes it; the consumer looks with prvni() and frees with uvolni().
 */
#include "recorder/KruhFragmentu.h"

#include <algorithm>

namespace kvelo {

namespace {

// Samples start on 16-byte boundaries, as an allocation's would.
constexpr std::size_t zarovnani = 16;

std::size_t zarovnej(std::size_t n) {
    return (n + zarovnani - 1) / zarovnani * zarovnani;
}

}  // namespace

// The store holds at least 64 bytes and a multiple of 16, so positions stay aligned after
// wrapping; a request for 100 bytes becomes 112.
KruhFragmentu::KruhFragmentu(std::size_t bajtu, std::size_t fragmentu)
    : bajtu_(zarovnej(std::max<std::size_t>(bajtu, zarovnani * 4))),
      fragmentu_(std::max<std::size_t>(fragmentu, 1)),
      // Zeroed, which touches every page now rather than in the capture
      // callback that first writes there.
      data_(std::make_unique<std::byte[]>(bajtu_)),
      zaznamy_(std::make_unique<Zaznam[]>(fragmentu_)) {}

std::byte* KruhFragmentu::rezervuj(std::size_t bajtu, std::int64_t snimku) {
    // A thread that finds the flag set drops its fragment instead of waiting. On success the flag
    // stays set until odesli() clears it.
    if (predava_.exchange(true, std::memory_order_acquire)) {
        zahod(snimku);
        return nullptr;
    }
    const std::size_t delka = zarovnej(std::max<std::size_t>(bajtu, 1));
    std::uint64_t od = zapsanoBajtu_;
    // In a store of 320 bytes at position 288, a fragment of 40 bytes takes 48 and would end at
    // 336, so it moves to position 320, which is offset 0. The 32 skipped bytes count as used
    // until this fragment is released.
    if (od % bajtu_ + delka > bajtu_) {
        od += bajtu_ - od % bajtu_;
    }
    const bool mistoNaZaznam =
        odeslano_.load(std::memory_order_relaxed) - uvolneno_.load(std::memory_order_acquire) <
        fragmentu_;
    if (delka > nejvetsi() || !mistoNaZaznam ||
        od + delka - uvolnenoBajtu_.load(std::memory_order_acquire) > bajtu_) {
        predava_.store(false, std::memory_order_release);
        zahod(snimku);
        return nullptr;
    }
    rozpracovany_.od = od;
    rozpracovany_.konec = od + delka;
    return data_.get() + od % bajtu_;
}

void KruhFragmentu::odesli(const HlavickaFragmentu& hlavicka) {
    const std::uint64_t n = odeslano_.load(std::memory_order_relaxed);
    rozpracovany_.hlavicka = hlavicka;
    zaznamy_[n % fragmentu_] = rozpracovany_;
    zapsanoBajtu_ = rozpracovany_.konec;
    // This release store comes after the samples and the record are written, so a consumer that
    // sees the new count sees both. Clearing predava_ last hands zapsanoBajtu_ and rozpracovany_
    // to the next producer.
    odeslano_.store(n + 1, std::memory_order_release);
    predava_.store(false, std::memory_order_release);
}

void KruhFragmentu::zahod(std::int64_t snimku) {
    zahozeno_.fetch_add(1, std::memory_order_relaxed);
    // A negative frame count adds nothing; converted to unsigned it would become a huge number.
    zahozenoSnimku_.fetch_add(static_cast<std::uint64_t>(std::max<std::int64_t>(snimku, 0)),
                              std::memory_order_relaxed);
}

std::optional<KruhFragmentu::Fragment> KruhFragmentu::prvni() const {
    const std::uint64_t n = uvolneno_.load(std::memory_order_relaxed);
    if (n == odeslano_.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    const Zaznam& z = zaznamy_[n % fragmentu_];
    return Fragment{z.hlavicka, data_.get() + z.od % bajtu_};
}

void KruhFragmentu::uvolni() {
    const std::uint64_t n = uvolneno_.load(std::memory_order_relaxed);
    if (n == odeslano_.load(std::memory_order_acquire)) {
        return;
    }
    // konec is read before uvolneno_ moves on, because that step lets the producer reuse the
    // record.
    uvolnenoBajtu_.store(zaznamy_[n % fragmentu_].konec, std::memory_order_release);
    uvolneno_.store(n + 1, std::memory_order_release);
}

}  // namespace kvelo
