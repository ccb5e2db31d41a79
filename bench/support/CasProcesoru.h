#pragma once

#include <sys/resource.h>

namespace kvelo::bench {

// Processor seconds (user and system) of this process and of every program
// it started and waited for: the work of a step whose encoders run as
// child processes.
inline double procesor() {
    double sekund = 0;
    for (const int kdo : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage r{};
        getrusage(kdo, &r);
        sekund += static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                  static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    }
    return sekund;
}

}  // namespace kvelo::bench
