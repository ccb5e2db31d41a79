#include "mcp/MCPIndex.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Log.h"
#include "core/Mutex.h"
#include "core/Paralelne.h"
#include "core/SoukromaSlozka.h"
#include "core/Unicode.h"
#include "mcp/SlozenyText.h"
#include "store/HlavickyCache.h"
#include "store/OdlozeneSoubory.h"
#include "store/Sklad.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kvelo::MCPIndex {

namespace {

constexpr char znacka[8] = {'K', 'V', 'E', 'L', 'O', 'M', 'C', 'P'};
// Raised whenever what a record may hold narrows (an id's length, the
// front matter's bytes), so that a server never lists what an earlier build
// let into its index.
constexpr quint32 verze = 6;
constexpr qint64 delkaZahlavi = 24;
// The private file is copied into the index in the support folder once it
// holds this much, so that a process that goes on for long does not keep a
// second copy of the library's text beside the index.
constexpr qint64 prelitoNejvys = 8 << 20;
// A file whose modification or change time lies this close to the moment it
// was read may change again within the same tick of the file system's clock
// without any of its times changing: it is read again at the next call. The
// kernel's clock for file times ticks at most every 10 ms; a file system
// that keeps whole seconds only (its times have no nanoseconds) may keep two.
constexpr qint64 nejistaDobaNs = 100'000'000;
constexpr qint64 nejistaDobaHrubychNs = 2'000'000'000;

// A title and a summary as long as a list line can use: the longest title
// a client may give (rename_transcript) and the longest summary naming
// writes. A hand-made file may hold megabytes there, which every listing
// and search would otherwise carry whole.
constexpr qsizetype nejdelsiNazev = 200;
constexpr qsizetype nejdelsiPopis = 300;

QString zkraceny(const QString& text, qsizetype znaku) {
    // Only a text of more UTF-16 units than the limit can hold more
    // characters; the common short one is not walked.
    if (text.size() <= znaku) {
        return text;
    }
    const QString zacatek = Unicode::prvniZnaky(text, znaku);
    return zacatek.size() == text.size() ? text : zacatek + QStringLiteral("…");
}

// The record the index keeps and lists, with its title and summary cut.
std::optional<Prepis> proSeznam(std::optional<Prepis> prepis) {
    if (prepis) {
        prepis->nazev = zkraceny(prepis->nazev, nejdelsiNazev);
        if (prepis->popis) {
            prepis->popis = zkraceny(*prepis->popis, nejdelsiPopis);
        }
    }
    return prepis;
}

QString poskozeny() {
    return QStringLiteral("MCP: index knihovny je poškozený, sestavuji ho znovu");
}

bool jisty(qint64 cas, qint64 ted) {
    return cas + (cas % 1'000'000'000 == 0 ? nejistaDobaHrubychNs : nejistaDobaNs) < ted;
}

qint64 ns(const timespec& cas) {
    return static_cast<qint64>(cas.tv_sec) * 1'000'000'000 + cas.tv_nsec;
}

qint64 tedNs() {
    timespec cas{};
    ::clock_gettime(CLOCK_REALTIME, &cas);
    return ns(cas);
}

// What a file is at one moment, as far as its status tells.
struct Otisk {
    quint64 zarizeni = 0;
    quint64 inode = 0;
    qint64 velikost = 0;
    qint64 zmena = 0;
    qint64 stav = 0;

    friend bool operator==(const Otisk&, const Otisk&) = default;
};

// The file that a name in a folder names, links followed.
std::optional<Otisk> otisk(int slozka, const char* jmeno, bool& odkaz) {
    struct stat info {};
    if (::fstatat(slozka, jmeno, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return std::nullopt;
    }
    odkaz = S_ISLNK(info.st_mode);
    if (odkaz && ::fstatat(slozka, jmeno, &info, 0) != 0) {
        return std::nullopt;
    }
    return Otisk{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino),
                 static_cast<qint64>(info.st_size), ns(info.st_mtim), ns(info.st_ctim)};
}

// What a walk found of one file when it read its status.
struct Nalez {
    QString cesta;
    // Its place in the walk.
    size_t poradi = 0;
    // The moment before the status was read.
    qint64 ted = 0;
    bool odkaz = false;
    std::optional<Otisk> otisk;
};

// The file named `jmeno` in the folder `slozka`, its path `cesta`.
Nalez prohlidka(const QString& cesta, int slozka, const char* jmeno, size_t poradi) {
    Nalez n{cesta, poradi, tedNs()};
    n.otisk = otisk(slozka, jmeno, n.odkaz);
    return n;
}

// Where the texts of an entry lie.
enum class Zdroj : quint8 { zadny, ulozeny, prelity };

struct Zaznam {
    Otisk otisk;
    bool odkaz = false;
    // The file was not changed for a while before it was read.
    bool jisty = false;
    // The transcript; nothing for a file that is no transcript. Shared with
    // the listings handed out, and never changed: a changed file gets a new
    // entry.
    std::shared_ptr<const Prepis> prepis;
    // The instant of the transcript's date, so that a listing
    // sorts without asking the C library about the time zone for each.
    qint64 datumMs = 0;
    Zdroj zdroj = Zdroj::zadny;
    qint64 od = 0;
    qint64 delka = 0;
    // Of the texts, so that a damaged copy is never searched.
    quint64 kontrola = 0;
    // The file's place in the last walk that met it: of transcripts of the
    // same date, the store lists the one met first first. Each thread of a
    // walk writes its own entries.
    mutable size_t poradi = 0;
    // The last walk that found the file unchanged; the walk's threads mark
    // it at the same time, each its own entries.
    struct Kolo {
        Kolo() = default;
        Kolo(const Kolo& k) : cislo(k.cislo.load()) {}
        Kolo(Kolo&& k) noexcept : cislo(k.cislo.load()) {}
        Kolo& operator=(const Kolo& k) {
            cislo.store(k.cislo.load());
            return *this;
        }
        Kolo& operator=(Kolo&& k) noexcept {
            cislo.store(k.cislo.load());
            return *this;
        }
        mutable std::atomic<quint64> cislo{0};
    } videno;

    bool jePrepis() const { return prepis != nullptr; }
    const QString& id() const { return prepis->id; }
};

struct HashCesty {
    size_t operator()(const QString& cesta) const noexcept { return qHash(cesta); }
};

// The entries by their file's path. Each lies in a node of its own that
// never moves: a table that grows in steps would copy ten thousand entries
// of half a kilobyte several times over while a new server reads its index.
using Zaznamy = std::unordered_map<QString, Zaznam, HashCesty>;

// Orders dates as QDateTime does, an invalid one before every valid one.
qint64 okamzik(const QDateTime& datum) {
    return datum.isValid() ? datum.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

quint64 kontrolniSoucet(const QByteArray& data) {
    return qHashBits(data.constData(), static_cast<size_t>(data.size()), 0);
}

constexpr qsizetype delkaOtisku = sizeof(quint64);

// Of the table of entries: a damaged table is read as none.
QByteArray otiskTabulky(QByteArrayView tabulka) {
    const quint64 soucet = qHashBits(tabulka.data(), static_cast<size_t>(tabulka.size()), 0);
    return QByteArray(reinterpret_cast<const char*>(&soucet), sizeof soucet);
}

// Reads a stretch of an open file; nothing when it cannot be read whole.
std::optional<QByteArray> precti(int fd, qint64 od, qint64 delka) {
    QByteArray data(static_cast<qsizetype>(delka), Qt::Uninitialized);
    qint64 precteno = 0;
    while (precteno < delka) {
        const ssize_t n = ::pread(fd, data.data() + precteno, static_cast<size_t>(delka - precteno),
                                  od + precteno);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        precteno += n;
    }
    return data;
}

bool zapisNa(int fd, const QByteArray& data, qint64 od) {
    qint64 zapsano = 0;
    while (zapsano < data.size()) {
        const ssize_t n = ::pwrite(fd, data.constData() + zapsano,
                                   static_cast<size_t>(data.size() - zapsano), od + zapsano);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        zapsano += n;
    }
    return true;
}

class Popisovac {
public:
    Popisovac() = default;
    explicit Popisovac(int fd) : fd_(fd) {}
    ~Popisovac() { zavri(); }
    Popisovac(const Popisovac&) = delete;
    Popisovac& operator=(const Popisovac&) = delete;

    int fd() const { return fd_; }
    int pust() { return std::exchange(fd_, -1); }
    void nahrad(int fd) {
        zavri();
        fd_ = fd;
    }

private:
    void zavri() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

    int fd_ = -1;
};

// The index file in the layout of this machine, as the process has the
// values in memory: it is read at the start of every server, and nothing but
// this program on this computer reads it.
class Zapis {
public:
    explicit Zapis(QByteArray& data) : data_(data) {}

    template <typename T>
    Zapis& operator<<(const T& hodnota) {
        static_assert(std::is_trivially_copyable_v<T>);
        data_.append(reinterpret_cast<const char*>(&hodnota), sizeof hodnota);
        return *this;
    }
    Zapis& operator<<(QByteArrayView bajty) {
        data_.append(bajty);
        return *this;
    }
    Zapis& operator<<(const QString& text) {
        *this << static_cast<quint32>(text.size());
        data_.append(reinterpret_cast<const char*>(text.constData()),
                     text.size() * static_cast<qsizetype>(sizeof(QChar)));
        return *this;
    }
    Zapis& operator<<(const QStringList& texty) {
        *this << static_cast<quint32>(texty.size());
        for (const QString& text : texty) {
            *this << text;
        }
        return *this;
    }
    Zapis& operator<<(const std::optional<QString>& text) {
        return *this << text.has_value() << text.value_or(QString());
    }
    // The moment and how it was written, so that it reads back the same.
    Zapis& operator<<(const QDateTime& cas) {
        *this << cas.isValid();
        if (cas.isValid()) {
            const Qt::TimeSpec druh = cas.timeSpec();
            *this << cas.toMSecsSinceEpoch() << static_cast<qint32>(druh)
                  << static_cast<qint32>(druh == Qt::OffsetFromUTC ? cas.offsetFromUtc() : 0)
                  << (druh == Qt::TimeZone ? QString::fromLatin1(cas.timeZone().id()) : QString());
        }
        return *this;
    }

private:
    QByteArray& data_;
};

class Cteni {
public:
    // From `od` on, a place that an earlier read of the same data stood at.
    explicit Cteni(QByteArrayView data, qsizetype od = 0) : data_(data), pozice_(od) {}

    bool ok() const { return ok_; }
    bool naKonci() const { return ok_ && pozice_ == data_.size(); }
    qsizetype pozice() const { return pozice_; }
    // The next `bajtu` bytes, passed over; nothing when fewer are left.
    QByteArrayView kus(quint32 bajtu) {
        if (!zbyva(bajtu)) {
            return {};
        }
        const QByteArrayView vysledek = data_.sliced(pozice_, static_cast<qsizetype>(bajtu));
        pozice_ += static_cast<qsizetype>(bajtu);
        return vysledek;
    }

    template <typename T>
    Cteni& operator>>(T& hodnota) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (zbyva(sizeof hodnota)) {
            std::memcpy(&hodnota, data_.data() + pozice_, sizeof hodnota);
            pozice_ += static_cast<qsizetype>(sizeof hodnota);
        }
        return *this;
    }
    Cteni& operator>>(bool& hodnota) {
        quint8 bajt = 0;
        *this >> bajt;
        ok_ = ok_ && bajt <= 1;
        hodnota = bajt == 1;
        return *this;
    }
    Cteni& operator>>(QString& cil) { return ctiText(cil, &Cteni::vlastni); }
    Cteni& operator>>(QStringList& cil) { return ctiTexty(cil, &Cteni::vlastni); }
    Cteni& operator>>(std::optional<QString>& cil) { return ctiText(cil, &Cteni::vlastni); }

    // A text as `sdileni` makes it of the piece of the data it lies in,
    // which lives no longer than the data: a copy of its own (`vlastni`), or
    // an equal text that is shared.
    template <typename Sdileni>
    Cteni& ctiText(QString& cil, const Sdileni& sdileni) {
        quint32 delka = 0;
        *this >> delka;
        const size_t bajtu = static_cast<size_t>(delka) * sizeof(QChar);
        if (zbyva(bajtu)) {
            cil = sdileni(QString::fromRawData(
                reinterpret_cast<const QChar*>(data_.data() + pozice_),
                static_cast<qsizetype>(delka)));
            pozice_ += static_cast<qsizetype>(bajtu);
        }
        return *this;
    }
    template <typename Sdileni>
    Cteni& ctiTexty(QStringList& cil, const Sdileni& sdileni) {
        quint32 pocet = 0;
        *this >> pocet;
        cil.clear();
        for (quint32 i = 0; ok_ && i < pocet; ++i) {
            QString text;
            ctiText(text, sdileni);
            cil.append(std::move(text));
        }
        return *this;
    }
    template <typename Sdileni>
    Cteni& ctiText(std::optional<QString>& cil, const Sdileni& sdileni) {
        bool ma = false;
        QString hodnota;
        *this >> ma;
        ctiText(hodnota, sdileni);
        cil = ma ? std::optional<QString>(std::move(hodnota)) : std::nullopt;
        return *this;
    }
    static QString vlastni(const QString& kus) { return QString(kus.constData(), kus.size()); }
    Cteni& operator>>(QDateTime& cas) {
        qint64 instant = 0;
        return datum(cas, instant);
    }
    // With the instant that `okamzik` gives of the date, as it was written.
    Cteni& datum(QDateTime& cas, qint64& instant) {
        bool platny = false;
        *this >> platny;
        cas = QDateTime();
        instant = std::numeric_limits<qint64>::min();
        if (!platny) {
            return *this;
        }
        qint64 ms = 0;
        qint32 druh = 0;
        qint32 posun = 0;
        QString zona;
        *this >> ms >> druh >> posun >> zona;
        switch (static_cast<Qt::TimeSpec>(druh)) {
            case Qt::LocalTime:
                cas = QDateTime::fromMSecsSinceEpoch(ms);
                break;
            case Qt::UTC:
                cas = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
                break;
            case Qt::OffsetFromUTC:
                cas = QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, posun);
                break;
            case Qt::TimeZone:
                cas = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone(zona.toLatin1()));
                break;
        }
        ok_ = ok_ && cas.isValid();
        instant = ms;
        return *this;
    }

private:
    bool zbyva(size_t bajtu) {
        ok_ = ok_ && bajtu <= static_cast<size_t>(data_.size() - pozice_);
        return ok_;
    }

