/*
 * Turns a phone folder into a list with one transcript per id, and gives a cheap signature by
 * which a caller can tell that the folder changed. A listing takes the sorted names, sets aside
 * what is waiting or unreadable, and parses a file just when its size or time differs from what an
 * earlier listing remembered. That memory is shared by the whole process and guarded by one mutex,
 * held while it is copied out and written back but not while files are read. The signature uses
 * the same names and file states, yet neither parses nor touches the memory.
 */
#include "iphone/PrevzetiIPhone.h"

#include "core/Identita.h"
#include "core/Mutex.h"
#include "core/SouborZvenku.h"
#include "core/VychoziSlozka.h"
#include "store/OdlozeneSoubory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <dirent.h>
#include <algorithm>
#include <map>

// The phone's folder: where it is, what it holds, and how cheaply to tell
// that it changed.
namespace kvelo::PrevzetiIPhone {

namespace {

const QString pripona = QStringLiteral(".md");
// Who the log lines about skipped files name.
const QString kdo = QStringLiteral("iPhone");
const QString zastupnyPrefix = QStringLiteral(".");
const QString zastupnaPripona = QStringLiteral(".icloud");

// What a listing learnt of a file it read; files that could not be taken are
// never kept, so they are read again by every listing until they change.
struct Znamy {
    // Size and time together decide whether the entry still holds: both must equal the file's
    // present state, or the file is read again. The path is the key of the hash, not a field.
    qint64 velikost = 0;
    double zmena = 0;
    QString id;
    QString nazev;
    QString otisk;
    bool zIPhonu = false;
};

struct Znami {
    Mutex zamek;
    QHash<QString, Znamy> soubory KVELO_GUARDED_BY(zamek);
    int prectenoPosledne KVELO_GUARDED_BY(zamek) = 0;
};

// Made on first use; the language makes that first call thread-safe, so listings on several
// threads get the same object.
Znami& znami() {
    static Znami z;
    return z;
}

// canonicalFilePath() gives an empty string for a path that does not exist. The cleaned absolute
// path then stands in, so two missing folders are not taken for equal just because both came out
// empty.
QString bezOdkazu(const QString& cesta) {
    const QString kanonicka = QFileInfo(cesta).canonicalFilePath();
    return kanonicka.isEmpty() ? QDir::cleanPath(QFileInfo(cesta).absoluteFilePath()) : kanonicka;
}

// The entries of a folder by name.
struct Polozky {
    QStringList platne;
    // Names that are not UTF-8: no path made of their text would reach them.
    QStringList neplatne;
};

// Every entry of the folder, hidden ones included, sorted by name; nothing
// when the folder cannot be listed.
std::optional<Polozky> jmena(const QString& slozka) {
    DIR* d = ::opendir(QFile::encodeName(slozka).constData());
    if (d == nullptr) {
        return std::nullopt;
    }
    Polozky polozky;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray bajty(e->d_name);
        if (bajty == "." || bajty == "..") {
            continue;
        }
        // Encoding the decoded name back shows whether decoding lost anything. A byte such as 0xFF
        // becomes a replacement character, which encodes to other bytes, so the name goes among
        // the invalid ones.
        const QString jmeno = QFile::decodeName(bajty);
        (QFile::encodeName(jmeno) == bajty ? polozky.platne : polozky.neplatne).append(jmeno);
    }
    ::closedir(d);
    // readdir() promises no order. Without the sort an untouched folder could give a different
    // signature each time.
    std::sort(polozky.platne.begin(), polozky.platne.end());
    std::sort(polozky.neplatne.begin(), polozky.neplatne.end());
    return polozky;
}

// The last suffix counts, in either case: "a.b.MD" is a transcript, "a.md.txt" is not.
bool jePrepis(const QString& jmeno) {
    return QFileInfo(jmeno).suffix().toLower() == QStringLiteral("md");
}

// The counter goes up before the read, so failed attempts count too. Nothing comes back when the
// bytes cannot be had, are not valid UTF-8 or do not parse as a transcript.
std::optional<Soubor> precti(const QString& url, double zmena, int& precteno) {
    ++precteno;
    std::optional<Prepis> prepis;
    QString otiskBajtu;
    {
        // The bytes go before the next file is read: a folder of long
        // transcripts never sits in memory at once.
        const std::optional<QByteArray> bajty = nactiBajty(url);
        if (!bajty) {
            return std::nullopt;
        }
        QStringDecoder dekoder(QStringDecoder::Utf8);
        // The decoder replaces bad bytes instead of stopping, so its error flag has to be asked
        // after decoding and before the text is parsed.
        QString text = dekoder.decode(*bajty);
        if (dekoder.hasError()) {
            return std::nullopt;
        }
        prepis = Prepis::parsuj(std::move(text), url);
        // Taken from the raw bytes, not from the decoded text, so it stands for exactly what was
        // in the file.
        otiskBajtu = otisk(*bajty);
    }
    if (!prepis) {
        return std::nullopt;
    }
    return Soubor{url,   prepis->id, prepis->nazev,
                  zmena, otiskBajtu, prepis->zdroj == QStringLiteral("iphone")};
}

// Of several files with one id the newest wins; on equal times the greater
// path.
bool novejsi(const Soubor& a, const Soubor& b) {
    // Serves as the "less than" of std::min_element, so the smallest element is the winner: with
    // equal times "b.md" comes before "a.md" and is chosen.
    return a.zmena != b.zmena ? a.zmena > b.zmena : a.url > b.url;
}

}  // namespace

