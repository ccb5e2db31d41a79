#include "updates/SouboryInstalace.h"

#include "core/AtomickyZapis.h"
#include "core/SouborZvenku.h"
#include "updates/InstalaceAktualizace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace kvelo::SouboryInstalace {

namespace {

[[noreturn]] void chyba(const QString& text) {
    throw ChybaInstalace(text.toStdString());
}

QString chybaSystemu() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

std::optional<struct stat> lstatCesty(const QString& cesta) {
    struct stat s {};
    if (::lstat(QFile::encodeName(cesta).constData(), &s) != 0) {
        return std::nullopt;
    }
    return s;
}

// The tree's files and links, relative to it; its folders only hold them.
void souboryStromu(const QDir& koren, const QString& slozka, QStringList& vysledek) {
    for (const QFileInfo& i : QDir(slozka).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot)) {
        if (i.isDir() && !i.isSymLink()) {
            souboryStromu(koren, i.filePath(), vysledek);
        } else {
            vysledek.append(koren.relativeFilePath(i.filePath()));
        }
    }
}

QStringList sjednoceni(const QStringList& a, const QStringList& b) {
    QStringList v = a + b;
    v.sort();
    v.removeDuplicates();
    return v;
}

// Opens the installation's folders on the way to `soubor` (relative to it)
// one at a time, never through a link: a link there leads elsewhere than
// the installation, wherever it points. Makes the missing ones when asked,
// then runs `akce` with the last folder and the file's name. False, errno
// set, when any of it fails.
template <typename Akce>
bool vSlozce(const QString& instalace, const QString& soubor, bool vytvor, Akce akce) {
    QStringList casti = soubor.split(QLatin1Char('/'));
    const QByteArray nazev = QFile::encodeName(casti.takeLast());
    int fd = ::open(QFile::encodeName(instalace).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString& cast : std::as_const(casti)) {
        if (fd < 0) {
            return false;
        }
        const QByteArray jmeno = QFile::encodeName(cast);
        const int priznaky = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int dalsi = ::openat(fd, jmeno.constData(), priznaky);
        if (dalsi < 0 && errno == ENOENT && vytvor &&
            (::mkdirat(fd, jmeno.constData(), 0755) == 0 || errno == EEXIST)) {
            dalsi = ::openat(fd, jmeno.constData(), priznaky);
        }
        const int chybaOtevreni = errno;
        ::close(fd);
        errno = chybaOtevreni;
        fd = dalsi;
    }
    if (fd < 0) {
        return false;
    }
    const bool ok = akce(fd, nazev.constData());
    const int chybaAkce = errno;
    ::close(fd);
    errno = chybaAkce;
    return ok;
}

// What lies at the file's place, the folders on the way opened as above;
// nothing when nothing can be reached there.
std::optional<struct stat> stavVInstalaci(const QString& instalace, const QString& soubor) {
    struct stat s {};
    if (!vSlozce(instalace, soubor, false, [&](int fd, const char* nazev) {
            return ::fstatat(fd, nazev, &s, AT_SYMLINK_NOFOLLOW) == 0;
        })) {
        return std::nullopt;
    }
    return s;
}

// The first folder on the way to `soubor` that is a link, if one is.
std::optional<QString> odkazNaCeste(const QString& instalace, const QString& soubor) {
    const QStringList casti = soubor.split(QLatin1Char('/'));
    for (qsizetype n = 1; n < casti.size(); ++n) {
        const QString slozka = QStringList(casti.mid(0, n)).join(QLatin1Char('/'));
        const auto stav = lstatCesty(QDir(instalace).filePath(slozka));
        if (!stav) {
            return std::nullopt;
        }
        if (S_ISLNK(stav->st_mode)) {
            return slozka;
        }
    }
    return std::nullopt;
}

