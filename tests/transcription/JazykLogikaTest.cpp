/*
 * Pins the choice of language for one recorded file and the small text rules around it. The
 * decision takes the user's choice, what the recogniser detected, the length of the file, a
 * fallback taken from other files and the system's languages; the parsing tests cover how such a
 * detection is read from the recogniser's log, and a later test how the fallback is drawn from
 * strong detections. The rest covers the prompt that goes with a language, the language used for
 * naming and the language line in a note's header. Inputs are passed as arguments and the tests
 * share no state, so they may run in any order.
 */
#include "transcription/JazykLogika.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

#include <limits>

namespace kvelo {
namespace {

using JazykLogika::Rozhodnuti;
using test::u;

// Used as the length of the last case, where a fixed choice has to decide without looking at the
// length, even one that is not finite.
const double nekonecno = std::numeric_limits<double>::infinity();

// Keeps the order of the arguments, which matters because an earlier system language goes before a
// later one.
QStringList jazyky(std::initializer_list<const char*> texty) {
    QStringList seznam;
    for (const char* t : texty) {
        seznam.append(QString::fromUtf8(t));
    }
    return seznam;
}

// A detection is trusted by limits that grow with how unexpected the language is: a system
// language passes at 0.6, another of the five needs 0.8 and 5 s, and at 0.85 a language outside
// the five is still refused. When it is not trusted, the fallback comes next, then the first
// system code the recogniser knows, then English. A change to the order or to a limit shows up as
// a different code in a row.
TEST(JazykLogika, DecidesTheLanguageOfOneFile) {
    const struct {
        const char* nazev;
        JazykPrepisu volba;
        // Holds the code, its probability and the seconds of speech. The seconds may be missing,
        // and then the length of the file stands in for them.
        std::optional<ZjistenyJazyk> zjisteno;
        // In seconds. Measured speech goes before it: French at 0.95 with 8 s of speech is refused
        // although its file has 600 s, while with no measured speech a file of 30 s is enough.
        double delka;
        // Goes before the system's languages once the detection is refused: with "en" here and
        // cs-CZ as the system, the short Polish reply ends as "en".
        std::optional<QString> zaloha;
        QStringList system;
        // The code to use, whether a prompt sentence exists for it, and whether the result is
        // strong. Trusted and strong differ: Czech at 0.6 is used for its file but its last value
        // stays false.
        Rozhodnuti ocekavane;
    } pripady[] = {
        {"a short unsure reply in a foreign language falls back to the system",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"ja", 0.41, 1.2},
         2,
         std::nullopt,
         jazyky({"cs-CZ", "en"}),
         {"cs", true, false}},
        {"a short Polish reply is not taken for Polish; the fallback wins",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"pl", 0.77, 1.6},
         2,
         QStringLiteral("en"),
         jazyky({"cs-CZ"}),
         {"en", true, false}},
        {"a system language below the lowest probability is not trusted",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"en", 0.3, 30},
         600,
         QStringLiteral("cs"),
         jazyky({"de"}),
         {"cs", true, false}},
        {"no detection: the first system code",
         JazykPrepisu::automaticky,
         std::nullopt,
         600,
         std::nullopt,
         jazyky({"de-AT"}),
         {"de", true, false}},
        {"no detection, no system language: English",
         JazykPrepisu::automaticky,
         std::nullopt,
         600,
         std::nullopt,
         {},
         {"en", true, false}},
        {"no detection: an unknown system code is passed over",
         JazykPrepisu::automaticky,
         std::nullopt,
         600,
         std::nullopt,
         jazyky({"xx-YY", "sk"}),
         {"sk", true, false}},
        {"no detection: a system language without a prompt sentence",
         JazykPrepisu::automaticky,
         std::nullopt,
         600,
         std::nullopt,
         jazyky({"fr-FR"}),
         {"fr", false, false}},
        {"a sure foreign language outside the five is used without a prompt",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"fr", 0.95, 30},
         600,
         std::nullopt,
         jazyky({"cs-CZ"}),
         {"fr", false, true}},
        {"the same at 0.85 is not trusted",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"fr", 0.85, 30},
         600,
         std::nullopt,
         jazyky({"cs-CZ"}),
         {"cs", true, false}},
        {"the same with 8 s of speech is not trusted",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"fr", 0.95, 8},
         600,
         QStringLiteral("de"),
         jazyky({"cs-CZ"}),
         {"de", true, false}},
        {"without measured speech the file's length counts",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"fr", 0.95, std::nullopt},
         30,
         std::nullopt,
         jazyky({"cs-CZ"}),
         {"fr", false, true}},
        {"a supported foreign language needs 0.8 and 5 s",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"pl", 0.8, 5},
         600,
         std::nullopt,
         jazyky({"cs-CZ"}),
         {"pl", true, true}},
        {"a system language at 0.6 is trusted for its file but not strong",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"cs", 0.6, 30},
         600,
         QStringLiteral("en"),
         jazyky({"cs-CZ"}),
         {"cs", true, false}},
        {"a system language with 3 s of speech is trusted but not strong",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"cs", 0.95, 3},
         600,
         std::nullopt,
         jazyky({"cs-CZ"}),
         {"cs", true, false}},
        {"a code the recogniser does not know is never trusted",
         JazykPrepisu::automaticky,
         ZjistenyJazyk{"xx", 0.99, 60},
         600,
         std::nullopt,
         jazyky({"xx-XX", "sk"}),
         {"sk", true, false}},
        {"a fixed choice wins over any detection and is strong",
         JazykPrepisu::de,
         ZjistenyJazyk{"en", 0.99, 600},
         600,
         QStringLiteral("cs"),
         jazyky({"en-US"}),
         {"de", true, true}},
        {"a fixed choice with no detection at all",
         JazykPrepisu::sk,
         std::nullopt,
         nekonecno,
         std::nullopt,
         {},
         {"sk", true, true}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Compares the whole decision at once, so a right code with a wrong prompt or strength
        // flag fails too.
        EXPECT_EQ(JazykLogika::rozhodni(p.volba, p.zjisteno, p.delka, p.zaloha, p.system),
                  p.ocekavane);
    }
}

