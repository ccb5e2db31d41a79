/*
 * Pins down how the transcription text helpers treat Unicode, whitespace and punctuation when they
 * build a comparison key, tidy a text, repair JSON strings, count words and look for letters. Each
 * test walks its own table, and they share no state. The helpers differ in what they take for a
 * space: a tab or a no-break space separates words for zpNormalizuj and zpUhladText, but not for
 * zpPocetSlov.
 */
#include "transcription/ZpText.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

// A text without letters or digits gives an empty key, so "..." and "  " compare as equal. Symbols
// between words leave one space and those at the edges none. Dropping accents by decomposition
// would also split Hangul syllables, so the last row makes sure that they come out whole.
TEST(ZpNormalizuj, FoldsCaseDiacriticsAndWidthIntoOneKey) {
    const struct {
        const char* text;
        const char* klic;
    } pripady[] = {
        {"Dobrý den, vítejte.", "dobry den vitejte"},
        {"Děkuji za pozornost!", "dekuji za pozornost"},
        {"ČSOB – API", "csob api"},
        {"Tak jo.", "tak jo"},
        {"", ""},
        {"...", ""},
        {"  ", ""},
        {"Příliš žluťoučký kůň úpěl ďábelské ódy", "prilis zlutoucky kun upel dabelske ody"},
        {"Dziękuję za uwagę", "dziekuje za uwage"},
        {"Ďakujem za pozornosť", "dakujem za pozornost"},
        {"Bis zum nächsten Mal, TSCHÜSS", "bis zum nachsten mal tschuss"},
        {"Tschüß", "tschuss"},
        {"ＡＢＣ１２３", "abc123"},                    // full-width forms
        {"c\u030Cesky\u0301", "cesky"},                // combining marks
        {"  -- 3 kusy, 25 % --  ", "3 kusy 25"},       // punctuation and symbols
        {"a\tb\nc\u00A0d", "a b c d"},                 // every separator is one space
        {"\U0001F600 smajlík \U0001F600", "smajlik"},  // symbols outside the BMP
        {"한국어", "한국어"},                          // composed scripts stay composed
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(zpNormalizuj(u(p.text)), u(p.klic));
    }
}

TEST(ZpUhladText, TidiesSpacesPunctuationAndReplacementCharacters) {
    const struct {
        QString text;
        QString vysledek;
    } pripady[] = {
        {u("  , – ahoj ,  světe ."), u("ahoj, světe.")},
        {QString(), QString()},
        {u(" , ,, ,"), QString()},
        {u("a \uFFFD b"), u("a  b")},
        {u("a\uFFFDb"), u("ab")},
        {u("\t první\n\ndruhý\u00A0 třetí "), u("první druhý třetí")},
        {u(":;-\u2013 text"), u("text")},
        {u("ano , ne . tak"), u("ano, ne. tak")},
        {u("a , , b"), u("a,, b")},
        // A comma carrying a combining mark is another character, not a comma.
        {u(",\u0301a"), u(",\u0301a")},
        {u("\uFFFD"), QString()},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(zpUhladText(p.text), p.vysledek);
    }
}

// JSON forbids raw control characters inside strings but allows line breaks between tokens, so the
// repair must track whether it is inside quotes. An escaped quote does not close the string, and
// an unclosed string counts as inside up to the end of the input.
TEST(ZpOpravJSON, ReplacesRawControlCharactersOnlyInsideStrings) {
    const struct {
        QString json;
        QString vysledek;
    } pripady[] = {
        {u("{\"a\":\"x\ny\tz\"}"), u("{\"a\":\"x y z\"}")},
        {u("{\"a\":\"x\\ny\"}"), u("{\"a\":\"x\\ny\"}")},
        {u("{\"a\":1,\n\"b\":2}"), u("{\"a\":1,\n\"b\":2}")},
        {u("{\"a\":\"say \\\"hi\n\\\" x\"}\n"), u("{\"a\":\"say \\\"hi \\\" x\"}\n")},
        {u("{\"a\":\"\\\\\"\n}"), u("{\"a\":\"\\\\\"\n}")},  // an escaped backslash ends the escape
        {u("\"\u0001\U0001F600\u001F"), u("\" \U0001F600 ")},
        {u("\"\\\U0001F600\n\""), u("\"\\\U0001F600 \"")},  // an escaped pair stays whole
        {QString(), QString()},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.json.toStdString());
        EXPECT_EQ(zpOpravJSON(p.json), p.vysledek);
    }
}

// Runs of spaces make no empty words. In the row of seven, each of the six different line-breaking
// characters separates two letters.
TEST(ZpPocetSlov, CountsPiecesBetweenSpacesAndLineBreaks) {
    const struct {
        QString text;
        int slov;
    } pripady[] = {
        {u("a\tb"), 1},
        {u("a\nb  c"), 3},
        {QString(), 0},
        {u("   "), 0},
        {u("a\rb\u0085c\u2028d\u2029e\u000Bf\u000Cg"), 7},
        {u("jedno\u00A0slovo"), 1},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(zpPocetSlov(p.text), p.slov);
    }
}

// U+1D400 takes two UTF-16 units, and neither is a letter by itself, so the check has to work on
// whole code points.
TEST(ZpMaPismena, TellsLettersFromDigitsAndPunctuation) {
    const struct {
        QString text;
        bool pismena;
        bool alfanumericke;
    } pripady[] = {
        {u("123.456.789"), false, true}, {u("3 kusy"), true, true},     {QString(), false, false},
        {u("... !!"), false, false},     {u("\U0001D400"), true, true},  // a letter outside the BMP
        {u("\u00B2"), false, true},  // superscript two is a number
        {u("\u0301"), true, true},   // a lone combining mark
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(zpMaPismena(p.text), p.pismena);
        EXPECT_EQ(zpMaAlfanumericke(p.text), p.alfanumericke);
    }
}

}  // namespace
}  // namespace kvelo
