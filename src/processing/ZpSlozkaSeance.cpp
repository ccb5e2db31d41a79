/*
 * Finds, lists and clears recording folders, working on directory descriptors where links must not
 * be followed. Listings go through zpVypisSlozky, which tells a failed listing apart from an empty
 * folder, and zpAudioSoubory builds on it. zpVlastniSlozka is the gate in front of both
 * destructive operations, the move to the Trash and the emptying, and also filters the list of
 * recordings. The only shared state is the replaceable test predicate, kept under a mutex.
 */
#include "processing/ZpSlozkaSeance.h"

#include "core/Cesty.h"
#include "processing/ZpPrevod.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace kvelo {

namespace {

const QString metaJson = QStringLiteral("meta.json");

// Guards the predicate returned by necitelna(); hold it for reading as well as for replacing.
std::mutex zamekVypisu;
std::function<bool(const QString&)>& necitelna() {
    static std::function<bool(const QString&)> selze;
    return selze;
}

// The names of an open folder; nothing when reading it fails. Takes over
// the descriptor.
std::optional<QStringList> nazvyVe(int fd) {
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return std::nullopt;
    }
    QStringList nazvy;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) {
            break;
        }
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            nazvy.append(QFile::decodeName(e->d_name));
        }
    }
    // Kept before closedir, which may change errno. A listing broken off half way is dropped
    // whole, not returned as if complete.
    const bool selhalo = errno != 0;
    ::closedir(d);
    if (selhalo) {
        return std::nullopt;
    }
    return nazvy;
}

