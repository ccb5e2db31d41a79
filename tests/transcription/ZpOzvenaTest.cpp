/*
 * Checks the step that removes the other side's echo from microphone segments. The list of
 * segments goes in together with optional questions about the cleaned level, the raw level and
 * whether a stretch was free of echo; own segments come back whole, shortened or not at all. The
 * tests go from words alone, through the cleaned level, to both levels together, and then to a
 * recording with no own speech to measure against. Most cases run through one shared helper, which
 * also checks that the other segments pass through untouched and in order.
 */
#include "transcription/ZpOzvena.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

struct Pripad {
    const char* nazev;
    std::vector<ZpUsek> druhaStrana;
    ZpUsek vlastni;
    std::optional<QString> zbytek;  // nothing when the own segment is dropped
};

// Cleaned level first, raw level second. Either may stay empty, and with both empty the words
// decide alone.
struct Urovne {
    ZpUroven uroven;
    ZpUroven urovenSurova;
};

// Runs the step on the own segment, the other side and any own speech that
// sets the reference level, and tells what became of the own segment.
void over(const Pripad& p, const Urovne& urovne = {}, const std::vector<ZpUsek>& dalsi = {}) {
    SCOPED_TRACE(p.nazev);
    // The own segment goes first, even when it starts later than the others, so that the checks
    // below know its position.
    std::vector<ZpUsek> useky{p.vlastni};
    useky.insert(useky.end(), p.druhaStrana.begin(), p.druhaStrana.end());
    useky.insert(useky.end(), dalsi.begin(), dalsi.end());
    const auto vysledek = zpOdstranOzvenu(useky, urovne.uroven, urovne.urovenSurova);
    // A failed ASSERT here leaves this helper but not the test that called it, so later cases
    // still run.
    ASSERT_FALSE(vysledek.empty());
    // The own segment is the single one that may disappear, so an unchanged size means it was
    // kept, perhaps shortened.
    const bool zustal = vysledek.size() == useky.size();
    ASSERT_EQ(zustal, p.zbytek.has_value());
    if (zustal) {
        EXPECT_EQ(vysledek.front().text, *p.zbytek);
    }
    // The rest must equal the input. If the own segment was dropped, everything moved up by one,
    // so result 0 is compared with input 1.
    for (size_t i = zustal ? 1 : 0; i < vysledek.size(); ++i) {
        EXPECT_EQ(vysledek[i], useky[zustal ? i : i + 1]);
    }
}

ZpUsek mic(double od, double konec, const char* text) {
    return {Stopa::mic, od, konec, u(text)};
}

ZpUsek sys(double od, double konec, const char* text) {
    return {Stopa::system, od, konec, u(text)};
}

TEST(ZpOdstranOzvenu, JudgesByWordsWithoutLevels) {
    // A match counts when it is long or has enough content words: "No to je jasný." and "Dobrý
    // den." are repeated in full and still stay. Time matters as well. The last segment starts
    // 0.29 s after the other side stopped and stays, although all five of its words occur there.
    const Pripad pripady[] = {
        {"a strong match of seven words",
         {sys(4.8, 8.2, "Dobrý den, tak jak jsme se bavili minule.")},
         mic(5.0, 8.0, "Dobrý den, tak jak jsme se bavili."),
         std::nullopt},
        {"three content words",
         {sys(30, 40, "Takže zítra v deset dorazí technik a podívá se na tu kameru.")},
         mic(34, 36, "dorazí technik a podívá se"),
         std::nullopt},
        {"other words at the same time",
         {sys(9.5, 13, "Posílám to zítra ráno.")},
         mic(10, 12, "Jo, rozumím, díky."),
         u("Jo, rozumím, díky.")},
        {"no other side near",
         {sys(9.5, 13, "Posílám to zítra ráno.")},
         mic(20, 22, "Jo, rozumím, díky."),
         u("Jo, rozumím, díky.")},
        {"only stop words",
         {sys(50, 56, "No to je jasný, že to uděláme do pátku a pošleme fakturu.")},
         mic(50.2, 51.6, "No to je jasný."),
         u("No to je jasný.")},
        {"a short greeting",
         {sys(100, 101, "Dobrý den.")},
         mic(100.1, 101, "Dobrý den."),
         u("Dobrý den.")},
        {"an echoed start is cut off",
         {sys(90, 94, "Tak to prosím pošli ještě dneska.")},
         mic(91.2, 95, "to prosím pošli ještě dneska jasně pošlu"),
         u("Jasně pošlu")},
        {"barely touching the other side",
         {sys(30, 31, "Takže zítra v deset dorazí technik.")},
         mic(31.29, 33, "Zítra v deset dorazí technik."),
         u("Zítra v deset dorazí technik.")},
    };
    for (const Pripad& p : pripady) {
        over(p);
    }
}

