/*
 * Finds a text in the paragraphs of one transcript and helps step through the matches. The
 * constructor folds the paragraphs, vyskyty() searches the folded texts and keeps its last answer,
 * and shody() flattens that answer into one list for the index helpers. Paragraph, folded text and
 * match list belong together by position, so the three lists must stay equally long and in the
 * same order.
 */
#include "app/knihovna/KNHledaniVPrepisu.h"

#include "core/Unicode.h"
#include "mcp/MCPData.h"

#include <QRegularExpression>

namespace kvelo {

KNOdstavceHledani::KNOdstavceHledani(const QList<Odstavec>& odstavce) : odstavce_(odstavce) {
    slozene_.reserve(static_cast<size_t>(odstavce_.size()));
    for (const Odstavec& o : odstavce_) {
        // The map back to the text is built now rather than at the first
        // keystroke, which would otherwise pay for the whole transcript.
        slozene_.emplace_back(o.text).puvodni(0, 0);
    }
}

const std::vector<QList<Rozsah>>& KNOdstavceHledani::vyskyty(const QString& text) const {
    // The size check matters before the first search: the kept text is then empty and equals an
    // empty query, though no lists have been built yet. The returned reference is to the kept
    // lists, so a call with another text overwrites what an earlier caller still holds.
    if (text == posledniText_ && posledniVyskyty_.size() == slozene_.size()) {
        return posledniVyskyty_;
    }
    posledniText_ = text;
    posledniVyskyty_.assign(slozene_.size(), {});
    if (!text.isEmpty()) {
        for (size_t i = 0; i < slozene_.size(); ++i) {
            if (!slozene_[i].text().isEmpty()) {
                posledniVyskyty_[i] = MCPData::vyskyty(text, slozene_[i]);
            }
        }
    }
    return posledniVyskyty_;
}

QList<KNShoda> KNOdstavceHledani::shody(const QString& text) const {
    QList<KNShoda> shody;
    if (text.isEmpty()) {
        return shody;
    }
    const std::vector<QList<Rozsah>>& vsechny = vyskyty(text);
    for (size_t i = 0; i < vsechny.size(); ++i) {
        for (int j = 0; j < vsechny[i].size(); ++j) {
            shody.append({odstavce_.at(static_cast<qsizetype>(i)).id, j});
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
    // The empty list has to be gone by here, as std::clamp needs its upper bound not below the
    // lower one. With three matches, index 7 gives 2.
    return shody.at(std::clamp<qsizetype>(aktualni, 0, shody.size() - 1));
}

int knPosunShodu(int aktualni, int krok, int pocet) {
    if (pocet <= 0) {
        return aktualni;
    }
    // The remainder takes the sign of the left side, hence the second round: with five matches, 0
    // and a step of -1 give -1, then 4.
    return ((aktualni + krok) % pocet + pocet) % pocet;
}

QStringList knHledaneVPrepisu(bool hledaniOtevreno, const QString& hledanyText,
                              const QString& hledaniSeznamu) {
    if (hledaniOtevreno) {
        // An open find bar with an empty field highlights nothing; it doesn't fall back to the
        // list's words.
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
