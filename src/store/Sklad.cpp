#include "store/Sklad.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Paralelne.h"
#include "core/SoukromaSlozka.h"
#include "core/VychoziSlozka.h"
#include "store/DoLogu.h"
#include "store/HlavickyCache.h"
#include "store/Index.h"
#include "store/OdNejnovejsich.h"
#include "store/OdlozeneSoubory.h"
#include "store/Projekt.h"
#include "store/ZrcadloIPhone.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace kvelo::Sklad {

namespace {

std::recursive_mutex& zamek() {
    static std::recursive_mutex m;
    return m;
}

// How deep the current thread is in the store's lock; the lock between
// processes is taken once, on the outermost level, because a second lock of
// the same file from one process would wait for itself.
thread_local int hloubka = 0;

std::mutex& zamekPriOdepreni() {
    static std::mutex m;
    return m;
}

std::function<void(const QString&)>& callbackPriOdepreni() {
    static std::function<void(const QString&)> f;
    return f;
}

QString systemovaChyba(int cislo) {
    return QString::fromLocal8Bit(std::strerror(cislo));
}

// A failure of the file system with the number the system gave.
struct ChybaSouboru : std::runtime_error {
    ChybaSouboru(const QString& text, int cislo)
        : std::runtime_error(text.toStdString()), cislo(cislo) {}
    int cislo;
};

bool stejnaCesta(const QString& a, const QString& b) {
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// Two names of one file: the same inode on the same device.
bool stejnySoubor(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0) {
        return false;
    }
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// --- Merge ----------------------------------------------------------------------

template <typename T>
void slucPole(T& moje, const T& zaklad, const T& disk, const char* nazev, QStringList& konflikty) {
    if (moje == zaklad) {
        moje = disk;
    } else if (disk != zaklad && disk != moje) {
        konflikty.append(QString::fromUtf8(nazev));
    }
}

// Field by field: a field this record did not change takes the disk's value;
// a field both changed, to different values, is a conflict.
Prepis sluc(const Prepis& moje, const Prepis::Zaklad& zaklad, const Prepis& disk) {
    Prepis vysledek = moje;
    QStringList konflikty;
    slucPole(vysledek.nazev, zaklad.nazev, disk.nazev, "název", konflikty);
    slucPole(vysledek.projekt, zaklad.projekt, disk.projekt, "projekt", konflikty);
    slucPole(vysledek.datum, zaklad.datum, disk.datum, "datum", konflikty);
    slucPole(vysledek.delka, zaklad.delka, disk.delka, "délka", konflikty);
    slucPole(vysledek.zdroj, zaklad.zdroj, disk.zdroj, "zdroj", konflikty);
    slucPole(vysledek.aplikace, zaklad.aplikace, disk.aplikace, "aplikace", konflikty);
    slucPole(vysledek.popis, zaklad.popis, disk.popis, "popis", konflikty);
    slucPole(vysledek.mluvci, zaklad.mluvci, disk.mluvci, "mluvčí", konflikty);
    slucPole(vysledek.navic, zaklad.navic, disk.navic, "další pole", konflikty);
    const bool mojeZmenene = moje.otisk().teloOtisk != zaklad.teloOtisk;
    const bool diskZmeneny = disk.otisk().teloOtisk != zaklad.teloOtisk;
    if (!mojeZmenene) {
        vysledek.telo = disk.telo;
    } else if (diskZmeneny && disk.telo != moje.telo) {
        konflikty.append(QStringLiteral("text"));
    }
    if (!konflikty.isEmpty()) {
        const QString pole = konflikty.join(QStringLiteral(", "));
        log(QStringLiteral("Sklad.uloz ") + moje.id + QStringLiteral(": souběžná změna (") + pole +
            QStringLiteral("), nic se nezapsalo"));
        throw SkladChyba(
            SkladChyba::Druh::konflikt,
            QStringLiteral("„") + disk.nazev + QStringLiteral("“ (") + pole + QLatin1Char(')'));
    }
    return vysledek;
}

// --- Writing ----------------------------------------------------------------------

void vytvorSlozku(const QString& cesta) {
    std::error_code chyba;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(cesta).toStdString()), chyba);
    if (chyba) {
        throw ChybaSouboru(cesta + QStringLiteral(": ") + systemovaChyba(chyba.value()),
                           chyba.value());
    }
}