    QByteArrayView data_;
    qsizetype pozice_ = 0;
    bool ok_ = true;
};

// A transcript's fields besides its id.
QByteArray zbytek(const Prepis& p) {
    QByteArray data;
    Zapis(data) << p.nazev << p.projekt << p.datum << p.delka << p.zdroj << p.aplikace << p.popis
                << p.mluvci << p.url << p.navic;
    return data;
}

// Texts that many transcripts hold alike (a project, a source, an
// application, a speaker), each decoded once for a run of entries and shared
// by their records: a new server decodes ten thousand records before its
// first answer, and every allocation there is new memory the kernel hands
// out page by page.
class Opakovane {
public:
    QString operator()(const QString& kus) {
        if (const auto znamy = texty_.constFind(kus); znamy != texty_.cend()) {
            return *znamy;
        }
        return *texty_.insert(Cteni::vlastni(kus));
    }

private:
    QSet<QString> texty_;
};

// `cesta` is the entry's path, which the transcript's own path normally
// equals.
bool ctiZbytek(QByteArrayView data, Prepis& p, qint64& datumMs, Opakovane& opakovane,
               const QString& cesta) {
    const auto sdilena = [&](const QString& kus) { return opakovane(kus); };
    Cteni s(data);
    s >> p.nazev;
    s.ctiText(p.projekt, sdilena).datum(p.datum, datumMs) >> p.delka;
    s.ctiText(p.zdroj, sdilena).ctiText(p.aplikace, sdilena) >> p.popis;
    s.ctiTexty(p.mluvci, sdilena).ctiText(p.url, [&](const QString& kus) {
        return kus == cesta ? cesta : Cteni::vlastni(kus);
    }) >> p.navic;
    return s.naKonci();
}

