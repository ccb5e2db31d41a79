/*
 * Checks the path's status, opens it, checks the open descriptor again and reads in blocks of up
 * to 64 KiB, so a refusal can come at any of these steps, even midway when the file grows past the
 * limit. cti and ctiZacatek both go through precti, the second with a byte bound and with links
 * followed. Failures other than a missing file pass to nahlasPreskoceny, whose set of lines is the
 * only state kept between calls. stav asks for the status alone and builds the same Stav as a
 * successful read, so the two can be compared.
 */
#include "core/SouborZvenku.h"

#include "core/Deskriptor.h"
#include "core/Log.h"
#include "core/Mutex.h"

#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kvelo::SouborZvenku {

namespace {

QString popisChyby(int cislo) {
    return QString::fromLocal8Bit(std::strerror(cislo));
}

// Leaves `data` empty, which is how the callers recognise a failure; `cely` keeps its default of
// true and says nothing here.
Vysledek selhani(Selhani druh, QString popis) {
    Vysledek v;
    v.selhani = druh;
    v.popis = std::move(popis);
    return v;
}

// A file that is not a regular one, judged from its status.
std::optional<Vysledek> nevhodny(const struct stat& st, qint64 limit) {
    if (S_ISDIR(st.st_mode)) {
        return selhani(Selhani::neniSoubor, QStringLiteral("je to složka"));
    }
    // Met only after lstat: stat and fstat describe what a link leads to.
    if (S_ISLNK(st.st_mode)) {
        return selhani(Selhani::neniSoubor, QStringLiteral("je to symbolický odkaz"));
    }
    if (!S_ISREG(st.st_mode)) {
        return selhani(Selhani::neniSoubor, QStringLiteral("není to obyčejný soubor"));
    }
    // A file of exactly `limit` bytes passes. Its full size counts even when only the beginning is
    // wanted.
    if (st.st_size > limit) {
        return selhani(Selhani::prilisVelky, QStringLiteral("je příliš velký"));
    }
    return std::nullopt;
}

Stav stavZ(const struct stat& st) {
    return {static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            static_cast<quint64>(st.st_ino), static_cast<quint64>(st.st_dev)};
}

// `bajtu`: how many bytes of the beginning to read at most; nothing for the
// whole file.
Vysledek precti(const QString& cesta, qint64 limit, Odkaz odkaz,
                std::optional<qint64> bajtu = std::nullopt) {
    const QByteArray jmeno = QFile::encodeName(cesta);
    // The status first: a device is refused before it is opened, as opening
    // some devices already does something.
    struct stat st {};
    const int stav = odkaz == Odkaz::nasledovat ? ::stat(jmeno.constData(), &st)
                                                : ::lstat(jmeno.constData(), &st);
    if (stav != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return selhani(Selhani::chybi, QStringLiteral("neexistuje"));
        }
        return selhani(Selhani::nejdePrecist, popisChyby(errno));
    }
    if (auto spatny = nevhodny(st, limit)) {
        return *spatny;
    }
    // Checked again on the open file: something else may stand at the path
    // by now.
    const int priznaky =
        O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (odkaz == Odkaz::odmitnout ? O_NOFOLLOW : 0);
    Deskriptor f(::open(jmeno.constData(), priznaky));
    if (f.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return selhani(Selhani::chybi, QStringLiteral("neexistuje"));
        }
        // A link put at the path after lstat ends here. When links are followed, ELOOP means a
        // circular or too long chain and is reported with the system's text.
        if (errno == ELOOP && odkaz == Odkaz::odmitnout) {
            return selhani(Selhani::neniSoubor, QStringLiteral("je to symbolický odkaz"));
        }
        return selhani(Selhani::nejdePrecist, popisChyby(errno));
    }
    if (::fstat(f.fd, &st) != 0) {
        return selhani(Selhani::nejdePrecist, popisChyby(errno));
    }
    if (auto spatny = nevhodny(st, limit)) {
        return *spatny;
    }
    QByteArray data;
    // Only a hint for the allocation: a file that reports size 0 or has grown is still read by the
    // loop below.
    data.reserve(static_cast<qsizetype>(std::min<qint64>(st.st_size, bajtu.value_or(limit))));
    char blok[65536];
    for (;;) {
        // One byte beyond the beginning asked tells whether more follow.
        const qint64 chybi = bajtu ? *bajtu + 1 - data.size() : qint64{sizeof blok};
        const ssize_t n =
            ::read(f.fd, blok, static_cast<size_t>(std::min<qint64>(chybi, sizeof blok)));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return selhani(Selhani::nejdePrecist, popisChyby(errno));
        }
        if (n == 0) {
            // The status was taken before the first read, so a write during the reading can show
            // as a difference from a later stav().
            return Vysledek{std::move(data), Selhani::chybi, {}, true, stavZ(st)};
        }
        // The file may grow after its size was taken.
        if (data.size() + n > limit) {
            return selhani(Selhani::prilisVelky, QStringLiteral("je příliš velký"));
        }
        data.append(blok, n);
        // With `bajtu` 100, a file of 100 bytes never gets past this test and ends at the read
        // that returns 0, whole; a longer one reaches 101 bytes, is cut to 100 and marked as not
        // whole.
        if (bajtu && data.size() > *bajtu) {
            data.truncate(static_cast<qsizetype>(*bajtu));
            return Vysledek{std::move(data), Selhani::chybi, {}, false, stavZ(st)};
        }
    }
}

struct Nahlasene {
    Mutex zamek;
    QSet<QString> radky KVELO_GUARDED_BY(zamek);
};

}  // namespace

void nahlasPreskoceny(const QString& kdo, const QString& cesta, const QString& popis) {
    // Never destroyed: a file may still be read while statics are torn down.
    static Nahlasene& nahlasene = *new Nahlasene;
    const QString radek =
        kdo + QStringLiteral(": soubor ") + cesta + QStringLiteral(" přeskočen: ") + popis;
    {
        const Zamek z(nahlasene.zamek);
        // The whole line is the key, so the same file skipped for another reason is logged again.
        if (nahlasene.radky.contains(radek)) {
            return;
        }
        nahlasene.radky.insert(radek);
    }
    // Logged after the lock is released; the insert above already lets just one thread through
    // with this line.
    log(radek);
}

std::optional<Stav> stav(const QString& cesta) {
    return stav(AT_FDCWD, QFile::encodeName(cesta).constData());
}

std::optional<Stav> stav(int slozka, const char* jmeno) {
    struct stat st {};
    // Flags of 0 follow a link, as stat does.
    if (::fstatat(slozka, jmeno, &st, 0) != 0) {
        return std::nullopt;
    }
    return stavZ(st);
}

Vysledek cti(const QString& cesta, qint64 limit, const QString& kdo, Odkaz odkaz) {
    Vysledek v = precti(cesta, limit, odkaz);
    if (!v.data && v.selhani != Selhani::chybi) {
        nahlasPreskoceny(kdo, cesta, v.popis);
    }
    return v;
}

Vysledek ctiZacatek(const QString& cesta, qint64 limit, qint64 bajtu, const QString& kdo) {
    Vysledek v = precti(cesta, limit, Odkaz::nasledovat, bajtu);
    if (!v.data && v.selhani != Selhani::chybi) {
        nahlasPreskoceny(kdo, cesta, v.popis);
    }
    return v;
}

}  // namespace kvelo::SouborZvenku
