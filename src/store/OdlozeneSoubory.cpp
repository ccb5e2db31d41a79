#include "store/OdlozeneSoubory.h"

#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/SeriovaFronta.h"
#include "core/SouborZvenku.h"
#include "core/Unicode.h"
#include "store/HlavickyCache.h"
#include "store/Projekt.h"
#include "store/SkladNazvy.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>
#include <chrono>
#include <mutex>
#include <thread>

namespace kvelo::Sklad {

const QString zastupnyText = QStringLiteral(
    "Tenhle přepis synchronizační služba do tohohle počítače ještě nestáhla. Stáhne se, jakmile "
    "ho otevřeš.");

namespace {

constexpr int nejviceSamoStazeni = 40;
constexpr double odstupPozadavku = 60;

struct Stahovani {
    std::mutex zamek;
    QHash<QString, double> vyzadano;  // the time of the last request per file
    int samoStazenych = 0;
    std::function<bool(const QString&)> testOdlozeny;
    std::function<void(const QString&)> testStazeni;
};

Stahovani& stahovani() {
    static Stahovani s;
    return s;
}

std::function<bool(const QString&)> testOdlozeny() {
    std::lock_guard zamek(stahovani().zamek);
    return stahovani().testOdlozeny;
}

// Without a seam a file always counts as downloaded: no Linux file system
// marks evicted files, and a sync tool that keeps placeholders on Linux
// shows them as ordinary files.
bool odlozenyPodle(const QString& url) {
    const auto test = testOdlozeny();
    return test ? test(url) : false;
}

std::optional<StavSouboru> stav(const QString& url, bool sOdlozenim) {
    struct stat info {};
    if (::lstat(QFile::encodeName(url).constData(), &info) != 0) {
        return std::nullopt;
    }
    return StavSouboru{
        sOdlozenim && odlozenyPodle(url), static_cast<qint64>(info.st_size),
        static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9,
        S_ISLNK(info.st_mode)};
}

// FNV-1a over the path's Unicode scalar values, each XORed in whole.
quint32 fnv1a(const QString& text) {
    quint32 h = 2166136261u;
    for (char32_t c : Unicode::skalary(text)) {
        h ^= static_cast<quint32>(c);
        h *= 16777619u;
    }
    return h;
}

SeriovaFronta& frontaStahovani() {
    // Lives as long as the process: requests may still run at exit.
    static SeriovaFronta* fronta =
        new SeriovaFronta(QStringLiteral("com.kvelo.mac.sklad.stahovani"));
    return *fronta;
}

// Loading a transcript asks the store about files that are not downloaded
// and remembers headers of the ones it read.
class NacitaniSkladu final : public NacitaniZeSkladu {
public:
    std::optional<StavSouboru> stavSouboru(const QString& url) const override {
        return Sklad::stavSouboru(url);
    }
    Prepis zastupny(const QString& url, const StavSouboru& s) const override {
        return Sklad::zastupny(url, s.velikost, s.zmena);
    }
    void zapamatujHlavicku(const QString& url, const QString& hlavicka,
                           const StavSouboru& s) const override {
        Sklad::zapamatujHlavicku(url, hlavicka, s);
    }
};

const NacitaniSkladu nacitaniSkladu;

}  // namespace

void nainstalujNacitani() {
    nastavNacitaniZeSkladu(&nacitaniSkladu);
}

std::optional<StavSouboru> stavSouboru(const QString& url) {
    return stav(url, true);
}

bool jeOdlozeny(const QString& url) {
    // Asked for every file of a library at every walk: the status is read
    // only for a file that counts as not downloaded.
    return odlozenyPodle(url) && stav(url, false);
}

Prepis zastupny(const QString& url, qint64 velikost, double zmena) {
    (void)velikost;  // the cache entry is used whatever size and time it records
    if (const auto h = ulozenaHlavicka(url)) {
        if (auto p = Prepis::parsuj(
                h->text + QStringLiteral("\n\n") + zastupnyText + QLatin1Char('\n'), url)) {
            p->odlozeny = true;
            return *p;
        }
    }
    bool stahnout = false;
    {
        std::lock_guard zamek(stahovani().zamek);
        if (stahovani().samoStazenych < nejviceSamoStazeni) {
            ++stahovani().samoStazenych;
            stahnout = true;
        }
    }
    if (stahnout) {
        stahni(url);
    }

    const QString jmeno = QFileInfo(url).completeBaseName();
    Prepis p;
    p.datum = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(zmena * 1000));
    p.nazev = jmeno;
    if (Unicode::pocetZnaku(jmeno) >= 17) {
        if (const auto datum = Format::zSouboruDatum(jmeno.left(15))) {
            p.datum = *datum;
            p.nazev = jmeno.mid(16);
        }
    }
    p.id = Format::idSeance(p.datum) + QStringLiteral("-icloud") +
           QString::number(fnv1a(klicHlavicky(url)), 16);
    if (const auto uvnitr = relativniCesta(url, Cesty::prepisy())) {
        p.projekt = uvnitr->size() >= 2 ? uvnitr->first() : Projekt::nezarazeno;
    } else {
        p.projekt = QFileInfo(QFileInfo(url).absolutePath()).fileName();
    }
    p.delka = 0;
    p.zdroj = QStringLiteral("icloud");
    p.telo = zastupnyText;
    p.url = url;
    p.odlozeny = true;
    return p;
}

void stahni(const QString& url) {
    const QString klic = klicHlavicky(url);
    std::function<void(const QString&)> test;
    {
        Stahovani& s = stahovani();
        std::lock_guard zamek(s.zamek);
        const double ted = Hodiny::monotonni();
        const auto it = s.vyzadano.constFind(klic);
        if (it != s.vyzadano.cend() && ted - *it <= odstupPozadavku) {
            return;
        }
        s.vyzadano.insert(klic, ted);
        test = s.testStazeni;
    }
    if (test) {
        test(url);
        return;
    }
    // Reading the whole file is what makes an on-demand sync client fetch
    // it; the contents are dropped.
    frontaStahovani().async(
        [url] { SouborZvenku::cti(url, Prepis::nejvetsiSoubor, QStringLiteral("Knihovna")); });
}

bool stahniAPockej(const QString& url, double limit) {
    if (!jeOdlozeny(url)) {
        return true;
    }
    stahni(url);
    const double konec = Hodiny::monotonni() + limit;
    for (;;) {
        if (Hodiny::monotonni() >= konec) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(Hodiny::nejdelsiCekani(0.25)));
        const auto s = stav(url, false);
        if (!s || !odlozenyPodle(url)) {
            return true;
        }
    }
}

void nastavTestOdlozeny(std::function<bool(const QString&)> test) {
    std::lock_guard zamek(stahovani().zamek);
    stahovani().testOdlozeny = std::move(test);
}

void nastavTestStazeni(std::function<void(const QString&)> test) {
    std::lock_guard zamek(stahovani().zamek);
    stahovani().testStazeni = std::move(test);
}

bool maTestoveSvy() {
    std::lock_guard zamek(stahovani().zamek);
    return stahovani().testOdlozeny || stahovani().testStazeni;
}

}  // namespace kvelo::Sklad
