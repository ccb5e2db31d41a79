/*
 * Checks how TOML configuration text is read, first as a whole document and then value by value.
 * PATomlDokument::nacti either throws a PATomlChyba, whose printed description carries a byte
 * offset, or returns headers and items with their byte ranges and raw value text. PATomlHodnoty
 * decodes raw text of that kind into strings and string lists, and writes strings back in quoted
 * form. The tests share no state; refusals are compared as printed text through popisChyby.
 */
#include "aiconnect/PAToml.h"
#include "aiconnect/PATomlHodnoty.h"

#include "PopisChyby.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(PATomlDokument, RefusesBrokenInputWithMessageAndOffset) {
    struct Pripad {
        const char* nazev;
        // Raw bytes, because the offsets in popis count bytes and the first case is not valid
        // UTF-8.
        QByteArray vstup;
        QString popis;
    };
    // The offset's meaning depends on the error. A stray word is reported where it stands: y in `a
    // = "x" y` is byte 8. The array in `a = [1,` is reported at its opening bracket, byte 4, but
    // `a = [1` at byte 6, where a comma or bracket is awaited. Escape errors count from the
    // string's own opening quote, so the backslash in `"\q"` is byte 1 even on the second line. A
    // repeated definition is reported where the later one begins: 4 + 6 + 4 bytes precede the
    // second [a], giving 14.
    const std::vector<Pripad> pripady = {
        {"not UTF-8", "a = \"\xC3\"", "Soubor není v UTF-8 (bajt 0)"},
        {"word after a string", "a = \"x\" y", "Za hodnotou je neočekávaný text (bajt 8)"},
        {"word after a header", "[a] b", "Za hodnotou je neočekávaný text (bajt 4)"},
        {"lone carriage return after a value", "a = [1]\rb",
         "Za hodnotou je neočekávaný text (bajt 8)"},
        {"space inside ]]", "[[mcp_servers] ]", "Neukončená hlavička pole tabulek (bajt 14)"},
        {"]] cut off", "[[a]", "Neukončená hlavička pole tabulek (bajt 4)"},
        {"unfinished header", "[nedokon", "Neplatný klíč (bajt 8)"},
        {"empty header", "[]", "Neplatný klíč (bajt 1)"},
        {"key cut off", "[", "Neočekávaný konec klíče (bajt 1)"},
        {"dot at end", "a. ", "Neočekávaný konec klíče (bajt 3)"},
        {"key without =", "a b = 1", "Neplatný klíč (bajt 2)"},
        {"non-ASCII bare key", "č = 1", "Neplatný klíč (bajt 0)"},
        {"multi-line key", "\"\"\"a\"\"\" = 1", "Víceřádkový řetězec v klíči (bajt 0)"},
        {"unclosed string", "a = \"x\nb = 1", "Neukončený řetězec (bajt 4)"},
        {"unclosed literal", "a = 'x\n", "Neukončený literál (bajt 4)"},
        {"bad escape, counted from its string", "a = 1\nb = \"\\q\"",
         "Neplatná escape sekvence (bajt 1)"},
        {"escape out of range", "a = \"\\U00110000\"", "Neplatný kód znaku (bajt 3)"},
        {"surrogate escape", "a = \"x\\uD800\"", "Neplatný kód znaku (bajt 4)"},
        {"short \\x", "a = \"\\x4\"", "Neplatný kód znaku (bajt 3)"},
        {"= and line end", "a = \nb = 1", "Chybí hodnota (bajt 4)"},
        {"= and comment", "a = # c", "Chybí hodnota (bajt 4)"},
        {"= at end", "a =", "Chybí hodnota (bajt 3)"},
        {"quote after a bare value", "a = 1\"", "Neplatná hodnota (bajt 5)"},
        {"unclosed multi-line string", "a = 1\nb = \"\"\"\nx\n",
         "Neukončený víceřádkový řetězec (bajt 10)"},
        {"multi-line literal has no escapes", "b = '''x\\'''\nc = '''x''",
         "Neukončený víceřádkový řetězec (bajt 17)"},
        {"unclosed array", "a = [1,", "Neukončené pole (bajt 4)"},
        {"array after [", "a = [", "Neukončené pole (bajt 4)"},
        {"element then end", "a = [1", "Čekám čárku nebo ] (bajt 6)"},
        {"elements without comma", "a = [\"x\" \"y\"]", "Čekám čárku nebo ] (bajt 9)"},
        {"empty element", "a = [,]", "Chybí hodnota (bajt 5)"},
        {"unclosed inline table", "a = {", "Neukončená inline tabulka (bajt 4)"},
        {"inline table after comma", "a = {b = 1, ", "Neukončená inline tabulka (bajt 4)"},
        {"inline entry then end", "a = {b = 1", "Čekám čárku nebo } (bajt 10)"},
        {"inline entries without comma", "a = {b = \"1\" c = 2}", "Čekám čárku nebo } (bajt 13)"},
        {"128 open values", "a = " + QByteArray(128, '[') + QByteArray(128, ']'),
         "Příliš hluboké vnoření (bajt 131)"},
        // What the clients refuse: anything defined twice, and a bare value
        // that TOML does not have.
        {"a table twice", "[a]\nx = 1\n[b]\n[a]\ny = 2\n",
         "Tabulka je v souboru víckrát (bajt 14)"},
        {"a key twice", "a = 1\nb = 2\na = 3\n", "Klíč je v souboru víckrát (bajt 12)"},
        {"a key twice in a table", "[t]\na = 1\n\"a\" = 2\n",
         "Klíč je v souboru víckrát (bajt 10)"},
        {"a key twice in an inline table", "a = {b = 1, b = 2}",
         "Klíč je v souboru víckrát (bajt 12)"},
        {"a value, then a table of its name", "a = 1\n[a]\n",
         "Tabulka je v souboru víckrát (bajt 6)"},
        {"a value inside a header's path", "a = 1\n[a.b]\n",
         "Tabulka je v souboru víckrát (bajt 6)"},
        {"an inline table extended by a header", "a = {b = 1}\n[a.c]\n",
         "Tabulka je v souboru víckrát (bajt 12)"},
        {"a dotted key's table, then its header", "[f]\napple.color = 1\n[f.apple]\n",
         "Tabulka je v souboru víckrát (bajt 20)"},
        {"a header's table, then dotted keys into it", "[a.b]\nx = 1\n[a]\nb.y = 2\n",
         "Klíč je v souboru víckrát (bajt 16)"},
        {"a value, then dotted keys through it", "a = 1\na.b = 2\n",
         "Klíč je v souboru víckrát (bajt 6)"},
        {"a table, then an array of tables", "[a]\n[[a]]\n",
         "Tabulka je v souboru víckrát (bajt 4)"},
        {"an array of tables, then a table", "[[a]]\n[a]\n",
         "Tabulka je v souboru víckrát (bajt 6)"},
        {"an array, then an array of tables", "a = []\n[[a]]\n",
         "Tabulka je v souboru víckrát (bajt 7)"},
        {"a leading zero", "startup_timeout_sec = 020\n", "Neplatná hodnota (bajt 22)"},
        {"a bare word", "web_search = yes\n", "Neplatná hodnota (bajt 13)"},
        {"a bare word in an array", "a = [1, ano]", "Neplatná hodnota (bajt 8)"},
        {"True", "a = True", "Neplatná hodnota (bajt 4)"},
        {"two numbers", "a = 1 2", "Neplatná hodnota (bajt 4)"},
        {"a double underscore", "a = 1__0", "Neplatná hodnota (bajt 4)"},
        {"an underscore at the end", "a = 10_", "Neplatná hodnota (bajt 4)"},
        {"a point without digits", "a = 1.", "Neplatná hodnota (bajt 4)"},
        {"a signed hexadecimal", "a = +0x1F", "Neplatná hodnota (bajt 4)"},
        {"a month 13", "a = 2026-13-01", "Neplatná hodnota (bajt 4)"},
        {"30 February", "a = 2026-02-30", "Neplatná hodnota (bajt 4)"},
        {"hour 24", "a = 24:00:00", "Neplatná hodnota (bajt 4)"},
        {"a time with an offset", "a = 07:32:00Z", "Neplatná hodnota (bajt 4)"},
    };
    for (const Pripad& p : pripady) {
        // Puts the case's name into a failure message; the assertion's line is the same for the
        // whole table.
        SCOPED_TRACE(p.nazev);
        // Input that is wrongly accepted fails here too, because popisChyby then returns "(bez
        // chyby)", which matches no expected text.
        EXPECT_EQ(popisChyby<PATomlChyba>([&] { PATomlDokument::nacti(p.vstup); }), p.popis);
    }
    // The other side of the depth limit: 127 nested arrays load, while the case with 128 is
    // refused at its last opening bracket, byte 4 + 127 = 131.
    EXPECT_NO_THROW(PATomlDokument::nacti("a = " + QByteArray(127, '[') + QByteArray(127, ']')));
}

