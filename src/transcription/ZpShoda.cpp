/*
 * Measures how far two word lists agree in order, by the longest common subsequence of their
 * words. One table builder serves both exact and similar words, with the equality passed in.
 * Similar words are judged by edit distance over their characters. For these the finished table is
 * also walked backwards, to count how many matched words are not stop words.
 */
#include "transcription/ZpShoda.h"

#include "core/Unicode.h"
#include "transcription/ZpStopSlova.h"

#include <algorithm>
#include <cstdlib>

namespace kvelo {

namespace {

// Fills an LCS table under any equality of words given by index.
template <typename Rovnost>
ZpTabulka tabulka(size_t radku, size_t sloupcu, Rovnost&& rovna) {
    ZpTabulka t;
    // Row 0 and column 0 stand for empty prefixes and stay 0, so the first words need no special
    // case.
    t.sloupcu = sloupcu + 1;
    t.bunky.assign((radku + 1) * t.sloupcu, 0);
    for (size_t i = 0; i < radku; ++i) {
        for (size_t j = 0; j < sloupcu; ++j) {
            int& bunka = t.bunky[(i + 1) * t.sloupcu + j + 1];
            // Cell (i + 1, j + 1) covers the first i + 1 and j + 1 words. Filling row by row means
            // the cells above, to the left and on the diagonal are already final.
            bunka = rovna(i, j) ? t(i, j) + 1 : std::max(t(i, j + 1), t(i + 1, j));
        }
    }
    return t;
}

// Edit distance with a single row kept: before each overwrite, `predtim` saves the value from the
// row above, which becomes the diagonal of the next column.
size_t vzdalenost(const QStringList& a, const QStringList& b) {
    std::vector<size_t> radek(static_cast<size_t>(b.size()) + 1);
    for (size_t j = 0; j < radek.size(); ++j) {
        radek[j] = j;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        size_t diagonala = radek[0];
        radek[0] = static_cast<size_t>(i) + 1;
        for (qsizetype j = 0; j < b.size(); ++j) {
            const size_t predtim = radek[static_cast<size_t>(j) + 1];
            radek[static_cast<size_t>(j) + 1] =
                std::min({predtim + 1, radek[static_cast<size_t>(j)] + 1,
                          diagonala + (a[i] == b[j] ? 0 : 1)});
            diagonala = predtim;
        }
    }
    return radek.back();
}

// The words' characters are taken apart once; a table compares every pair.
bool podobna(const QString& a, const QStringList& znakyA, const QString& b,
             const QStringList& znakyB) {
    if (a == b) {
        return true;
    }
    const size_t delkaA = static_cast<size_t>(znakyA.size());
    const size_t delkaB = static_cast<size_t>(znakyB.size());
    // Words of up to three characters must be equal, since one change could make another word of
    // them. The length difference is a lower bound of the distance, so distant lengths are turned
    // away before the costly comparison.
    if (delkaA <= 3 || delkaB <= 3 || std::max(delkaA, delkaB) - std::min(delkaA, delkaB) > 2) {
        return false;
    }
    // One edit is allowed per three characters of the longer word: 5 characters allow 1 edit, 6
    // allow 2.
    return std::max(delkaA, delkaB) >= 3 * vzdalenost(znakyA, znakyB);
}

std::vector<QStringList> znakySlov(const QStringList& slova) {
    std::vector<QStringList> vysledek;
    vysledek.reserve(static_cast<size_t>(slova.size()));
    for (const QString& slovo : slova) {
        vysledek.push_back(Unicode::znaky(slovo));
    }
    return vysledek;
}

}  // namespace

ZpTabulka zpLCSTabulka(const QStringList& a, const QStringList& b) {
    return tabulka(static_cast<size_t>(a.size()), static_cast<size_t>(b.size()),
                   [&](size_t i, size_t j) {
                       return a[static_cast<qsizetype>(i)] == b[static_cast<qsizetype>(j)];
                   });
}

bool zpPodobnaSlova(const QString& a, const QString& b) {
    return podobna(a, Unicode::znaky(a), b, Unicode::znaky(b));
}

ZpShoda zpPodobnaShoda(const QStringList& a, const QStringList& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return {};
    }
    const std::vector<QStringList> znakyA = znakySlov(a);
    const std::vector<QStringList> znakyB = znakySlov(b);
    const size_t sloupcu = static_cast<size_t>(b.size());
    // Each pair is judged once and stored by row, as both the table and the walk back ask for it.
    std::vector<bool> podobne(static_cast<size_t>(a.size()) * sloupcu);
    for (size_t i = 0; i < static_cast<size_t>(a.size()); ++i) {
        for (size_t j = 0; j < sloupcu; ++j) {
            const auto ia = static_cast<qsizetype>(i);
            const auto jb = static_cast<qsizetype>(j);
            podobne[i * sloupcu + j] = podobna(a[ia], znakyA[i], b[jb], znakyB[j]);
        }
    }
    const auto jsouPodobna = [&](size_t i, size_t j) { return bool(podobne[i * sloupcu + j]); };
    const ZpTabulka t = tabulka(static_cast<size_t>(a.size()), sloupcu, jsouPodobna);

    ZpShoda shoda{t.delka(), 0};
    size_t i = static_cast<size_t>(a.size());
    size_t j = sloupcu;
    // Starts at the cell for both whole lists and follows one longest match back to an edge. Each
    // step lowers i, j or both, so it ends.
    while (i > 0 && j > 0) {
        if (jsouPodobna(i - 1, j - 1) && t(i, j) == t(i - 1, j - 1) + 1) {
            // The word is taken from `a`, so with merely similar words it is the spelling in `a`
            // that decides whether it counts.
            if (!zpStopSlova().contains(a[static_cast<qsizetype>(i) - 1])) {
                ++shoda.obsahovych;
            }
            --i;
            --j;
        } else if (t(i - 1, j) < t(i, j - 1)) {
            // Moves towards the larger neighbour to stay on a longest match. On a tie the word of
            // `a` is dropped, which settles which of several equally long matches is counted.
            --j;
        } else {
            --i;
        }
    }
    return shoda;
}

}  // namespace kvelo
