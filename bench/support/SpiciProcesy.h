#pragma once

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

namespace kvelo::bench {

// The processes in the machine's process table now.
inline int procesuVTabulce() {
    int bezi = 0;
    if (DIR* d = ::opendir("/proc")) {
        while (const dirent* e = ::readdir(d)) {
            bezi += e->d_name[0] >= '0' && e->d_name[0] <= '9';
        }
        ::closedir(d);
    }
    return bezi;
}

// `pocet` children that sleep until they go, as the idle programs of a busy
// desktop fill its process table; killed and reaped when it goes.
class SpiciProcesy {
public:
    explicit SpiciProcesy(int pocet) {
        for (int i = 0; i < pocet; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::pause();
                ::_exit(0);
            }
            if (pid > 0) {
                deti_.push_back(pid);
            }
        }
    }
    ~SpiciProcesy() {
        for (const pid_t pid : deti_) {
            ::kill(pid, SIGKILL);
        }
        for (const pid_t pid : deti_) {
            ::waitpid(pid, nullptr, 0);
        }
    }

    SpiciProcesy(const SpiciProcesy&) = delete;
    SpiciProcesy& operator=(const SpiciProcesy&) = delete;

    int pocet() const { return static_cast<int>(deti_.size()); }

private:
    std::vector<pid_t> deti_;
};

}  // namespace kvelo::bench