TEST(JazykLogika, ReadsTheDetectionAndTheSpeechSecondsFromTheLog) {
    // The speech seconds stay unset because they stand on another line of the log, which
    // parsujDelkuReci reads.
    EXPECT_EQ(JazykLogika::parsujZjisteni(QStringLiteral(
                  "whisper_full_with_state: auto-detected language: sk (p = 0.995473)")),
              (ZjistenyJazyk{"sk", 0.995473, std::nullopt}));
    // The first match wins, so "haw" is taken and the later "en" ignored. The spaces around the
    // code and the probability are optional, and the line need not be the first.
    EXPECT_EQ(JazykLogika::parsujZjisteni(
                  QStringLiteral("x\nauto-detected language:haw(p=1)\nauto-detected language: "
                                 "en (p = 0.5)")),
              (ZjistenyJazyk{"haw", 1, std::nullopt}));
    // Each text breaks one rule: nothing to read, the "auto-detected" wording missing, a number
    // with two points, a code in capitals, and a probability without a digit. A bad number voids
    // the whole match; 1.2.3 is not cut to 1.2.
    for (const char* bez :
         {"", "language: sk (p = 0.9)", "auto-detected language: sk (p = 1.2.3)",
          "auto-detected language: SK (p = 0.9)", "auto-detected language: sk (p = .)"}) {
        SCOPED_TRACE(bez);
        EXPECT_EQ(JazykLogika::parsujZjisteni(u(bez)), std::nullopt);
    }

    // 12.25 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(JazykLogika::parsujDelkuReci(
                  QStringLiteral("whisper_vad: total duration of speech segments: 12.25 seconds")),
              12.25);
    for (const char* bez : {"", "total duration of speech segments: seconds",
                            "total duration of speech segments: 1.2.3 seconds"}) {
        SCOPED_TRACE(bez);
        EXPECT_EQ(JazykLogika::parsujDelkuReci(u(bez)), std::nullopt);
    }
}

TEST(JazykLogika, PrevailingLanguageAndFallbackPreferTheSameTrack) {
    using JazykLogika::prevazujici;
    // With nothing to add up there is no prevailing language, not an empty code.
    EXPECT_EQ(prevazujici({}), std::nullopt);
    // A tie at 10 s goes to "cs" although "en" is listed first, so the place in the list does not
    // settle it.
    EXPECT_EQ(prevazujici({{"en", 10}, {"cs", 10}}), QStringLiteral("cs"));
    // Seconds are added up by language: the two English entries make 12 and beat the single 10 of
    // Czech, though neither would alone.
    EXPECT_EQ(prevazujici({{"en", 6}, {"cs", 10}, {"en", 6}}), QStringLiteral("en"));

    using Detekce = JazykLogika::SilnaDetekce<Stopa>;
    const std::vector<Detekce> silna{
        {Stopa::mic, QStringLiteral("cs"), 20},
        {Stopa::system, QStringLiteral("en"), 300},
    };
    // A detection on the same track wins over a longer one elsewhere: 20 s of Czech on the
    // microphone beat 300 s of English on the system track.
    EXPECT_EQ(JazykLogika::zaloha(Stopa::mic, silna), QStringLiteral("cs"));
    EXPECT_EQ(JazykLogika::zaloha(Stopa::system, silna), QStringLiteral("en"));
    // The mono track has no detection of its own, so the others are weighed together and the 300 s
    // of English win.
    EXPECT_EQ(JazykLogika::zaloha(Stopa::mono, silna), QStringLiteral("en"));
    // Without strong detections there is no fallback, and rozhodni then turns to the system's
    // languages.
    EXPECT_EQ(JazykLogika::zaloha(Stopa::mic, std::vector<Detekce>{}), std::nullopt);
}

