#include "aiconnect/PASoubory.h"

#include "core/AtomickyZapis.h"
#include "core/Deskriptor.h"
#include "core/Identita.h"
#include "core/SouborZvenku.h"
#include "core/SoukromaSlozka.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace kvelo {

PASouborChyba::PASouborChyba(Druh druh_, QString text_)
    : druh(druh_), text(std::move(text_)), popisUtf8(text.toUtf8()) {}

const char* PASouborChyba::what() const noexcept {
    return popisUtf8.constData();
}

namespace PASoubory {

namespace {

QString popisChyby(int cislo) {
    return QString::fromLocal8Bit(std::strerror(cislo));
}

// The path with symbolic links resolved, or unchanged when nothing is there.
QString skutecna(const QString& cesta) {
    const QFileInfo info(cesta);
    return info.exists() ? info.canonicalFilePath() : cesta;
}

// cti, with every failure counting as a missing file: the comparison before
// a write only asks whether the bytes are still the ones read.
std::optional<QByteArray> ctiProPorovnani(const QString& cesta) {
    try {
        return cti(cesta);
    } catch (const PASouborChyba&) {
        return std::nullopt;
    }
}

std::function<void(const QString&)>& hakPredNahrazenim() {
    static std::function<void(const QString&)> hak;
    return hak;
}

[[noreturn]] void zapisSelhal(const QString& docasny, int chyba) {
    QFile::remove(docasny);
    throw PASouborChyba(PASouborChyba::Druh::zapis, popisChyby(chyba));
}

// Puts the finished temporary file in the place of `cil` only while that
// still holds `puvodni`. Whatever another program did to the file up to the
// replacement is seen: the two are swapped in one step and the file that was
// swapped out is compared, so neither a write in place nor a file renamed
// over it just before is lost; a changed one is put back. Where the file
// system cannot swap, the file is compared once more right before the
// rename. The temporary file is gone afterwards, on every path.
void nahrad(const QString& docasny, const QString& cil, const std::optional<QByteArray>& puvodni) {
    const Nahrazeni zpusob = puvodni ? Nahrazeni::vymena : Nahrazeni::jenNovy;
    int chyba = nahradSouborem(docasny, cil, zpusob);
    if (chyba == EINVAL || chyba == ENOSYS) {
        if (ctiProPorovnani(cil) != puvodni) {
            QFile::remove(docasny);
            throw PASouborChyba(PASouborChyba::Druh::zmenenoMezitim);
        }
        chyba = nahradSouborem(docasny, cil);
        if (chyba != 0) {
            zapisSelhal(docasny, chyba);
        }
        return;
    }
    // Something appeared where no file was, or the file was removed.
    if (chyba == EEXIST || (chyba == ENOENT && puvodni)) {
        QFile::remove(docasny);
        throw PASouborChyba(PASouborChyba::Druh::zmenenoMezitim);
    }
    if (chyba != 0) {
        zapisSelhal(docasny, chyba);
    }
    if (!puvodni) {
        return;
    }
    // `docasny` now holds what the file held at the swap.
    if (ctiProPorovnani(docasny) == puvodni) {
        QFile::remove(docasny);
        return;
    }
    // Swapped back, so that whatever it was (a folder too) returns whole.
    if (const int zpet = nahradSouborem(docasny, cil, Nahrazeni::vymena); zpet != 0) {
        // The other program's file stays beside it, under the temporary
        // name, rather than being deleted.
        throw PASouborChyba(PASouborChyba::Druh::zapis, popisChyby(zpet));
    }
    QFile::remove(docasny);
    throw PASouborChyba(PASouborChyba::Druh::zmenenoMezitim);
}

QStringList viditelneSoubory(int slozka) {
    QStringList nazvy;
    const int kopie = ::dup(slozka);
    DIR* d = kopie >= 0 ? ::fdopendir(kopie) : nullptr;
    if (d == nullptr) {
        if (kopie >= 0) {
            ::close(kopie);
        }
        return nazvy;
    }
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] != '.') {
            nazvy << QFile::decodeName(e->d_name);
        }
    }
    ::closedir(d);
    return nazvy;
}

}  // namespace

std::optional<QByteArray> cti(const QString& cesta, qint64 limit) {
    SouborZvenku::Vysledek v =
        SouborZvenku::cti(skutecna(cesta), limit, QStringLiteral("Připojení AI"));
    if (v.data || v.selhani == SouborZvenku::Selhani::chybi) {
        return std::move(v.data);
    }
    if (v.selhani == SouborZvenku::Selhani::prilisVelky) {
        throw PASouborChyba(PASouborChyba::Druh::prilisVelky);
    }
    throw PASouborChyba(PASouborChyba::Druh::nejdePrecist, v.popis);
}

int vytvorNovy(int slozka, const QByteArray& nazev, const QByteArray& data, mode_t prava) {
    const int fd = ::openat(slozka, nazev.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, prava);
    if (fd < 0) {
        return errno;
    }
    // The mode given to open passes through the umask; these files must
    // have exactly `prava`.
    int chyba = ::fchmod(fd, prava) == 0 ? zapisVse(fd, data) : errno;
    if (::close(fd) != 0 && chyba == 0) {
        chyba = errno;
    }
    if (chyba != 0) {
        ::unlinkat(slozka, nazev.constData(), 0);
    }
    return chyba;
}

