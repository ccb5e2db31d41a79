/*
 * Checks how timed transcript segments become numbered paragraphs with a speaker label, and how
 * those labels are listed and renamed afterwards. The paragraph tests feed in segments with a
 * track, start, end and text, and compare the number, start, speaker and text that come out. The
 * speaker tests start from ready-made paragraphs instead, so they do not depend on the joining
 * rules. Expected values are exact, which means that moving a pause or length limit shows up here
 * at once.
 */
#include "transcription/ZpOdstavce.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

// Labels expected for the mic and system tracks; a mono segment is expected under "Mluvčí"
// instead.
const QString ja = u("Já");
const QString ostatni = u("Ostatní");

TEST(ZpSlozOdstavce, JoinsASpeakersSegmentsAndStartsAnewForEachSpeaker) {
    // Joined to "Tak jdeme na to." this gives 16 + 1 + 786 = 803 characters. The length is judged
    // before a segment is added, so the long text still joins, and the next segment starts a new
    // paragraph although it follows after just 0.5 s.
    const QString dlouhy = QString(u("slovo ")).repeated(130) + u("konec.");  // 786 characters
    ASSERT_EQ(dlouhy.size(), 786);
    const std::vector<Odstavec> odstavce = zpSlozOdstavce({
        {Stopa::mic, 0, 2, u("Ahoj.")},
        {Stopa::mic, 3, 5, u("Jak se máš?")},
        {Stopa::system, 6, 8, u("Dobře, díky.")},
        {Stopa::mic, 20, 22, u("Tak jdeme na to.")},
        {Stopa::mic, 23, 30, dlouhy},
        {Stopa::mic, 30.5, 32, u("Pokračování.")},
    });
    const std::vector<Odstavec> ocekavane = {
        {0, 0, ja, u("Ahoj. Jak se máš?")},
        {1, 6, ostatni, u("Dobře, díky.")},
        {2, 20, ja, u("Tak jdeme na to. ") + dlouhy},
        {3, 30.5, ja, u("Pokračování.")},
    };
    EXPECT_EQ(odstavce, ocekavane);
}