// A file that uses every kind of value and definition the clients read is
// read: the rules against what they refuse leave it alone.
TEST(PATomlDokument, ReadsEveryValueAndDefinitionTheClientsRead) {
    // Many entries are close neighbours of refused ones. [f.apple.texture] may extend a table made
    // by dotted keys, though [f.apple] itself may not reopen it. [x] may follow [x.y.z], which
    // named x only as part of a path. [servery.env] may appear again because each [[servery]]
    // starts a new element. Second 60 and 29 February 2024 are accepted as well.
    const QByteArray platny =
        "b = true\nc = false\ni = -17\nj = +0\nk = 1_000\nh = 0xDEAD_beef\no = 0o755\n"
        "bin = 0b1101\nfl = 6.626e-34\ng = -0.01\ne = 5e+22\nexp = 1E06\ny = inf\nz = -nan\n"
        "d1 = 1979-05-27T07:32:00Z\nd2 = 1979-05-27 00:32:00.999999-07:00\n"
        "d3 = 1979-05-27T07:32:00\nd4 = 1979-05-27\nd5 = 07:32:00\nd6 = 00:32:00.5\n"
        "d7 = 2024-02-29t23:59:60z\n"
        "pole = [1, 2.5, 1979-05-27 07:32:00Z, true, ]\n"
        "inline = { a.b = 1, a.c = 2, d = { e = 3 } }\n"
        "tecky.a = 1\ntecky.b.c = 2\n"
        "[f]\napple.color = \"red\"\napple.taste.sweet = true\n"
        "[f.apple.texture]\nsmooth = true\n"
        "[x.y.z]\n[x]\nw = 1\n"
        "[[servery]]\nname = \"a\"\n[servery.env]\nA = \"1\"\n"
        "[[servery]]\nname = \"b\"\n[servery.env]\nA = \"2\"\n"
        "[mcp_servers.kvelo]\ncommand = \"/usr/bin/kvelo\"\n[mcp_servers.kvelo.env]\nA = \"1\"\n";
    // Comparing the text instead of only expecting no throw makes a failure show the message and
    // offset of the refused entry.
    EXPECT_EQ(popisChyby<PATomlChyba>([&] { PATomlDokument::nacti(platny); }),
              QStringLiteral("(bez chyby)"));
}

