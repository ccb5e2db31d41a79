#include "store/KontrolaAI.h"

#include "core/Unicode.h"
#include "store/Projekty.h"
#include "store/SkladNazvy.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace kvelo::KontrolaAI {

QString klic(const QString& nazev) {
    // Compatibility decomposition folds character width (full-width letters
    // become plain ones) and splits letters from their accents, which are
    // then dropped.
    const QString rozlozeny = Sklad::bezpecnyNazev(nazev).normalized(QString::NormalizationForm_KD);
    QString bezDiakritiky;
    bezDiakritiky.reserve(rozlozeny.size());
    for (char32_t c : Unicode::skalary(rozlozeny)) {
        if (QChar::category(c) != QChar::Mark_NonSpacing) {
            bezDiakritiky.append(QString::fromUcs4(&c, 1));
        }
    }
    return Unicode::nfc(bezDiakritiky.toCaseFolded()).trimmed();
}

Stav stav() {
    const auto soubor = Projekty::nactiSoubor();
    if (!soubor) {
        return Stav::ok({});
    }
    return stav(soubor->projekty, soubor->uplne);
}

Stav stav(const QList<Projekt>& projekty, bool uplne) {
    if (!uplne) {
        return Stav::necitelneStav();
    }
    QSet<QString> duverne;
    for (const Projekt& p : projekty) {
        if (p.duverny) {
            duverne.insert(klic(p.nazev));
        }
    }
    return Stav::ok(std::move(duverne));
}

bool jeDuverny(const QString& projekt, const QSet<QString>& duverne) {
    return duverne.contains(klic(projekt));
}

namespace {

// jeDuverny over many transcripts: a library has a few dozen project names
// and thousands of transcripts, and a key is costly (two normalisations), so
// each name is folded once.
class Duvernost {
public:
    explicit Duvernost(const QSet<QString>& duverne) : duverne_(duverne) {}

    bool operator()(const QString& projekt) {
        const auto znamy = znama_.constFind(projekt);
        if (znamy != znama_.cend()) {
            return *znamy;
        }
        const bool duverny = jeDuverny(projekt, duverne_);
        // A copy of its own: the name may lie in a longer path.
        znama_.insert(QString(projekt.constData(), projekt.size()), duverny);
        return duverny;
    }

    // jeVDuvernem by the first folder under `koren`. Asked for every file of
    // a library: the folder's name is looked at where it lies in the path.
    bool vDuvernem(const QString& cesta, const QString& koren) {
        if (cesta.size() <= koren.size() || !cesta.startsWith(koren) ||
            cesta.at(koren.size()) != QLatin1Char('/')) {
            return false;
        }
        QStringView zbytek = QStringView(cesta).sliced(koren.size() + 1);
        while (zbytek.startsWith(QLatin1Char('/'))) {
            zbytek = zbytek.sliced(1);
        }
        if (zbytek.isEmpty()) {
            return false;
        }
        const qsizetype konec = zbytek.indexOf(QLatin1Char('/'));
        const QStringView slozka = konec < 0 ? zbytek : zbytek.first(konec);
        return (*this)(QString::fromRawData(slozka.data(), slozka.size()));
    }

private:
    const QSet<QString>& duverne_;
    QHash<QString, bool> znama_;
};

bool jeOdkazTed(const QString& cesta) {
    struct stat s {};
    return ::lstat(QFile::encodeName(cesta).constData(), &s) == 0 && S_ISLNK(s.st_mode);
}

// The device and inode of a file, links followed.
using Identita = std::pair<quint64, quint64>;

Identita identita(const struct stat& s) {
    return {static_cast<quint64>(s.st_dev), static_cast<quint64>(s.st_ino)};
}

// Whether a path is absolute and as QDir::cleanPath leaves it: the paths a
// walk of the library gives are, and cleaning ten thousand of them again
// makes ten thousand copies.
bool jeCista(QStringView cesta) {
    if (!cesta.startsWith(QLatin1Char('/'))) {
        return false;
    }
    if (cesta.size() == 1) {
        return true;
    }
    if (cesta.endsWith(QLatin1Char('/'))) {
        return false;
    }
    for (qsizetype i = 0; i < cesta.size(); ++i) {
        if (cesta[i] != QLatin1Char('/')) {
            continue;
        }
        // The component that follows this separator.
        const qsizetype konec = cesta.indexOf(QLatin1Char('/'), i + 1);
        const QStringView kus = cesta.sliced(i + 1, (konec < 0 ? cesta.size() : konec) - i - 1);
        if (kus.isEmpty() || kus == u"." || kus == u"..") {
            return false;
        }
    }
    return true;
}

// What the filter needs to know of the files: where each really lies
// (vyresenaCesta), whether that is inside a confidential project's folder,
// and what file it is, its status read once, or taken from the caller that
// has just read it. A file that is no link lies in its folder's real path
// under its own name, so only the folders are resolved and judged, each
// once.
class Soubory {
public:
    struct Soubor {
        QString vyresena;
        bool vDuvernem = false;
        std::optional<Identita> identita;
    };