void zapis(Zapis& s, const QString& cesta, const Zaznam& z, qint64 od) {
    s << cesta << z.otisk << z.odkaz << z.jisty << z.jePrepis();
    if (z.jePrepis()) {
        const QByteArray zbytekPrepisu = zbytek(*z.prepis);
        s << z.id() << static_cast<quint32>(zbytekPrepisu.size())
          << QByteArrayView(zbytekPrepisu);
    }
    s << static_cast<quint8>(od >= 0 ? Zdroj::ulozeny : Zdroj::zadny) << od << z.delka
      << z.kontrola;
}

// One entry of the table. With `opakovane`, the entry and its transcript are
// decoded whole; without, the entry is only checked and passed over, nothing
// copied: the path it gives lies in the table.
std::optional<std::pair<QString, Zaznam>> ctiZaznam(Cteni& s, Opakovane* opakovane) {
    const auto text = [opakovane](const QString& kus) {
        return opakovane ? Cteni::vlastni(kus) : kus;
    };
    QString cesta;
    Zaznam z;
    bool jePrepis = false;
    s.ctiText(cesta, text) >> z.otisk >> z.odkaz >> z.jisty >> jePrepis;
    if (jePrepis) {
        QString id;
        quint32 delka = 0;
        s.ctiText(id, text) >> delka;
        const QByteArrayView zbytekPrepisu = s.kus(delka);
        if (opakovane) {
            Prepis p;
            p.id = std::move(id);
            if (!ctiZbytek(zbytekPrepisu, p, z.datumMs, *opakovane, cesta)) {
                return std::nullopt;
            }
            z.prepis = std::make_shared<const Prepis>(std::move(p));
        }
    }
    quint8 zdroj = 0;
    s >> zdroj >> z.od >> z.delka >> z.kontrola;
    if (zdroj == static_cast<quint8>(Zdroj::ulozeny)) {
        z.zdroj = Zdroj::ulozeny;
    } else {
        z.od = 0;
        z.delka = 0;
    }
    if (!s.ok() || z.delka < 0 || z.od < 0) {
        return std::nullopt;
    }
    return std::pair{std::move(cesta), std::move(z)};
}