TEST(ZpOdstranOzvenu, TrimmedSegmentGetsTheTimeOfItsRemainingWords) {
    // Five of seven words are cut, so the start moves from 91.2 to about 93.91 while the end
    // stays. The result keeps the input order, which is why the microphone segment is at index 1.
    const auto vysledek =
        zpOdstranOzvenu({sys(90, 94, "Tak to prosím pošli ještě dneska."),
                         mic(91.2, 95, "to prosím pošli ještě dneska jasně pošlu")});
    ASSERT_EQ(vysledek.size(), 2u);
    EXPECT_EQ(vysledek[1].stopa, Stopa::mic);
    EXPECT_NEAR(vysledek[1].od, 91.2 + 3.8 * 5 / 7, 1e-9);
    EXPECT_DOUBLE_EQ(vysledek[1].konec, 95);
}

TEST(ZpOdstranOzvenu, QuietCleanedLevelDecidesWithoutRawLevel) {
    // Own speech at 150–152 s with nobody else near sets the reference to
    // −20 dB; windows from 200 s on are quiet.
    const Urovne urovne{[](double od, double) { return od < 200 ? -20.0 : -42.0; }, {}};
    const std::vector<ZpUsek> reference{mic(150, 152, "Tak to zkusíme znovu.")};
    // The level tips cases that words would settle the other way. At 170 s the long match is as
    // loud as the reference and stays. The greeting at 200 s, which is kept when no levels are
    // given, is dropped because it is quiet.
    const Pripad pripady[] = {
        {"loud, and no two content words to trim by",
         {sys(170.2, 173.8, "Dobrý den, tak jak jsme se bavili.")},
         mic(170, 174, "Dobrý den, tak jak jsme se bavili minule."),
         u("Dobrý den, tak jak jsme se bavili minule.")},
        {"quiet greeting, levels unavailable",
         {sys(200, 201, "Dobrý den.")},
         mic(200, 201, "Dobrý den."),
         std::nullopt},
        {"quiet, with content words",
         {sys(210, 214, "Tak to prosím pošli ještě dneska.")},
         mic(210, 214, "Tak to prosím pošli ještě dneska."),
         std::nullopt},
    };
    for (const Pripad& p : pripady) {
        over(p, urovne, reference);
    }
}

TEST(ZpOdstranOzvenu, RawAndCleanedLevelsTellOwnVoiceFromEcho) {
    // Reference speech starts before 5 s, the suspected echo before 20 s and the user's question
    // after that. At 10 s the cleaned level is 17 dB under the reference and 19 dB under the raw
    // one.
    const auto cista = [](double od, double) -> std::optional<double> {
        return od < 5 ? -24.0 : od < 20 ? -41.0 : -25.0;
    };
    const auto surova = [](double od, double) -> std::optional<double> {
        return od < 5 ? -24.0 : od < 20 ? -22.0 : -21.0;
    };
    // Differs from the louder raw level just in the middle stretch, where the gap to the cleaned
    // level shrinks from 19 dB to 5 dB.
    const auto surovaSlabsi = [](double od, double) -> std::optional<double> {
        return od < 5 ? -24.0 : od < 20 ? -36.0 : -21.0;
    };
    const std::vector<ZpUsek> reference{mic(1, 4, "Tak to zkusíme znovu.")};
    const ZpUsek vyroba = sys(9, 16, "Výroba hlásí zpoždění kvůli chybějícím součástkám.");
    // Misheard forms such as "spoždění" for "zpoždění" match by similarity, not exactly, and that
    // weaker evidence needs support from the levels.
    const ZpUsek zkomolene = mic(10, 13, "Výroba hlasí spoždění vůli.");

    over({"similar words in a quiet, much cleaned stretch", {vyroba}, zkomolene, std::nullopt},
         {cista, surova}, reference);
    // The question overlaps the other side in time, but it shares no wording with it and lies 1 dB
    // below the reference.
    over({"own question while the other side speaks",
          {sys(19, 26, "Marketing připravil kampaň na sociálních sítích.")},
          mic(20, 24, "Počkejte, k tomu mám ještě jednu otázku."),
          u("Počkejte, k tomu mám ještě jednu otázku.")},
         {cista, surova}, reference);
    // The stretch is as quiet as in the first case, but 5 dB cleaned is too little for similar
    // words to count, so the text stays.
    over({"too little cleaned for similar words", {vyroba}, zkomolene, zkomolene.text},
         {cista, surovaSlabsi}, reference);
}

