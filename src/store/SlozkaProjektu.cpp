/*
 * Moves and renames project folders through one primitive that reports a system error number. A
 * rename first asks by device and inode whether both names already reach the same folder, and that
 * answer picks between a direct move and one through a temporary name.
 */
#include "store/SlozkaProjektu.h"

#include "store/SkladNazvy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kvelo::Sklad {

namespace {

QString popis(int cislo) {
    return QString::fromLocal8Bit(std::strerror(cislo));
}

}  // namespace

int presunBezPrepsani(const QString& z, const QString& na) {
    const QByteArray zdroj = QFile::encodeName(z);
    const QByteArray cil = QFile::encodeName(na);
    if (::renameat2(AT_FDCWD, zdroj.constData(), AT_FDCWD, cil.constData(), RENAME_NOREPLACE) ==
        0) {
        return 0;
    }
    // Only these two errors lead to the plain rename; EEXIST, for one, goes back to the caller, so
    // an occupied target stays untouched.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the flag: the check before the move has to do.
    return ::rename(zdroj.constData(), cil.constData()) == 0 ? 0 : errno;
}

// "Porada" and "porada" match, and so do "A/B" and "a-b", since the safe name turns the slash into
// a hyphen.
bool stejnyNazevSlozky(const QString& projekt, const QString& jiny) {
    return bezpecnyNazev(projekt).compare(bezpecnyNazev(jiny), Qt::CaseInsensitive) == 0;
}

void smazPrazdnou(const QString& slozka) {
    const QDir dir(slozka);
    // Without QDir::Hidden in the filter, hidden entries don't count, so the removal has to be
    // recursive to take them along.
    if (dir.exists() && dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        QDir(slozka).removeRecursively();
    }
}

bool stejnaSlozka(const QString& z, const QString& na) {
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(z).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(na).constData(), &b) != 0) {
        return false;
    }
    // Inode numbers are unique only within one device, so both must agree.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<QString> prejmenujSlozku(const QString& z, const QString& na) {
    if (z == na) {
        return std::nullopt;
    }
    return prejmenujSlozku(z, na, stejnaSlozka(z, na));
}

std::optional<QString> prejmenujSlozku(const QString& z, const QString& na, bool dvaKroky) {
    if (!QFileInfo(z).exists()) {
        return std::nullopt;
    }
    if (!dvaKroky) {
        if (const int cislo = presunBezPrepsani(z, na); cislo != 0) {
            return popis(cislo);
        }
        return std::nullopt;
    }
    // Where case is ignored, `na` already exists as `z` itself and a direct move would fail with
    // EEXIST. The temporary name shares the parent folder.
    const QString docasna = QFileInfo(z).absolutePath() + QStringLiteral("/.prejmenovani-") +
                            QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (const int cislo = presunBezPrepsani(z, docasna); cislo != 0) {
        return popis(cislo);
    }
    if (const int cislo = presunBezPrepsani(docasna, na); cislo != 0) {
        // Left under the hidden name the project would lose its folder and
        // its transcripts would vanish from the library.
        presunBezPrepsani(docasna, z);
        return popis(cislo);
    }
    return std::nullopt;
}

}  // namespace kvelo::Sklad
