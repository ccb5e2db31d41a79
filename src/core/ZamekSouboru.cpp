#include "core/ZamekSouboru.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

namespace kvelo::ZamekSouboru {

QString soubor(const QString& chraneny) {
    const QFileInfo info(chraneny);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".zamek");
}

Drzeni::Drzeni(const QString& chraneny)
    : fd_(::open(QFile::encodeName(soubor(chraneny)).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                 0600)) {
    if (fd_ >= 0) {
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

Drzeni::~Drzeni() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

}  // namespace kvelo::ZamekSouboru
