/*
 * Checks the filter that takes invented phrases out of recognised speech. Segments with a track,
 * times and text go in together with the languages of the meeting, and what is left comes back
 * sorted by start. Some phrases are cut out of the text wherever they stand as a sentence of their
 * own; others make the whole segment disappear, but only when no speech is near it in time. The
 * tests take these two rules in turn, then the way neighbours are counted and the order of the
 * result.
 */
#include "transcription/ZpHalucinace.h"

#include "Pripravky.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::texty;
using test::u;

// Each text is a lone segment with no languages given, so the rule about silence could apply as
// well; the texts that stay have to pass both. Position decides: "Ahoj. [smích] Jak je?" loses its
// bracket, which stands between two sentences, while "To je (smích) dobré." keeps it. Punctuation
// alone is no content and the segment goes, but digits alone, such as "2024", are kept.
TEST(ZpOdfiltrujHalucinace, RemovesInventedPhrasesThatStandAsSentences) {
    const struct {
        const char* text;
        const char* zbytek;  // empty when the segment disappears
    } pripady[] = {
        {"Super, díky. Titulky vytvořil JohnyX", "Super, díky."},
        {"TITULKY PŘIPRAVILA Jana Nováková.", ""},
        {"Titulky jsou hotové, pošli je klientovi.", "Titulky jsou hotové, pošli je klientovi."},
        {"Ok. Subtitles made by Peter", "Ok."},
        {"Tak jo. Transcribed by ESO.", "Tak jo."},
        // A dot inside an address does not end the credit.
        {"Subtitles by the Amara.org community", ""},
        {"Transcribed by https://otter.ai", ""},
        {"Dobře. Subtitles by the Amara.org community", "Dobře."},
        {"Subtitles by the Amara.org community. Jedeme dál.", "Jedeme dál."},
        {"Pošli to. Další díly na www.titulky.com každý týden!", "Pošli to."},
        {"opensubtitles.org", ""},
        {"Navštivte OpenSubtitles.com/cs", ""},
        {"Tak čau. Thank you so much for watching!", "Tak čau."},
        {"Odebírejte můj kanál a dejte like.", ""},
        {"Nezapomeňte se přihlásit k odběru.", ""},
        {"Nezapomente dat lajk", ""},
        {"Like and subscribe, guys", ""},
        {"See you in the next episode.", ""},
        {"Untertitel im Auftrag des ZDF, 2021", ""},
        {"Napisy wykonane przez Jan Kowalski", ""},
        {"Danke fürs Zuschauen", ""},
        {"Dziękuję za oglądanie.", ""},
        {"[hudba]", ""},
        {"Ahoj. [smích] Jak je?", "Ahoj. Jak je?"},
        {"To je dobré. (smích)", "To je dobré."},
        {"(Hudba hraje dál)", ""},
        {"Thanks for watching and see you next time!", ""},
        // The same words inside a sentence, or opening a long one, were said.
        {"The contract was translated by Anna and we signed it yesterday, so the deal is closed.",
         "The contract was translated by Anna and we signed it yesterday, so the deal is closed."},
        {"Subtitles by default are off in our player, turn them on in the settings.",
         "Subtitles by default are off in our player, turn them on in the settings."},
        {"Please subscribe to the newsletter so that the customers hear about the launch.",
         "Please subscribe to the newsletter so that the customers hear about the launch."},
        {"This part is [confidential] so keep it to yourself.",
         "This part is [confidential] so keep it to yourself."},
        {"To je (smích) dobré.", "To je (smích) dobré."},
        {"Ok, thanks for watching the demo with us, everyone here today.",
         "Ok, thanks for watching the demo with us, everyone here today."},
        {"(poznámka) zůstává", "(poznámka) zůstává"},
        {"♪♪ la la ♪", "la la"},
        {"...", ""},
        {"604 123 456", "604 123 456"},
        {"2024", "2024"},
        {"ano ano ano ano ano ano, jasně", "ano jasně"},  // loops collapse first
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text);
        const auto vysledek = zpOdfiltrujHalucinace({{Stopa::mic, 10, 12, u(p.text)}}, {});
        // The first character is the terminator when nothing should remain. The whole segment has
        // to be missing then; one left with an empty text would fail.
        if (*p.zbytek == 0) {
            EXPECT_TRUE(vysledek.empty()) << texty(vysledek).join('|').toStdString();
        } else {
            EXPECT_EQ(texty(vysledek), QStringList{u(p.zbytek)});
        }
    }
}

// A suspect segment at 10–12 s, with or without other speech near it.
struct Osamely {
    const char* nazev;
    const char* text;
    // A phrase in a language of the meeting may really have been said: "Thank you." goes with only
    // cs but stays with cs and en. Some phrases, such as a lone "You.", go whatever the languages
    // are.
    QSet<QString> jazyky;
    // Segments put in beside the suspect one. They are ordinary speech and stay in the result.
    std::vector<ZpUsek> okoli;
    bool zustane;
};

