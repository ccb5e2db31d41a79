/*
 * Replaces files through a temporary neighbour and a rename, and clears away neighbours that were
 * left over. zapisAtomicky() writes the temporary file itself through zapisVse() and throws on
 * failure, while nahradSouborem() takes a file that is already finished and returns an errno. Both
 * flush the data before the rename and the folder after it; that order is what makes the new
 * content survive a crash.
 */
#include "core/AtomickyZapis.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kvelo {

namespace {

// `chyba` is passed by value, so building the message cannot change the error number that is
// reported.
[[noreturn]] void selhani(const QString& cesta, const char* krok, int chyba) {
    throw ChybaZapisu(
        QStringLiteral("%1: %2: %3")
            .arg(cesta, QString::fromLatin1(krok), QString::fromLocal8Bit(std::strerror(chyba))),
        chyba);
}

void synchronizujSlozku(const QByteArray& slozka) {
    const int fd = ::open(slozka.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // A folder that cannot be flushed still holds the renamed file; the
        // rename itself is what readers rely on.
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

int uklidDocasne(const QString& slozka, bool podslozky, const QDateTime& ted) {
    // The name mkostemp gives: the target's name behind a dot, and six
    // letters or digits in place of "XXXXXX".
    static const QRegularExpression docasny(QRegularExpression::anchoredPattern(
        QStringLiteral("\\..+\\.(?:md|json)\\.[A-Za-z0-9]{6}")));
    constexpr qint64 stari = 10 * 60;
    QDirIterator it(slozka, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    podslozky ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    int smazano = 0;
    while (it.hasNext()) {
        it.next();
        // The name first: a library is mostly transcripts, and the link
        // test asks the file system about each file it is given.
        const QFileInfo info = it.fileInfo();
        // Exactly ten minutes is still too young, and a modification time later than `ted` gives a
        // negative age, so that file stays. A file that cannot be removed is not counted.
        if (docasny.match(info.fileName()).hasMatch() && !info.isSymLink() &&
            info.lastModified().secsTo(ted) > stari && QFile::remove(info.filePath())) {
            ++smazano;
        }
    }
    return smazano;
}

// Empty content returns 0 without a call to write().
int zapisVse(int fd, QByteArrayView obsah) {
    const char* data = obsah.constData();
    qsizetype zbyva = obsah.size();
    while (zbyva > 0) {
        const ssize_t zapsano = ::write(fd, data, static_cast<size_t>(zbyva));
        if (zapsano < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // write() may accept only part of the data; the next round continues behind that part.
        data += zapsano;
        zbyva -= zapsano;
    }
    return 0;
}

void zapisAtomicky(const QString& cesta, const QByteArray& obsah, mode_t prava) {
    const QFileInfo info(cesta);
    const QByteArray slozka = QFile::encodeName(info.absolutePath());
    const QByteArray cil = QFile::encodeName(info.absoluteFilePath());
    // The temporary file shares the target's folder because rename() cannot cross file systems.
    // mkostemp() fills in the X's in place, so `vzor` then holds the real name for rename() and
    // unlink(): "a.md" may become ".a.md.x7Kq2B", a form that uklidDocasne() recognises.
    QByteArray vzor = slozka + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";

    const int fd = ::mkostemp(vzor.data(), O_CLOEXEC);
    if (fd < 0) {
        selhani(cesta, "create", errno);
    }
    try {
        if (const int chyba = zapisVse(fd, obsah)) {
            selhani(cesta, "write", chyba);
        }
        // mkostemp() creates the file with mode 0600; fchmod() sets the requested mode regardless
        // of the umask.
        if (::fchmod(fd, prava) != 0) {
            selhani(cesta, "chmod", errno);
        }
        if (::fsync(fd) != 0) {
            selhani(cesta, "fsync", errno);
        }
    } catch (...) {
        ::close(fd);
        ::unlink(vzor.constData());
        throw;
    }
    // This stands outside the try block so that the handler cannot close the descriptor a second
    // time. A late write error may surface only here, before the old file has been replaced.
    if (::close(fd) != 0) {
        const int chyba = errno;
        ::unlink(vzor.constData());
        selhani(cesta, "close", chyba);
    }
    if (::rename(vzor.constData(), cil.constData()) != 0) {
        // Saved first, because unlink() may overwrite errno.
        const int chyba = errno;
        ::unlink(vzor.constData());
        selhani(cesta, "rename", chyba);
    }
    synchronizujSlozku(slozka);
}

int nahradSouborem(const QString& docasny, const QString& cil, Nahrazeni zpusob) {
    const QByteArray zdroj = QFile::encodeName(QFileInfo(docasny).absoluteFilePath());
    const QFileInfo info(cil);
    const int fd = ::open(zdroj.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // fsync() works on a read-only descriptor too. Its errno is kept before close() can change it,
    // and a failure returns before the target is touched.
    const int synchronizace = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (synchronizace != 0) {
        return synchronizace;
    }
    const QByteArray kam = QFile::encodeName(info.absoluteFilePath());
    const unsigned int priznaky = zpusob == Nahrazeni::vymena    ? RENAME_EXCHANGE
                                  : zpusob == Nahrazeni::jenNovy ? RENAME_NOREPLACE
                                                                 : 0;
    // Both paths are absolute, so AT_FDCWD has no effect on them.
    if (::renameat2(AT_FDCWD, zdroj.constData(), AT_FDCWD, kam.constData(), priznaky) != 0) {
        return errno;
    }
    synchronizujSlozku(QFile::encodeName(info.absolutePath()));
    return 0;
}

}  // namespace kvelo
