#pragma once

#include "mcp/SlozenyText.h"
#include "store/Odstavec.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kvelo {

// One match of the find text in a transcript: the paragraph that holds it
// and the match's place among that paragraph's matches, from 0.
struct KNShoda {
    int odstavec = 0;
    int poradi = 0;

    friend bool operator==(const KNShoda&, const KNShoda&) = default;
};

// The matches of `text` in the paragraphs' texts (never in the speakers'
// names), in paragraph order, then left to right. The comparison folds case
// and diacritics as the list's search does, and a match never overlaps the
// one before it, so that "aa" is twice in "aaaa". The reading view numbers a
// paragraph's highlights the same way, so the n-th match here is the n-th
// highlight there.
QList<KNShoda> knSeznamShod(const QList<Odstavec>& odstavce, const QString& text);

// The paragraphs of one transcript with their texts folded once, so that
// every keystroke of the find field searches without folding the whole
// transcript again. The matches and the reading view's highlights both come
// from here. Main thread only.
class KNOdstavceHledani {
public:
    explicit KNOdstavceHledani(const QList<Odstavec>& odstavce);

    const QList<Odstavec>& odstavce() const { return odstavce_; }
    // The occurrences of `text` in each paragraph, by position, as
    // stretches of the paragraph's text. The last text's are kept: the
    // count of the find bar and the highlights of the page ask for the same
    // text at every keystroke.
    const std::vector<QList<Rozsah>>& vyskyty(const QString& text) const;
    QList<KNShoda> shody(const QString& text) const;

private:
    QList<Odstavec> odstavce_;
    std::vector<SlozenyText> slozene_;
    mutable QString posledniText_;
    mutable std::vector<QList<Rozsah>> posledniVyskyty_;
};

// The current match: the one at `aktualni`, the last when the index has run
// past the list; nothing in an empty list.
std::optional<KNShoda> knSoucasnaShoda(const QList<KNShoda>& shody, int aktualni);

// The index after a step of `krok` in a list of `pocet`, wrapping around at
// both ends; an empty list keeps the index.
int knPosunShodu(int aktualni, int krok, int pocet);

// The words to highlight: the find text while the find bar is open,
// otherwise the list's search words as typed, those of one character left
// out.
QStringList knHledaneVPrepisu(bool hledaniOtevreno, const QString& hledanyText,
                              const QString& hledaniSeznamu);

}  // namespace kvelo