// lstat looks at the entry itself, so a link to a folder does not count as one.
bool jeSkutecnaSlozka(const QString& cesta) {
    struct stat info {};
    return ::lstat(QFile::encodeName(cesta).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool jeObycejnySoubor(const QString& cesta) {
    struct stat info {};
    return ::lstat(QFile::encodeName(cesta).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Removes the entry of the open folder `dir` with everything below it,
// never following a link: a link is removed itself, a folder is opened
// without following one.
void odstran(int dir, const QByteArray& nazev) {
    struct stat info {};
    if (::fstatat(dir, nazev.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        const int fd =
            ::openat(dir, nazev.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        // nazvyVe closes the descriptor it is given, while fd is still needed to remove the
        // entries relative to it; hence the duplicate.
        const int vnitrni = ::dup(fd);
        if (const auto nazvy = vnitrni >= 0 ? nazvyVe(vnitrni) : std::nullopt) {
            // Children go first because a folder can be removed only when empty; if one of them
            // stays, so does the folder.
            for (const QString& n : *nazvy) {
                odstran(fd, QFile::encodeName(n));
            }
        }
        ::close(fd);
        ::unlinkat(dir, nazev.constData(), AT_REMOVEDIR);
    } else {
        ::unlinkat(dir, nazev.constData(), 0);
    }
}

}  // namespace

// The whole text must match, so "20240131-093000-2" passes and "20240131-093000-" does not. A
// matching id holds no slash or dot and can be appended to a path as one name. Only the digits'
// layout is checked, not whether they form a real date.
bool zpPlatneIdSeance(const QString& id) {
    static const QRegularExpression vzor(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{8}-[0-9]{6}(-[0-9]+)?")));
    return vzor.match(id).hasMatch();
}

std::optional<QStringList> zpVypisSlozky(const QString& slozka) {
    {
        // The predicate runs with the lock held, so it must not list a folder through this
        // function or replace itself: the mutex is not recursive.
        const std::lock_guard z(zamekVypisu);
        if (necitelna() && necitelna()(slozka)) {
            return std::nullopt;
        }
    }
    const int fd =
        ::open(QFile::encodeName(slozka).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    return nazvyVe(fd);
}

void zpNastavNecitelne(std::function<bool(const QString&)> selze) {
    const std::lock_guard z(zamekVypisu);
    necitelna() = std::move(selze);
}

std::optional<QStringList> zpAudioSoubory(const QString& slozka) {
    auto nazvy = zpVypisSlozky(slozka);
    if (!nazvy) {
        return std::nullopt;
    }
    QStringList audio;
    for (const QString& nazev : std::as_const(*nazvy)) {
        const bool stopa = nazev.startsWith(QLatin1String("mic-")) ||
                           nazev.startsWith(QLatin1String("system-")) ||
                           nazev.startsWith(QLatin1String("mono-"));
        if (stopa && zpAudioPripony().contains(QFileInfo(nazev).suffix().toLower())) {
            audio.append(nazev);
        }
    }
    // Plain text order, not numeric: "mic-10.wav" comes before "mic-2.wav".
    std::sort(audio.begin(), audio.end());
    return audio;
}

bool zpMaAudio(const Seance& seance) {
    const QString slozka = seance.slozka();
    const bool zeSeznamu =
        std::any_of(seance.segmenty.begin(), seance.segmenty.end(),
                    [&](const Segment& s) { return zpSouborSegmentu(slozka, s.soubor); });
    // The folder is listed only when no file of the segment list is usable.
    return zeSeznamu || !zpAudioSoubory(slozka).value_or(QStringList()).isEmpty();
}

std::optional<QDateTime> zpDatumZmeny(const QString& soubor) {
    const QFileInfo info(soubor);
    if (!info.exists()) {
        return std::nullopt;
    }
    const QDateTime datum = info.lastModified();
    if (!datum.isValid()) {
        return std::nullopt;
    }
    return datum.toUTC();
}

std::optional<QDateTime> zpPosledniZmena(const QString& slozka, const QStringList& soubory) {
    std::optional<QDateTime> posledni;
    for (const QString& soubor : soubory) {
        const auto datum = zpDatumZmeny(slozka + QLatin1Char('/') + soubor);
        // Files without a readable date are passed over, so one missing file does not spoil the
        // result.
        if (datum && (!posledni || *datum > *posledni)) {
            posledni = datum;
        }
    }
    return posledni;
}

bool zpPotrebujeDokoncitAudio(const Seance& seance) {
    const QString slozka = seance.slozka();
    for (const Segment& s : seance.segmenty) {
        if (zpSouborSegmentu(slozka, s.soubor) &&
            zpNekomprimovane().contains(QFileInfo(s.soubor).suffix().toLower())) {
            return true;
        }
    }
    // Leftover work files count even when no listed segment is uncompressed, for instance after a
    // conversion that was cut short.
    const QStringList nazvy = zpVypisSlozky(slozka).value_or(QStringList());
    return std::any_of(nazvy.begin(), nazvy.end(), [](const QString& n) {
        return n.startsWith(QLatin1String("prevod-")) || n == QLatin1String("mix-docasny.m4a");
    });
}

// The order matters: the id is checked before it becomes part of a path, and the folder and
// meta.json are checked for links before the record is loaded. Last, the id inside the record must
// equal the folder's name, so a folder copied under another id is refused.
std::optional<QString> zpVlastniSlozka(const QString& id) {
    if (!zpPlatneIdSeance(id)) {
        return std::nullopt;
    }
    const QString slozka = Cesty::nahravky() + QLatin1Char('/') + id;
    if (!jeSkutecnaSlozka(slozka) || !jeObycejnySoubor(slozka + QLatin1Char('/') + metaJson)) {
        return std::nullopt;
    }
    const auto seance = Seance::nacti(id);
    if (!seance || seance->id != id) {
        return std::nullopt;
    }
    return slozka;
}

QList<Seance> zpSeanceVeVlastnichSlozkach() {
    QList<Seance> vysledek;
    for (const QString& nazev : zpVypisSlozky(Cesty::nahravky()).value_or(QStringList())) {
        if (zpVlastniSlozka(nazev)) {
            if (auto s = Seance::nacti(nazev)) {
                vysledek.append(std::move(*s));
            }
        }
    }
    // Recordings with the same start keep the order of the listing.
    std::stable_sort(vysledek.begin(), vysledek.end(),
                     [](const Seance& a, const Seance& b) { return a.zacatek > b.zacatek; });
    return vysledek;
}

// The returned text is the reason for a failure; an empty optional means the folder was moved.
std::optional<QString> zpSlozkuDoKose(const QString& id) {
    const auto slozka = zpVlastniSlozka(id);
    if (!slozka) {
        return QStringLiteral("složka nahrávky není její vlastní (odkaz nebo cizí meta.json)");
    }
    QFile polozka(*slozka);
    if (!polozka.moveToTrash()) {
        return polozka.errorString();
    }
    return std::nullopt;
}

std::optional<ZpVyprazdneno> zpVyprazdniSlozku(const QString& id) {
    const auto slozka = zpVlastniSlozka(id);
    if (!slozka) {
        return std::nullopt;
    }
    const auto nazvy = zpVypisSlozky(*slozka);
    if (!nazvy) {
        return std::nullopt;
    }
    // Items are measured and removed relative to this descriptor, so the work stays in the opened
    // folder even if its path is renamed meanwhile. If the path has become a link, the open fails
    // and nothing is removed.
    const int fd = ::open(QFile::encodeName(*slozka).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    ZpVyprazdneno vysledek;
    for (const QString& nazev : *nazvy) {
        // meta.json stays, so the recording keeps its record and the folder still passes
        // zpVlastniSlozka afterwards.
        if (nazev == metaJson) {
            continue;
        }
        const QByteArray n = QFile::encodeName(nazev);
        struct stat info {};
        // Measured before removal. A subfolder adds only its own entry's size, not that of its
        // contents, and an item counts even if removing it then fails.
        if (::fstatat(fd, n.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            vysledek.bajtu += static_cast<std::int64_t>(info.st_size);
        }
        ++vysledek.polozek;
        odstran(fd, n);
    }
    ::close(fd);
    return vysledek;
}

}  // namespace kvelo
