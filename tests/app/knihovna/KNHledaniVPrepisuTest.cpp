/*
 * Checks the pure functions behind find-in-transcript with small tables: listing matches, stepping
 * through them and choosing which words to highlight.
 */
#include "app/knihovna/KNHledaniVPrepisu.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

// Builds paragraphs with ids from 0, ten apart in time. They share the speaker "Přepis", so a
// search for that word would expose any matching on speaker names.
QList<Odstavec> odstavce(std::initializer_list<QString> texty) {
    QList<Odstavec> vysledek;
    int id = 0;
    for (const QString& text : texty) {
        vysledek.append(Odstavec{id, id * 10.0, u("Přepis"), text});
        ++id;
    }
    return vysledek;
}

// A match is a pair of paragraph index and ordinal within that paragraph. In "aaaa", "aa" counts
// twice, not three times, since the search resumes after each match.
TEST(KNHledaniVPrepisu, MatchesFoldCaseAndAccentsAndNeverOverlap) {
    struct Pripad {
        const char* popis;
        QList<Odstavec> odstavce;
        QString text;
        QList<KNShoda> shody;
    };
    const QList<Pripad> pripady = {
        {"case and accents", odstavce({u("Přepis a PŘEPIS")}), u("prepis"), {{0, 0}, {0, 1}}},
        {"no overlap", odstavce({u("aaaa")}), u("aa"), {{0, 0}, {0, 1}}},
        {"paragraph order",
         odstavce({u("jedna"), u("nic"), u("Jedna, jedna")}),
         u("jedna"),
         {{0, 0}, {2, 0}, {2, 1}}},
        {"a phrase with its space",
         odstavce({u("rozpočet 2025 a rozpočet")}),
         u("rozpočet 2025"),
         {{0, 0}}},
        {"not trimmed", odstavce({u("rozpočet")}), u(" rozpočet"), {}},
        {"speaker names are not searched", odstavce({u("text")}), u("přepis"), {}},
        {"empty find text", odstavce({u("text")}), QString(), {}},
        {"no paragraphs", {}, u("text"), {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.popis);
        EXPECT_EQ(knSeznamShod(p.odstavce, p.text), p.shody);
    }
}

TEST(KNHledaniVPrepisu, SteppingWrapsAndTheCurrentMatchStaysInTheList) {
    // Arguments are the current index, the step and the count: 2 + 1 of 3 wraps to 0, and a count
    // of 0 yields 0.
    EXPECT_EQ(knPosunShodu(2, 1, 3), 0);
    EXPECT_EQ(knPosunShodu(0, -1, 3), 2);
    EXPECT_EQ(knPosunShodu(1, 1, 3), 2);
    EXPECT_EQ(knPosunShodu(0, 1, 0), 0);
    EXPECT_EQ(knPosunShodu(0, -1, 0), 0);

    const QList<KNShoda> shody = {{0, 0}, {3, 0}};
    EXPECT_EQ(knSoucasnaShoda(shody, 1), (KNShoda{3, 0}));
    // An index past the end, 7 of 2 matches, falls back to the last match.
    EXPECT_EQ(knSoucasnaShoda(shody, 7), (KNShoda{3, 0}));
    EXPECT_EQ(knSoucasnaShoda({}, 0), std::nullopt);
}

TEST(KNHledaniVPrepisu, HighlightsTakeTheFindTextOrTheListsLongerWords) {
    // With false, the list's query is split at whitespace and the one-letter "a" dropped; with
    // true, the find text is taken whole.
    EXPECT_EQ(knHledaneVPrepisu(false, u("x"), u("a rozpočet  2025 ")),
              QStringList({u("rozpočet"), u("2025")}));
    EXPECT_EQ(knHledaneVPrepisu(true, u("a rozpočet"), u("jiné")), QStringList{u("a rozpočet")});
    EXPECT_TRUE(knHledaneVPrepisu(true, QString(), u("rozpočet")).isEmpty());
    EXPECT_TRUE(knHledaneVPrepisu(false, QString(), QString()).isEmpty());
}

}  // namespace
}  // namespace kvelo