class Index {
public:
    MCPPrepisy sdilene() {
        // Known files are checked by name within their folders on all cores,
        // without the store's listing of every path; the store's walk is
        // left for what only it can tell. The walk by name gives the paths
        // the store gives only under a clean folder path, and they are then
        // the header cache's keys.
        const QString koren = Cesty::prepisy();
        std::optional<std::vector<Nalez>> nalezy;
        if (Sklad::klicHlavicky(koren) == koren) {
            nalezy = prohledni();
        }
        priprav();
        if (obnov(std::move(nalezy))) {
            hlavickyKUklidu_ = hlavickyKUklidu_ || zmenaVKole_;
            return seznam();
        }
        ++kolo_;
        QList<Prepis> vysledek =
            Sklad::nactiVsePres([this](const QString& cesta) { return nacti(cesta); });
        dokonci();
        MCPPrepisy sdilene;
        sdilene.reserve(vysledek.size());
        for (Prepis& p : vysledek) {
            sdilene.append(std::make_shared<const Prepis>(std::move(p)));
        }
        return sdilene;
    }

    std::optional<Prepis> jedinyPodleId(const QString& id) {
        std::optional<std::vector<Nalez>> nalezy = prohledni();
        priprav();
        if (!obnov(std::move(nalezy))) {
            return std::nullopt;
        }
        const Zaznam* kandidat = nullptr;
        for (const auto& [cesta, z] : zaznamy_) {
            if (z.jePrepis() && z.id() == id) {
                if (kandidat) {
                    return std::nullopt;
                }
                kandidat = &z;
            }
        }
        // A second name of the same file (a hard link) may lie in a project
        // that AI must not see: the whole library decides then.
        if (!kandidat || std::any_of(zaznamy_.cbegin(), zaznamy_.cend(), [&](const auto& jiny) {
                const Zaznam& z = jiny.second;
                return &z != kandidat && z.otisk.zarizeni == kandidat->otisk.zarizeni &&
                       z.otisk.inode == kandidat->otisk.inode;
            })) {
            return std::nullopt;
        }
        return *kandidat->prepis;
    }

    const Zaznam* najdi(const QString& cesta) const {
        const auto z = zaznamy_.find(cesta);
        return z != zaznamy_.cend() ? &z->second : nullptr;
    }

    bool jeOdkaz(const QString& url) const {
        if (const std::optional<KontrolaAI::ZnamySoubor> znamy = znamySoubor(url)) {
            return znamy->odkaz;
        }
        return QFileInfo(url).isSymLink();
    }

    std::optional<KontrolaAI::ZnamySoubor> znamySoubor(const QString& url) const {
        if (const KontrolaAI::ZnamySoubor* vydany = vydanySoubor(url)) {
            return *vydany;
        }
        const Zaznam* z = najdi(url);
        if (!z) {
            return std::nullopt;
        }
        return znamy(*z);
    }

    Texty texty(const Prepis& prepis) const {
        if (const Zaznam* z = najdi(prepis.url)) {
            const int fd = z->zdroj == Zdroj::ulozeny   ? ulozeny_.fd()
                           : z->zdroj == Zdroj::prelity ? prelity_.fd()
                                                        : -1;
            if (fd >= 0) {
                if (std::optional<QByteArray> data = precti(fd, z->od, z->delka);
                    data && kontrolniSoucet(*data) == z->kontrola) {
                    if (std::optional<Texty> t = Texty::zData(std::move(*data))) {
                        return *t;
                    }
                }
            }
        }
        const std::optional<Prepis> cely = proSeznam(Prepis::nacti(prepis.url));
        return cely ? Texty(*cely) : Texty(prepis);
    }