TEST(ZpOdfiltrujHalucinace, DropsLonePhrasesOnlyWhenSilenceSurroundsThem) {
    // The suspect segment lasts from 10 to 12 s. This one ends at 9, a gap of 1 s, and lies on the
    // other track, so speech on either track counts as near.
    const ZpUsek predtim{Stopa::system, 5, 9, u("Něco jiného.")};
    // Starts 1.9 s after the suspect segment ends, just inside the limit.
    const ZpUsek tesnePotom{Stopa::mic, 13.9, 15, u("A ještě tohle.")};
    // Ends exactly 2 s before the suspect segment, and the next one starts exactly 2 s after it.
    // Both gaps already count as silence, so speech is near only when the gap is shorter than 2 s.
    const ZpUsek dveSekundyPredtim{Stopa::mic, 5, 8, u("Něco jiného.")};
    const ZpUsek dveSekundyPotom{Stopa::mic, 14, 15, u("Něco jiného.")};
    const Osamely pripady[] = {
        {"thank-you in silence", "Děkuji za pozornost.", {}, {}, false},
        {"thank-you right after speech", "Děkuji za pozornost.", {}, {predtim}, true},
        {"thank-you right before speech", "Děkuji za pozornost.", {}, {tesnePotom}, true},
        {"exactly two seconds on both sides",
         "Děkuji za pozornost.",
         {},
         {dveSekundyPredtim, dveSekundyPotom},
         false},
        {"thanks for watching in any meeting", "Děkujeme za sledování.", {"en", "cs"}, {}, false},
        {"thanks for watching after speech", "Děkujeme za sledování.", {}, {predtim}, true},
        {"thanks for watching inside a sentence",
         "Na konec děkujeme za sledování a logo.",
         {},
         {},
         true},
        {"Czech subtitles", "České titulky.", {}, {}, false},
        {"Czech subtitles inside a sentence", "Do videa dáme české titulky.", {}, {}, true},
        {"English thank-you in a Czech meeting", "Thank you.", {"cs"}, {}, false},
        {"English thank-you in an English meeting", "Thank you.", {"cs", "en"}, {}, true},
        {"German goodbye in a German meeting", "Tschüss.", {"de"}, {}, true},
        {"German goodbye elsewhere", "Tschüss.", {"pl"}, {}, false},
        {"Slovak thank-you in a Slovak meeting", "Ďakujem za pozornosť.", {"sk"}, {}, true},
        {"a lone you in every language", "You.", {"en", "de", "sk", "pl"}, {}, false},
        {"an unknown language adds nothing", "Thank you.", {"xx"}, {}, false},
        {"a bare address", "www.example.com", {}, {}, false},
        {"an address with a short note", "Viz https://example.com/a?b=c tam", {}, {}, false},
        {"an address near speech", "www.example.com", {}, {predtim}, true},
        {"an address inside a sentence", "Pošli mi to na www.example.com prosím.", {}, {}, true},
        {"an ordinary sentence", "Dobře, zítra v deset.", {}, {}, true},
    };
    for (const Osamely& p : pripady) {
        SCOPED_TRACE(p.nazev);
        std::vector<ZpUsek> useky = p.okoli;
        // Goes in last even when a neighbour starts later, so the filter cannot rely on its input
        // being in order of time.
        useky.push_back({Stopa::mic, 10, 12, u(p.text)});
        const QStringList zbyle = texty(zpOdfiltrujHalucinace(useky, p.jazyky));
        // Asks only about the suspect text, because the neighbours are in the result too.
        EXPECT_EQ(zbyle.contains(u(p.text)), p.zustane) << zbyle.join('|').toStdString();
    }
}

TEST(ZpOdfiltrujHalucinace, NeighboursCountWhateverHappensToThem) {
    // Two lone thank-yous keep each other, on different tracks as well.
    const std::vector<ZpUsek> dva = {{Stopa::mic, 10, 11, "Thank you."},
                                     {Stopa::system, 12, 13, "Thank you."}};
    // The gap is 1 s, from 11 to 12. Both are suspect, so each has to be judged against the
    // segments as they came in; if the first were removed before the second was looked at, the
    // second would stand alone and go too.
    EXPECT_EQ(zpOdfiltrujHalucinace(dva, {}).size(), 2u);

    // The latest end before a segment counts, not only the previous start's.
    const std::vector<ZpUsek> dlouhy = {{Stopa::system, 0, 10, u("Dlouhé povídání.")},
                                        {Stopa::mic, 1, 2, u("Jo.")},
                                        {Stopa::mic, 11, 12, u("Děkuji za pozornost.")}};
    // By start, the segment before the thank-you is "Jo.", which ended at 2, 9 s earlier. The long
    // one ended at 10, only 1 s before 11, and that keeps the thank-you.
    EXPECT_EQ(zpOdfiltrujHalucinace(dlouhy, {}).size(), 3u);
}

TEST(ZpOdfiltrujHalucinace, SortsByStartKeepingTheOrderOfEqualStarts) {
    // Three segments start at 1: "a" and "b" must keep their order from the input, and "[hudba]"
    // between them and the rest disappears. The last one also shows that spaces are tidied, from "
    // x  ," to "x,".
    const std::vector<ZpUsek> useky = {{Stopa::system, 5, 6, "c"},
                                       {Stopa::mic, 1, 2, "a"},
                                       {Stopa::system, 1, 3, "b"},
                                       {Stopa::mic, 1, 1.5, "[hudba]"},
                                       {Stopa::mic, 3, 4, "  x  ,"}};
    const auto vysledek = zpOdfiltrujHalucinace(useky, {});
    // The brackets around the list are needed, as the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ(texty(vysledek), (QStringList{"a", "b", "x,", "c"}));
    // The track and the end have to move along with the text when segments are sorted.
    EXPECT_EQ(vysledek[1].stopa, Stopa::system);
    EXPECT_EQ(vysledek[1].konec, 3);
    EXPECT_TRUE(zpOdfiltrujHalucinace({}, {}).empty());
}

}  // namespace
}  // namespace kvelo