TEST(PATomlDokument, RecordsHeadersAndItemsWithTheirLines) {
    // Built from things that could shift offsets or be mistaken for structure: a byte order mark,
    // mixed line endings, a quoted header with inner spaces, a header-like line inside a
    // multi-line string, a comment inside an array and a last line without a line feed.
    const QByteArray vstup =
        "\xEF\xBB\xBFmodel = 3\r\n"
        "cas = 1979-05-27 07:32:00Z   # c\r\n"
        "\r\n"
        "# comment\r\n"
        "[ \"mcp_servers\" . 'kvelo' ]\r\n"
        "text = \"\"\"\n[mcp_servers.kvelo]\n\\\"\"\"\"\"\n"
        "t = {a = \"[x]\", b = [1,\n  2, # c\n], }\n"
        "[[mcp_servers.kvelo.env]]\n"
        "d = [1979-05-27, 1980-01-01,]";
    const auto d = PATomlDokument::nacti(vstup);
    // Two headers only: the bracketed line inside the string and the "[x]" in the inline table are
    // not counted. These two checks are fatal because the indexing below relies on the sizes.
    ASSERT_EQ(d.tabulky().size(), 2u);
    ASSERT_EQ(d.polozky().size(), 5u);
    const auto& hlavicka = d.tabulky()[0];
    EXPECT_EQ(hlavicka.cesta, QStringList({"mcp_servers", "kvelo"}));
    EXPECT_FALSE(hlavicka.jePole);
    // The range is half open: it starts at the header's own line, after the blank and comment
    // lines, and ends where the next line starts.
    EXPECT_EQ(hlavicka.radekStart, vstup.indexOf("[ "));
    EXPECT_EQ(hlavicka.radekKonec, vstup.indexOf("text"));
    EXPECT_TRUE(d.tabulky()[1].jePole);
    EXPECT_EQ(d.tabulky()[1].cesta, QStringList({"mcp_servers", "kvelo", "env"}));

    const auto& model = d.polozky()[0];
    // An item above the first header belongs to no table. That differs from index 0, which the
    // text item below has for the first header.
    EXPECT_FALSE(model.tabulka);
    // The byte order mark takes bytes 0 to 2, so the first line starts at 3; offsets refer to the
    // input as given, not to a stripped copy.
    EXPECT_EQ(model.radekStart, 3);
    EXPECT_EQ(model.hodnota, "3");
    // The end lies behind the whole line ending, so the two bytes of \r\n belong to the item.
    EXPECT_EQ(model.konec, vstup.indexOf("cas"));
    // The space inside the date-time is part of the value, but the spaces and comment after it are
    // not.
    EXPECT_EQ(d.polozky()[1].hodnota, "1979-05-27 07:32:00Z");
    const auto& text = d.polozky()[2];
    EXPECT_EQ(text.tabulka, 0);
    EXPECT_EQ(text.hodnota, "\"\"\"\n[mcp_servers.kvelo]\n\\\"\"\"\"\"");
    // The item itself lies under the header's path; celaCesta joins that path and the item's key.
    EXPECT_EQ(d.celaCesta(text), QStringList({"mcp_servers", "kvelo", "text"}));
    // A value is kept as written, with its inner line breaks and comment. The entries of an inline
    // table do not become items of their own.
    EXPECT_EQ(d.polozky()[3].hodnota, "{a = \"[x]\", b = [1,\n  2, # c\n], }");
    EXPECT_EQ(d.polozky()[3].konec, vstup.indexOf("[[mcp"));
    EXPECT_EQ(d.polozky()[4].tabulka, 1);
    // Without a final line feed the last item ends at the size of the input.
    EXPECT_EQ(d.polozky()[4].konec, vstup.size());
}