// Reads the file anew, so the bytes may be later than those `otisk` was computed from.
std::optional<QByteArray> Soubor::nacti(QString* chyba) const {
    return nactiBajty(url, chyba);
}

// A file over the transcript size limit or reached through a link is refused. `chyba` is written
// on failure alone and keeps its old text otherwise.
std::optional<QByteArray> nactiBajty(const QString& url, QString* chyba) {
    SouborZvenku::Vysledek v =
        SouborZvenku::cti(url, Prepis::nejvetsiSoubor, kdo, SouborZvenku::Odkaz::odmitnout);
    if (!v.data && chyba) {
        *chyba = v.popis;
    }
    return std::move(v.data);
}

std::optional<QString> zdroj() {
    const auto kontejner = VychoziSlozka::najdiKontejner();
    if (!kontejner) {
        return std::nullopt;
    }
    return zdroj(*kontejner);
}

QString zdroj(const QString& kontejner) {
    return QDir::cleanPath(kontejner + QStringLiteral("/Documents/") + projekt);
}

// Both sides are resolved first, so a project folder in the library that is a link to the phone's
// folder counts as the same place.
bool jeVKnihovne(const QString& zdroj, const QString& knihovna) {
    return bezOdkazu(zdroj) == bezOdkazu(knihovna + QLatin1Char('/') + projekt);
}

QString otisk(const QByteArray& bajty) {
    return QString::fromLatin1(QCryptographicHash::hash(bajty, QCryptographicHash::Sha256).toHex());
}

bool maKonflikt(const QString& url) {
    if (!Identita::jeOstra()) {
        if (const auto test = testKonflikt.kopie()) {
            return test(url);
        }
    }
    return false;
}