    Soubory(const ZnameSoubory& znameSoubory, Duvernost& duverny, const QString& koren)
        : znameSoubory_(znameSoubory), duverny_(duverny), koren_(koren) {}

    std::optional<Identita> identita(const QString& url) const {
        if (const std::optional<ZnamySoubor> znamy = zname(url)) {
            return Identita{znamy->zarizeni, znamy->inode};
        }
        struct stat s {};
        if (::stat(QFile::encodeName(url).constData(), &s) != 0) {
            return std::nullopt;
        }
        return KontrolaAI::identita(s);
    }

    Soubor operator()(const QString& url) {
        const QString cista = jeCista(url) ? url : QDir::cleanPath(url);
        const qsizetype lomitko = cista.lastIndexOf(QLatin1Char('/'));
        const QStringView jmeno = QStringView(cista).sliced(lomitko + 1);
        std::optional<ZnamySoubor> znamy = zname(url);
        if (!znamy) {
            struct stat s {};
            if (::lstat(QFile::encodeName(cista).constData(), &s) == 0 && !S_ISLNK(s.st_mode)) {
                const Identita id = KontrolaAI::identita(s);
                znamy = ZnamySoubor{false, id.first, id.second};
            }
        }
        if (!znamy || znamy->odkaz || lomitko <= 0 || jmeno == QStringView(u".") ||
            jmeno == QStringView(u"..")) {
            const QString vyresena = vyresenaCesta(cista);
            return {vyresena, duverny_.vDuvernem(vyresena, koren_), identita(cista)};
        }
        // Looked up where it lies in the path; kept as a copy of its own.
        const QString slozka = QString::fromRawData(cista.constData(), lomitko);
        auto vyresenaSlozka = slozky_.constFind(slozka);
        if (vyresenaSlozka == slozky_.cend()) {
            const QString vlastni = cista.left(lomitko);
            const QString vyresena = vyresenaCesta(vlastni);
            // A file in a folder below the root lies where that folder
            // lies, whatever its own name; one directly in the root is
            // judged by its name.
            std::optional<bool> vDuvernem;
            if (vyresena.size() > koren_.size() + 1 && vyresena.startsWith(koren_) &&
                vyresena.at(koren_.size()) == QLatin1Char('/')) {
                vDuvernem = duverny_.vDuvernem(vyresena, koren_);
            }
            vyresenaSlozka = slozky_.insert(vlastni, {vyresena, vDuvernem});
        }
        const Identita id{znamy->zarizeni, znamy->inode};
        // A folder that is its own real path leaves the clean path as it is.
        QString vyresena =
            vyresenaSlozka->vyresena == slozka
                ? cista
                : QDir::cleanPath(vyresenaSlozka->vyresena + QLatin1Char('/') + jmeno.toString());
        const bool vDuvernem = vyresenaSlozka->vDuvernem.has_value()
                                   ? *vyresenaSlozka->vDuvernem
                                   : duverny_.vDuvernem(vyresena, koren_);
        return {std::move(vyresena), vDuvernem, id};
    }

private:
    std::optional<ZnamySoubor> zname(const QString& url) const {
        return znameSoubory_ ? znameSoubory_(url) : std::nullopt;
    }

