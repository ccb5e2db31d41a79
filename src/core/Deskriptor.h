#pragma once

#include <unistd.h>

namespace kvelo {

// An open file descriptor, closed when it goes out of scope; -1 holds none.
struct Deskriptor {
    int fd = -1;
    explicit Deskriptor(int f) : fd(f) {}
    ~Deskriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
};

}  // namespace kvelo