    void uloz() {
        dockej();
        if (!zmeneno_ || koren_.isEmpty() || !vytvorSoukromouSlozku(Cesty::podpora())) {
            return;
        }
        const QString cil = soubor();
        QByteArray vzor =
            QFile::encodeName(Cesty::podpora() + QStringLiteral("/.mcp-index.XXXXXX"));
        const int fd = ::mkstemp(vzor.data());
        if (fd < 0) {
            log(QStringLiteral("MCP: index knihovny nejde zapsat (") +
                QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char(')'));
            return;
        }
        Popisovac novy(fd);
        const QString docasny = QFile::decodeName(vzor);
        QHash<QString, qint64> nove;
        QByteArray tabulka;
        bool ok =
            zapisNa(fd, QByteArray(znacka, sizeof znacka) + QByteArray(delkaZahlavi - 8, 0), 0);
        qint64 konec = delkaZahlavi;
        {
            Zapis s(tabulka);
            s << koren_ << static_cast<qint64>(zaznamy_.size());
            for (auto it = zaznamy_.cbegin(); ok && it != zaznamy_.cend(); ++it) {
                const Zaznam& z = it->second;
                qint64 od = -1;
                const int zFd = z.zdroj == Zdroj::ulozeny   ? ulozeny_.fd()
                                : z.zdroj == Zdroj::prelity ? prelity_.fd()
                                                            : -1;
                if (zFd >= 0) {
                    if (const std::optional<QByteArray> data = precti(zFd, z.od, z.delka);
                        data && kontrolniSoucet(*data) == z.kontrola) {
                        ok = zapisNa(fd, *data, konec);
                        od = konec;
                        konec += data->size();
                    }
                }
                nove.insert(it->first, od);
                zapis(s, it->first, z, od);
            }
        }
        QByteArray zahlavi(znacka, sizeof znacka);
        Zapis(zahlavi) << verze << quint32(0) << konec;
        ok = ok && zapisNa(fd, tabulka + otiskTabulky(tabulka), konec) && zapisNa(fd, zahlavi, 0) &&
             ::fchmod(fd, 0600) == 0;
        if (!ok || nahradSouborem(docasny, cil) != 0) {
            ::unlink(vzor.constData());
            log(QStringLiteral("MCP: index knihovny nejde zapsat"));
            return;
        }
        for (auto& [cesta, z] : zaznamy_) {
            const qint64 od = nove.value(cesta, -1);
            z.zdroj = od >= 0 ? Zdroj::ulozeny : Zdroj::zadny;
            z.od = std::max<qint64>(od, 0);
        }
        ulozeny_.nahrad(novy.pust());
        ulozenaId_ = idPrepisu();
        vyprazdniPrelite();
        zmeneno_ = false;
    }

    void zapomen() {
        dockej();
        uklidPoOdpovedi();
        vymaz();
    }

    void uklidPoOdpovedi() {
        if (std::exchange(hlavickyKUklidu_, false)) {
            uklidHlavicky();
        }
    }

    // Reads the index of the library `koren` on a thread of its own; the
    // calls that use the index wait for it.
    void nactiPredem(const QString& koren) {
        dockej();
        predem_ = std::thread([this, koren] { priprav(koren); });
    }

    void dockej() {
        if (predem_.joinable()) {
            predem_.join();
        }
    }

private:
    void priprav() {
        dockej();
        // The entries, and the records they hold, may change from here on.
        vydane_.clear();
        priprav(Cesty::prepisy());
    }

    void vymaz() {
        hlavickyKUklidu_ = false;
        vydane_.clear();
        zaznamy_.clear();
        ulozenaId_.clear();
        ulozeny_.nahrad(-1);
        vyprazdniPrelite();
        nacteno_ = false;
        zmeneno_ = false;
        koren_.clear();
    }

    void priprav(const QString& koren) {
        if (koren != koren_) {
            vymaz();
            koren_ = koren;
        }
        if (!nacteno_) {
            nacteno_ = true;
            vyprazdniPrelite();
            nactiUlozeny();
        }
    }

    // The status of every file of the library, read by name within its
    // folder on all cores, without listing the library as the store does:
    // it needs nothing of the index, and a new server reads it while the
    // index the last one left is still on its way in. Nothing when only the
    // store's walk can tell.
    static std::optional<std::vector<Nalez>> prohledni() {
        std::vector<Nalez> nalezy;
        Mutex zamek;
        const bool cela = Sklad::projdiSoubory(
            [&](int slozka, const char* jmeno, const QString& cesta, size_t poradi) {
                Nalez n = prohlidka(cesta, slozka, jmeno, poradi);
                const Zamek drzeni(zamek);
                nalezy.push_back(std::move(n));
                return true;
            });
        if (!cela) {
            return std::nullopt;
        }
        return nalezy;
    }

    // Brings the index to what `prohledni` found, reading only the files
    // that changed, the others known by their status alone. False, with the
    // index as it was, when only the store's walk can tell.
    bool obnov(std::optional<std::vector<Nalez>> nalezy) {
        if (!nalezy) {
            return false;
        }
        ++kolo_;
        Paralelne::pro(
            nalezy->size(), [&](size_t i) { zkontroluj((*nalezy)[i], nullptr); }, 64);
        dokonci();
        return true;
    }

    // A server killed while it wrote the index leaves the copy it was
    // writing, with the library's text in it; one that old is nobody's.
    static void uklidDocasne() {
        const QDateTime hranice = QDateTime::currentDateTime().addSecs(-600);
        for (const QFileInfo& info : QDir(Cesty::podpora())
                                         .entryInfoList({QStringLiteral(".mcp-index.??????")},
                                                        QDir::Files | QDir::Hidden)) {
            if (info.lastModified() < hranice) {
                QFile::remove(info.filePath());
            }
        }
    }

