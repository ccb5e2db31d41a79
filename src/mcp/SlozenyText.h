#pragma once

#include <QString>

#include <vector>

namespace kvelo {

// A stretch of UTF-16 units in a text.
struct Rozsah {
    qsizetype od = 0;
    qsizetype delka = 0;

    qsizetype konec() const { return od + delka; }

    friend bool operator==(const Rozsah&, const Rozsah&) = default;
};

// A text folded for comparisons that ignore letter case, diacritics and
// character width (ZAŘÍZENÍ, zařízení and zarizeni fold alike), together with
// where in the original every folded unit came from, so that a hit found in
// the folded form can be marked in the text the client reads. Folding works
// one character at a time, so a folded piece of a text is always a piece of
// the folded whole. A value for one thread at a time.
class SlozenyText {
public:
    explicit SlozenyText(const QString& text);

    const QString& text() const { return slozeny_; }

    // The stretch of the original text that the folded units from `od` up to
    // `konec` came from, whole characters only: a diacritic written as a
    // character of its own after its letter belongs to the letter.
    Rozsah puvodni(qsizetype od, qsizetype konec) const;

private:
    QString puvodni_;
    QString slozeny_;
    // One entry per folded unit and one for the end: the position of the
    // original character it came from. Built at the first question, since
    // most texts a search folds have no hit to show.
    mutable std::vector<qsizetype> puvod_;
};

// The folded text alone, untrimmed.
QString sloz(const QString& text);

}  // namespace kvelo
