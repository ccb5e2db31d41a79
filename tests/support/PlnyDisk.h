#pragma once

#include <sys/resource.h>
#include <csignal>

namespace kvelo::test {

// While it lives, every write of this process that would make a file longer
// than a byte fails (EFBIG), as on a full disk: a stand-in for one that also
// holds when the tests run as root, for whom no permission denies a write.
// The signal such a write raises is ignored meanwhile.
class PlnyDisk {
public:
    PlnyDisk() : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &puvodni_);
        rlimit mala = puvodni_;
        mala.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &mala);
    }
    ~PlnyDisk() {
        ::setrlimit(RLIMIT_FSIZE, &puvodni_);
        std::signal(SIGXFSZ, signal_);
    }
    PlnyDisk(const PlnyDisk&) = delete;
    PlnyDisk& operator=(const PlnyDisk&) = delete;

private:
    rlimit puvodni_{};
    void (*signal_)(int);
};

}  // namespace kvelo::test