TEST(PATomlDokument, BlankAndCommentOnlyInputHasNothing) {
    // The second input mixes both line endings and indents a comment with a tab, so blank lines
    // are not just empty ones.
    for (const QByteArray& vstup : {QByteArray(), QByteArray("\n  \r\n# a\n\t# b")}) {
        const auto d = PATomlDokument::nacti(vstup);
        EXPECT_TRUE(d.tabulky().empty());
        EXPECT_TRUE(d.polozky().empty());
    }
}

TEST(PATomlHodnoty, ReadsSingleValues) {
    // Only a complete single-line string gives a text. Everything else, a multi-line string or a
    // bad escape included, gives nullopt and does not throw. In single quotes a backslash is an
    // ordinary character, so 'a\b' keeps all three.
    const std::vector<std::pair<QString, std::optional<QString>>> retezce = {
        {R"('a\b')", R"(a\b)"},
        {R"("a\tb")", "a\tb"},
        {R"("\u00e9\x41\U0001F600\e")", QString::fromUcs4(U"éA\U0001F600\x1B")},
        {R"("""a""")", std::nullopt},
        {"'''a'''", std::nullopt},
        {"12", std::nullopt},
        {"true", std::nullopt},
        {R"("\q")", std::nullopt},
        {"\"", std::nullopt},
    };
    for (const auto& [hodnota, text] : retezce) {
        SCOPED_TRACE(hodnota.toStdString());
        EXPECT_EQ(PATomlHodnoty::retezec(hodnota), text);
    }
    // An empty array gives an empty list, which is distinct from nullopt for a value that is no
    // plain list of strings. One unsuitable element, such as 1 or a nested array, rejects the
    // whole list. This reader is looser on commas than nacti, which refuses two elements without
    // one, and stricter on comments, which nacti allows inside an array.
    const std::vector<std::pair<QString, std::optional<QStringList>>> pole = {
        {R"(["--mcp"])", QStringList{"--mcp"}},
        {"[]", QStringList{}},
        {R"(["a", 1])", std::nullopt},
        {R"(["a" 'b'])", QStringList{"a", "b"}},
        {"[\n  \"a\\\"\", # c\n]", std::nullopt},
        {"[\n  \"a\\\"\",\n]", QStringList{"a\""}},
        {R"([["a"]])", std::nullopt},
        {R"(["a)", std::nullopt},
        {"\"a\"", std::nullopt},
    };
    for (const auto& [hodnota, seznam] : pole) {
        SCOPED_TRACE(hodnota.toStdString());
        EXPECT_EQ(PATomlHodnoty::poleRetezcu(hodnota), seznam);
    }
}

TEST(PATomlHodnoty, WritesBasicStringsThatReadBack) {
    // Covers characters with a short escape, control characters written by code, and a slash and é
    // that need none.
    const QString text = QStringLiteral("a\"\\\n\t\r\f\u007F\b/é");
    const QString zapsany = PATomlHodnoty::zakladni(text);
    EXPECT_EQ(zapsany, QStringLiteral(R"("a\"\\\n\t\r\u000C\u007F\u0008/é")"));
    // dekodujZakladni takes bytes, so the written text goes through UTF-8 first; é shows that the
    // round trip survives it.
    EXPECT_EQ(PATomlHodnoty::dekodujZakladni(zapsany.toUtf8()), text);
    EXPECT_EQ(PATomlHodnoty::zakladni(QStringLiteral("/opt/Kvelo/kvelo")), "\"/opt/Kvelo/kvelo\"");
    // A lone quote cannot both open and close a string. Unlike retezec, which answers nullopt to
    // the same input, this decoder throws.
    for (const QByteArray& chybny : {QByteArray("\""), QByteArray("a"), QByteArray("\"a")}) {
        EXPECT_EQ(popisChyby<PATomlChyba>([&] { PATomlHodnoty::dekodujZakladni(chybny); }),
                  "Není řetězec (bajt 0)");
    }
}

}  // namespace
}  // namespace kvelo
