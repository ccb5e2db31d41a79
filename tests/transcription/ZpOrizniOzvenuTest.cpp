/*
 * Checks the trimming of a microphone segment whose beginning or end repeats words from the other
 * side. The function gets the segment, the other side's words and two optional questions about a
 * stretch of time: whether it was quiet and how much was cleaned from it. The words propose a cut,
 * and the answers can withdraw it. A segment that is not cut has to come back unchanged, while a
 * cut one gets a new time in proportion to the words it keeps.
 */
#include "transcription/ZpOrizniOzvenu.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kvelo {
namespace {

using test::u;

// The other side's words, already in lower case and without accents. The segments below are
// written with accents and capitals, so they match only after the same folding.
const QStringList tak = {"tak", "to", "prosim", "posli", "jeste", "dneska"};

using Okno = std::pair<double, double>;

// Answers every question with the same value and remembers the windows.
template <typename T>
ZpOtazka<T> odpoved(std::optional<T> hodnota, std::vector<Okno>& okna) {
    // The answer is copied into the returned function but the list of windows is held by
    // reference, so the vector must outlive the question.
    return [hodnota, &okna](double od, double konec) {
        okna.emplace_back(od, konec);
        return hodnota;
    };
}

TEST(ZpOrizniOzvenu, CutsEchoedWordsOffEitherEnd) {
    // Words are taken to share the time evenly. Seven words over 3.8 s with the first five cut
    // move the start to 91.2 + 3.8 * 5 / 7, about 93.91, and the first word left gets a capital.
    // In the mostly echoed start, the single own word "Počkej" goes together with the four echoed
    // ones after it.
    const struct {
        const char* nazev;
        ZpUsek usek;
        ZpUsek vysledek;
    } pripady[] = {
        {"an echoed start",
         {Stopa::mic, 91.2, 95, u("to prosím pošli ještě dneska jasně pošlu")},
         {Stopa::mic, 91.2 + 3.8 * 5 / 7, 95, u("Jasně pošlu")}},
        {"an echoed end",
         {Stopa::mic, 90, 96, u("Počkej chvilku prosím pošli ještě dneska")},
         {Stopa::mic, 90, 92, u("Počkej chvilku")}},
        {"a start that is mostly echo",
         {Stopa::mic, 90, 96, u("Počkej prosím pošli ještě dneska jasně")},
         {Stopa::mic, 95, 96, u("Jasně")}},
        {"an echo between own words stays",
         {Stopa::mic, 90, 99, u("Počkej chvilku prosím pošli ještě dneska a pak uvidíme")},
         {Stopa::mic, 90, 99, u("Počkej chvilku prosím pošli ještě dneska a pak uvidíme")}},
        {"all of it echoed is not trimmed here",
         {Stopa::mic, 90, 94, u("tak to prosím pošli ještě dneska")},
         {Stopa::mic, 90, 94, u("tak to prosím pošli ještě dneska")}},
        {"the rest echoes as much as it holds own words",
         {Stopa::mic, 90, 95, u("prosím pošli ještě ahoj dneska")},
         {Stopa::mic, 90, 95, u("prosím pošli ještě ahoj dneska")}},
        {"fewer than four words",
         {Stopa::mic, 90, 94, u("prosím pošli dneska")},
         {Stopa::mic, 90, 94, u("prosím pošli dneska")}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Both questions are left empty, so the words alone decide.
        const ZpUsek vysledek = zpOrizniOzvenu(p.usek, tak, {}, {});
        EXPECT_EQ(vysledek.text, p.vysledek.text);
        EXPECT_NEAR(vysledek.od, p.vysledek.od, 1e-9);
        EXPECT_NEAR(vysledek.konec, p.vysledek.konec, 1e-9);
    }
    // With no words from the other side there is nothing to compare, and even the times must stay
    // exactly equal.
    const ZpUsek bezDruhych{Stopa::mic, 0, 1, u("to prosím pošli ještě dneska jasně")};
    EXPECT_EQ(zpOrizniOzvenu(bezDruhych, {}, {}, {}), bezDruhych);
}

TEST(ZpOrizniOzvenu, LevelsWithdrawCutsWhereTheUserSpoke) {
    const ZpUsek usek{Stopa::mic, 91.2, 95, u("to prosím pošli ještě dneska jasně pošlu")};
    // The stretch of the five words to be cut, not of the whole segment: the user's own words at
    // the end would make it look loud.
    const Okno predpona{91.2, 91.2 + 3.8 * 5 / 7};
    // A loud stretch withdraws the cut, and so does a cleaned amount of 2.9, while 3.0 still lets
    // it through. An unknown answer does not object.
    const struct {
        const char* nazev;
        std::optional<bool> tichy;
        std::optional<double> ubrano;
        bool oriznuto;
    } pripady[] = {
        {"quiet and much cleaned", true, 12.0, true},
        {"loud", false, 12.0, false},
        {"hardly cleaned", true, 2.9, false},
        {"no level known", std::nullopt, std::nullopt, true},
        {"only the cleaned amount known", std::nullopt, 3.0, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        std::vector<Okno> okna;
        const ZpUsek vysledek =
            zpOrizniOzvenu(usek, tak, odpoved(p.tichy, okna), odpoved(p.ubrano, okna));
        EXPECT_EQ(vysledek.text != usek.text, p.oriznuto);
        // Both questions record into the same list. How many are asked is left open, but at least
        // one must be, and each must concern the cut stretch.
        ASSERT_FALSE(okna.empty());
        for (const Okno& okno : okna) {
            EXPECT_NEAR(okno.first, predpona.first, 1e-9);
            EXPECT_NEAR(okno.second, predpona.second, 1e-9);
        }
    }
}

TEST(ZpOrizniOzvenu, AsksAboutTheStretchOfACutEnd) {
    std::vector<Okno> okna;
    const ZpUsek usek{Stopa::mic, 90, 96, u("Počkej chvilku prosím pošli ještě dneska")};
    // The last four of six words spread over 6 s are echoed, so the question covers 92 to 96. The
    // answer "not quiet" brings the whole segment back.
    const ZpUsek vysledek = zpOrizniOzvenu(usek, tak, odpoved<bool>(false, okna), {});
    EXPECT_EQ(vysledek, usek);
    EXPECT_EQ(okna, (std::vector<Okno>{{92, 96}}));
}

}  // namespace
}  // namespace kvelo
