/*
 * Serialises work between processes with flock on a hidden file beside the guarded one. A Drzeni
 * opens that file and waits for the lock in its constructor, and gives both back in its
 * destructor.
 */
#include "core/ZamekSouboru.h"

#include "core/Log.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace kvelo::ZamekSouboru {

QString soubor(const QString& chraneny) {
    const QFileInfo info(chraneny);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".zamek");
}

Drzeni::Drzeni(const QString& chraneny)
    : fd_(::open(QFile::encodeName(soubor(chraneny)).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                 0600)) {
    if (fd_ < 0) {
        // The work still runs, unguarded; said once, since a folder that
        // refuses the lock file refuses it on every call.
        static std::atomic<bool> oznameno = false;
        // Kept before the calls below, which may overwrite errno.
        const int chyba = errno;
        if (!oznameno.exchange(true)) {
            log(QStringLiteral("Zámek: soubor %1 nejde otevřít (%2), pokračuje se bez zámku")
                    .arg(QFileInfo(soubor(chraneny)).fileName(),
                         QString::fromLocal8Bit(std::strerror(chyba))));
        }
        return;
    }
    // A signal can interrupt the wait with EINTR without the lock being granted, so the wait
    // starts again.
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

Drzeni::~Drzeni() {
    // Negative when the open failed; there is then nothing to unlock or close.
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

}  // namespace kvelo::ZamekSouboru