// Keeps the permissions a user gave the file; a new file is readable by
// others as documents are.
mode_t pravaSouboru(const std::optional<QString>& puvodni) {
    struct stat info {};
    if (puvodni && ::stat(QFile::encodeName(*puvodni).constData(), &info) == 0) {
        return info.st_mode & 07777;
    }
    return 0644;
}

void zapis(const std::optional<QString>& puvodni, const QString& cil, const QString& text,
           bool& prejmenovano) {
    vytvorSlozku(QFileInfo(cil).absolutePath());
    if (puvodni && !stejnaCesta(*puvodni, cil) && stejnySoubor(*puvodni, cil)) {
        if (::rename(QFile::encodeName(*puvodni).constData(), QFile::encodeName(cil).constData()) !=
            0) {
            const int cislo = errno;
            throw SkladChyba(SkladChyba::Druh::zapis,
                             *puvodni + QStringLiteral(": přejmenování selhalo (") +
                                 systemovaChyba(cislo) + QLatin1Char(')'));
        }
        prejmenovano = true;
    }
    const mode_t prava = pravaSouboru(puvodni);
    try {
        zapisAtomicky(cil, text.toUtf8(), prava);
    } catch (const ChybaZapisu& e) {
        throw ChybaSouboru(QString::fromUtf8(e.what()), e.cislo());
    }
}

void odstranPuvodni(const QString& id, const QString& puvodni) {
    if (!jeVKnihovne(puvodni, Cesty::prepisy())) {
        log(QStringLiteral("Sklad.uloz: původní soubor přepisu ") + id +
            QStringLiteral(" je mimo knihovnu, nechávám ho a zapisuji novou kopii"));
        return;
    }
    if (::unlink(QFile::encodeName(puvodni).constData()) != 0) {
        const int cislo = errno;
        log(QStringLiteral("Sklad.uloz: starý soubor nejde odstranit (POSIX ") +
            QString::number(cislo) + QStringLiteral("); id ") + id +
            QStringLiteral(" má teď dva soubory"));
    }
}

// The record of the transcript as it is on disk now, found at its place or,
// when it was moved or renamed elsewhere, by its id.
std::optional<Prepis> naDisku(const Prepis& prepis) {
    if (!prepis.url.isEmpty() && QFileInfo::exists(prepis.url)) {
        if (auto disk = Prepis::nacti(prepis.url); disk && disk->id == prepis.id) {
            return disk;
        }
    }
    return najdi(prepis.id);
}

QString volneJmeno(const QString& cil, const std::optional<QString>& puvodni) {
    if (puvodni && stejnaCesta(*puvodni, cil)) {
        return cil;
    }
    const QFileInfo info(cil);
    const QString slozka = info.absolutePath();
    const QString kmen = info.fileName().chopped(3);  // without ".md"
    QString volny = cil;
    for (int n = 2; QFileInfo::exists(volny) && !(puvodni && stejnySoubor(*puvodni, volny)); ++n) {
        volny = slozka + QLatin1Char('/') + kmen + QStringLiteral(" (") + QString::number(n) +
                QStringLiteral(").md");
    }
    return volny;
}

}  // namespace

// The temporary copies are whole transcripts, the index, the project list,
// the header cache and versions.
void uklidPoPadu(const QString& koren) {
    static std::once_flag jednou;
    std::call_once(jednou, [&koren] {
        const QDateTime ted = Hodiny::ted();
        const int smazano = uklidDocasne(koren, true, ted) +
                            uklidDocasne(Cesty::podpora(), false, ted) +
                            uklidDocasne(Cesty::podpora() + QStringLiteral("/verze"), true, ted);
        if (smazano > 0) {
            log(QStringLiteral("Sklad: smazáno ") + QString::number(smazano) +
                QStringLiteral(" dočasných souborů po přerušeném ukládání"));
        }
    });
}

Drzeni::Drzeni() : zamek_(zamek()) {
    if (hloubka++ == 0 && vytvorSoukromouSlozku(Cesty::podpora())) {
        meziProcesy_ =
            std::make_unique<ZamekSouboru::Drzeni>(Cesty::podpora() + QStringLiteral("/prepisy"));
    }
}

Drzeni::~Drzeni() {
    meziProcesy_.reset();
    --hloubka;
}

