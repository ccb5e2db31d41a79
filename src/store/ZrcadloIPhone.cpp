/*
 * Decides whether a transcripts folder lies in the sync container and filters a listing that shows
 * one transcript twice. Both work on paths made absolute and cleaned. bezDuplicit groups the
 * listing by id, collects the positions to hide and copies the rest in the original order; it
 * changes no files.
 */
#include "store/ZrcadloIPhone.h"

#include "core/Identita.h"
#include "core/PromennaKvelo.h"
#include "store/OdlozeneSoubory.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace kvelo::PrevzetiIPhone {

const QString projekt = QStringLiteral("iPhone");

namespace {

QString standardni(const QString& cesta) {
    return QDir::cleanPath(QFileInfo(cesta).absoluteFilePath());
}

// canonicalFilePath is empty for a path that does not exist, so the cleaned path stands in for it.
QString bezOdkazu(const QString& cesta) {
    const QString kanonicka = QFileInfo(cesta).canonicalFilePath();
    return kanonicka.isEmpty() ? standardni(cesta) : kanonicka;
}

}  // namespace

bool knihovnaJeKontejner(const QString& slozka) {
    const QFileInfo knihovna(standardni(slozka));
    if (knihovna.fileName() != QStringLiteral("Documents")) {
        return false;
    }
    // Matches a path ending in "Mobile Documents/iCloud~com~kvelo/Documents" by its last three
    // names, wherever it starts.
    const QFileInfo rodic(knihovna.absolutePath());
    const QFileInfo prarodic(rodic.absolutePath());
    if (rodic.fileName() == QStringLiteral("iCloud~com~kvelo") &&
        prarodic.fileName() == QStringLiteral("Mobile Documents")) {
        return true;
    }
    if (Identita::jeOstra()) {
        return false;
    }
    const auto testovaci = promennaKvelo("KVELO_TEST_ICLOUD");
    if (!testovaci || *testovaci == QStringLiteral("neni")) {
        return false;
    }
    // Links are resolved on both sides, so a folder reached through a link still equals its
    // target.
    return bezOdkazu(rodic.absoluteFilePath()) == bezOdkazu(*testovaci);
}

QList<Prepis> bezDuplicit(const QList<Prepis>& prepisy, const QString& zrcadlo) {
    // The closing slash keeps a sibling such as "iPhone 2" from counting as inside "iPhone".
    const QString predpona = standardni(zrcadlo) + QLatin1Char('/');
    auto vZrcadle = [&predpona](const Prepis& p) { return standardni(p.url).startsWith(predpona); };
    if (std::none_of(prepisy.cbegin(), prepisy.cend(), vZrcadle)) {
        return prepisy;
    }
    QHash<QString, QList<qsizetype>> skupiny;
    for (qsizetype i = 0; i < prepisy.size(); ++i) {
        skupiny[prepisy[i].id].append(i);
    }
    QSet<qsizetype> skryte;
    for (const QList<qsizetype>& skupina : std::as_const(skupiny)) {
        if (skupina.size() < 2) {
            continue;
        }
        QList<qsizetype> uvnitr;
        for (qsizetype i : skupina) {
            if (vZrcadle(prepisy[i])) {
                uvnitr.append(i);
            }
        }
        if (uvnitr.isEmpty()) {
            continue;
        }
        // One copy outside is enough to hide those inside; several copies outside all stay.
        if (uvnitr.size() < skupina.size()) {
            skryte.unite(QSet<qsizetype>(uvnitr.cbegin(), uvnitr.cend()));
            continue;
        }
        auto zmena = [&prepisy](qsizetype i) {
            const auto stav = Sklad::stavSouboru(prepisy[i].url);
            // A file whose state cannot be read counts as 0, so it loses to one with a later time.
            return stav ? stav->zmena : 0.0;
        };
        qsizetype nejnovejsi = uvnitr.first();
        for (qsizetype i : uvnitr) {
            const double a = zmena(i);
            const double b = zmena(nejnovejsi);
            // On equal times the greater path wins, which makes the choice independent of the
            // listing's order.
            if (a > b || (a == b && prepisy[i].url > prepisy[nejnovejsi].url)) {
                nejnovejsi = i;
            }
        }
        for (qsizetype i : uvnitr) {
            if (i != nejnovejsi) {
                skryte.insert(i);
            }
        }
    }
    QList<Prepis> vysledek;
    for (qsizetype i = 0; i < prepisy.size(); ++i) {
        if (!skryte.contains(i)) {
            vysledek.append(prepisy[i]);
        }
    }
    return vysledek;
}

}  // namespace kvelo::PrevzetiIPhone