    // The `pocet` entries of the table from where `s` stands, the texts of
    // which end at `konecTextu`: found one after another by their lengths
    // alone, then decoded on all cores, each thread its runs of them with the
    // texts they share into a table of its own, whose nodes `zaznamy` then
    // takes over as they are. Ten thousand records wait for this before a
    // new server's first answer. False when an entry does not decode.
    static bool nactiZaznamy(QByteArrayView data, Cteni& s, qint64 pocet, qint64 konecTextu,
                             Zaznamy& zaznamy) {
        constexpr qint64 davka = 256;
        std::vector<qsizetype> zacatky;
        for (qint64 i = 0; i < pocet; ++i) {
            if (i % davka == 0) {
                zacatky.push_back(s.pozice());
            }
            const auto zaznam = ctiZaznam(s, nullptr);
            if (!zaznam || zaznam->second.od + zaznam->second.delka > konecTextu) {
                return false;
            }
        }
        if (!s.naKonci()) {
            return false;
        }
        std::vector<Zaznamy> casti(zacatky.size());
        std::atomic<bool> cele{true};
        Paralelne::pro(
            casti.size(),
            [&](size_t d) {
                Cteni cast(data, zacatky[d]);
                Opakovane opakovane;
                const qint64 zde = std::min(davka, pocet - static_cast<qint64>(d) * davka);
                casti[d].reserve(static_cast<size_t>(zde));
                for (qint64 i = 0; i < zde; ++i) {
                    auto zaznam = ctiZaznam(cast, &opakovane);
                    if (!zaznam) {
                        cele.store(false, std::memory_order_relaxed);
                        return;
                    }
                    casti[d].insert_or_assign(std::move(zaznam->first), std::move(zaznam->second));
                }
            },
            1);
        if (!cele) {
            return false;
        }
        zaznamy.reserve(static_cast<size_t>(pocet));
        for (Zaznamy& cast : casti) {
            zaznamy.merge(cast);
        }
        return true;
    }