QString cilovaCesta(const Prepis& prepis) {
    const QString jmeno = Prepis::nazevSouboru(prepis.datum, prepis.nazev);
    const QString koren = Cesty::prepisy();
    if (!prepis.url.isEmpty() && QFileInfo::exists(prepis.url)) {
        const auto uvnitr = relativniCesta(prepis.url, koren);
        if (uvnitr && uvnitr->size() >= 2 && uvnitr->first() == prepis.projekt) {
            return QFileInfo(prepis.url).absolutePath() + QLatin1Char('/') + jmeno;
        }
    }
    const QString projekt = prepis.projekt.isEmpty() ? Projekt::nezarazeno : prepis.projekt;
    return slozkaProjektu(koren, projekt) + QLatin1Char('/') + jmeno;
}

Prepis uloz(const Prepis& vstup, std::optional<VerzePrepisu::Duvod> duvodVerze) {
    const Drzeni drzeni;
    if (!Prepis::platneId(vstup.id)) {
        throw SkladChyba(SkladChyba::Druh::zapis,
                         QStringLiteral("neplatné id přepisu „") + vstup.id + QStringLiteral("“"));
    }
    if (vstup.odlozeny) {
        stahni(vstup.url);
        throw SkladChyba(SkladChyba::Druh::odlozeny, vstup.nazev);
    }

    Prepis prepis = vstup;
    const std::optional<Prepis> disk = naDisku(vstup);
    if (!disk && (vstup.zaklad || vstup.teloVSouboru)) {
        throw SkladChyba(SkladChyba::Druh::nenalezeno, QStringLiteral("„") + vstup.nazev +
                                                           QStringLiteral("“ (") + vstup.id +
                                                           QStringLiteral(") už v knihovně není"));
    }
    if (disk) {
        prepis.url = disk->url;
        // Whatever this record holds, the file's real text is not here to
        // merge with or to keep as a version: writing would lose it.
        if (disk->odlozeny) {
            stahni(disk->url);
            throw SkladChyba(SkladChyba::Druh::odlozeny, vstup.nazev);
        }
        // A record that left its body in the file changed nothing of it: the
        // file's body stays, also one changed elsewhere since.
        if (prepis.teloVSouboru) {
            prepis.telo = disk->telo;
            prepis.teloVSouboru = false;
        }
        if (!vstup.zaklad) {
            if (prepis.navic.isEmpty()) {
                prepis.navic = disk->navic;
            }
        } else {
            prepis = sluc(prepis, *vstup.zaklad, *disk);
        }
    }

    const std::optional<QString> puvodni = disk ? std::optional<QString>(disk->url) : std::nullopt;
    const QString cil = volneJmeno(cilovaCesta(prepis), puvodni);
    const QString text = prepis.markdown();
    if (disk) {
        VerzePrepisu::uschovej(prepis.id, disk->url, text,
                               duvodVerze.value_or(VerzePrepisu::duvod(*disk, prepis)));
    }

    bool prejmenovano = false;
    try {
        zapis(puvodni, cil, text, prejmenovano);
    } catch (const ChybaSouboru& e) {
        if (jeOdepreniPristupu(e.cislo)) {
            log(QStringLiteral("Sklad.uloz: přístup do složky přepisů odepřen (") +
                DoLogu::cesta(cil) + QStringLiteral(", POSIX ") + QString::number(e.cislo) +
                QLatin1Char(')'));
            const QString popis = VychoziSlozka::popis(Cesty::prepisy());
            priOdepreniPristupu(popis);
            throw SkladChyba(SkladChyba::Druh::pristup, popis);
        }
        const QString duvod = QString::fromUtf8(e.what());
        throw SkladChyba(SkladChyba::Druh::zapis,
                         duvod.startsWith(cil) ? duvod : cil + QStringLiteral(": ") + duvod);
    }
    VychoziSlozka::oznacZalozenou();
    if (puvodni && !prejmenovano && !stejnaCesta(*puvodni, cil) && QFileInfo::exists(*puvodni)) {
        odstranPuvodni(prepis.id, *puvodni);
    }

    Prepis vysledek = prepis;
    vysledek.url = cil;
    if (auto znovu = Prepis::parsuj(text, cil)) {
        vysledek = std::move(*znovu);
    }
    generujIndex();
    return vysledek;
}

