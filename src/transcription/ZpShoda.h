#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace kvelo {

// The longest-common-subsequence table of two word lists: (|a| + 1) rows of
// (|b| + 1) cells; cell (i, j) is the length of the longest common
// subsequence of the first i words of a and the first j words of b.
struct ZpTabulka {
    size_t sloupcu = 1;
    std::vector<int> bunky{0};

    int operator()(size_t i, size_t j) const { return bunky[i * sloupcu + j]; }
    // The length for the whole lists.
    int delka() const { return bunky.back(); }
};

ZpTabulka zpLCSTabulka(const QStringList& a, const QStringList& b);

// Two words are similar when equal, or when both are longer than three
// characters, their lengths differ by at most two, and the longer one is at
// least three times as long as their edit distance.
bool zpPodobnaSlova(const QString& a, const QString& b);

// How many words of a match similar words of b in order, and how many of
// those matched words of a are content words (not stop words).
struct ZpShoda {
    int shod = 0;
    int obsahovych = 0;
};

ZpShoda zpPodobnaShoda(const QStringList& a, const QStringList& b);

}  // namespace kvelo
