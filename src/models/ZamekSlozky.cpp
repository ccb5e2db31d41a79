/*
 * Takes and gives up a non-blocking exclusive flock; the descriptor opened by the first attempt
 * stays open after a refusal, so later attempts lock the same open file until `uvolni` closes it.
 */
#include "models/ZamekSlozky.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kvelo {

ZamekSlozky::ZamekSlozky(QString cesta) : cesta_(std::move(cesta)) {}

ZamekSlozky::~ZamekSlozky() {
    uvolni();
}

bool ZamekSlozky::zkus() {
    if (fd_ < 0) {
        fd_ = ::open(QFile::encodeName(cesta_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            return true;
        }
    }
    return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

void ZamekSlozky::uvolni() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace kvelo