namespace {

// Of the files in the library's folders, those that are transcripts.
bool jeSouborPrepisu(const QString& jmeno) {
    const qsizetype tecka = jmeno.lastIndexOf(QLatin1Char('.'));
    if (tecka < 0 || jmeno == QStringLiteral("INDEX.md")) {
        return false;
    }
    const QStringView pripona = QStringView(jmeno).sliced(tecka + 1);
    return pripona.compare(QLatin1String("md"), Qt::CaseInsensitive) == 0;
}

// The transcript files under the folder, as the walk of nactiVse finds them.
QStringList cestyPrepisu(const QString& koren) {
    QStringList cesty;
    // Hidden files and folders are skipped, and links to folders are not
    // followed, so a link cannot make the walk loop.
    QDirIterator it(koren, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cesta = it.next();
        if (jeSouborPrepisu(it.fileName())) {
            cesty.append(cesta);
        }
    }
    return cesty;
}

QList<Prepis> nactiVse(const std::function<std::optional<Prepis>(const QString&)>& nacti) {
    if (VychoziSlozka::knihovnaSeNecte()) {
        return {};
    }
    const QString koren = Cesty::prepisy();
    if (!QFileInfo(koren).isDir()) {
        return {};
    }
    uklidPoPadu(koren);
    // The walk gives a folder's path and a name, never "." nor "..": a path
    // under a clean folder is clean as it is.
    const QString klicKorene = klicHlavicky(koren);
    const bool cistyKoren = klicKorene == koren;
    const QStringList cesty = cestyPrepisu(koren);
    QSet<QString> videne;
    for (const QString& cesta : cesty) {
        videne.insert(cistyKoren ? cesta : klicHlavicky(cesta));
    }
    // Reading and parsing are most of the time of a large library, and every
    // file is read on its own, so the files are read on all cores; the
    // results keep the order of the walk.
    std::vector<std::optional<Prepis>> nactene(static_cast<size_t>(cesty.size()));
    Paralelne::pro(nactene.size(), [&](size_t i) {
        const PruchodKnihovnou pruchod(klicKorene);
        nactene[i] = nacti(cesty[static_cast<qsizetype>(i)]);
    });
    QList<Prepis> vysledek;
    vysledek.reserve(cesty.size());
    for (std::optional<Prepis>& prepis : nactene) {
        if (prepis) {
            vysledek.append(std::move(*prepis));
        }
    }
    nactene.clear();
    uklidHlavicky(koren, videne);
    seradOdNejnovejsich(vysledek, [](const Prepis& p) -> const QDateTime& { return p.datum; });
    if (PrevzetiIPhone::knihovnaJeKontejner(koren)) {
        vysledek = PrevzetiIPhone::bezDuplicit(vysledek,
                                               koren + QLatin1Char('/') + PrevzetiIPhone::projekt);
    }
    return vysledek;
}

// The files that nactiVse would read, as the folders list them, with the
// folders kept open, so that the files' status can be read on all cores by
// name within their folder: a path is looked up anew component by component.
class SouboryKnihovny {
public:
    struct Soubor {
        int slozka;
        // The name in the folder, or the whole path where the folder was
        // not kept open.
        QByteArray jmeno;
        QString cesta;
    };