TEST(JazykLogika, BuildsThePrompt) {
    // The names follow the sentence in the given order, joined by a comma and closed with a full
    // stop.
    EXPECT_EQ(
        JazykLogika::prompt(QStringLiteral("cs"), {QStringLiteral("Alfa"), QStringLiteral("Beta")}),
        u("Dobrý den, tohle je přepis pracovní schůzky v češtině. Zazní: Alfa, Beta."));
    EXPECT_EQ(JazykLogika::prompt(QStringLiteral("cs"), {}),
              u("Dobrý den, tohle je přepis pracovní schůzky v češtině."));
    EXPECT_EQ(JazykLogika::prompt(QStringLiteral("de"), {QStringLiteral("X")}),
              u("Guten Tag, das ist die Mitschrift einer Arbeitsbesprechung auf Deutsch. Es "
                "fallen die Namen: X."));
    // Names alone make no prompt: without a sentence in that language the result is empty.
    // QString() compares equal to any empty string, so null and empty both pass.
    EXPECT_EQ(JazykLogika::prompt(QStringLiteral("fr"), {QStringLiteral("X")}), QString());
    EXPECT_EQ(JazykLogika::prompt(std::nullopt, {QStringLiteral("X")}), QString());
}

TEST(JazykLogika, KnowsTheRecognisersHundredCodes) {
    EXPECT_EQ(JazykLogika::whisperZna().size(), 100);
    for (const char* kod : {"cs", "haw", "yue", "jw"}) {
        EXPECT_TRUE(JazykLogika::whisperZna().contains(u(kod))) << kod;
    }
    // "auto" asks for detection and is no language, so it must not pass as a detected or stored
    // code.
    EXPECT_FALSE(JazykLogika::whisperZna().contains(QStringLiteral("auto")));
}

TEST(JazykLogika, NamingLanguage) {
    // The transcript's own language is kept when it is one of the five, whatever the system says.
    EXPECT_EQ(JazykLogika::proPojmenovani(QStringLiteral("pl"), jazyky({"cs-CZ"})),
              QStringLiteral("pl"));
    // French is not among the five, so it is passed over twice, as the transcript's language and
    // as the first system language, and German is next.
    EXPECT_EQ(JazykLogika::proPojmenovani(QStringLiteral("fr"), jazyky({"fr-FR", "de-DE"})),
              QStringLiteral("de"));
    EXPECT_EQ(JazykLogika::proPojmenovani(std::nullopt, jazyky({"ja"})), QStringLiteral("en"));
}

TEST(JazykLogika, WritesAndReadsTheLanguageLineOfTheFrontMatter) {
    const QStringList hlavicka{QStringLiteral("title: X"), QStringLiteral("jazyk: cs"),
                               QStringLiteral("projekt: Y"), QStringLiteral("jazyk: de")};
    // Both old language lines go, not only the first, and the new one is put at the top; the other
    // lines keep their order.
    EXPECT_EQ(JazykLogika::doHlavicky(hlavicka, QStringLiteral("en")),
              (QStringList{QStringLiteral("jazyk: en"), QStringLiteral("title: X"),
                           QStringLiteral("projekt: Y")}));
    // A code that is not plain lower-case letters writes no line, but the old ones are still
    // removed. The one with a line break would otherwise end its line early and open another in
    // the header.
    for (const char* neplatny : {"auto", "CS", "cs-CZ", "cs\n", ""}) {
        SCOPED_TRACE(neplatny);
        EXPECT_EQ(JazykLogika::doHlavicky(hlavicka, u(neplatny)),
                  (QStringList{QStringLiteral("title: X"), QStringLiteral("projekt: Y")}));
    }
    EXPECT_EQ(JazykLogika::doHlavicky(hlavicka, std::nullopt).size(), 2);

    // The key must stand at the very start of a line, and the first such line decides. Blanks and
    // quotes around the value are dropped, and a blank value counts as none. The value is not
    // checked: "Auto" comes back as written, so the caller has to judge it.
    const struct {
        QStringList radky;
        std::optional<QString> kod;
    } cteni[] = {
        {{QStringLiteral("a: b"), QStringLiteral("jazyk: 'de'")}, QStringLiteral("de")},
        {{QStringLiteral("jazyk:\t\"pl\" ")}, QStringLiteral("pl")},
        {{QStringLiteral("jazyk:    ")}, std::nullopt},
        {{QStringLiteral("jazyk: Auto"), QStringLiteral("jazyk: cs")}, QStringLiteral("Auto")},
        {{QStringLiteral(" jazyk: cs")}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cteni) {
        SCOPED_TRACE(c.radky.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(JazykLogika::zHlavicky(c.radky), c.kod);
    }
}

}  // namespace
}  // namespace kvelo
