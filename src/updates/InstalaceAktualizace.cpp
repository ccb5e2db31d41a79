/*
 * Checks a downloaded update and unpacks it into a new folder. Keys, signatures and paths are
 * judged by functions that answer with a plain result, while unpacking throws ChybaInstalace.
 * rozbal() first reads the entries into Polozka records, then checks paths and links against the
 * whole set, and only then creates the folder and writes. rozbal() does not look at the signature,
 * so the caller must ask podpisSedi() first.
 */
#include "updates/InstalaceAktualizace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace kvelo::InstalaceAktualizace {

namespace {

constexpr quint64 nejvyseBajtu = 4ULL << 30;

// Being [[noreturn]], it lets callers use a pointer or result right after the check that calls it.
// The text travels as UTF-8.
[[noreturn]] void chyba(const QString& text) {
    throw ChybaInstalace(text.toStdString());
}

// What rozbal() learned about one entry. `nazev` is also the key in podleNazvu, `index` reopens
// the entry in the zip, `prava` matters only for files and `cil` is filled only for links.
struct Polozka {
    zip_uint64_t index = 0;
    QString nazev;  // without a trailing "/"
    enum class Druh { slozka, soubor, odkaz } druh = Druh::soubor;
    mode_t prava = 0644;
    zip_uint64_t velikost = 0;
    QByteArray cil;  // a link's target
};

// As many links as the kernel follows in one path before it gives up.
constexpr int nejviceSkoku = 40;

// Follows the link the way the kernel will once the tree is unpacked,
// through the archive's other links: true when it ends at something the
// archive holds. A ".." above the folder, a name the archive does not hold
// (the installation may hold anything there), a file in the middle of the
// path and a circle of links all answer false.
bool vedeDovnitr(const QString& odkaz, const QHash<QString, Polozka>& podleNazvu,
                 const QSet<QString>& slozky) {
    // `cesta` is the place reached so far and `zbyva` the parts still to walk. A link lib/a with
    // the target ../bin/x starts at [lib]; ".." empties it, then bin must be a known folder and
    // bin/x an entry.
    QStringList cesta = odkaz.split(QLatin1Char('/'));
    cesta.removeLast();
    QStringList zbyva = QString::fromUtf8(podleNazvu.value(odkaz).cil).split(QLatin1Char('/'));
    for (int skoku = 0; !zbyva.isEmpty();) {
        const QString cast = zbyva.takeFirst();
        if (cast.isEmpty() || cast == QLatin1String(".")) {
            continue;
        }
        if (cast == QLatin1String("..")) {
            if (cesta.isEmpty()) {
                return false;
            }
            cesta.removeLast();
            continue;
        }
        cesta.append(cast);
        const QString nazev = cesta.join(QLatin1Char('/'));
        const auto polozka = podleNazvu.constFind(nazev);
        if (polozka != podleNazvu.cend() && polozka->druh == Polozka::Druh::odkaz) {
            // The count runs over the whole walk, so links that point at each other end here
            // instead of looping forever.
            if (++skoku > nejviceSkoku || polozka->cil.startsWith('/')) {
                return false;
            }
            cesta.removeLast();
            // The link's own name is dropped and its target goes before the parts still left, so
            // the target is resolved from the link's folder.
            zbyva = QString::fromUtf8(polozka->cil).split(QLatin1Char('/')) + zbyva;
        } else if (!slozky.contains(nazev) && (polozka == podleNazvu.cend() || !zbyva.isEmpty())) {
            return false;
        }
    }
    return true;
}

// The name split into its parts; refused when it could leave the folder.
QStringList casti(const QString& nazev) {
    const auto c = castiCesty(nazev);
    if (!c) {
        chyba(QStringLiteral("archiv obsahuje nepřípustnou cestu „%1“").arg(nazev));
    }
    return *c;
}

QByteArray obsahPolozky(zip_t* zip, const Polozka& p) {
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> f(zip_fopen_index(zip, p.index, 0),
                                                         &zip_fclose);
    if (!f) {
        chyba(QStringLiteral("položku „%1“ archivu nejde číst").arg(p.nazev));
    }
    // Allocates the declared size at once, so the caller has to bound it first, as rozbal() does
    // for links.
    QByteArray data(static_cast<qsizetype>(p.velikost), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(f.get(), data.data(), p.velikost);
    char navic = 0;
    // The extra one-byte read must find the end; otherwise the entry holds more than it declares.
    if (n < 0 || static_cast<zip_uint64_t>(n) != p.velikost || zip_fread(f.get(), &navic, 1) != 0) {
        chyba(QStringLiteral("položka „%1“ archivu je poškozená").arg(p.nazev));
    }
    return data;
}

void zapisSoubor(zip_t* zip, const Polozka& p, const QString& cesta) {
    const QByteArray jmeno = QFile::encodeName(cesta);
    // O_EXCL makes an existing file an error, so nothing is overwritten. The umask may still
    // narrow `prava`.
    const int fd =
        ::open(jmeno.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, p.prava);
    if (fd < 0) {
        chyba(QStringLiteral("„%1“ nejde zapsat: %2")
                  .arg(p.nazev, QString::fromLocal8Bit(std::strerror(errno))));
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> f(zip_fopen_index(zip, p.index, 0),
                                                         &zip_fclose);
    bool ok = static_cast<bool>(f);
    zip_uint64_t celkem = 0;
    std::vector<char> buffer(1 << 16);
    while (ok) {
        // Never more than the entry declares, plus one byte that tells an
        // entry longer than its word: the writes stay within the sizes the
        // 4 GiB bound adds up.
        const zip_uint64_t chce =
            std::min<zip_uint64_t>(buffer.size(), p.velikost - celkem + 1);
        // For an entry of 70000 bytes the requests are 65536, then 4465, then 1, if each is met in
        // full; the last one must return 0.
        const zip_int64_t n = zip_fread(f.get(), buffer.data(), chce);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        celkem += static_cast<zip_uint64_t>(n);
        if (celkem > p.velikost) {
            ok = false;
            break;
        }
        // write() may take only a part of the buffer or be interrupted by a signal, so the loop
        // goes on from `zapsano`. A result of 0 counts as failure.
        for (zip_int64_t zapsano = 0; ok && zapsano < n;) {
            const ssize_t w = ::write(fd, buffer.data() + zapsano, n - zapsano);
            ok = w > 0 || (w < 0 && errno == EINTR);
            zapsano += w > 0 ? w : 0;
        }
    }
    // The size test catches an entry that ends early. fsync() brings out write errors the kernel
    // had held back, while the unpacked tree can still be thrown away.
    ok = ok && celkem == p.velikost && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        chyba(QStringLiteral("položka „%1“ archivu je poškozená nebo nejde zapsat").arg(p.nazev));
    }
}

// The checked entries in the new folder: folders and files first, links
// last, so no entry is ever written through one.
void zapisStrom(zip_t* zip, const std::vector<Polozka>& polozky, const QDir& koren) {
    for (const Polozka& p : polozky) {
        const QString cesta = koren.filePath(p.nazev);
        // An archive need not list its folders, so each file's parent is made here. For a name
        // without "/" the path is ".", the root itself.
        if (!koren.mkpath(p.druh == Polozka::Druh::slozka ? p.nazev : QFileInfo(p.nazev).path())) {
            chyba(QStringLiteral("složku pro „%1“ nejde vytvořit").arg(p.nazev));
        }
        if (p.druh == Polozka::Druh::soubor) {
            zapisSoubor(zip, p, cesta);
        }
    }
    for (const Polozka& p : polozky) {
        if (p.druh == Polozka::Druh::odkaz &&
            ::symlink(p.cil.constData(), QFile::encodeName(koren.filePath(p.nazev)).constData()) !=
                0) {
            chyba(QStringLiteral("odkaz „%1“ nejde vytvořit").arg(p.nazev));
        }
    }
}

}  // namespace

std::optional<QStringList> castiCesty(const QString& cesta) {
    if (cesta.isEmpty() || cesta.startsWith(QLatin1Char('/')) ||
        cesta.contains(QLatin1Char('\\')) || cesta.contains(QChar(0))) {
        return std::nullopt;
    }
    QString bez = cesta;
    if (bez.endsWith(QLatin1Char('/'))) {
        // Only one trailing slash is dropped: "bin/" gives [bin], but "bin//" leaves an empty part
        // and is refused below.
        bez.chop(1);
    }
    const QStringList c = bez.split(QLatin1Char('/'));
    for (const QString& cast : c) {
        if (cast.isEmpty() || cast == QLatin1String(".") || cast == QLatin1String("..")) {
            return std::nullopt;
        }
    }
    return c;
}

std::optional<QByteArray> dekodujKlic(const QString& base64) {
    // Without the abort flag, Qt would skip invalid characters and could still return 32 bytes
    // from a mistyped key.
    const auto vysledek = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
    if (!vysledek || vysledek.decoded.size() != crypto_sign_PUBLICKEYBYTES) {
        return std::nullopt;
    }
    return vysledek.decoded;
}

bool podpisSedi(const QByteArray& data, const QByteArray& podpis, const QByteArray& klic) {
    // The lengths are checked here because libsodium gets bare pointers and reads fixed sizes from
    // them. sodium_init() returns 1 when it already ran, so only a negative result is a failure.
    if (sodium_init() < 0 || podpis.size() != crypto_sign_BYTES ||
        klic.size() != crypto_sign_PUBLICKEYBYTES) {
        return false;
    }
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(podpis.constData()),
                                       reinterpret_cast<const unsigned char*>(data.constData()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char*>(klic.constData())) ==
           0;
}

void rozbal(const QString& archiv, const QString& cil) {
    int kod = 0;
    // zip_discard() closes the archive without writing anything back, on the error paths too.
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(
        zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &kod),
        &zip_discard);
    if (!zip) {
        chyba(QStringLiteral("archiv není platný zip"));
    }
    const zip_int64_t pocet = zip_get_num_entries(zip.get(), 0);
    std::vector<Polozka> polozky;
    QHash<QString, Polozka> podleNazvu;
    QSet<QString> slozky;
    quint64 celkem = 0;
    for (zip_int64_t i = 0; i < pocet; ++i) {
        Polozka p;
        p.index = static_cast<zip_uint64_t>(i);
        const char* nazev = zip_get_name(zip.get(), p.index, ZIP_FL_ENC_GUESS);
        if (nazev == nullptr) {
            chyba(QStringLiteral("archiv má nečitelný název položky"));
        }
        const QString surovy = QString::fromUtf8(nazev);
        const QStringList c = casti(surovy);
        // The joined name has no trailing slash, so "bin" and "bin/" become the same key and count
        // as a duplicate.
        p.nazev = c.join(QLatin1Char('/'));
        zip_stat_t stat;
        if (zip_stat_index(zip.get(), p.index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            chyba(QStringLiteral("položku „%1“ archivu nejde číst").arg(p.nazev));
        }
        p.velikost = stat.size;
        zip_uint8_t system = 0;
        zip_uint32_t atributy = 0;
        zip_file_get_external_attributes(zip.get(), p.index, 0, &system, &atributy);
        // Entries made on Unix keep st_mode in the upper 16 bits: 0x81ED0000 gives 0100755, an
        // executable regular file. For others the mode is 0, and only a trailing slash marks a
        // folder.
        const mode_t mod = system == ZIP_OPSYS_UNIX ? static_cast<mode_t>(atributy >> 16) : 0;
        if (surovy.endsWith(QLatin1Char('/')) || S_ISDIR(mod)) {
            p.druh = Polozka::Druh::slozka;
            slozky.insert(p.nazev);
        } else if (S_ISLNK(mod)) {
            p.druh = Polozka::Druh::odkaz;
            if (p.velikost > 4096) {
                chyba(QStringLiteral("odkaz „%1“ archivu je příliš dlouhý").arg(p.nazev));
            }
            p.cil = obsahPolozky(zip.get(), p);
        } else if (mod != 0 && !S_ISREG(mod)) {
            // A mode with permission bits but no file type is refused here as well; only a mode of
            // 0 passes as a plain file.
            chyba(QStringLiteral("archiv obsahuje zvláštní soubor „%1“").arg(p.nazev));
        }
        // Records the parent folders the name implies: "a/b/c" adds "a" and "a/b", so links may
        // end at folders without an entry of their own.
        for (qsizetype n = 1; n < c.size(); ++n) {
            slozky.insert(QStringList(c.mid(0, n)).join(QLatin1Char('/')));
        }
        // Any execute bit gives 0755, otherwise 0644; setuid and group or world write bits are not
        // carried over.
        p.prava = (mod & 0111) ? 0755 : 0644;
        celkem += p.velikost;
        if (celkem > nejvyseBajtu) {
            chyba(QStringLiteral("archiv je po rozbalení větší než 4 GiB"));
        }
        if (podleNazvu.contains(p.nazev)) {
            chyba(QStringLiteral("archiv obsahuje „%1“ dvakrát").arg(p.nazev));
        }
        podleNazvu.insert(p.nazev, p);
        polozky.push_back(p);
    }
    // A second pass, since a link may come later in the archive than the entries that lead through
    // it or the links that point at it.
    for (const Polozka& p : polozky) {
        QStringList c = p.nazev.split(QLatin1Char('/'));
        for (qsizetype n = 1; n < c.size(); ++n) {
            // A parent without its own entry yields a default Polozka, whose kind is a file, so it
            // passes.
            if (podleNazvu.value(QStringList(c.mid(0, n)).join(QLatin1Char('/'))).druh ==
                Polozka::Druh::odkaz) {
                chyba(QStringLiteral("archiv vede cestu „%1“ přes odkaz").arg(p.nazev));
            }
        }
        // vedeDovnitr() would skip the empty first part of "/x" and take it as relative, and would
        // accept an empty target, so both are refused beforehand. symlink() would cut a target at
        // a zero byte.
        if (p.druh == Polozka::Druh::odkaz &&
            (p.cil.isEmpty() || p.cil.startsWith('/') || p.cil.contains('\0') ||
             !vedeDovnitr(p.nazev, podleNazvu, slozky))) {
            chyba(QStringLiteral("odkaz „%1“ archivu vede mimo složku").arg(p.nazev));
        }
    }

    // mkdir() fails when the folder exists, so the cleanup below removes only a tree this call
    // began.
    if (::mkdir(QFile::encodeName(cil).constData(), 0755) != 0) {
        chyba(QStringLiteral("složku pro rozbalení nejde vytvořit"));
    }
    QDir koren(cil);
    try {
        zapisStrom(zip.get(), polozky, koren);
    } catch (const ChybaInstalace&) {
        koren.removeRecursively();
        throw;
    }
}

QString pracovniSlozka(const QString& instalace) {
    // mkdtemp() replaces the X's in this buffer and creates the folder with mode 0700. Being
    // inside the installation lets SouboryInstalace::vymen() move files by rename, which cannot
    // cross file systems.
    QByteArray sablona = QFile::encodeName(QDir::cleanPath(instalace) +
                                           QStringLiteral("/.kvelo-aktualizace-XXXXXX"));
    if (::mkdtemp(sablona.data()) == nullptr) {
        chyba(QStringLiteral("pracovní složku v instalaci nejde vytvořit: ") +
              QString::fromLocal8Bit(std::strerror(errno)));
    }
    return QFile::decodeName(sablona);
}

}  // namespace kvelo::InstalaceAktualizace
