/*
 * Checks how single YAML values are quoted, escaped and read back, with tables of inputs and exact
 * results. The writing side decides whether a value may stand plain and escapes it if not; the
 * reading side must return the same value. Quoted text is read as Unicode scalars and gives the
 * value with the position after the closing quote, or nothing if the quote never closes. Reading a
 * scalar or a list then falls back to the literal text, so a damaged value is kept rather than
 * lost.
 */
#include "store/ModelYAML.h"

#include "Pripravky.h"

#include "core/Unicode.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

TEST(ModelYAML, DecidesWhichPlainValuesNeedQuotes) {
    // A value needs quotes when it could be read as something other than text or would lose
    // characters. Numbers count only as a whole, so 12abc stays plain, while a date counts at the
    // start: "2026-11-18 porada" is quoted and "porada 2026-11-18" is not.
    const struct {
        QString v;
        bool uvozovky;
    } pripady[] = {
        {u("Porada"), false},
        {u("Týdenní porada týmu"), false},
        {u("Schůzka s A-týmem"), false},
        {u("2026"), true},  // an integer
        {u("1_000"), true},
        {u("1e5"), true},
        {u("-3.5"), true},
        {u(".5"), true},
        {u("nan"), true},
        {u("Infinity"), true},
        {u("0x1F"), true},
        {u("0o17"), true},
        {u("12abc"), false},
        {u("2026-1-5"), true},  // a date with one-digit month and day
        {u("2026-11-18 porada"), true},
        {u("porada 2026-11-18"), false},
        {QString(), true},
        {u(" Porada"), true},
        {u("Porada "), true},
        {u("Porada\u00A0"), true},  // no-break space is white space too
        {u("Porada\u2028"), true},  // so is the line separator
        {u("a:b"), true},
        {u("Hovor #3"), true},
        {u("="), true},
        {u("<<base"), true},
        {u("a\tb"), true},
        {u("a\u0007b"), true},
        {u("a\u0085b"), true},  // C1 control
        {u("a\u007Fb"), true},  // DEL
        {u("Porada \U0001F600"), false},
        {u("\U0001F600"), false},
        {u("-\u0301x"), true},  // a marker with a combining mark still opens a list item
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.v.toStdString());
        EXPECT_EQ(ModelYAML::potrebujeUvozovky(p.v), p.uvozovky);
    }
    // Every special word, in any letter case, and every leading marker.
    for (const char* slovo : {"true", "FALSE", "Yes", "no", "On", "OFF", "y", "N", "Null", "~"}) {
        SCOPED_TRACE(slovo);
        EXPECT_TRUE(ModelYAML::potrebujeUvozovky(u(slovo)));
    }
    // The marker alone decides, whatever follows it: "-x" gets quotes although YAML itself would
    // take it as plain text.
    for (QChar znacka : u("-?:,[]{}#&*!|>'\"%@`")) {
        SCOPED_TRACE(QString(znacka).toStdString());
        EXPECT_TRUE(ModelYAML::potrebujeUvozovky(QString(znacka) + u("x")));
    }
}

TEST(ModelYAML, EscapesDoubleQuotedValues) {
    const struct {
        QString v;
        QString zapsano;
    } pripady[] = {
        {QString(), u("\"\"")},
        {u("Řekl \"ahoj\""), u("\"Řekl \\\"ahoj\\\"\"")},
        {u("C:\\cesta"), u("\"C:\\\\cesta\"")},
        {u("a\nb\rc\td"), u("\"a\\nb\\rc\\td\"")},
        {u("zvonek\u0007"), u("\"zvonek\\u0007\"")},
        {u("\u009F\u007F"), u("\"\\u009F\\u007F\"")},
        {QString(QChar(0)), u("\"\\u0000\"")},
        {u("žluťoučký \U0001F600"), u("\"žluťoučký \U0001F600\"")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.v.toStdString());
        EXPECT_EQ(ModelYAML::uvozovky(p.v), p.zapsano);
        EXPECT_EQ(ModelYAML::text(p.zapsano), p.v);  // reads back to the same value
    }
}