TEST(ZpOdstranOzvenu, WithoutReferenceFallsBackToWordsUnlessNothingWasCleaned) {
    const ZpUsek druha = sys(5, 9, "Sejdeme se ve čtvrtek v deset v zasedačce.");
    // It overlaps the other side from 6 to 9, so it cannot serve as a reference for the user's own
    // level.
    const ZpUsek vlastni = mic(6, 9.5, "Ve čtvrtek v deset v zasedačce, dobře.");
    // Builds a pair of levels in which the raw one lies rozdil above the cleaned one.
    const auto urovne = [](double rozdil) {
        return Urovne{[](double, double) { return std::optional<double>(-30.0); },
                      [rozdil](double, double) { return std::optional<double>(-30.0 + rozdil); }};
    };
    over({"much cleaned", {druha}, vlastni, std::nullopt}, urovne(10));
    over({"hardly cleaned", {druha}, vlastni, vlastni.text}, urovne(2.9));
    // With the cleaned level unknown there is no difference to compute, so the words decide and
    // the segment goes.
    over({"levels unknown", {druha}, vlastni, std::nullopt},
         {[](double, double) { return std::nullopt; }, [](double, double) { return -20.0; }});
}

TEST(ZpOdstranOzvenu, KeepsWhatCannotBeEcho) {
    const ZpUsek druha = sys(4.8, 8.2, "Dobrý den, tak jak jsme se bavili minule.");
    // Same words and nearly the same time as the other side, so that only the reason under test
    // can keep it.
    const ZpUsek opakovani = mic(5.0, 8.0, "Dobrý den, tak jak jsme se bavili minule.");

    // Hardly anything cleaned: the user's own voice, even word for word.
    const auto hlasita = zpOdstranOzvenu(
        {opakovani, druha}, [](double, double) { return -20.0; },
        [](double, double) { return -18.5; });
    EXPECT_EQ(hlasita.size(), 2u);

    // A stretch where the canceller found no echo.
    std::vector<std::pair<double, double>> dotazy;
    // Both levels are empty here, so the answer "no echo in this stretch" is what saves the
    // segment.
    const auto bezOzveny =
        zpOdstranOzvenu({opakovani, druha}, {}, {}, [&](double od, double konec) {
            dotazy.emplace_back(od, konec);
            return true;
        });
    EXPECT_EQ(bezOzveny.size(), 2u);
    // Asked once, about the own segment's time and not the other side's 4.8 to 8.2.
    EXPECT_EQ(dotazy, (std::vector<std::pair<double, double>>{{5.0, 8.0}}));

    // One mixed track, and a recording without the other side.
    const std::vector<ZpUsek> mono{{Stopa::mono, 5.0, 8.0, opakovani.text}, druha};
    EXPECT_EQ(zpOdstranOzvenu(mono), mono);
    const std::vector<ZpUsek> jenMic{opakovani, mic(9, 10, "Jo.")};
    EXPECT_EQ(zpOdstranOzvenu(jenMic), jenMic);
    EXPECT_TRUE(zpOdstranOzvenu({}).empty());
}

}  // namespace
}  // namespace kvelo
