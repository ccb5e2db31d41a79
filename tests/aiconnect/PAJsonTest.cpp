/*
 * Checks the JSON parser on which the settings editor rests: which texts it refuses and at which
 * byte, what it accepts in strict and in JSONC mode, and which positions and decoded values it
 * records. A parse has three outcomes the tests keep apart: a thrown PAJsonChyba, an empty
 * optional for text without a value, or a root node. Offsets count bytes of the input, not
 * characters, so that an editor can cut the original text at them.
 */
#include "aiconnect/PAJson.h"

#include "PopisChyby.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// A count of 2 gives [[]], so the depth equals the count and the innermost array is empty.
QByteArray vnorenaPole(int pocet) {
    return QByteArray(pocet, '[') + QByteArray(pocet, ']');
}

TEST(PAJsonParser, RefusesBrokenInputWithMessageAndOffset) {
    // popis is the complete message with its offset, so a row also fails when the right error
    // points to the wrong byte.
    struct Pripad {
        const char* nazev;
        QByteArray vstup;
        bool jsonc;
        QString popis;
    };
    const std::vector<Pripad> pripady = {
        {"trailing comma, strict", R"({"a": [true, null,],})", false,
         "Čárka před koncem pole (bajt 18)"},
        {"trailing object comma, strict", R"({"a": 1,})", false,
         "Čárka před koncem objektu (bajt 8)"},
        {"empty element", "[1,,2]", true, "Neočekávaný znak (bajt 3)"},
        {"lone comma", "[,]", false, "Neočekávaný znak (bajt 1)"},
        {"open brace", "{", false, "Čekám klíč (bajt 1)"},
        {"open bracket", "[", false, "Neočekávaný konec (bajt 1)"},
        {"comma at end", "[1,", true, "Neočekávaný konec (bajt 3)"},
        {"unclosed array", "[1 ", false, "Neukončené pole (bajt 0)"},
        {"unclosed object", R"({"a": 1)", false, "Neukončený objekt (bajt 0)"},
        {"unquoted key", "{a: 1}", true, "Čekám klíč (bajt 1)"},
        {"no colon", R"({"a" 1})", false, "Čekám dvojtečku (bajt 5)"},
        {"no colon at end", R"({"a")", false, "Čekám dvojtečku (bajt 4)"},
        {"no comma in object", R"({"a": 1 "b": 2})", false, "Čekám čárku nebo } (bajt 8)"},
        {"no comma in array", "[1 2]", false, "Čekám čárku nebo ] (bajt 3)"},
        {"257 nested", vnorenaPole(257), false, "Příliš hluboké vnoření (bajt 256)"},
        {"257 nested objects", QByteArray(256, '[') + "{}" + QByteArray(256, ']'), false,
         "Příliš hluboké vnoření (bajt 256)"},
        {"lone high surrogate", R"("\ud83d")", false, "Neúplný pár UTF-16 (bajt 7)"},
        {"high then not low", R"("\ud83d\u0041")", false, "Neplatný pár UTF-16 (bajt 13)"},
        {"lone low surrogate", R"("\ude00")", false, "Osamocená náhradní hodnota UTF-16 (bajt 7)"},
        {"bad escape", R"("\x")", false, "Neplatná escape sekvence (bajt 1)"},
        {"short \\u", R"("\u12")", false, "Neplatné \\u (bajt 3)"},
        {"non-hex \\u", R"("\u12g4")", false, "Neplatné \\u (bajt 3)"},
        {"raw tab in string", "\"a\tb\"", false, "Řídicí znak v řetězci (bajt 2)"},
        {"unterminated string", R"(["abc)", false, "Neukončený řetězec (bajt 1)"},
        {"backslash at end", "\"ab\\", false, "Neukončený řetězec (bajt 0)"},
        {"invalid UTF-8", "[\"a\xC3\"]", false, "Řetězec není UTF-8 (bajt 1)"},
        {"escaped half of UTF-8",
         R"("\u00c3")"
         "\x80",
         false, "Za koncem dokumentu je další text (bajt 8)"},
        {"leading zero", "01", false, "Za koncem dokumentu je další text (bajt 1)"},
        {"minus alone", "-", false, "Neplatné číslo (bajt 0)"},
        {"dot without digits", "[1.]", false, "Neplatné číslo (bajt 1)"},
        {"exponent without digits", "1e+", false, "Neplatné číslo (bajt 0)"},
        {"misspelt literal", "[tru]", false, "Neplatná hodnota (bajt 1)"},
        {"literal with tail", "truex", false, "Za koncem dokumentu je další text (bajt 4)"},
        {"comment without JSONC", "// x", false, "Neočekávaný znak (bajt 0)"},
        {"comment after value without JSONC", "{} // x", false,
         "Za koncem dokumentu je další text (bajt 3)"},
        {"unclosed block comment", "/*/ {}", true, "Neukončený komentář (bajt 0)"},
        {"lone slash", "[1 /]", true, "Čekám čárku nebo ] (bajt 3)"},
        {"form feed is no white space", "\f{}", false, "Neočekávaný znak (bajt 0)"},
        {"BOM then garbage", "\xEF\xBB\xBF}", false, "Neočekávaný znak (bajt 3)"},
        {"BOM twice", "\xEF\xBB\xBF\xEF\xBB\xBF{}", false, "Neočekávaný znak (bajt 3)"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The parsed result is dropped on purpose; a row in which nothing is thrown fails by its
        // text.
        EXPECT_EQ(popisChyby<PAJsonChyba>([&] { PAJsonParser::parsuj(p.vstup, p.jsonc); }),
                  p.popis);
    }
}

TEST(PAJsonParser, ErrorReadsTheSameAsException) {
    EXPECT_STREQ(PAJsonChyba(QStringLiteral("Čekám dvojtečku"), 12).what(),
                 "Čekám dvojtečku (bajt 12)");
}

// Such input is no error. The caller has to test the optional before using it, and can treat the
// file as empty.
TEST(PAJsonParser, InputWithoutValueGivesNothing) {
    for (const auto& [vstup, jsonc] :
         std::vector<std::pair<QByteArray, bool>>{{"", false},
                                                  {"\xEF\xBB\xBF", false},
                                                  {" \r\n\t", false},
                                                  {"// x", true},
                                                  {"/* a */ // b\n", true}}) {
        SCOPED_TRACE(vstup.toStdString());
        EXPECT_FALSE(PAJsonParser::parsuj(vstup, jsonc).has_value());
    }
}

TEST(PAJsonParser, AcceptsJsoncOnlyWhenAsked) {
    // Strict mode refuses this very text at byte 18. Here the trailing commas add nothing: the
    // array keeps two elements, and the comma after it is recorded at byte 19.
    const QByteArray vstup = R"({"a": [true, null,],})";
    const auto koren = PAJsonParser::parsuj(vstup, true);
    ASSERT_TRUE(koren);
    const PAJsonUzel* a = koren->clen("a");
    // The node is tested before prvky is called on it, because a missing key yields a null
    // pointer.
    ASSERT_TRUE(a && a->prvky());
    EXPECT_EQ(a->prvky()->size(), 2u);
    EXPECT_EQ(koren->clenove()->at(0).carkaPo, 19);
}

TEST(PAJsonParser, NestingLimitCountsTheTopValue) {
    // 256 levels are the most accepted; one more is refused at byte 256, the bracket that opens
    // level 257.
    EXPECT_TRUE(PAJsonParser::parsuj(vnorenaPole(256), false).has_value());
}

TEST(PAJsonParser, RecordsOffsetsOfValuesKeysAndCommas) {
    const QByteArray vstup =
        "\xEF\xBB\xBF{\"k\": 1 /* c */ , \"x\": \"y\", \"x\": -0.5e+10 // z\n}";
    const auto koren = PAJsonParser::parsuj(vstup, true);
    ASSERT_TRUE(koren);
    // The byte-order mark takes bytes 0 to 2 and counts in the offsets, so the root starts at 3.
    EXPECT_EQ(koren->start, 3);
    EXPECT_EQ(koren->konec, vstup.size());
    const auto& clenove = *koren->clenove();
    ASSERT_EQ(clenove.size(), 3u);
    EXPECT_EQ(clenove[0].klicStart, 4);
    EXPECT_EQ(clenove[0].hodnota.start, 9);
    // Ends are exclusive: the value 1 occupies byte 9 alone and ends at 10.
    EXPECT_EQ(clenove[0].hodnota.konec, 10);
    // The comma is recorded where it stands, at byte 19, behind the comment and not right after
    // the value.
    EXPECT_EQ(clenove[0].carkaPo, vstup.indexOf(" , ") + 1);
    EXPECT_EQ(clenove[1].hodnota.start, vstup.indexOf("\"y\""));
    EXPECT_EQ(clenove[1].hodnota.konec, vstup.indexOf("\"y\"") + 3);
    EXPECT_EQ(clenove[2].hodnota.druh, PAJsonDruh::cislo);
    // A number keeps its written form, sign and exponent included, and text() does not offer it as
    // a string.
    EXPECT_EQ(clenove[2].hodnota.hodnotaTextu, "-0.5e+10");
    EXPECT_FALSE(clenove[2].carkaPo.has_value());
    EXPECT_FALSE(clenove[2].hodnota.text().has_value());
    // Duplicate keys stay; lookup takes the first.
    ASSERT_TRUE(koren->clen("x"));
    // The second "x" is a number and would give no text, so this result proves that the first one
    // was found.
    EXPECT_EQ(koren->clen("x")->text(), "y");
    EXPECT_EQ(koren->clen("chybi"), nullptr);
}

TEST(PAJsonParser, DecodesEscapes) {
    struct Pripad {
        QByteArray vstup;
        QString text;
    };
    const std::vector<Pripad> pripady = {
        {R"("\ud83d\ude00")", QString::fromUcs4(U"\U0001F600")},
        {R"("a\/b")", "a/b"},
        {R"("\"\\\b\f\n\r\t")", "\"\\\b\f\n\r\t"},
        {R"("\u00e9\u00C9")", "éÉ"},
        {"\"é\"", "é"},
        {R"("\u0000")", QString(QChar(0))},
        {"\"\xEF\xBB\xBFx\"", QString::fromUtf8("\xEF\xBB\xBFx")},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.vstup.toStdString());
        const auto koren = PAJsonParser::parsuj(p.vstup, false);
        ASSERT_TRUE(koren);
        EXPECT_EQ(koren->text(), p.text);
    }
}

TEST(PAJsonParser, KeyLookupIsCanonicalEquivalence) {
    // The key is written as e with a separate accent and looked up as the single letter é.
    const auto koren = PAJsonParser::parsuj("{\"e\xCC\x81\": true}", false);
    ASSERT_TRUE(koren);
    const PAJsonUzel* hodnota = koren->clen(QStringLiteral("é"));
    ASSERT_TRUE(hodnota);
    EXPECT_EQ(hodnota->druh, PAJsonDruh::logicka);
    EXPECT_TRUE(hodnota->logicka);
}

}  // namespace
}  // namespace kvelo
