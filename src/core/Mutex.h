#pragma once

#include "core/Anotace.h"

#include <condition_variable>
#include <mutex>

namespace kvelo {

// std::mutex as clang's thread-safety analysis understands it: members
// marked KVELO_GUARDED_BY(a Mutex) may be touched only while it is held.
class KVELO_CAPABILITY("mutex") Mutex {
public:
    void lock() KVELO_ACQUIRE() { m_.lock(); }
    void unlock() KVELO_RELEASE() { m_.unlock(); }
    bool try_lock() KVELO_TRY_ACQUIRE(true) { return m_.try_lock(); }

private:
    friend class Zamek;
    std::mutex m_;
};

// Holds a Mutex for its scope. Waiting on a condition variable lets the
// mutex go and takes it again before returning, so to the analysis the
// mutex stays held: the caller checks its condition in a loop around cekej.
class KVELO_SCOPED_CAPABILITY Zamek {
public:
    explicit Zamek(Mutex& m) KVELO_ACQUIRE(m) : z_(m.m_) {}
    ~Zamek() KVELO_RELEASE() {}

    Zamek(const Zamek&) = delete;
    Zamek& operator=(const Zamek&) = delete;

    void cekej(std::condition_variable& podminka) { podminka.wait(z_); }
    template <class Trvani>
    void cekejNejdele(std::condition_variable& podminka, const Trvani& trvani) {
        podminka.wait_for(z_, trvani);
    }

    // Lets the mutex go for a while, as around a task that must run without it.
    void odemkni() KVELO_RELEASE() { z_.unlock(); }
    void zamkni() KVELO_ACQUIRE() { z_.lock(); }

private:
    std::unique_lock<std::mutex> z_;
};

}  // namespace kvelo