QString zalohuj(const QString& soubor, const QByteArray& puvodni, const QString& klient,
                const QString& slozka, const QDateTime& ted, int ponechat) {
    const QString cesta = QDir(slozka).filePath(klient);
    if (!vytvorSoukromouSlozku(cesta)) {
        throw PASouborChyba(PASouborChyba::Druh::zapis,
                            QStringLiteral("nejde vytvořit složku ") + cesta);
    }
    const QString nazev =
        QLocale::c().toString(ted.toLocalTime(), QStringLiteral("yyyyMMdd-HHmmss-zzz")) + u'-' +
        QFileInfo(soubor).fileName();
    const QString zaloha = QDir(cesta).filePath(nazev);
    const auto selhani = [&] {
        return PASouborChyba(PASouborChyba::Druh::zapis, QStringLiteral("záloha ") + zaloha);
    };
    // A symbolic link put in place of the client's folder is not followed.
    Deskriptor d(::open(QFile::encodeName(cesta).constData(),
                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (d.fd < 0 || ::fchmod(d.fd, 0700) != 0) {
        throw selhani();
    }
    // A backup of the same name is replaced: whatever is there, a link too,
    // goes first, and the new one is created afresh.
    const QByteArray jmeno = QFile::encodeName(nazev);
    ::unlinkat(d.fd, jmeno.constData(), 0);
    if (vytvorNovy(d.fd, jmeno, puvodni, 0600) != 0) {
        throw selhani();
    }
    QStringList nazvy = viditelneSoubory(d.fd);
    std::sort(nazvy.begin(), nazvy.end());
    for (qsizetype i = 0; i < nazvy.size() - ponechat; ++i) {
        ::unlinkat(d.fd, QFile::encodeName(nazvy[i]).constData(), 0);
    }
    return zaloha;
}

QString cilZapisu(const QString& cesta) {
    QString cil = cesta;
    // As many links as the kernel follows in one path.
    for (int skoku = 0; skoku <= 40; ++skoku) {
        const QFileInfo info(cil);
        if (info.exists()) {
            const QString skutecnaCesta = info.canonicalFilePath();
            struct stat st {};
            if (::stat(QFile::encodeName(skutecnaCesta).constData(), &st) == 0 &&
                S_ISREG(st.st_mode) &&
                ((st.st_mode & S_IWUSR) == 0 ||
                 ::access(QFile::encodeName(skutecnaCesta).constData(), W_OK) != 0)) {
                throw PASouborChyba(PASouborChyba::Druh::nejdeZapsat,
                                    QStringLiteral("soubor je jen pro čtení"));
            }
            return skutecnaCesta;
        }
        if (!info.isSymLink()) {
            return cil;
        }
        // A link whose file is missing: the file is made where the link
        // points, so the link stays, but only in a folder that exists.
        const QString dalsi = info.symLinkTarget();
        const QFileInfo slozka(QFileInfo(dalsi).absolutePath());
        if (!slozka.isDir() && !QFileInfo(dalsi).isSymLink()) {
            throw PASouborChyba(PASouborChyba::Druh::nejdeZapsat,
                                QStringLiteral("odkaz vede do složky, která neexistuje"));
        }
        cil = dalsi;
    }
    throw PASouborChyba(PASouborChyba::Druh::nejdeZapsat, QStringLiteral("odkazy vedou v kruhu"));
}

void zapisAtomicky(const QByteArray& data, const QString& cesta,
                   const std::optional<QByteArray>& puvodni) {
    const QString cil = cilZapisu(cesta);
    if (ctiProPorovnani(cil) != puvodni) {
        throw PASouborChyba(PASouborChyba::Druh::zmenenoMezitim);
    }
    const QFileInfo info(cil);
    const QString slozka = info.absolutePath();
    if (!QDir().mkpath(slozka)) {
        throw PASouborChyba(PASouborChyba::Druh::zapis,
                            QStringLiteral("nejde vytvořit složku ") + slozka);
    }
    struct stat st {};
    const mode_t prava = ::stat(QFile::encodeName(cil).constData(), &st) == 0
                             ? static_cast<mode_t>(st.st_mode & 07777)
                             : 0644;
    const QString nazev = u'.' + info.fileName() + QStringLiteral(".kvelo-") +
                          QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                          QStringLiteral(".tmp");
    const QString docasny = QDir(slozka).filePath(nazev);
    {
        Deskriptor d(
            ::open(QFile::encodeName(slozka).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (d.fd < 0 || vytvorNovy(d.fd, QFile::encodeName(nazev), data, prava) != 0) {
            throw PASouborChyba(PASouborChyba::Druh::zapis,
                                QStringLiteral("nejde vytvořit ") + nazev);
        }
    }
    // A test's stand-in for another program writing at this very moment.
    if (!Identita::jeOstra() && hakPredNahrazenim()) {
        hakPredNahrazenim()(cil);
    }
    nahrad(docasny, cil, puvodni);
}

void nastavPredNahrazenim(std::function<void(const QString& cil)> hak) {
    hakPredNahrazenim() = std::move(hak);
}

}  // namespace PASoubory

}  // namespace kvelo