TEST(ZpSlozOdstavce, DecidesByPauseLengthAndSentenceEnd) {
    // The first segment ends at 1 and the second starts at 1 + pauza, so the gap equals pauza. One
    // resulting paragraph means the two were joined. The limits 0.5, 2.5 and 8.0 are exact in
    // binary, so the cases on the boundary do not depend on rounding.
    const auto spolu = [](const QString& prvni, double pauza, const QString& druhy = u("Další.")) {
        return zpSlozOdstavce(
                   {{Stopa::mic, 0, 1, prvni}, {Stopa::mic, 1 + pauza, 2 + pauza, druhy}})
                   .size() == 1;
    };
    // One character short on purpose: adding "." makes 699 and adding "a." makes 700, while the
    // longer text reaches 1200 with one more letter.
    const QString bezKonce698 = QString(u("a")).repeated(698);
    const QString bezKonce1199 = QString(u("a")).repeated(1199);
    // A finished sentence ends the paragraph from a pause of 2.5 s or from 700 characters; an
    // unfinished one carries on until 8 s or 1200 characters. In the last case 698 accented
    // letters and a full stop are 699 characters but 1397 code units, so counting code units would
    // split it.
    const struct {
        const char* nazev;
        QString prvni;
        double pauza;
        bool spoleceny;
    } pripady[] = {
        {"short pause", u("Konec."), 2.4, true},
        {"pause after a finished sentence", u("Konec."), 2.5, false},
        {"pause inside a sentence", u("Víš, kvůli"), 2.5, true},
        {"long pause inside a sentence", u("Víš, kvůli"), 7.9, true},
        {"too long a pause", u("Víš, kvůli"), 8.0, false},
        {"a closing quote after the full stop", u("„Konec.“"), 2.5, false},
        {"699 characters and a short pause", bezKonce698 + u("."), 0.5, true},
        {"700 characters and a short pause", bezKonce698 + u("a."), 0.5, false},
        {"unfinished and under 1200", bezKonce1199, 0.5, true},
        {"unfinished at 1200", bezKonce1199 + u("a"), 0.5, false},
        // Characters are what the reader sees: a letter with its accent is one.
        {"combining marks count once", QString(u("e\u0301")).repeated(698) + u("."), 0.5, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(spolu(p.prvni, p.pauza), p.spoleceny);
    }
    // The 3 s pause is past the limit for finished sentences, but the first text has no sentence
    // end, so both halves meet with a single space between them.
    const auto odstavce = zpSlozOdstavce(
        {{Stopa::mic, 0, 1, u("Víš, kvůli")}, {Stopa::mic, 4, 5, u("tomu, že to nejde.")}});
    ASSERT_EQ(odstavce.size(), 1u);
    EXPECT_EQ(odstavce[0].text, u("Víš, kvůli tomu, že to nejde."));
}

TEST(ZpSlozOdstavce, OrdersByStartThenTrack) {
    // At the equal start 5 the order is mic, system, mono, whatever the input order. The two mic
    // segments keep their input order and join, which they could not do if the system segment came
    // between them.
    const auto odstavce = zpSlozOdstavce({
        {Stopa::mono, 5, 6, u("Třetí.")},
        {Stopa::system, 5, 6, u("Druhý.")},
        {Stopa::mic, 5, 6, u("První.")},
        {Stopa::mic, -1, 0, u("Dřív.")},
        {Stopa::mic, 5, 6, u("Po prvním.")},
    });
    ASSERT_EQ(odstavce.size(), 4u);
    // A start of -1 is expected to come out as 0, yet the segment still sorts first. It ends at 0,
    // so the 5 s pause after its full stop keeps it apart from "První.".
    EXPECT_EQ(odstavce[0], (Odstavec{0, 0, ja, u("Dřív.")}));
    EXPECT_EQ(odstavce[1], (Odstavec{1, 5, ja, u("První. Po prvním.")}));
    EXPECT_EQ(odstavce[2], (Odstavec{2, 5, ostatni, u("Druhý.")}));
    EXPECT_EQ(odstavce[3], (Odstavec{3, 5, u("Mluvčí"), u("Třetí.")}));
}

TEST(ZpSlozOdstavce, SkipsSegmentsThatTidyToNothing) {
    // The empty segment's end must not shorten the pause before "Jo.".
    const auto odstavce = zpSlozOdstavce({{Stopa::mic, 0, 1, u("Ahoj.")},
                                          {Stopa::mic, 1, 5, u(" , ")},
                                          {Stopa::mic, 4, 5, u("  Jo  .")}});
    // The pause is measured from the end of "Ahoj." and is 4 - 1 = 3 s, enough to split after a
    // full stop. Measured from the skipped segment it would be 4 - 5 = -1 s and the two texts
    // would join.
    ASSERT_EQ(odstavce.size(), 2u);
    EXPECT_EQ(odstavce[1].text, u("Jo."));
    EXPECT_TRUE(zpSlozOdstavce({}).empty());
}

TEST(ZpPoradiMluvcich, ListsSpeakersInOrderOfFirstAppearance) {
    // A repeated speaker is listed once, at the first place, and a paragraph with an empty speaker
    // adds nothing.
    EXPECT_EQ(zpPoradiMluvcich(
                  {{0, 0, ja, "a"}, {1, 1, ostatni, "b"}, {2, 2, ja, "c"}, {3, 3, QString(), "d"}}),
              (QStringList{ja, ostatni}));
    EXPECT_TRUE(zpPoradiMluvcich({}).isEmpty());
}

TEST(ZpPrevezmiJmenaMluvcich, GivesBackTheOneNameTheUserHadGiven) {
    const std::vector<Odstavec> odstavce = {{0, 0, ja, "a"}, {1, 1, ostatni, "b"}, {2, 2, ja, "c"}};
    const QStringList mluvci{ja, ostatni};
    // A rename needs exactly one earlier name missing from the new list and exactly one new name
    // missing from the earlier list. With {ja, "Pavla"} those are "Pavla" and "Ostatní", so the
    // pair is clear. Two names left over on either side, or none on one side, leave the new names
    // as they are.
    const struct {
        const char* nazev;
        QStringList puvodni;
        QString misto;  // what "Ostatní" becomes
    } pripady[] = {
        {"one name given", {ja, u("Pavla")}, u("Pavla")},
        {"the same names written in another form", {u("Ja\u0301"), u("Pavla")}, u("Pavla")},
        {"two earlier names", {u("Pavla"), u("Karel")}, ostatni},
        {"no name left out", {ja, ostatni, u("Pavla")}, ostatni},
        {"nothing earlier", {}, ostatni},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const ZpOdstavceSMluvcimi vysledek = zpPrevezmiJmenaMluvcich(odstavce, mluvci, p.puvodni);
        // The speaker list and the paragraphs have to change together, otherwise a paragraph would
        // carry a name that the list does not hold.
        EXPECT_EQ(vysledek.mluvci, (QStringList{ja, p.misto}));
        EXPECT_EQ(vysledek.odstavce[1].mluvci, p.misto);
        EXPECT_EQ(vysledek.odstavce[0].mluvci, ja);
        EXPECT_EQ(vysledek.odstavce[2].mluvci, ja);
    }
    // Three new names compete for one earlier name, so nothing is renamed.
    const QStringList triNova{ja, ostatni, u("Mluvčí")};
    EXPECT_EQ(zpPrevezmiJmenaMluvcich(odstavce, triNova, {u("Pavla")}).mluvci, triNova);
}

}  // namespace
}  // namespace kvelo
