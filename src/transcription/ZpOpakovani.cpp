/*
 * Shortens runs of a repeated word or phrase to one copy. The text is split at spaces and each
 * word becomes a number standing for its normalised form, so that spellings with the same form
 * count as equal. One repetition at a time is then deleted from the words and the numbers until a
 * whole scan finds none, and the remaining words are joined again.
 */
#include "transcription/ZpOpakovani.h"

#include "transcription/ZpText.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace kvelo {

namespace {

// Marks words that normalise to nothing. Real keys are numbered from 0, so none can equal it.
const int prazdnyKlic = -1;

// Longer phrases need three copies, so none can exceed a third of the words: 20 words allow
// phrases of up to 6.
size_t nejdelsiFraze(size_t slov) {
    if (slov < 3) {
        return 1;
    }
    return slov < 36 ? slov / 3 : 12;
}

size_t nejmeneKopii(size_t delkaFraze) {
    if (delkaFraze == 1) {
        return 5;
    }
    return delkaFraze == 2 ? 4 : 3;
}

// Finds the first phrase, shortest lengths and earliest positions first, that
// follows itself often enough, and deletes all its copies but the first.
bool smazPrvniOpakovani(QStringList& slova, std::vector<int>& klice) {
    const size_t n = klice.size();
    for (size_t delka = 1; delka <= nejdelsiFraze(n); ++delka) {
        const size_t minimum = nejmeneKopii(delka);
        for (size_t j = 0; j + delka * minimum <= n; ++j) {
            const auto fraze = klice.begin() + static_cast<std::ptrdiff_t>(j);
            const auto konecFraze = fraze + static_cast<std::ptrdiff_t>(delka);
            // A run made up of nothing but empty keys is no repeated phrase, as its words may
            // differ.
            if (std::all_of(fraze, konecFraze, [](int k) { return k == prazdnyKlic; })) {
                continue;
            }
            size_t kopii = 1;
            while (
                j + (kopii + 1) * delka <= n &&
                std::equal(fraze, konecFraze, fraze + static_cast<std::ptrdiff_t>(kopii * delka))) {
                ++kopii;
            }
            if (kopii >= minimum) {
                const size_t od = j + delka;
                const size_t pocet = (kopii - 1) * delka;
                slova.remove(static_cast<qsizetype>(od), static_cast<qsizetype>(pocet));
                // Both lists lose the same range, since an index must mean the same word in each.
                klice.erase(klice.begin() + static_cast<std::ptrdiff_t>(od),
                            klice.begin() + static_cast<std::ptrdiff_t>(od + pocet));
                return true;
            }
        }
    }
    return false;
}

}  // namespace

QString zpSbalOpakovani(const QString& text) {
    QStringList slova = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The smallest run that collapses is one word five times, so shorter texts come back with
    // their spacing untouched.
    if (slova.size() < 5) {
        return text;
    }
    // Words are compared by their keys; numbering the distinct keys makes each
    // comparison of the repeated scans a comparison of integers.
    QHash<QString, int> cisla;
    std::vector<int> klice;
    klice.reserve(static_cast<size_t>(slova.size()));
    for (const QString& slovo : slova) {
        const QString klic = zpNormalizuj(slovo);
        if (klic.isEmpty()) {
            klice.push_back(prazdnyKlic);
            continue;
        }
        auto cislo = cisla.find(klic);
        if (cislo == cisla.end()) {
            cislo = cisla.insert(klic, static_cast<int>(cisla.size()));
        }
        klice.push_back(*cislo);
    }
    // Each success removes at least two copies, so the loop ends. Scanning restarts from the
    // beginning because a deletion can bring new neighbours together.
    while (smazPrvniOpakovani(slova, klice)) {
    }
    return slova.join(QLatin1Char(' '));
}

}  // namespace kvelo