    void nactiUlozeny() {
        uklidDocasne();
        const QString cesta = soubor();
        const int fd = ::open(QFile::encodeName(cesta).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        Popisovac soubor(fd);
        struct stat info {};
        const std::optional<QByteArray> zahlavi = precti(fd, 0, delkaZahlavi);
        Cteni z(QByteArrayView(zahlavi.value_or(QByteArray()))
                    .sliced(std::min<qsizetype>(sizeof znacka, zahlavi ? zahlavi->size() : 0)));
        quint32 jejiVerze = 0;
        quint32 rezerva = 0;
        qint64 tabulka = 0;
        z >> jejiVerze >> rezerva >> tabulka;
        const bool platne = zahlavi && zahlavi->startsWith(QByteArray(znacka, sizeof znacka)) &&
                            z.ok() && jejiVerze == verze && ::fstat(fd, &info) == 0 &&
                            tabulka >= delkaZahlavi && tabulka <= info.st_size;
        std::optional<QByteArray> data;
        if (platne && info.st_size - tabulka >= delkaOtisku) {
            data = precti(fd, tabulka, info.st_size - tabulka);
        }
        if (data &&
            otiskTabulky(QByteArrayView(*data).chopped(delkaOtisku)) != data->right(delkaOtisku)) {
            data.reset();
        }
        if (data) {
            data->chop(delkaOtisku);
        }
        Zaznamy zaznamy;
        bool cele = false;
        if (data) {
            Cteni s(*data);
            QString koren;
            qint64 pocet = 0;
            s >> koren >> pocet;
            if (s.ok() && koren == koren_ && pocet >= 0) {
                cele = nactiZaznamy(*data, s, pocet, tabulka, zaznamy);
            } else if (s.ok()) {
                // The index of another transcripts folder: this one starts anew.
                return;
            }
        }
        if (!cele) {
            log(poskozeny());
            zmeneno_ = true;
            return;
        }
        zaznamy_ = std::move(zaznamy);
        ulozeny_.nahrad(soubor.pust());
        ulozenaId_ = idPrepisu();
    }

    // The store's walk: every file it meets, with what the store would read
    // of it.
    std::optional<Prepis> nacti(const QString& cesta) {
        // A file that is not on this computer yet gets the store's
        // placeholder, as every walk gives it; it is never remembered. The
        // index's own walk has asked the store already: it stops at such a
        // file.
        if (Sklad::jeOdlozeny(cesta)) {
            return proSeznam(Prepis::nacti(cesta));
        }
        std::optional<Prepis> vysledek;
        zkontroluj(prohlidka(cesta, AT_FDCWD, QFile::encodeName(cesta).constData(), 0), &vysledek);
        return vysledek;
    }

    // Brings the entry of one file up to date from what a walk found of it.
    // Called for every file of a walk, on all cores at once; with a place
    // for the transcript when the caller takes it (the index's own walk lists
    // its entries afterwards, and copying ten thousand records it drops
    // would be waste).
    void zkontroluj(const Nalez& n, std::optional<Prepis>* vysledek) {
        const std::optional<Otisk>& o = n.otisk;
        if (!o) {
            return;
        }
        const QString& cesta = n.cesta;
        if (const Zaznam* z = najdi(cesta);
            z && z->jisty && z->otisk == *o && z->odkaz == n.odkaz) {
            z->videno.cislo.store(kolo_, std::memory_order_relaxed);
            z->poradi = n.poradi;
            if (vysledek && z->prepis) {
                *vysledek = *z->prepis;
            }
            return;
        }
        Zaznam z;
        z.otisk = *o;
        z.odkaz = n.odkaz;
        z.poradi = n.poradi;
        z.jisty = jisty(o->zmena, n.ted) && jisty(o->stav, n.ted);
        std::optional<Prepis> prepis = proSeznam(Prepis::nacti(cesta));
        if (prepis && prepis->odlozeny) {
            if (vysledek) {
                *vysledek = std::move(prepis);
            }
            return;
        }
        if (prepis) {
            z.datumMs = okamzik(prepis->datum);
            const QByteArray data = Texty(*prepis).data();
            prepis->telo = QString();
            prepis->zaklad.reset();
            if (const std::optional<qint64> od = prelij(data)) {
                z.zdroj = Zdroj::prelity;
                z.od = *od;
                z.delka = data.size();
                z.kontrola = kontrolniSoucet(data);
            }
            if (vysledek) {
                *vysledek = *prepis;
            }
            z.prepis = std::make_shared<const Prepis>(std::move(*prepis));
        }
        const Zamek drzeni(zamek_);
        nove_.insert(cesta, std::move(z));
    }

    // Puts the texts in the private file; nothing when there is none.
    std::optional<qint64> prelij(const QByteArray& data) {
        const int fd = prelity_.fd();
        if (fd < 0) {
            return std::nullopt;
        }
        const qint64 od = konecPrelitych_.fetch_add(data.size());
        if (!zapisNa(fd, data, od)) {
            return std::nullopt;
        }
        return od;
    }

    void dokonci() {
        QHash<QString, Zaznam> nove;
        {
            const Zamek drzeni(zamek_);
            nove = std::exchange(nove_, {});
        }
        QStringList odebranaId;
        qsizetype odebrano = 0;
        for (auto it = zaznamy_.begin(); it != zaznamy_.end();) {
            const Zaznam& z = it->second;
            if (z.videno.cislo.load(std::memory_order_relaxed) == kolo_) {
                ++it;
                continue;
            }
            zahodTexty(z);
            if (z.jePrepis()) {
                odebranaId.append(z.id());
            }
            ++odebrano;
            it = zaznamy_.erase(it);
        }
        for (auto it = nove.begin(); it != nove.end(); ++it) {
            zaznamy_.insert_or_assign(it.key(), std::move(*it));
        }
        zmenaVKole_ = odebrano > 0 || !nove.isEmpty();
        zmeneno_ = zmeneno_ || zmenaVKole_;
        // A deleted transcript leaves nothing in the index on disk either;
        // one that was only changed or moved is written over at the next
        // save.
        bool smazany = false;
        if (!odebranaId.isEmpty()) {
            const QSet<QString> ulozena(ulozenaId_.cbegin(), ulozenaId_.cend());
            if (std::any_of(odebranaId.cbegin(), odebranaId.cend(),
                            [&](const QString& id) { return ulozena.contains(id); })) {
                const QStringList idTed = idPrepisu();
                const QSet<QString> ted(idTed.cbegin(), idTed.cend());
                smazany = std::any_of(
                    odebranaId.cbegin(), odebranaId.cend(),
                    [&](const QString& id) { return ulozena.contains(id) && !ted.contains(id); });
            }
        }
        if (smazany || konecPrelitych_.load() > prelitoNejvys) {
            uloz();
        }
    }

    static KontrolaAI::ZnamySoubor znamy(const Zaznam& z) {
        return {z.odkaz, z.otisk.zarizeni, z.otisk.inode};
    }

    // What the entry of a record the last listing handed out knows of its
    // file, when `url` is that record's own path: the confidential split
    // asks about every file of a listing twice, and looking ten thousand
    // paths up by their text costs a hash of each and a visit to entries
    // scattered over the heap, longer than the split's own work.
    const KontrolaAI::ZnamySoubor* vydanySoubor(const QString& url) const {
        const auto it = std::lower_bound(
            vydane_.cbegin(), vydane_.cend(), &url,
            [](const Vydany& v, const QString* u) { return std::less<>()(v.url, u); });
        return it != vydane_.cend() && it->url == &url ? &it->soubor : nullptr;
    }

    // The transcripts of the index as the store's walk lists them: newest
    // first, those of the same date in the order of the last walk.
    MCPPrepisy seznam() {
        // Sorted by keys taken out of the entries once, in one piece of
        // memory: the entries lie scattered over the heap.
        struct Klic {
            qint64 datumMs;
            size_t poradi;
            const Zaznam* zaznam;
            // The record's path names the entry's file.
            bool svouCestou;
        };
        std::vector<Klic> poradi;
        poradi.reserve(zaznamy_.size());
        for (const auto& [cesta, z] : zaznamy_) {
            if (z.prepis) {
                poradi.push_back({z.datumMs, z.poradi, &z, z.prepis->url == cesta});
            }
        }
        std::sort(poradi.begin(), poradi.end(), [](const Klic& a, const Klic& b) {
            return a.datumMs != b.datumMs ? a.datumMs > b.datumMs : a.poradi < b.poradi;
        });
        MCPPrepisy vysledek;
        vysledek.reserve(static_cast<qsizetype>(poradi.size()));
        vydane_.clear();
        vydane_.reserve(poradi.size());
        for (const Klic& k : poradi) {
            vysledek.append(k.zaznam->prepis);
            if (k.svouCestou) {
                vydane_.push_back({&k.zaznam->prepis->url, znamy(*k.zaznam)});
            }
        }
        std::sort(vydane_.begin(), vydane_.end(),
                  [](const Vydany& a, const Vydany& b) { return std::less<>()(a.url, b.url); });
        return vysledek;
    }

    // The header cache forgets the files that are gone and keeps what was
    // read of the others, as after the store's walk. An unchanged library
    // leaves the cache as it is, unread.
    void uklidHlavicky() const {
        QSet<QString> videne;
        videne.reserve(static_cast<qsizetype>(zaznamy_.size()));
        for (const auto& [cesta, z] : zaznamy_) {
            videne.insert(cesta);
        }
        Sklad::uklidHlavicky(koren_, videne);
    }

    // The text of a deleted or changed file does not stay behind.
    void zahodTexty(const Zaznam& z) const {
        if (z.zdroj == Zdroj::prelity) {
            ::fallocate(prelity_.fd(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, z.od, z.delka);
        }
    }

    QStringList idPrepisu() const {
        QStringList id;
        id.reserve(static_cast<qsizetype>(zaznamy_.size()));
        for (const auto& [cesta, z] : zaznamy_) {
            if (z.jePrepis()) {
                id.append(z.id());
            }
        }
        return id;
    }

    void vyprazdniPrelite() {
        konecPrelitych_.store(0);
        if (prelity_.fd() >= 0 && ::ftruncate(prelity_.fd(), 0) == 0) {
            return;
        }
        // A file of this process alone, without a name, private to the user.
        int fd = -1;
        if (vytvorSoukromouSlozku(Cesty::podpora())) {
            fd = ::open(QFile::encodeName(Cesty::podpora()).constData(),
                        O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        }
        prelity_.nahrad(fd);
    }

    QString koren_;
    bool nacteno_ = false;
    // The number of the current walk.
    quint64 kolo_ = 0;
    bool zmeneno_ = false;
    // The last walk read a file or found one gone.
    bool zmenaVKole_ = false;
    // A listing's walk found the library changed, and the header cache is
    // brought to it once the answer is out: the cache is megabytes of JSON
    // to read and write for a large library, and serves only the files a
    // sync service has not downloaded.
    bool hlavickyKUklidu_ = false;
    // Written only by `sdilene` on the calling thread; read by the walk's
    // threads and by `texty` while nothing writes it.
    Zaznamy zaznamy_;
    // The transcripts that the index on disk holds; made a set only when a
    // walk finds some gone.
    QStringList ulozenaId_;
    Popisovac ulozeny_;
    Popisovac prelity_;
    std::atomic<qint64> konecPrelitych_{0};
    Mutex zamek_;
    QHash<QString, Zaznam> nove_ KVELO_GUARDED_BY(zamek_);
    // Reads the index on disk while a new server answers its client's first
    // messages.
    std::thread predem_;
    // The records of the last listing with what their entries knew of their
    // files, ordered by the address of each record's path; emptied before
    // anything can change an entry, so each address is that of a record the
    // index still holds.
    struct Vydany {
        const QString* url;
        KontrolaAI::ZnamySoubor soubor;
    };
    std::vector<Vydany> vydane_;
};

Index& index() {
    static Index* jediny = new Index;
    return *jediny;
}

}  // namespace

Texty::Texty(const Prepis& prepis) {
    // Line by line, so that a huge body is not held folded twice: folding
    // goes one character at a time, and a line feed folds to itself.
    QByteArray text;
    for (qsizetype od = 0; od <= prepis.telo.size();) {
        qsizetype konec = prepis.telo.indexOf(QLatin1Char('\n'), od);
        konec = konec < 0 ? prepis.telo.size() : konec + 1;
        text += sloz(prepis.telo.sliced(od, konec - od)).toUtf8();
        od = konec == od ? konec + 1 : konec;
    }
    delkaTela_ = static_cast<quint32>(text.size());
    qsizetype hledatOd = 0;
    const auto misto = [&](const QString& puvodni, bool vTele) {
        const QByteArray slozene = sloz(puvodni).toUtf8();
        // A paragraph of one line is a piece of the folded body; a piece of
        // the same bytes counts the same hits wherever it lies.
        qsizetype kde = vTele ? text.indexOf(slozene, hledatOd) : -1;
        if (kde < 0) {
            kde = text.size();
            text += slozene;
        } else {
            hledatOd = kde + slozene.size();
        }
        mista_.append({static_cast<quint32>(kde), static_cast<quint32>(slozene.size())});
    };
    misto(prepis.nazev, false);
    if (prepis.popis) {
        misto(*prepis.popis, false);
    }
    Prepis::proOdstavce(prepis.telo, [&](Odstavec&& o) {
        misto(o.text, true);
        return true;
    });
    Zapis s(data_);
    s << delkaTela_ << static_cast<quint32>(mista_.size());
    for (const Usek& u : mista_) {
        s << u.od << u.delka;
    }
    zacatek_ = data_.size();
    data_ += text;
}

std::optional<Texty> Texty::zData(QByteArray data) {
    Texty t;
    Cteni s(data);
    quint32 pocet = 0;
    s >> t.delkaTela_ >> pocet;
    const qsizetype zacatek = 8 + static_cast<qsizetype>(pocet) * 8;
    if (!s.ok() || zacatek > data.size()) {
        return std::nullopt;
    }
    const auto delka = static_cast<quint64>(data.size() - zacatek);
    t.mista_.resize(pocet);
    for (Usek& u : t.mista_) {
        s >> u.od >> u.delka;
        if (static_cast<quint64>(u.od) + u.delka > delka) {
            return std::nullopt;
        }
    }
    if (!s.ok() || t.delkaTela_ > delka) {
        return std::nullopt;
    }
    t.zacatek_ = zacatek;
    t.data_ = std::move(data);
    return t;
}

QByteArrayView Texty::telo() const {
    return QByteArrayView(data_).sliced(zacatek_, delkaTela_);
}

QByteArrayView Texty::misto(qsizetype i) const {
    const Usek& u = mista_[i];
    return QByteArrayView(data_).sliced(zacatek_ + u.od, u.delka);
}

QByteArrayView Texty::vse() const {
    return QByteArrayView(data_).sliced(zacatek_);
}

MCPPrepisy sdilene() {
    return index().sdilene();
}

std::optional<Prepis> jedinyPodleId(const QString& id) {
    return index().jedinyPodleId(id);
}

bool jeOdkaz(const QString& url) {
    return index().jeOdkaz(url);
}

std::optional<KontrolaAI::ZnamySoubor> znamySoubor(const QString& url) {
    return index().znamySoubor(url);
}

Texty texty(const Prepis& prepis) {
    return index().texty(prepis);
}

void uloz() {
    index().uloz();
}

QString soubor() {
    return Cesty::podpora() + QStringLiteral("/mcp-index");
}

void zapomen() {
    index().zapomen();
}

void uklidPoOdpovedi() {
    index().uklidPoOdpovedi();
}

void nactiPredem(const QString& koren) {
    index().nactiPredem(koren);
}

void dockej() {
    index().dockej();
}

}  // namespace kvelo::MCPIndex
