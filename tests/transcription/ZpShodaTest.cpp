/*
 * Checks the word comparison that tolerates small slips. Two words are first judged similar or
 * not, then whole lists are matched in order, giving the number of matches and how many of them
 * are content words. The table of common lengths is tested on its own, because its cells show how
 * the length for two lists grows from their beginnings.
 */
#include "transcription/ZpShoda.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

TEST(ZpPodobnaSlova, AllowsSmallSlipsInLongerWords) {
    // Words of up to three characters must be equal. Longer ones may differ a little: two edits
    // pass at length 6, three do not, and a length difference of three is already too much.
    const struct {
        const char* a;
        const char* b;
        bool podobna;
    } pripady[] = {
        {"den", "den", true},
        {"spozdeni", "zpozdeni", true},
        {"vuli", "kvuli", true},
        {"den", "dne", false},           // three characters or fewer
        {"abcd", "abcdefg", false},      // lengths differ by three
        {"abcdef", "abcdxy", true},      // distance 2, length 6
        {"abcdef", "abcxyz", false},     // distance 3, length 6
        {"abcdefg", "abcdefghi", true},  // distance 2, length 9
        {"ab\u0301c", "abxc", false},    // three characters, though four code units
        {"", "", true},
        {"", "abcd", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(zpPodobnaSlova(u(p.a), u(p.b)), p.podobna);
        // Swapping the words must not change the answer.
        EXPECT_EQ(zpPodobnaSlova(u(p.b), u(p.a)), p.podobna);
    }
}

TEST(ZpPodobnaShoda, CountsSimilarMatchesAndTheirContentWords) {
    // In the tie, either "vyroba" or "to" could be the single match. Walking back from the ends,
    // the step in the first list drops "to" and leaves "vyroba", hence one content word; a step in
    // the second list would match "to" and give none.
    const struct {
        const char* nazev;
        QStringList a;
        QStringList b;
        int shod;
        int obsahovych;
    } pripady[] = {
        {"mangled content words",
         {"vyroba", "hlasi", "spozdeni", "vuli"},
         {"vyroba", "hlasi", "zpozdeni", "kvuli", "chybejicim"},
         4,
         4},
        {"stop words do not count as content",
         {"to", "je", "vyroba"},
         {"to", "je", "vyroba"},
         3,
         1},
        {"order matters", {"kvuli", "vyroba"}, {"vyroba", "kvuli"}, 1, 1},
        {"a tie steps back in the first list", {"vyroba", "to"}, {"to", "vyroba"}, 1, 1},
        {"empty", {}, {"vyroba"}, 0, 0},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const ZpShoda shoda = zpPodobnaShoda(p.a, p.b);
        EXPECT_EQ(shoda.shod, p.shod);
        EXPECT_EQ(shoda.obsahovych, p.obsahovych);
    }
}

TEST(ZpLCSTabulka, HoldsTheCommonLengthOfEveryPairOfPrefixes) {
    // Cell (i, j) covers the first i words of one list and the first j of the other. Thus (1, 3)
    // compares "a" with "b c a" and holds 1, while the full lists share "b c". Row and column 0
    // stand for an empty beginning and hold 0.
    const ZpTabulka t = zpLCSTabulka({"a", "b", "c"}, {"b", "c", "a"});
    EXPECT_EQ(t.delka(), 2);
    EXPECT_EQ(t(1, 3), 1);
    EXPECT_EQ(t(2, 1), 1);
    EXPECT_EQ(t(0, 3), 0);
    EXPECT_EQ(t(3, 0), 0);
    EXPECT_EQ(zpLCSTabulka({}, {}).delka(), 0);
}

}  // namespace
}  // namespace kvelo
