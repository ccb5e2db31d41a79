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
        znama_.insert(projekt, duverny);
        return duverny;
    }

    // jeVDuvernem by the first folder under `koren`.
    bool vDuvernem(const QString& cesta, const QString& koren) {
        const QString predpona = koren + QLatin1Char('/');
        if (!cesta.startsWith(predpona)) {
            return false;
        }
        const QStringList kusy =
            cesta.mid(predpona.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        return !kusy.isEmpty() && (*this)(kusy.first());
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

// What the filter needs to know of the files: where each really lies
// (vyresenaCesta) and what file it is, its status read once, or taken from
// the caller that has just read it. A file that is no link lies in its
// folder's real path under its own name, so only the folders are resolved,
// each once.
class Soubory {
public:
    struct Soubor {
        QString vyresena;
        std::optional<Identita> identita;
    };

    explicit Soubory(const ZnameSoubory& znameSoubory) : znameSoubory_(znameSoubory) {}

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
        const QString cista = QDir::cleanPath(url);
        const qsizetype lomitko = cista.lastIndexOf(QLatin1Char('/'));
        const QString jmeno = cista.mid(lomitko + 1);
        std::optional<ZnamySoubor> znamy = zname(url);
        if (!znamy) {
            struct stat s {};
            if (::lstat(QFile::encodeName(cista).constData(), &s) == 0 && !S_ISLNK(s.st_mode)) {
                const Identita id = KontrolaAI::identita(s);
                znamy = ZnamySoubor{false, id.first, id.second};
            }
        }
        if (!znamy || znamy->odkaz || lomitko <= 0 || jmeno == QStringLiteral(".") ||
            jmeno == QStringLiteral("..")) {
            return {vyresenaCesta(cista), identita(cista)};
        }
        const QString slozka = cista.left(lomitko);
        auto vyresenaSlozka = slozky_.constFind(slozka);
        if (vyresenaSlozka == slozky_.cend()) {
            vyresenaSlozka = slozky_.insert(slozka, vyresenaCesta(slozka));
        }
        return {QDir::cleanPath(*vyresenaSlozka + QLatin1Char('/') + jmeno),
                Identita{znamy->zarizeni, znamy->inode}};
    }

private:
    std::optional<ZnamySoubor> zname(const QString& url) const {
        return znameSoubory_ ? znameSoubory_(url) : std::nullopt;
    }

    const ZnameSoubory& znameSoubory_;
    QHash<QString, QString> slozky_;
};

// Moves the transcripts that `skryt` picks to the end of `skryte`, in their
// order, and closes the gaps they leave in `prepisy`, whose order stays: in
// place, as a library of ten thousand transcripts is megabytes to copy into
// a new list.
template <typename Test>
qsizetype presunSkryte(QList<Prepis>& prepisy, QList<Prepis>& skryte, const Test& skryt) {
    qsizetype zustava = 0;
    for (qsizetype i = 0; i < prepisy.size(); ++i) {
        Prepis& p = prepisy[i];
        if (skryt(std::as_const(p))) {
            skryte.append(std::move(p));
        } else {
            if (zustava != i) {
                prepisy[zustava] = std::move(p);
            }
            ++zustava;
        }
    }
    const qsizetype presunuto = prepisy.size() - zustava;
    prepisy.resize(zustava);
    return presunuto;
}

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

Rozdeleni rozdel(QList<Prepis> prepisy, const QSet<QString>& duverne, const QString& koren,
                 const ZnameSoubory& znameSoubory) {
    Rozdeleni r;
    Duvernost duverny(duverne);
    r.viditelne = std::move(prepisy);
    presunSkryte(r.viditelne, r.skryte, [&](const Prepis& p) { return duverny(p.projekt); });

    Soubory soubory(znameSoubory);
    QSet<Identita> skryteIdentity;
    for (const Prepis& p : r.skryte) {
        if (const auto id = soubory.identita(p.url)) {
            skryteIdentity.insert(*id);
        }
    }
    r.odkazu = presunSkryte(r.viditelne, r.skryte, [&](const Prepis& p) {
        const Soubory::Soubor soubor = soubory(p.url);
        return duverny.vDuvernem(soubor.vyresena, koren) ||
               (soubor.identita && skryteIdentity.contains(*soubor.identita));
    });
    return r;
}

QList<Prepis> jenZKnihovny(QList<Prepis> prepisy, const QString& koren,
                           const std::function<bool(const QString&)>& jeOdkaz) {
    prepisy.removeIf([&](const Prepis& p) {
        return (jeOdkaz ? jeOdkaz(p.url) : jeOdkazTed(p.url)) && !Sklad::jeVKnihovne(p.url, koren);
    });
    return prepisy;
}

QList<Prepis> proAI(const QList<Prepis>& prepisy, const Stav& stav, const QString& koren,
                    const ZnameSoubory& znameSoubory) {
    if (stav.druh != Stav::Druh::ok) {
        return {};
    }
    QList<Prepis> zKnihovny = jenZKnihovny(prepisy, koren, [&](const QString& url) {
        const std::optional<ZnamySoubor> znamy = znameSoubory ? znameSoubory(url) : std::nullopt;
        return znamy ? znamy->odkaz : jeOdkazTed(url);
    });
    if (stav.duverne.isEmpty()) {
        return zKnihovny;
    }
    return rozdel(std::move(zKnihovny), stav.duverne, vyresenaCesta(koren), znameSoubory).viditelne;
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
    QList<Projekt> vysledek;
    std::copy_if(projekty.cbegin(), projekty.cend(), std::back_inserter(vysledek),
                 [](const Projekt& p) { return !p.duverny; });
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