    struct Slozka {
        QString vyresena;
        // Whether every file in it lies in a confidential project's folder;
        // nothing when that depends on the file's name.
        std::optional<bool> vDuvernem;
    };

    const ZnameSoubory& znameSoubory_;
    Duvernost& duverny_;
    const QString& koren_;
    QHash<QString, Slozka> slozky_;
};

}  // namespace

QList<Prepis> viditelne(const QList<Prepis>& prepisy, const QSet<QString>& duverne) {
    if (duverne.isEmpty()) {
        return prepisy;
    }
    Duvernost duverny(duverne);
    QList<Prepis> vysledek;
    for (const Prepis& p : prepisy) {
        if (!duverny(p.projekt)) {
            vysledek.append(p);
        }
    }
    return vysledek;
}

bool jeVDuvernem(const QString& cesta, const QString& koren, const QSet<QString>& duverne) {
    return !duverne.isEmpty() && Duvernost(duverne).vDuvernem(cesta, koren);
}

std::vector<bool> Skryte::maska(qsizetype pocet) const {
    std::vector<bool> skryt(static_cast<size_t>(pocet));
    for (const std::vector<qsizetype>* pozice : {&vDuvernych, &odkazy}) {
        for (const qsizetype i : *pozice) {
            skryt[static_cast<size_t>(i)] = true;
        }
    }
    return skryt;
}

Skryte skryte(qsizetype pocet, const std::function<const Prepis&(qsizetype)>& prepis,
              const QSet<QString>& duverne, const QString& koren,
              const ZnameSoubory& znameSoubory) {
    Skryte s;
    // Without a confidential project no file is hidden, whatever it links to.
    if (duverne.isEmpty()) {
        return s;
    }
    Duvernost duverny(duverne);
    for (qsizetype i = 0; i < pocet; ++i) {
        if (duverny(prepis(i).projekt)) {
            s.vDuvernych.push_back(i);
        }
    }
    Soubory soubory(znameSoubory, duverny, koren);
    QSet<Identita> skryteIdentity;
    for (const qsizetype i : s.vDuvernych) {
        if (const auto id = soubory.identita(prepis(i).url)) {
            skryteIdentity.insert(*id);
        }
    }
    auto dalsiSkryty = s.vDuvernych.cbegin();
    for (qsizetype i = 0; i < pocet; ++i) {
        if (dalsiSkryty != s.vDuvernych.cend() && *dalsiSkryty == i) {
            ++dalsiSkryty;
            continue;
        }
        const Soubory::Soubor soubor = soubory(prepis(i).url);
        if (soubor.vDuvernem || (soubor.identita && skryteIdentity.contains(*soubor.identita))) {
            s.odkazy.push_back(i);
        }
    }
    return s;
}

Rozdeleni rozdel(QList<Prepis> prepisy, const QSet<QString>& duverne, const QString& koren,
                 const ZnameSoubory& znameSoubory) {
    const Skryte s = skryte(
        prepisy.size(), [&](qsizetype i) -> const Prepis& { return prepisy.at(i); }, duverne, koren,
        znameSoubory);
    Rozdeleni r;
    r.odkazu = static_cast<qsizetype>(s.odkazy.size());
    if (s.zadne()) {
        r.viditelne = std::move(prepisy);
        return r;
    }
    // The hidden ones are moved out and the gaps closed in place: a library
    // of ten thousand transcripts is megabytes to copy into a new list.
    const std::vector<bool> skryt = s.maska(prepisy.size());
    for (const std::vector<qsizetype>* pozice : {&s.vDuvernych, &s.odkazy}) {
        for (const qsizetype i : *pozice) {
            r.skryte.append(std::move(prepisy[i]));
        }
    }
    qsizetype zustava = 0;
    for (qsizetype i = 0; i < prepisy.size(); ++i) {
        if (!skryt[static_cast<size_t>(i)]) {
            if (zustava != i) {
                prepisy[zustava] = std::move(prepisy[i]);
            }
            ++zustava;
        }
    }
    prepisy.resize(zustava);
    r.viditelne = std::move(prepisy);
    return r;
}