Vypis prectiZrcadlo(const QString& slozka) {
    const std::optional<Polozky> polozky = jmena(slozka);
    // Leaves before the memory is touched: a folder that cannot be listed for a while does not
    // lose what was learnt of its files.
    if (!polozky) {
        return {};
    }
    const QStringList& vse = polozky->platne;
    const QString predpona = QDir::cleanPath(slozka) + QLatin1Char('/');
    QHash<QString, Znamy> drive;
    {
        // The lock ends with this block. The slow reading below works on the copy and does not
        // hold up another listing.
        const Zamek z(znami().zamek);
        drive = znami().soubory;
    }
    QHash<QString, Znamy> cerstve;
    std::map<QString, QList<Soubor>> podleId;
    Stav stav;
    int precteno = 0;

    for (const QString& jmeno : polozky->neplatne) {
        if (jePrepis(jmeno)) {
            ++stav.necitelne;
            SouborZvenku::nahlasPreskoceny(kdo, predpona + jmeno,
                                           QStringLiteral("jméno není platné UTF-8"));
        }
    }
    for (const QString& jmeno : vse) {
        const QString url = predpona + jmeno;
        if (jmeno.startsWith(zastupnyPrefix)) {
            // A placeholder ".name.md.icloud" stands for "name.md" not yet
            // downloaded.
            if (jmeno.endsWith(zastupnaPripona) &&
                jmeno.size() > zastupnyPrefix.size() + zastupnaPripona.size()) {
                // For ".name.md.icloud", 15 characters long, this takes 15 - 1 - 7 = 7 characters
                // from position 1: "name.md". The length test above ensures at least one character
                // is left.
                const QString puvodni = jmeno.mid(1, jmeno.size() - 1 - zastupnaPripona.size());
                if (puvodni.toLower().endsWith(pripona)) {
                    ++stav.ceka;
                    Sklad::stahni(predpona + puvodni);
                }
            }
            continue;
        }
        if (!jePrepis(jmeno)) {
            continue;
        }
        const auto info = Sklad::stavSouboru(url);
        if (!info) {
            continue;
        }
        // Only the folder's own files are taken: a link may lead to any
        // file of the computer, which the phone never wrote.
        if (info->odkaz) {
            ++stav.necitelne;
            SouborZvenku::nahlasPreskoceny(kdo, url, QStringLiteral("je to symbolický odkaz"));
            continue;
        }
        // Comes after the link test, so a link does not start a download, and before the size
        // test, so a postponed file counts as waiting whatever size it reports.
        if (info->odlozeny) {
            ++stav.ceka;
            Sklad::stahni(url);
            continue;
        }
        if (info->velikost == 0) {
            ++stav.necitelne;
            continue;
        }
        // Adds to the count but does not drop the file, which may still be the one chosen for its
        // id.
        if (maKonflikt(url)) {
            ++stav.konflikty;
        }
        const auto znamy = drive.constFind(url);
        // The times are compared exactly, without tolerance: any difference costs one more read,
        // while a tolerance could hide a change.
        if (znamy != drive.cend() && znamy->velikost == info->velikost &&
            znamy->zmena == info->zmena) {
            cerstve.insert(url, *znamy);
            podleId[znamy->id].append(
                Soubor{url, znamy->id, znamy->nazev, info->zmena, znamy->otisk, znamy->zIPhonu});
            continue;
        }
        const std::optional<Soubor> soubor = precti(url, info->zmena, precteno);
        if (!soubor) {
            ++stav.necitelne;
            continue;
        }
        // Stores the state from before the read. If the file is rewritten in between, its new size
        // or time will not match this entry and the next listing reads it again.
        cerstve.insert(url, Znamy{info->velikost, info->zmena, soubor->id, soubor->nazev,
                                  soubor->otisk, soubor->zIPhonu});
        podleId[soubor->id].append(*soubor);
    }

    Vypis vypis;
    // The map is ordered, so the result comes sorted by id, not by file name. Each list has at
    // least one file; three files with one id give one result and add two conflicts.
    for (const auto& [id, soubory] : podleId) {
        vypis.soubory.append(*std::min_element(soubory.cbegin(), soubory.cend(), novejsi));
        stav.konflikty += static_cast<int>(soubory.size()) - 1;
    }
    vypis.stav = stav;

    const Zamek z(znami().zamek);
    // Forgets this folder's old entries, so deleted files do not pile up, and keeps those of other
    // folders. The slash ending the prefix keeps "/a/b/" from matching "/a/bc/x.md".
    for (auto it = znami().soubory.begin(); it != znami().soubory.end();) {
        it = it.key().startsWith(predpona) ? znami().soubory.erase(it) : std::next(it);
    }
    znami().soubory.insert(cerstve);
    znami().prectenoPosledne = precteno;
    return vypis;
}

// Counts the reads of the last listing that finished, whichever folder it was for; 0 means that
// everything came from memory.
int prectenoPosledne() {
    const Zamek z(znami().zamek);
    return znami().prectenoPosledne;
}

// Covers every entry, placeholders and other files included, so a placeholder giving way to its
// file changes the result. A folder that cannot be listed gives the same empty text as an empty
// one.
QString podpis(const QString& slozka) {
    const Polozky polozky = jmena(slozka).value_or(Polozky());
    const QStringList vse = polozky.platne + polozky.neplatne;
    QStringList radky;
    radky.reserve(vse.size());
    const QString predpona = QDir::cleanPath(slozka) + QLatin1Char('/');
    for (const QString& jmeno : vse) {
        const auto info = Sklad::stavSouboru(predpona + jmeno);
        // One row per entry, such as "a.md|120|5.5|0". A missing state is written as size -1,
        // which differs from an empty file's 0, and the shortest exact form of the time keeps two
        // different times from printing alike.
        radky.append(
            jmeno + QLatin1Char('|') + QString::number(info ? info->velikost : -1) +
            QLatin1Char('|') +
            QString::number(info ? info->zmena : 0.0, 'g', QLocale::FloatingPointShortest) +
            QLatin1Char('|') + QLatin1Char(info && info->odlozeny ? '1' : '0'));
    }
    return radky.join(QLatin1Char('\n'));
}

}  // namespace kvelo::PrevzetiIPhone