// Takes a fresh hidden name beside the file's place in the installation, so
// that the rename over the place stays in one folder, and has `napln` put
// the new file there (given the open folder, the name and the new empty file
// open for writing): that name, relative to the installation, or empty with
// errno set.
template <typename Napln>
QString pripravVedle(const QString& instalace, const QString& soubor, Napln napln) {
    const QString slozka = QFileInfo(soubor).path();
    const QString predpona =
        QStringLiteral(".") + QFileInfo(soubor).fileName() + QStringLiteral(".kvelo-nova-");
    for (int pokus = 0; pokus < 100; ++pokus) {
        const QString nazev =
            predpona + QString::number(QRandomGenerator::global()->generate(), 36);
        const QString vedle =
            slozka == QLatin1String(".") ? nazev : slozka + QLatin1Char('/') + nazev;
        const bool ok = vSlozce(instalace, vedle, true, [&](int fd, const char* jmeno) {
            // Taken exclusively first, so a name that exists is never replaced.
            const int novy =
                ::openat(fd, jmeno, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (novy < 0) {
                return false;
            }
            const bool naplneno = napln(fd, jmeno, novy);
            const int chybaNaplneni = errno;
            ::close(novy);
            if (naplneno) {
                return true;
            }
            ::unlinkat(fd, jmeno, 0);
            errno = chybaNaplneni;
            return false;
        });
        if (ok || errno != EEXIST) {
            return ok ? vedle : QString();
        }
    }
    return {};
}

// Renames the file prepared beside its place over the place.
bool dejNaMisto(const QString& instalace, const QString& pripraveny, const QString& soubor) {
    const QByteArray nazev = QFile::encodeName(QFileInfo(soubor).fileName());
    return vSlozce(instalace, pripraveny, false, [&](int fd, const char* jmeno) {
        return ::renameat(fd, jmeno, fd, nazev.constData()) == 0;
    });
}

bool odstran(const QString& instalace, const QString& soubor) {
    return vSlozce(instalace, soubor, false,
                   [](int fd, const char* nazev) { return ::unlinkat(fd, nazev, 0) == 0; });
}

// The list is written as every other file of the installation: beside its
// place and renamed over it, never through a link.
void uloz(const QString& instalace, const QStringList& soubory) {
    const QByteArray obsah = soubory.isEmpty()
                                 ? QByteArray()
                                 : (soubory.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    const QString pripraveny = pripravVedle(instalace, seznam(), [&](int, const char*, int novy) {
        errno = zapisVse(novy, obsah);
        return errno == 0 && ::fsync(novy) == 0;
    });
    if (pripraveny.isEmpty() || !dejNaMisto(instalace, pripraveny, seznam())) {
        const QString duvod = chybaSystemu();
        if (!pripraveny.isEmpty()) {
            odstran(instalace, pripraveny);
        }
        chyba(QStringLiteral("seznam souborů instalace nejde zapsat: ") + duvod);
    }
}

[[noreturn]] void odmitniOdkaz(const QString& soubor, const QString& odkaz) {
    chyba(QStringLiteral("cesta k „%1“ vede v instalaci přes odkaz „%2“, aktualizace po ní nepůjde")
              .arg(soubor, odkaz));
}
}  // namespace

QString seznam() {
    return QStringLiteral("libexec/kvelo/seznam-souboru");
}

QString souborVerze() {
    return QStringLiteral("libexec/kvelo/verze");
}

std::optional<QString> verze(const QString& strom) {
    static const QRegularExpression platna(QStringLiteral("^[0-9A-Za-z.+-]{1,64}$"));
    const auto precteno =
        SouborZvenku::cti(QDir(strom).filePath(souborVerze()), 128, QStringLiteral("Aktualizace"),
                          SouborZvenku::Odkaz::odmitnout);
    if (!precteno.data) {
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(*precteno.data).trimmed();
    return platna.match(text).hasMatch() ? std::optional(text) : std::nullopt;
}

QStringList nacti(const QString& instalace) {
    if (const auto odkaz = odkazNaCeste(instalace, seznam())) {
        odmitniOdkaz(seznam(), *odkaz);
    }
    QFile f(QDir(instalace).filePath(seznam()));
    if (!f.open(QIODevice::ReadOnly)) {
        chyba(QStringLiteral("instalace nemá seznam svých souborů (") + seznam() +
              QStringLiteral("), aktualizace by nevěděla, co smí nahradit; nainstaluj Kvelo "
                             "znovu přes cmake --install"));
    }
    QStringList soubory;
    int cislo = 0;
    for (const QByteArray& radek : f.readAll().split('\n')) {
        ++cislo;
        if (radek.isEmpty()) {
            continue;
        }
        const auto casti = InstalaceAktualizace::castiCesty(QFile::decodeName(radek));
        if (!casti) {
            chyba(QStringLiteral("seznam souborů instalace je poškozený (řádek %1)").arg(cislo));
        }
        soubory.append(casti->join(QLatin1Char('/')));
    }
    return soubory;
}

void vymen(const QString& strom, const QString& instalace) {
    const QStringList stare = nacti(instalace);
    const QSet<QString> kvelova(stare.cbegin(), stare.cend());
    QStringList nove;
    souboryStromu(QDir(strom), strom, nove);
    nove.removeAll(seznam());
    nove.sort();
    // The program last: until then the old one starts with its old helpers.
    std::stable_partition(nove.begin(), nove.end(),
                          [](const QString& s) { return s != QLatin1String("bin/kvelo"); });
    for (const QString& s : nove) {
        if (const auto odkaz = odkazNaCeste(instalace, s)) {
            odmitniOdkaz(s, *odkaz);
        }
        const auto stav = stavVInstalaci(instalace, s);
        if (stav && S_ISDIR(stav->st_mode)) {
            chyba(QStringLiteral("na místě „%1“ je v instalaci složka").arg(s));
        }
        if (stav && !kvelova.contains(s)) {
            chyba(
                QStringLiteral("„%1“ v instalaci nepatří Kvelu, aktualizace ho nepřepíše").arg(s));
        }
    }

    // Until the end, the list names the new files as well, so that an update
    // cut short leaves none of them unlisted.
    uloz(instalace, sjednoceni(stare, nove));
    QStringList pripravene;
    for (const QString& s : nove) {
        const QByteArray zeStromu = QFile::encodeName(QDir(strom).filePath(s));
        const QString kam = pripravVedle(instalace, s, [&](int fd, const char* jmeno, int) {
            return ::renameat(AT_FDCWD, zeStromu.constData(), fd, jmeno) == 0;
        });
        if (kam.isEmpty()) {
            const QString duvod = chybaSystemu();
            for (const QString& p : std::as_const(pripravene)) {
                odstran(instalace, p);
            }
            uloz(instalace, stare);
            chyba(QStringLiteral("„%1“ nejde připravit v instalaci: %2").arg(s, duvod));
        }
        pripravene.append(kam);
    }
    for (qsizetype i = 0; i < nove.size(); ++i) {
        if (!dejNaMisto(instalace, pripravene[i], nove[i])) {
            chyba(QStringLiteral("„%1“ nejde dát na místo: %2").arg(nove[i], chybaSystemu()));
        }
    }
    // An old file that cannot be removed stays on the list: it is still
    // Kvelo's. So does one that cannot be reached (behind a link): only one
    // that is gone leaves it.
    const QSet<QString> zustava(nove.cbegin(), nove.cend());
    QStringList zbyle;
    for (const QString& s : stare) {
        if (zustava.contains(s)) {
            continue;
        }
        const auto stav = stavVInstalaci(instalace, s);
        if (stav ? !S_ISDIR(stav->st_mode) && !odstran(instalace, s) : errno != ENOENT) {
            zbyle.append(s);
        }
    }
    uloz(instalace, sjednoceni(nove, zbyle));
    QDir(strom).removeRecursively();
}

}  // namespace kvelo::SouboryInstalace
