#include "store/KontrolaAI.h"

#include "core/Unicode.h"
#include "store/Projekty.h"
#include "store/SkladNazvy.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <optional>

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

QList<Prepis> viditelne(const QList<Prepis>& prepisy, const QSet<QString>& duverne) {
    if (duverne.isEmpty()) {
        return prepisy;
    }
    QList<Prepis> vysledek;
    for (const Prepis& p : prepisy) {
        if (!jeDuverny(p.projekt, duverne)) {
            vysledek.append(p);
        }
    }
    return vysledek;
}

bool jeVDuvernem(const QString& cesta, const QString& koren, const QSet<QString>& duverne) {
    if (duverne.isEmpty()) {
        return false;
    }
    const QString predpona = koren + QLatin1Char('/');
    if (!cesta.startsWith(predpona)) {
        return false;
    }
    const QStringList kusy = cesta.mid(predpona.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return !kusy.isEmpty() && jeDuverny(kusy.first(), duverne);
}

namespace {

// The device and inode of the file a path leads to, links followed; nothing
// when its status cannot be read.
std::optional<QString> identita(const QString& cesta) {
    struct stat s {};
    if (::stat(QFile::encodeName(cesta).constData(), &s) != 0) {
        return std::nullopt;
    }
    return QString::number(s.st_dev) + QLatin1Char(':') + QString::number(s.st_ino);
}

}  // namespace

Rozdeleni rozdel(const QList<Prepis>& prepisy, const QSet<QString>& duverne, const QString& koren) {
    Rozdeleni r;
    for (const Prepis& p : prepisy) {
        if (jeDuverny(p.projekt, duverne)) {
            r.skryte.append(p);
        }
    }
    r.viditelne = viditelne(prepisy, duverne);

    QSet<QString> skryteIdentity;
    for (const Prepis& p : r.skryte) {
        if (const auto id = identita(p.url)) {
            skryteIdentity.insert(*id);
        }
    }
    QList<Prepis> odkazy;
    QSet<QString> odkazyUrl;
    for (const Prepis& p : r.viditelne) {
        const std::optional<QString> id = identita(p.url);
        if (jeVDuvernem(vyresenaCesta(p.url), koren, duverne) ||
            (id && skryteIdentity.contains(*id))) {
            odkazy.append(p);
            odkazyUrl.insert(p.url);
        }
    }
    if (!odkazy.isEmpty()) {
        r.viditelne.removeIf([&](const Prepis& p) { return odkazyUrl.contains(p.url); });
        r.odkazu = odkazy.size();
        r.skryte.append(odkazy);
    }
    return r;
}

QList<Prepis> jenZKnihovny(QList<Prepis> prepisy, const QString& koren,
                           const std::function<bool(const QString&)>& jeOdkaz) {
    prepisy.removeIf([&](const Prepis& p) {
        return (jeOdkaz ? jeOdkaz(p.url) : QFileInfo(p.url).isSymLink()) &&
               !Sklad::jeVKnihovne(p.url, koren);
    });
    return prepisy;
}

QList<Prepis> proAI(const QList<Prepis>& prepisy, const Stav& stav, const QString& koren) {
    if (stav.druh != Stav::Druh::ok) {
        return {};
    }
    const QList<Prepis> zKnihovny = jenZKnihovny(prepisy, koren);
    if (stav.duverne.isEmpty()) {
        return zKnihovny;
    }
    return rozdel(zKnihovny, stav.duverne, vyresenaCesta(koren)).viditelne;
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
