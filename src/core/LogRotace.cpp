/*
 * Keeps a log within a size limit purely by deleting and renaming files. otocPokudTreba looks at
 * the size without the lock, so the usual call on a small log stays cheap, and only then takes the
 * lock and lets otoc test and move. soubor makes the names for both the rotation and the listing
 * in soubory, so the two always agree. Nothing is kept in memory: every call asks the disk again.
 */
#include "core/LogRotace.h"

#include "core/ZamekSouboru.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace kvelo::LogRotace {

namespace {

// Any stat failure, such as a missing log, gives no size, and callers then do not rotate.
std::optional<qint64> velikost(const QString& cesta) {
    struct stat st {};
    if (::stat(QFile::encodeName(cesta).constData(), &st) != 0) {
        return std::nullopt;
    }
    return static_cast<qint64>(st.st_size);
}

// lstat does not follow links, so even a dangling symbolic link counts as occupying its name.
bool existuje(const QString& cesta) {
    struct stat st {};
    return ::lstat(QFile::encodeName(cesta).constData(), &st) == 0;
}

// Moves a file without ever replacing one at the target: a file there would
// be a log that someone else just put in place.
bool presun(const QString& z, const QString& na) {
    const QByteArray zCesta = QFile::encodeName(z);
    const QByteArray naCesta = QFile::encodeName(na);
    if (::renameat2(AT_FDCWD, zCesta.constData(), AT_FDCWD, naCesta.constData(),
                    RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only these two errors lead to the fallback; an occupied target (EEXIST) leaves both files as
    // they were.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the no-replace rename: link and unlink give the
    // same guarantee.
    if (::link(zCesta.constData(), naCesta.constData()) != 0) {
        return false;
    }
    ::unlink(zCesta.constData());
    return true;
}

bool otoc(const QString& cesta, qint64 max, int pocet) {
    const auto nyni = velikost(cesta);
    if (!nyni || *nyni <= max) {
        return false;
    }
    const int k = std::max(pocet, 1);
    // With a count of 1 there is no predecessor to keep, so the log itself is deleted.
    if (k == 1) {
        ::unlink(QFile::encodeName(cesta).constData());
        return true;
    }
    ::unlink(QFile::encodeName(soubor(cesta, k - 1)).constData());
    // Runs from the highest number down, so each target has just been vacated. With pocet 5,
    // number 4 is deleted, then 3 becomes 4, 2 becomes 3 and 1 becomes 2; going upwards, presun
    // would refuse the occupied targets.
    for (int n = k - 2; n >= 1; --n) {
        if (existuje(soubor(cesta, n))) {
            presun(soubor(cesta, n), soubor(cesta, n + 1));
        }
    }
    return presun(cesta, soubor(cesta, 1));
}

}  // namespace

bool otocPokudTreba(const QString& soubor, qint64 max, int pocet) {
    const auto nyni = velikost(soubor);
    if (!nyni || *nyni <= max) {
        return false;
    }
    return ZamekSouboru::s(soubor, [&] { return otoc(soubor, max, pocet); });
}

QString soubor(const QString& soubor, int n) {
    if (n < 1) {
        return soubor;
    }
    const QFileInfo info(soubor);
    const QString pripona = info.suffix();
    const QString cislo = QString::number(n);
    if (pripona.isEmpty()) {
        return soubor + QLatin1Char('.') + cislo;
    }
    // For "kvelo.log" and 2, dropping the three characters of "log" leaves "kvelo.", to which "2",
    // "." and "log" are added.
    return soubor.left(soubor.size() - pripona.size()) + cislo + QLatin1Char('.') + pripona;
}

QStringList soubory(const QString& soubor, int pocet) {
    QStringList existujici;
    for (int n = 0; n < std::max(pocet, 1); ++n) {
        const QString cesta = LogRotace::soubor(soubor, n);
        if (existuje(cesta)) {
            existujici.append(cesta);
        }
    }
    return existujici;
}

}  // namespace kvelo::LogRotace
