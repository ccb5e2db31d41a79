#include "PocitadloAlokaci.h"

#include <cstdlib>
#include <new>

namespace {

// Every plain and nothrow form is replaced, so that each allocation and its
// release meet in malloc and free. The aligned forms stay the library's and
// pair among themselves.

// The counter of the thread's live PocitadloAlokaci; a plain pointer, so
// reading it never allocates or runs an initialiser.
thread_local int* pocitane = nullptr;

void* alokuj(std::size_t bajtu) {
    if (pocitane != nullptr) {
        ++*pocitane;
    }
    if (void* p = std::malloc(bajtu == 0 ? 1 : bajtu)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t bajtu) {
    return alokuj(bajtu);
}
void* operator new[](std::size_t bajtu) {
    return alokuj(bajtu);
}
void* operator new(std::size_t bajtu, const std::nothrow_t&) noexcept {
    try {
        return alokuj(bajtu);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t bajtu, const std::nothrow_t&) noexcept {
    try {
        return alokuj(bajtu);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace kvelo::test {

PocitadloAlokaci::PocitadloAlokaci() {
    pocitane = &pocet_;
}

PocitadloAlokaci::~PocitadloAlokaci() {
    pocitane = nullptr;
}

}  // namespace kvelo::test
