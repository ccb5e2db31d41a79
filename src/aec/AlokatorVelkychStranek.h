#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace kvelo::aec {

// Allocates each block in a mapping of its own, aligned to 2 MiB and offered
// to the kernel for transparent huge pages. The post-filter holds tens of
// megabytes of frames that it fills once, front to back; in 4 KiB pages
// that is thousands of page faults, which in a virtual machine cost more
// than the work done on the frames. The memory comes zeroed and is touched
// only where it is used, as from plain new.
template <typename T>
class AlokatorVelkychStranek {
public:
    using value_type = T;

    AlokatorVelkychStranek() = default;
    template <typename U>
    explicit AlokatorVelkychStranek(const AlokatorVelkychStranek<U>&) noexcept {}

    T* allocate(size_t n) {
        const size_t delka = zaokrouhli(n * sizeof(T));
        // The extra huge page lets the block start on a huge-page boundary;
        // what lies outside it is given back at once.
        void* mapa = ::mmap(nullptr, delka + velkaStranka, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapa == MAP_FAILED) {
            throw std::bad_alloc();
        }
        const auto zacatek = reinterpret_cast<uintptr_t>(mapa);
        const uintptr_t zarovnany = (zacatek + velkaStranka - 1) & ~(velkaStranka - 1);
        if (zarovnany > zacatek) {
            ::munmap(mapa, zarovnany - zacatek);
        }
        if (const uintptr_t konec = zacatek + delka + velkaStranka; konec > zarovnany + delka) {
            ::munmap(reinterpret_cast<void*>(zarovnany + delka), konec - zarovnany - delka);
        }
        // Where the kernel offers no huge pages the block is still usable.
        ::madvise(reinterpret_cast<void*>(zarovnany), delka, MADV_HUGEPAGE);
        return reinterpret_cast<T*>(zarovnany);
    }

    void deallocate(T* p, size_t n) noexcept { ::munmap(p, zaokrouhli(n * sizeof(T))); }

    template <typename U>
    bool operator==(const AlokatorVelkychStranek<U>&) const noexcept {
        return true;
    }

private:
    static constexpr uintptr_t velkaStranka = uintptr_t{2} << 20;

    static size_t zaokrouhli(size_t bajtu) {
        return (bajtu + velkaStranka - 1) & ~(velkaStranka - 1);
    }
};

}  // namespace kvelo::aec
