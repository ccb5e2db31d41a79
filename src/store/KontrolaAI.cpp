#include "store/KontrolaAI.h"

#include "core/Unicode.h"
#include "store/Projekty.h"
#include "store/SkladNazvy.h"

#include <QCollator>

#include <algorithm>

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
