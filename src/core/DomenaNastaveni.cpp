/*
 * Keeps one domain of settings as a JSON object in a file of its own, with a copy in memory. Reads
 * go through obsah(), which compares the file's fingerprint and parses it again only after a
 * change, so writes by other processes show up. The typed getters give nullopt for a missing key
 * and for a value of another type. Every write ends in zmen(), which takes the mutex and then the
 * file lock, reads the file afresh, applies the changes, replaces the file and updates the copy.
 * The mutex guards the copy, its fingerprint and the loaded flag together.
 */
#include "core/DomenaNastaveni.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/JsonZapis.h"
#include "core/Log.h"
#include "core/ZamekSouboru.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace kvelo {

namespace {

// JSON has no date type, so a date is stored as an object with this single key; a plain text that
// looks like a date thus stays a text. The key is part of the file format.
const QString klicData = QStringLiteral("datum");

// Reads the whole file through one descriptor and takes the identity of what
// was read from that same descriptor, so a replacement between the two steps
// cannot be mistaken for the content read.
struct Bajty {
    QByteArray obsah;
    struct stat st {};
};

std::optional<Bajty> prectiBajty(const QByteArray& cesta) {
    const int fd = ::open(cesta.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    Bajty b;
    if (::fstat(fd, &b.st) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    char blok[16384];
    for (;;) {
        const ssize_t n = ::read(fd, blok, sizeof blok);
        // A signal may interrupt the read before any data came; without the retry the content
        // would be cut short.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        b.obsah.append(blok, n);
    }
    ::close(fd);
    return b;
}

}  // namespace

bool DomenaNastaveni::Otisk::operator==(const Otisk& o) const {
    // The inode reveals a file replaced by renaming, the change time an edit in place that kept
    // the size.
    return zarizeni == o.zarizeni && inode == o.inode && velikost == o.velikost &&
           zmena.tv_sec == o.zmena.tv_sec && zmena.tv_nsec == o.zmena.tv_nsec;
}

// The name becomes a file name, so a slash must not get in, and the ban on a leading dot excludes
// ".." and hidden files. All allowed characters take one byte: 200 of them with ".json" make 205,
// within the usual limit of 255.
bool DomenaNastaveni::jePlatnyNazev(const QString& nazev) {
    if (nazev.isEmpty() || nazev.size() > 200 || nazev.startsWith(QLatin1Char('.'))) {
        return false;
    }
    for (const QChar z : nazev) {
        const bool povoleny = (z >= u'a' && z <= u'z') || (z >= u'A' && z <= u'Z') ||
                              (z >= u'0' && z <= u'9') || z == u'.' || z == u'-' || z == u'_';
        if (!povoleny) {
            return false;
        }
    }
    return true;
}

QString DomenaNastaveni::slozka() {
    return Cesty::konfigurace() + QStringLiteral("/kvelo");
}

// An invalid name gives nullptr, which callers must check. The file is not read here but at the
// first access to a value.
std::unique_ptr<DomenaNastaveni> DomenaNastaveni::otevri(const QString& nazev) {
    if (!jePlatnyNazev(nazev)) {
        return nullptr;
    }
    return std::unique_ptr<DomenaNastaveni>(
        new DomenaNastaveni(nazev, slozka() + QLatin1Char('/') + nazev + QStringLiteral(".json")));
}

DomenaNastaveni::DomenaNastaveni(QString nazev, QString soubor)
    : nazev_(std::move(nazev)), soubor_(std::move(soubor)) {}

// No fingerprint stands for a file that cannot be examined, mostly a missing one. Two such results
// compare equal, so a file that stays missing is not read again and again.
std::optional<DomenaNastaveni::Otisk> DomenaNastaveni::otiskSouboru(const QByteArray& cesta) {
    struct stat st {};
    if (::stat(cesta.constData(), &st) != 0) {
        return std::nullopt;
    }
    return Otisk{st.st_dev, st.st_ino, st.st_size, st.st_ctim};
}

// Three outcomes: an unreadable file gives an empty object without a fingerprint, a damaged one an
// empty object with a fingerprint and the damage flag, a good one its content. An empty file
// counts as damaged, since it holds no object.
DomenaNastaveni::Precteno DomenaNastaveni::prectiSoubor() const {
    Precteno p;
    const auto bajty = prectiBajty(QFile::encodeName(soubor_));
    if (!bajty) {
        return p;
    }
    p.otisk = Otisk{bajty->st.st_dev, bajty->st.st_ino, bajty->st.st_size, bajty->st.st_ctim};
    QJsonParseError chyba{};
    const QJsonDocument dokument = QJsonDocument::fromJson(bajty->obsah, &chyba);
    if (chyba.error != QJsonParseError::NoError || !dokument.isObject()) {
        p.poskozeny = true;
        return p;
    }
    p.obsah = dokument.object();
    return p;
}

QJsonObject DomenaNastaveni::obsah() const {
    const QMutexLocker zamek(&zamek_);
    const auto otisk = otiskSouboru(QFile::encodeName(soubor_));
    if (!nacteno_ || otisk != otisk_) {
        Precteno p = prectiSoubor();
        obsah_ = std::move(p.obsah);
        // The fingerprint comes from the read, not from the check above: if the file was replaced
        // in between, content and fingerprint still belong together.
        otisk_ = p.otisk;
        nacteno_ = true;
    }
    return obsah_;
}

QJsonValue DomenaNastaveni::hodnota(const QString& klic) const {
    return obsah().value(klic);
}

bool DomenaNastaveni::ma(const QString& klic) const {
    // True also for a key that holds null or a type the getters reject.
    return obsah().contains(klic);
}

namespace {

// The typed readers over one stored value.
std::optional<qint64> celeCisloZ(const QJsonValue& v) {
    // A number with a fraction, or one beyond the exact range, is no integer.
    if (!v.isDouble() || v.toInteger(0) != v.toInteger(1)) {
        return std::nullopt;
    }
    return v.toInteger();
}

std::optional<bool> logickaZ(const QJsonValue& v) {
    if (!v.isBool()) {
        return std::nullopt;
    }
    return v.toBool();
}

std::optional<QString> textZ(const QJsonValue& v) {
    if (!v.isString()) {
        return std::nullopt;
    }
    return v.toString();
}

std::optional<QDateTime> datumZ(const QJsonValue& v) {
    const QJsonObject o = v.toObject();
    // Exactly one key is required, so an object that merely contains a date among other things is
    // not taken for one.
    if (!v.isObject() || o.size() != 1 || !o.value(klicData).isString()) {
        return std::nullopt;
    }
    const QDateTime datum = QDateTime::fromString(o.value(klicData).toString(), Qt::ISODateWithMs);
    if (!datum.isValid()) {
        return std::nullopt;
    }
    return datum;
}

std::optional<QStringList> textyZ(const QJsonValue& v) {
    if (!v.isArray()) {
        return std::nullopt;
    }
    QStringList seznam;
    for (const QJsonValue prvek : v.toArray()) {
        if (!prvek.isString()) {
            // One element of another type rejects the whole list; an empty array is a valid empty
            // list.
            return std::nullopt;
        }
        seznam.append(prvek.toString());
    }
    return seznam;
}

}  // namespace

std::optional<qint64> DomenaNastaveni::celeCislo(const QString& klic) const {
    return celeCisloZ(hodnota(klic));
}

std::optional<bool> DomenaNastaveni::logicka(const QString& klic) const {
    return logickaZ(hodnota(klic));
}

std::optional<QString> DomenaNastaveni::text(const QString& klic) const {
    return textZ(hodnota(klic));
}

std::optional<QDateTime> DomenaNastaveni::datum(const QString& klic) const {
    return datumZ(hodnota(klic));
}

std::optional<QStringList> DomenaNastaveni::texty(const QString& klic) const {
    return textyZ(hodnota(klic));
}

// The readers accept disjoint kinds of values, so at most one matches. A missing key, a fraction
// or a mixed array gives an invalid variant, and uloz() answers such a variant by removing the
// key.
QVariant DomenaNastaveni::ulozena(const QString& klic) const {
    const QJsonValue v = hodnota(klic);
    if (const auto b = logickaZ(v)) {
        return *b;
    }
    if (const auto c = celeCisloZ(v)) {
        return *c;
    }
    if (const auto d = datumZ(v)) {
        return *d;
    }
    if (const auto t = textZ(v)) {
        return *t;
    }
    if (const auto t = textyZ(v)) {
        return *t;
    }
    return {};
}

QJsonValue DomenaNastaveni::hodnotaData(const QDateTime& datum) {
    // Times are normalised to UTC with milliseconds: 14:00:00.250 at UTC+2 is stored as
    // 12:00:00.250Z, so the original offset is not kept.
    return QJsonObject{{klicData, datum.toUTC().toString(Qt::ISODateWithMs)}};
}

void DomenaNastaveni::nastavCeleCislo(const QString& klic, qint64 hodnota) {
    zmen({{klic, QJsonValue(hodnota)}});
}

void DomenaNastaveni::nastavLogickou(const QString& klic, bool hodnota) {
    zmen({{klic, QJsonValue(hodnota)}});
}

void DomenaNastaveni::nastavText(const QString& klic, const QString& hodnota) {
    zmen({{klic, QJsonValue(hodnota)}});
}

void DomenaNastaveni::nastavDatum(const QString& klic, const QDateTime& hodnota) {
    zmen({{klic, hodnotaData(hodnota)}});
}

void DomenaNastaveni::nastavTexty(const QString& klic, const QStringList& hodnota) {
    zmen({{klic, QJsonArray::fromStringList(hodnota)}});
}

void DomenaNastaveni::odeber(const QString& klic) {
    // A change without a value tells zmen() to remove the key.
    zmen({{klic, std::nullopt}});
}

void DomenaNastaveni::uloz(const QString& klic, const QVariant& hodnota) {
    switch (hodnota.typeId()) {
        case QMetaType::Bool:
            nastavLogickou(klic, hodnota.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            nastavCeleCislo(klic, hodnota.toLongLong());
            break;
        case QMetaType::QString:
            nastavText(klic, hodnota.toString());
            break;
        case QMetaType::QDateTime:
            nastavDatum(klic, hodnota.toDateTime());
            break;
        case QMetaType::QStringList:
            nastavTexty(klic, hodnota.toStringList());
            break;
        // Covers the invalid variant and also types without a setter, such as a double: the key is
        // removed, not left at its old value.
        default:
            odeber(klic);
    }
}

namespace {

QList<QPair<QString, std::optional<QJsonValue>>> zmenyZ(
    const QList<QPair<QString, QJsonValue>>& hodnoty) {
    QList<QPair<QString, std::optional<QJsonValue>>> zmeny;
    for (const auto& [klic, hodnota] : hodnoty) {
        zmeny.append({klic, hodnota});
    }
    return zmeny;
}

}  // namespace

// All the values go into one replacement of the file, so they reach the disk together or not at
// all.
void DomenaNastaveni::zapis(const QList<QPair<QString, QJsonValue>>& hodnoty) {
    zmen(zmenyZ(hodnoty));
}

// Writes the values only if the key is absent. The test runs under the same file lock as the
// write, so of two processes using this at once the second finds what the first wrote. The key
// guards the write only if it is itself among the values.
bool DomenaNastaveni::zapisBez(const QString& klic,
                               const QList<QPair<QString, QJsonValue>>& hodnoty) {
    return zmen(zmenyZ(hodnoty), &klic);
}

bool DomenaNastaveni::zmen(const QList<QPair<QString, std::optional<QJsonValue>>>& zmeny,
                           const QString* jenBez) {
    const QMutexLocker zamek(&zamek_);
    // The folder's lock serialises writers of all processes; what is on disk
    // now, not this process's copy, is what the change applies to.
    QDir().mkpath(slozka());
    const ZamekSouboru::Drzeni drzeni(soubor_);
    // If another process has added key A since the last read here, writing B from the old copy
    // would drop A; the fresh read keeps both.
    Precteno p = prectiSoubor();
    if (jenBez && p.obsah.contains(*jenBez)) {
        // The refused write still refreshes the copy, so the getters at once see the key that
        // blocked it.
        obsah_ = std::move(p.obsah);
        otisk_ = p.otisk;
        nacteno_ = true;
        return false;
    }
    // Changes apply in list order, so the last one for a repeated key wins.
    for (const auto& [klic, hodnota] : zmeny) {
        if (hodnota) {
            p.obsah.insert(klic, *hodnota);
        } else {
            p.obsah.remove(klic);
        }
    }
    // A damaged file is replaced only once a copy of it is set aside: the
    // copy is all that is left of the user's settings. Without one the change
    // holds in this process only.
    if (p.poskozeny && !QFile::copy(soubor_, soubor_ + QStringLiteral(".poskozeny-") +
                                                 Format::idSeance(Hodiny::ted()))) {
        log(QStringLiteral("Nastavení: poškozenou doménu %1 nejde zálohovat, soubor se nepřepisuje")
                .arg(nazev_));
        // With the unchanged file's fingerprint, obsah() takes the copy in memory as current and
        // serves the change from there, until the file changes or another write reads it again.
        otisk_ = p.otisk;
    } else {
        try {
            zapisAtomicky(soubor_, Json::zapis(p.obsah), 0600);
            // The replacement has a new fingerprint; keeping the old one would make the next read
            // parse the file just written.
            otisk_ = otiskSouboru(QFile::encodeName(soubor_));
        } catch (const ChybaZapisu& chyba) {
            log(QStringLiteral("Nastavení: zápis domény %1 selhal (%2)")
                    .arg(nazev_, QString::fromLocal8Bit(chyba.what())));
            // The file keeps its old content, so as above its old fingerprint makes the getters
            // serve the change from memory.
            otisk_ = p.otisk;
        }
    }
    obsah_ = std::move(p.obsah);
    nacteno_ = true;
    // True means that the changes were applied to the copy; a failed write to the disk is only
    // logged.
    return true;
}

}  // namespace kvelo