    // Of the folder whose path ends with `predpona`, on its descriptor, which
    // it takes: hidden files and folders are left out and links to folders
    // are not entered, as QDirIterator does there. False when a folder
    // cannot be listed whole.
    bool pridejSlozku(int fd, const QString& predpona) {
        std::unique_ptr<DIR, int (*)(DIR*)> slozka(::fdopendir(fd), ::closedir);
        if (!slozka) {
            ::close(fd);
            return false;
        }
        const int deskriptor = ::dirfd(slozka.get());
        const bool otevrena = otevrene_.size() < nejviceOtevrenych;
        while (true) {
            errno = 0;
            const dirent* polozka = ::readdir(slozka.get());
            if (!polozka) {
                break;
            }
            const char* jmeno = polozka->d_name;
            if (jmeno[0] == '.') {
                continue;
            }
            bool jeSlozka = polozka->d_type == DT_DIR;
            if (polozka->d_type == DT_UNKNOWN) {
                struct stat info {};
                if (::fstatat(deskriptor, jmeno, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                    return false;
                }
                jeSlozka = S_ISDIR(info.st_mode);
            }
            const QString nazev = QFile::decodeName(jmeno);
            if (jeSlozka) {
                const int podslozka =
                    ::openat(deskriptor, jmeno, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (podslozka < 0 ||
                    !pridejSlozku(podslozka, predpona + nazev + QLatin1Char('/'))) {
                    return false;
                }
            } else if (jeSouborPrepisu(nazev)) {
                QString cesta = predpona + nazev;
                soubory_.push_back({otevrena ? deskriptor : AT_FDCWD,
                                    otevrena ? QByteArray(jmeno) : QFile::encodeName(cesta),
                                    std::move(cesta)});
            }
        }
        if (errno != 0) {
            return false;
        }
        if (otevrena) {
            otevrene_.push_back(std::move(slozka));
        }
        return true;
    }

    const std::vector<Soubor>& soubory() const { return soubory_; }

private:
    // Far below the limit of descriptors of a process.
    static constexpr size_t nejviceOtevrenych = 256;

    std::vector<std::unique_ptr<DIR, int (*)(DIR*)>> otevrene_;
    std::vector<Soubor> soubory_;
};

}  // namespace

bool projdiSoubory(const std::function<bool(int, const char*, const QString&, size_t)>& soubor) {
    if (VychoziSlozka::knihovnaSeNecte()) {
        return false;
    }
    const QString koren = Cesty::prepisy();
    if (PrevzetiIPhone::knihovnaJeKontejner(koren)) {
        return false;
    }
    const int fd = ::open(QFile::encodeName(koren).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    SouboryKnihovny knihovna;
    if (fd < 0 || !knihovna.pridejSlozku(
                      fd, koren.endsWith(QLatin1Char('/')) ? koren : koren + QLatin1Char('/'))) {
        return false;
    }
    // A system call for each file is most of the time, and on all cores it
    // is a fraction.
    const std::vector<SouboryKnihovny::Soubor>& soubory = knihovna.soubory();
    const QString klicKorene = klicHlavicky(koren);
    std::atomic<bool> vse{true};
    Paralelne::pro(
        soubory.size(),
        [&](size_t i) {
            const PruchodKnihovnou pruchod(klicKorene);
            const SouboryKnihovny::Soubor& s = soubory[i];
            if (vse.load(std::memory_order_relaxed) &&
                (jeOdlozeny(s.cesta) || !soubor(s.slozka, s.jmeno.constData(), s.cesta, i))) {
                vse = false;
            }
        },
        64);
    return vse;
}

QList<Prepis> nactiVse() {
    return nactiVse([](const QString& cesta) { return Prepis::nacti(cesta); });
}

QList<Prepis> nactiVsePres(const std::function<std::optional<Prepis>(const QString&)>& nacti) {
    return nactiVse(nacti);
}

QStringList necitelne(const QList<Prepis>& prectene) {
    const QString koren = Cesty::prepisy();
    // The walk of a container library drops the copies of its own files,
    // which are no failures.
    if (VychoziSlozka::knihovnaSeNecte() || !QFileInfo(koren).isDir() ||
        PrevzetiIPhone::knihovnaJeKontejner(koren)) {
        return {};
    }
    QSet<QString> precteno;
    precteno.reserve(prectene.size());
    for (const Prepis& p : prectene) {
        precteno.insert(p.url);
    }
    QStringList vysledek;
    for (const QString& cesta : cestyPrepisu(koren)) {
        if (!precteno.contains(cesta)) {
            vysledek.append(cesta);
        }
    }
    return vysledek;
}

std::optional<Prepis> najdi(const QString& id) {
    for (Prepis& p : nactiVse()) {
        if (p.id == id) {
            return std::move(p);
        }
    }
    return std::nullopt;
}

bool jeOdepreniPristupu(int cisloChyby) {
    return cisloChyby == EACCES || cisloChyby == EPERM;
}

void nastavPriOdepreniPristupu(std::function<void(const QString&)> priOdepreni) {
    std::lock_guard drzeni(zamekPriOdepreni());
    callbackPriOdepreni() = std::move(priOdepreni);
}

void priOdepreniPristupu(const QString& popisSlozky) {
    std::function<void(const QString&)> f;
    {
        std::lock_guard drzeni(zamekPriOdepreni());
        f = callbackPriOdepreni();
    }
    if (f) {
        f(popisSlozky);
    }
}

}  // namespace kvelo::Sklad
