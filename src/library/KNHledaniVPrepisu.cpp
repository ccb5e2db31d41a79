/*
 * Finds the places of a searched text in the paragraphs of a transcript and steps through them.
 * KNOdstavceHledani folds the paragraphs once and counts hits per paragraph; knSeznamShod does
 * both in one call. The resulting flat list is indexed by one running number, which knPosunShodu
 * moves and knSoucasnaShoda turns back into a hit.
 */
#include "library/KNHledaniVPrepisu.h"

#include "core/Unicode.h"
#include "mcp/MCPData.h"

#include <QRegularExpression>

namespace kvelo {

// slozene_[i] is made from the text of odstavce_[i]; vyskyty relies on both having the same order
// and length.
KNOdstavceHledani::KNOdstavceHledani(const QList<Odstavec>& odstavce) : odstavce_(odstavce) {
    slozene_.reserve(static_cast<size_t>(odstavce_.size()));
    for (const Odstavec& o : odstavce_) {
        slozene_.emplace_back(o.text);
    }
}

QList<Rozsah> KNOdstavceHledani::vyskyty(qsizetype pozice, const QString& text) const {
    if (text.isEmpty() || odstavce_.at(pozice).text.isEmpty()) {
        return {};
    }
    return MCPData::vyskyty(text, slozene_.at(static_cast<size_t>(pozice)));
}

QList<KNShoda> KNOdstavceHledani::shody(const QString& text) const {
    QList<KNShoda> shody;
    if (text.isEmpty()) {
        return shody;
    }
    for (qsizetype i = 0; i < odstavce_.size(); ++i) {
        // The hit number restarts at 0 in each paragraph: two hits in the first and one in the
        // third give (first, 0), (first, 1), (third, 0).
        const auto pocet = vyskyty(i, text).size();
        for (int j = 0; j < pocet; ++j) {
            shody.append({odstavce_.at(i).id, j});
        }
    }
    return shody;
}

QList<KNShoda> knSeznamShod(const QList<Odstavec>& odstavce, const QString& text) {
    return KNOdstavceHledani(odstavce).shody(text);
}

std::optional<KNShoda> knSoucasnaShoda(const QList<KNShoda>& shody, int aktualni) {
    if (shody.isEmpty()) {
        return std::nullopt;
    }
    // The index may be stale after the list has shrunk: 7 in a list of three gives the last hit,
    // -1 the first.
    return shody.at(std::clamp<qsizetype>(aktualni, 0, shody.size() - 1));
}

int knPosunShodu(int aktualni, int krok, int pocet) {
    if (pocet <= 0) {
        return aktualni;
    }
    // The remainder of a negative number is negative in C++, so pocet is added before the second
    // one: from 0 by -1 among 5, -1 becomes 4.
    return ((aktualni + krok) % pocet + pocet) % pocet;
}

QStringList knHledaneVPrepisu(bool hledaniOtevreno, const QString& hledanyText,
                              const QString& hledaniSeznamu) {
    // An open search inside the transcript wins even when empty, and its text stays one phrase,
    // spaces included. Otherwise the list's search is split into words.
    if (hledaniOtevreno) {
        return hledanyText.isEmpty() ? QStringList() : QStringList{hledanyText};
    }
    static const QRegularExpression mezery(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList slova;
    for (const QString& slovo : hledaniSeznamu.split(mezery, Qt::SkipEmptyParts)) {
        if (Unicode::pocetZnaku(slovo) > 1) {
            slova.append(slovo);
        }
    }
    return slova;
}

}  // namespace kvelo
