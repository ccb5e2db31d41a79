#pragma once

#include <sys/resource.h>
#include <time.h>

// The user and system time, in seconds, of this process (RUSAGE_SELF) or of
// its children reaped so far (RUSAGE_CHILDREN): on a machine busy with other
// work the wall time says little about the machine when idle.
inline double casProcesoru(int kdo) {
    rusage r{};
    ::getrusage(kdo, &r);
    const auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return s(r.ru_utime) + s(r.ru_stime);
}

namespace kvelo::bench {

// CPU seconds the calling thread has used: the benchmarks take the threads
// that read the files, or search in the background, out of the figure.
inline double cpuVlakna() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Processor seconds of this process and of every program it started and
// waited for: the work of a step whose encoders run as child processes.
inline double procesor() {
    return casProcesoru(RUSAGE_SELF) + casProcesoru(RUSAGE_CHILDREN);
}

}  // namespace kvelo::bench
