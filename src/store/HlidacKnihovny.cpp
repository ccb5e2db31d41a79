#include "store/HlidacKnihovny.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstdint>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace kvelo {

namespace {

// File systems whose changes all pass through this kernel, so that inotify
// reports every one of them.
bool mistni(const QString& slozka) {
    struct statfs info {};
    if (::statfs(QFile::encodeName(slozka).constData(), &info) != 0) {
        return false;
    }
    constexpr std::array<std::uint32_t, 13> mistniDruhy{
        0xEF53,      // ext2, ext3, ext4
        0x58465342,  // xfs
        0x9123683E,  // btrfs
        0x01021994,  // tmpfs
        0xF2F52010,  // f2fs
        0x794C7630,  // overlayfs
        0x2FC12FC1,  // zfs
        0xCA451A4E,  // bcachefs
        0x3153464A,  // jfs
        0x52654973,  // reiserfs
        0x3434,      // nilfs2
        0x4D44,      // vfat
        0x2011BAB0,  // exfat
    };
    const auto druh = static_cast<std::uint32_t>(info.f_type);
    for (const std::uint32_t d : mistniDruhy) {
        if (d == druh) {
            return true;
        }
    }
    return false;
}

// A file written in place, its times or rights changed, and anything
// created, moved or removed; a folder itself moved or removed.
constexpr std::uint32_t udalosti = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR;

}  // namespace

HlidacKnihovny::~HlidacKnihovny() {
    zrus();
}

void HlidacKnihovny::zrus() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void HlidacKnihovny::sleduj(const QString& koren) {
    zrus();
    koren_ = koren;
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    const auto pridej = [this](const QString& slozka) {
        return mistni(slozka) &&
               ::inotify_add_watch(fd_, QFile::encodeName(slozka).constData(), udalosti) >= 0;
    };
    if (!pridej(koren)) {
        zrus();
        return;
    }
    // Links to folders are not entered, as the walk does not enter them. A
    // file reached through a link, or with a second name elsewhere, can be
    // written where no watch sees it: its status must be asked.
    QDirIterator it(koren, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cesta = it.next();
        const QFileInfo info = it.fileInfo();
        bool dobre = true;
        if (info.isDir()) {
            dobre = info.isSymLink() || pridej(cesta);
        } else {
            struct stat st {};
            dobre = !info.isSymLink() && ::lstat(QFile::encodeName(cesta).constData(), &st) == 0 &&
                    st.st_nlink == 1;
        }
        if (!dobre) {
            zrus();
            return;
        }
    }
}

bool HlidacKnihovny::bezZmeny(const QString& koren) {
    if (fd_ < 0 || koren != koren_) {
        return false;
    }
    alignas(inotify_event) std::array<char, 4096> udalost{};
    const ssize_t precteno = ::read(fd_, udalost.data(), udalost.size());
    if (precteno < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return true;
    }
    // An event, an overflowed queue or a failed read: the files tell.
    zrus();
    return false;
}

}  // namespace kvelo
