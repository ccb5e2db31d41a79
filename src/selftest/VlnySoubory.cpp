/*
 * Gives file-based checks a throwaway folder and small helpers to write, read, parse and print
 * what they find there. Failures travel as absent values: precti returns none when the file does
 * not open, prepis passes that on, and prepisy leaves such a file out. zapis swallows ChybaZapisu,
 * so a failed write shows only when a later read finds old or missing content.
 */
#include "selftest/VlnySoubory.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Samotest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUuid>

namespace kvelo::VlnySoubory {

// The random UUID keeps two folders with the same prefix apart, which matters because the
// destructor deletes the whole tree.
SlozkaVlny::SlozkaVlny(const QString& predpona)
    : cesta(Cesty::podpora() + u'/' + predpona +
            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()) {
    QDir().mkpath(cesta);
}

SlozkaVlny::~SlozkaVlny() {
    QDir(cesta).removeRecursively();
}

void zapis(const QString& cesta, const QByteArray& obsah) {
    try {
        zapisAtomicky(cesta, obsah);
    } catch (const ChybaZapisu&) {
        // The checks that expect the file say what is missing.
    }
}

std::optional<QString> precti(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return QString::fromUtf8(f.readAll());
}

QByteArray zTelefonu(const QString& id, const QString& nazev, const QString& zdroj,
                     const QString& text) {
    // The values go in unescaped, so nazev, used both in the header and as the heading, has to
    // stay on one line.
    return (QStringLiteral("---\nid: ") + id + QStringLiteral("\nnazev: ") + nazev +
            QStringLiteral("\nprojekt: Nezařazeno\ndatum: 2026-11-18T14:30:12+01:00\ndelka: "
                           "95\nzdroj: ") +
            zdroj + QStringLiteral("\njazyk: cs\nmluvci: [\"Mluvčí\"]\n---\n\n# ") + nazev +
            QStringLiteral("\n\n**[00:00:02] Mluvčí:** ") + text + u'\n')
        .toUtf8();
}

std::optional<Prepis> prepis(const QString& cesta) {
    const std::optional<QString> text = precti(cesta);
    return text ? Prepis::parsuj(*text, cesta) : std::nullopt;
}

QList<Prepis> prepisy(const QString& slozka) {
    QList<Prepis> vysledek;
    QDirIterator it(slozka, {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (auto p = prepis(it.next())) {
            vysledek.append(std::move(*p));
        }
    }
    return vysledek;
}

QString vypis(const PrevzetiIPhone::Vysledek& v) {
    QStringList nazvy;
    for (auto it = v.nazvy.cbegin(); it != v.nazvy.cend(); ++it) {
        nazvy.append(it.key() + QStringLiteral(": ") + it.value());
    }
    // Sorting makes the printed order independent of how the container iterates.
    nazvy.sort();
    // Each single arg call fills the lowest marker still left, so these calls must keep the order
    // %4 to %7.
    return QStringLiteral(
               "Vysledek(nove: %1, nazvy: %2, aktualizovane: %3, stav: Stav(ceka: %4, "
               "necitelne: %5, konflikty: %6), chyby: %7)")
        .arg(SamotestHodnota::seznam(v.nove), SamotestHodnota::seznam(nazvy),
             SamotestHodnota::seznam(v.aktualizovane))
        .arg(v.stav.ceka)
        .arg(v.stav.necitelne)
        .arg(v.stav.konflikty)
        .arg(v.chyby);
}

}  // namespace kvelo::VlnySoubory