QList<Prepis> jenZKnihovny(QList<Prepis> prepisy, const QString& koren,
                           const std::function<bool(const QString&)>& jeOdkaz) {
    prepisy.removeIf([&](const Prepis& p) { return vedeMimo(p.url, koren, jeOdkaz); });
    return prepisy;
}

bool vedeMimo(const QString& url, const QString& koren,
              const std::function<bool(const QString&)>& jeOdkaz) {
    return (jeOdkaz ? jeOdkaz(url) : jeOdkazTed(url)) && !Sklad::jeVKnihovne(url, koren);
}

std::vector<qsizetype> proAI(qsizetype pocet, const std::function<const Prepis&(qsizetype)>& prepis,
                             const Stav& stav, const QString& koren,
                             const ZnameSoubory& znameSoubory) {
    if (stav.druh != Stav::Druh::ok) {
        return {};
    }
    const auto jeOdkaz = [&](const QString& url) {
        const std::optional<ZnamySoubor> znamy = znameSoubory ? znameSoubory(url) : std::nullopt;
        return znamy ? znamy->odkaz : jeOdkazTed(url);
    };
    std::vector<qsizetype> zKnihovny;
    zKnihovny.reserve(static_cast<size_t>(pocet));
    for (qsizetype i = 0; i < pocet; ++i) {
        if (!vedeMimo(prepis(i).url, koren, jeOdkaz)) {
            zKnihovny.push_back(i);
        }
    }
    const auto zKnihovnyPrepis = [&](qsizetype j) -> const Prepis& {
        return prepis(zKnihovny[static_cast<size_t>(j)]);
    };
    const Skryte s = skryte(static_cast<qsizetype>(zKnihovny.size()), zKnihovnyPrepis, stav.duverne,
                            vyresenaCesta(koren), znameSoubory);
    if (s.zadne()) {
        return zKnihovny;
    }
    const std::vector<bool> skryt = s.maska(static_cast<qsizetype>(zKnihovny.size()));
    std::vector<qsizetype> vysledek;
    vysledek.reserve(zKnihovny.size());
    for (size_t j = 0; j < zKnihovny.size(); ++j) {
        if (!skryt[j]) {
            vysledek.push_back(zKnihovny[j]);
        }
    }
    return vysledek;
}

QString vyresenaCesta(const QString& cesta) {
    QString zbytek = QDir::cleanPath(cesta);
    QStringList chybejici;
    while (!QFileInfo::exists(zbytek) && zbytek != QStringLiteral("/")) {
        const qsizetype lomitko = zbytek.lastIndexOf(QLatin1Char('/'));
        if (lomitko < 0) {
            break;
        }
        chybejici.prepend(zbytek.mid(lomitko + 1));
        zbytek = lomitko == 0 ? QStringLiteral("/") : zbytek.left(lomitko);
    }
    const QString skutecna = QFileInfo(zbytek).canonicalFilePath();
    QStringList kusy{skutecna.isEmpty() ? zbytek : skutecna};
    kusy.append(chybejici);
    return QDir::cleanPath(kusy.join(QLatin1Char('/')));
}

QList<Projekt> katalogProCloud(const QList<Projekt>& projekty) {
    // A folder of the transcripts folder joins the list under its own name
    // when no entry has exactly that name: written decomposed, in capitals or
    // with a space at the end, it is still the confidential project.
    const QSet<QString> duverne = stav(projekty, true).duverne;
    QList<Projekt> vysledek;
    std::copy_if(
        projekty.cbegin(), projekty.cend(), std::back_inserter(vysledek),
        [&duverne](const Projekt& p) { return !p.duverny && !jeDuverny(p.nazev, duverne); });
    return vysledek;
}

QStringList nazvyDuvernych(const QList<Projekt>& projekty) {
    QStringList nazvy;
    for (const Projekt& p : projekty) {
        if (p.duverny) {
            nazvy.append(p.nazev);
        }
    }
    QCollator razeni;
    std::sort(nazvy.begin(), nazvy.end(),
              [&razeni](const QString& a, const QString& b) { return razeni.compare(a, b) < 0; });
    return nazvy;
}

}  // namespace kvelo::KontrolaAI
