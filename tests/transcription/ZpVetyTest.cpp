/*
 * Feeds timed words to zpSlozVety and checks the sentences it builds: where they are cut, how
 * their text is joined and tidied, and which times they carry. A sentence ends at final
 * punctuation, at a long pause, at sixty words or where an entry flagged as a whole segment stands
 * beside it. The helper slova makes evenly spaced words, and tests that need other times or the
 * flag append entries by hand.
 */
#include "transcription/ZpVety.h"

#include "Pripravky.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::texty;
using test::u;

// Words half a second apart, each 0.4 s long.
std::vector<ZpSlovo> slova(const QStringList& texty, double od = 0) {
    // The 0.1 s between neighbours is too short for a pause, so a list built here is cut only by
    // punctuation or length.
    std::vector<ZpSlovo> vysledek;
    for (const QString& text : texty) {
        vysledek.push_back({text, od, od + 0.4, false});
        od += 0.5;
    }
    return vysledek;
}

TEST(ZpSlozVety, EndsSentencesAtFinalPunctuationEvenInsideQuotes) {
    // Final punctuation is looked for beneath closing quotes and brackets: "»Tak«" has none there
    // and runs on into "dál".
    const struct {
        const char* nazev;
        QStringList slova;
        QStringList vety;
    } pripady[] = {
        {"full stop, question, exclamation, ellipsis",
         {"Ano.", "Proč?", "Hurá!", "No…", "a", "dál"},
         {"Ano.", "Proč?", "Hurá!", "No…", "a dál"}},
        {"closing quotes and brackets",
         {u("„Jdeme.“"), "(Tak.)", "[konec.]", "\"Hotovo.\"", u("»Tak«"), "dál"},
         {u("„Jdeme.“"), "(Tak.)", "[konec.]", "\"Hotovo.\"", u("»Tak« dál")}},
        {"punctuation inside a word does not end", {"v3.0", "je", "venku"}, {"v3.0 je venku"}},
        {"a word of quotes only", {"\"", "x."}, {"\" x."}},
        {"tidied while joined", {"Ahoj", ",", "světe", "."}, {u("Ahoj, světe.")}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(texty(zpSlozVety(slova(p.slova), Stopa::system)), p.vety);
    }
}

TEST(ZpSlozVety, CutsAtPausesAndAfterSixtyWords) {
    std::vector<ZpSlovo> sPauzou = slova({"jedna", "dva"});
    // Only a pause longer than one second cuts, so this word starts a new sentence and the next
    // one joins it.
    sPauzou.push_back({"tri", 2.0, 2.5, false});    // 1.1 s after the end of "dva"
    sPauzou.push_back({"ctyri", 3.5, 4.0, false});  // exactly 1 s after "tri"
    const auto vety = zpSlozVety(sPauzou, Stopa::mic);
    ASSERT_EQ(texty(vety), (QStringList{"jedna dva", "tri ctyri"}));
    EXPECT_EQ(vety[1].stopa, Stopa::mic);
    EXPECT_DOUBLE_EQ(vety[1].od, 2.0);
    EXPECT_DOUBLE_EQ(vety[1].konec, 4.0);

    QStringList dlouha;
    for (int i = 0; i < 130; ++i) {
        dlouha.append(QStringLiteral("slovo"));
    }
    const auto useky = zpSlozVety(slova(dlouha), Stopa::mic);
    ASSERT_EQ(useky.size(), 3u);
    // Sixty words have 59 spaces between them, and 130 words split into 60, 60 and 10. The second
    // part starts with the word at 60 × 0.5 = 30 s.
    EXPECT_EQ(useky[0].text.count(QLatin1Char(' ')), 59);
    EXPECT_EQ(useky[1].text.count(QLatin1Char(' ')), 59);
    EXPECT_EQ(useky[2].text.count(QLatin1Char(' ')), 9);
    EXPECT_DOUBLE_EQ(useky[1].od, 30.0);
}

TEST(ZpSlozVety, KeepsWholeSegmentsApartAndDropsEmptyOnes) {
    std::vector<ZpSlovo> vstup = slova({"Začátek", "věty"});
    // The flag closes the open sentence although the pause is only 0.1 s and no full stop came
    // before.
    vstup.push_back({u("Celý segment bez tečky"), 1.0, 3.0, true});
    vstup.push_back({u(" , "), 3.0, 4.0, true});
    vstup.push_back({u("pak"), 3.1, 3.2, false});
    // An end before the start still leaves the sentence no shorter than nothing.
    vstup.push_back({u("konec."), 3.3, 2.0, false});
    const auto vety = zpSlozVety(vstup, Stopa::mono);
    ASSERT_EQ(texty(vety),
              (QStringList{u("Začátek věty"), u("Celý segment bez tečky"), u("pak konec.")}));
    EXPECT_DOUBLE_EQ(vety[1].od, 1.0);
    EXPECT_DOUBLE_EQ(vety[1].konec, 3.0);
    EXPECT_DOUBLE_EQ(vety[2].od, 3.1);
    // The end comes from the last word, 2.0, and is raised to the sentence's start at 3.1; the 3.2
    // at which "pak" ends plays no part.
    EXPECT_DOUBLE_EQ(vety[2].konec, 3.1);
    EXPECT_TRUE(zpSlozVety({}, Stopa::mic).empty());
}

}  // namespace
}  // namespace kvelo