TEST(ModelYAML, ReadsQuotedValues) {
    // The position counts scalars including both quotes: 'it''s' takes 7, because the doubled
    // quote is two characters in the source but one in the value. An escape that is unknown, too
    // short or no valid scalar stays in the text with its backslash.
    const struct {
        QString v;
        std::optional<QString> text;
        std::size_t konec;
    } pripady[] = {
        {u("'it''s' dál"), u("it's"), 7},
        {u("'a\\nb'"), u("a\\nb"), 6},  // no escapes in single quotes
        {u("\"\\u010D\""), u("č"), 8},
        {u("\"\\U0001F600\""), u("\U0001F600"), 12},
        {u("\"\\x41\\u+041\""), u("AA"), 12},  // a plus sign among the digits is accepted
        {u("\"\\q\""), u("\\q"), 4},
        {u("\"\\x4\""), u("\\x4"), 5},        // too few digits
        {u("\"\\uD800\""), u("\\uD800"), 8},  // a surrogate is no scalar
        {u("\"\\U00110000\""), u("\\U00110000"), 12},
        {u("\"\\0\\/\\ \\\"\""), QString(QChar(0)) + u("/ \""), 10},
        {u("\"bez konce"), std::nullopt, 0},
        {u("'bez konce"), std::nullopt, 0},
        {u("\"konec\\\""), std::nullopt, 0},  // the escaped quote closes nothing
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.v.toStdString());
        const auto precteno = ModelYAML::ctiUvozovky(Unicode::skalary(p.v), 0);
        // Cases without a closing quote give no value at all, so their position of 0 is never
        // compared.
        ASSERT_EQ(precteno.has_value(), p.text.has_value());
        if (precteno) {
            EXPECT_EQ(precteno->text, *p.text);
            EXPECT_EQ(precteno->konec, p.konec);
        }
    }
}

TEST(ModelYAML, ReadsScalarsAndLists) {
    // What follows the closing quote, here a comment, is dropped.
    EXPECT_EQ(ModelYAML::text(u("  \"Porada\"  # poznámka")), u("Porada"));
    // An unclosed quote is an ordinary character and stays in the value.
    EXPECT_EQ(ModelYAML::text(u("\"neuzavřeno")), u("\"neuzavřeno"));
    EXPECT_EQ(ModelYAML::text(u("\t prostý text \u00A0")), u("prostý text"));

    // Brackets are removed only as a pair, so "[Já, Ostatní" keeps its bracket in the first name.
    // A comma inside a closed quote does not split, empty items vanish, and text between a closing
    // quote and the next comma is dropped: 'O''Brien' navíc gives O'Brien.
    const struct {
        QString v;
        QStringList jmena;
    } seznamy[] = {
        {u("[\"Já\", \"Ostatní\"]"), {u("Já"), u("Ostatní")}},
        {u("Já, Ostatní"), {u("Já"), u("Ostatní")}},
        {u("[]"), {}},
        {QString(), {}},
        {u("[,]"), {}},
        {u("[\"Novák, Jan\", Petr]"), {u("Novák, Jan"), u("Petr")}},
        {u("['O''Brien' navíc, \"Eva\"]"), {u("O'Brien"), u("Eva")}},
        {u("[Já, Ostatní"), {u("[Já"), u("Ostatní")}},
        {u("Já,, 'Eva'"), {u("Já"), u("Eva")}},
        {u("[\"neuzavřeno, Eva]"), {u("\"neuzavřeno"), u("Eva")}},
    };
    for (const auto& p : seznamy) {
        SCOPED_TRACE(p.v.toStdString());
        EXPECT_EQ(ModelYAML::seznam(p.v), p.jmena);
    }
}

}  // namespace
}  // namespace kvelo
