/*
 * Checks the editor that sets or removes one named entry in one section of a JSON settings file
 * and leaves the other bytes as they were. A document is loaded from bytes, strictly or with JSONC
 * allowed; an edit then returns the complete new bytes, or nothing when there is nothing to write,
 * and the loaded document itself can verify such a result against what was meant. The helpers
 * pridej and odeber run that whole path, so the tests built on them check both the exact bytes and
 * the verification. The last tests cover the writer of new values and the comparison of parsed
 * ones.
 */
#include "aiconnect/PAJsonDokument.h"

#include <QFile>

#include "PopisChyby.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Section and entry names used throughout; some files name their section "servers" instead, which
// the helpers take as an argument.
const QString mcpServers = QStringLiteral("mcpServers");
const QString kvelo = QStringLiteral("kvelo");

QByteArray soubor(const char* nazev) {
    // The macro has to expand to a string literal, because it is joined to the slash at compile
    // time.
    QFile f(QStringLiteral(KVELO_AICONNECT_SOUBORY "/") + QString::fromUtf8(nazev));
    // A file that cannot be opened marks the test as failed but does not stop it; the caller then
    // goes on with empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nazev;
    return f.readAll();
}

// The order, command before args, is part of the expected result: verification refuses an entry
// whose members are swapped.
PAJsonNova zaznam(const QString& command = QStringLiteral("/opt/a/server")) {
    return PAJsonNova::objekt({{QStringLiteral("command"), PAJsonNova::retezec(command)},
                               {QStringLiteral("args"),
                                PAJsonNova::pole({PAJsonNova::retezec(QStringLiteral("--mcp"))})}});
}

// Adds the entry, checks the result with the document's own verification,
// and returns it.
QByteArray pridej(const QByteArray& vstup, const QString& sekce = mcpServers) {
    // JSONC is allowed here, so the same helper serves strict files and files with comments or
    // trailing commas.
    const auto dokument = PAJsonDokument::nacti(vstup, true);
    const auto nove = dokument.sNastavenym(sekce, kvelo, zaznam());
    EXPECT_TRUE(nove);
    // No value means the editor saw nothing to write. Returning early keeps the empty optional
    // from being dereferenced below, and the failure is already recorded.
    if (!nove) {
        return {};
    }
    EXPECT_TRUE(dokument.overUpravu(*nove, sekce, kvelo, zaznam()));
    return *nove;
}

QByteArray odeber(const QByteArray& vstup, const QString& sekce = mcpServers) {
    const auto dokument = PAJsonDokument::nacti(vstup, true);
    const auto nove = dokument.bezZaznamu(sekce, kvelo);
    EXPECT_TRUE(nove);
    if (!nove) {
        return {};
    }
    // With nullopt as the expected entry, verification demands that the entry is gone and the rest
    // is unchanged.
    EXPECT_TRUE(dokument.overUpravu(*nove, sekce, kvelo, std::nullopt));
    return *nove;
}

TEST(PAJsonDokument, WorkedExampleKeepsTheCommentOnItsLineAndRoundTrips) {
    const QByteArray vstup = soubor("priklad.jsonc");
    const QByteArray s = pridej(vstup);
    EXPECT_EQ(s, soubor("priklad-s-kvelo.jsonc"));
    // Removal has to undo the insertion byte for byte, including the comma that was put between
    // the old last value and its comment.
    EXPECT_EQ(odeber(s), vstup);
}

TEST(PAJsonDokument, AddThenRemoveGivesBackTheBytes) {
    struct Pripad {
        const char* nazev;
        QByteArray vstup;
        QString sekce;
    };
    // The rows vary what stands between the last member and the closing brace, since that is where
    // the entry goes in. A comma added after a line comment would become part of the comment, and
    // a trailing comma that was there before must survive the removal. The byte-order mark and the
    // missing final line break of some rows have to come back as well.
    const std::vector<Pripad> pripady = {
        {"line feeds", "{\n  \"mcpServers\": {\n    \"a\": {\"command\": \"x\"}\n  }\n}\n",
         mcpServers},
        {"CR LF",
         "{\r\n    \"mcpServers\": {\r\n        \"a\": {\r\n            \"command\": \"x\"\r\n     "
         "   }\r\n    }\r\n}",
         mcpServers},
        {"CR LF and a line comment",
         "{\r\n  \"mcpServers\": {\r\n    \"a\": 1 // c\r\n  }\r\n}\r\n", mcpServers},
        {"mixed line breaks", "{\r\n  \"mcpServers\": {\r\n    \"a\": 1\n  }\r\n}", mcpServers},
        {"mixed line breaks and a line comment",
         "{\r\n  \"mcpServers\": {\r\n    \"a\": 1 // c\n  }\r\n}", mcpServers},
        {"tabs, trailing commas and a line comment", soubor("taby-carky.jsonc"),
         QStringLiteral("servers")},
        {"trailing comma with the brace on the member's line",
         "{\n  \"servers\": {\n    \"a\": 1,}\n}", QStringLiteral("servers")},
        {"trailing comma, white space and blank lines before the brace",
         "{\n\t\"servers\": {\n\t\t\"a\": 1,\t \n\t\n\n\t},\n}", QStringLiteral("servers")},
        {"trailing comma, then line breaks of both kinds",
         "{\r\n  \"servers\": {\r\n    \"a\": 1,\n  \r\n  }\r\n}", QStringLiteral("servers")},
        {"block comment after the last value",
         "{\n  \"mcpServers\": {\n    \"a\": 1 /* c */\n  }\n}", mcpServers},
        {"byte-order mark", "\xEF\xBB\xBF{\n  \"mcpServers\": {\n    \"a\": 1\n  }\n}\n",
         mcpServers},
        {"one line with a trailing comma", R"({"mcpServers": {"a": 1,}})", mcpServers},
        {"brace on the last member's line", "{\n  \"mcpServers\": {\n    \"a\": 1}}", mcpServers},
        {"comment behind the trailing comma", "{\n  \"servers\": {\n    \"a\": 1, // c\n  }}",
         QStringLiteral("servers")},
        {"block comments behind the trailing comma",
         "{\n  \"servers\": {\n    \"a\": 1, /* c */ /* d */ \n  }}", QStringLiteral("servers")},
        {"block comment behind the trailing comma running on",
         "{\n  \"servers\": {\n    \"a\": 1, /* c\n  d */\n  }}", QStringLiteral("servers")},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QByteArray s = pridej(p.vstup, p.sekce);
        EXPECT_EQ(odeber(s, p.sekce), p.vstup);
        // Every line feed the edit added must belong to a CR LF pair. Differences are compared,
        // not totals, because the mixed rows start out with a lone line feed: "mixed line breaks"
        // has four line feeds but three pairs, and both counts must grow by the same number.
        if (p.vstup.contains("\r\n")) {
            EXPECT_EQ(s.count("\n") - p.vstup.count("\n"), s.count("\r\n") - p.vstup.count("\r\n"))
                << s.toStdString();
        }
    }
}

TEST(PAJsonDokument, TrailingCommaStyleIsKept) {
    const QByteArray s = pridej(soubor("taby-carky.jsonc"), QStringLiteral("servers"));
    // The entry goes in below the line comment of the former last member, takes the two tabs of
    // its neighbours and ends in a comma as they do. The comma style applies to the entry itself,
    // not to its inside: neither the args array nor the last member gets one.
    EXPECT_TRUE(
        s.contains("\t\t\"notes\": {\"command\": \"n\",}, // last\n"
                   "\t\t\"kvelo\": {\n\t\t\t\"command\": \"/opt/a/server\",\n\t\t\t\"args\": "
                   "[\"--mcp\"]\n\t\t},\n"
                   "\t},\n"))
        << s.toStdString();
}

TEST(PAJsonDokument, EmptyOrBlankFileBecomesTheWholeDocument) {
    const QByteArray cely = soubor("prazdny-s-kvelo.json");
    EXPECT_EQ(pridej(""), cely);
    // White space alone is dropped, so the result is the same as for a file of no bytes.
    EXPECT_EQ(pridej(" \n\t\r\n"), cely);
    // A comment is kept, and the line break after it is essential: without it the new document
    // would be part of the comment. A byte-order mark stays in front in the same way.
    EXPECT_EQ(pridej("// only a comment"), "// only a comment\n" + cely);
    EXPECT_EQ(pridej("\xEF\xBB\xBF"), "\xEF\xBB\xBF\n" + cely);
    // Nothing to remove from an empty file.
    EXPECT_FALSE(PAJsonDokument::nacti("", false).bezZaznamu(mcpServers, kvelo));
}

TEST(PAJsonDokument, EditsInTheFileOwnLayout) {
    struct Pripad {
        const char* nazev;
        QByteArray vstup;
        QByteArray vystup;
    };
    // The indentation step comes from the file. In the row with the missing section a member
    // stands at four spaces, so the entry goes to eight and its members to twelve; the two-space
    // rows give four and six. An existing object on one line is replaced by one on one line, but a
    // plain value such as "x" gives no layout to follow and is replaced by an object over several
    // lines. A comment in an empty section ends up behind the entry.
    const std::vector<Pripad> pripady = {
        {"one line stays one line", R"({"mcpServers": {"a": 1}})",
         R"({"mcpServers": {"a": 1, "kvelo": {"command": "/opt/a/server", "args": ["--mcp"]}}})"},
        {"missing section", "{\n    \"theme\": 1\n}",
         "{\n    \"theme\": 1,\n    \"mcpServers\": {\n        \"kvelo\": {\n            "
         "\"command\": \"/opt/a/server\",\n"
         "            \"args\": [\"--mcp\"]\n        }\n    }\n}"},
        {"empty section over three lines", "{\n  \"mcpServers\": {\n  }\n}",
         "{\n  \"mcpServers\": {\n    \"kvelo\": {\n      \"command\": \"/opt/a/server\",\n      "
         "\"args\": [\"--mcp\"]\n"
         "    }\n  }\n}"},
        {"empty section holding a comment", "{\n  \"mcpServers\": {/* c */}\n}",
         "{\n  \"mcpServers\": {\n    \"kvelo\": {\n      \"command\": \"/opt/a/server\",\n      "
         "\"args\": [\"--mcp\"]\n"
         "    }\n  /* c */}\n}"},
        {"entry over several lines",
         "{\n  \"mcpServers\": {\n    \"kvelo\": {\n      \"command\": \"/old\",\n"
         "      \"args\": [\"--mcp\"]\n    }\n  }\n}",
         "{\n  \"mcpServers\": {\n    \"kvelo\": {\n      \"command\": \"/opt/a/server\",\n"
         "      \"args\": [\"--mcp\"]\n    }\n  }\n}"},
        {"entry on one line",
         "{\n  \"mcpServers\": {\n    \"kvelo\": {\"command\": \"/old\"}\n  }\n}",
         "{\n  \"mcpServers\": {\n    \"kvelo\": {\"command\": \"/opt/a/server\", \"args\": "
         "[\"--mcp\"]}\n  }\n}"},
        {"entry that is no object", "{\"mcpServers\": {\"kvelo\": \"x\"}}",
         "{\"mcpServers\": {\"kvelo\": {\n  \"command\": \"/opt/a/server\",\n  \"args\": "
         "[\"--mcp\"]\n}}}"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(pridej(p.vstup), p.vystup);
    }
    EXPECT_EQ(odeber(pripady[0].vystup), pripady[0].vstup);
    // The section stays, even when it is left empty.
    EXPECT_EQ(odeber(pripady[2].vystup), "{\n  \"mcpServers\": {\n  }\n}");
}

// Removing an entry must take exactly one comma with it: the one after it when a member follows,
// otherwise the one before it.
TEST(PAJsonDokument, RemovesAHandWrittenEntryWithItsSeparator) {
    struct Pripad {
        QByteArray vstup;
        QByteArray vystup;
    };
    // In the second row the space that followed the removed comma stays, hence the gap before "b".
    // In the last row the comma before the comment goes while the comment and its line break
    // remain, so the closing braces still stand on a line of their own.
    const std::vector<Pripad> pripady = {
        {R"({"mcpServers": {"a": 1, "kvelo": 2, "b": 3}})", R"({"mcpServers": {"a": 1, "b": 3}})"},
        {R"({"mcpServers": {"kvelo": 2, "b": 3}})", R"({"mcpServers": { "b": 3}})"},
        {"{\n  \"mcpServers\": {\n    \"a\": 1,\n    \"kvelo\": 2,\n    \"b\": 3\n  }\n}",
         "{\n  \"mcpServers\": {\n    \"a\": 1,\n    \"b\": 3\n  }\n}"},
        // A comment after the comma before the entry must not swallow what follows.
        {"{\n  \"mcpServers\": {\n    \"a\": 1, // c\n    \"kvelo\": 2}}",
         "{\n  \"mcpServers\": {\n    \"a\": 1 // c\n}}"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.vstup.toStdString());
        EXPECT_EQ(odeber(p.vstup), p.vystup);
    }
}

TEST(PAJsonDokument, NothingToWriteWhenTheEntryIsAlreadySetOrAbsent) {
    const auto nastaveny = PAJsonDokument::nacti(soubor("prazdny-s-kvelo.json"), false);
    // An equal entry gives no bytes, which lets a caller skip the write; the next line shows that
    // another command path is enough to produce some.
    EXPECT_FALSE(nastaveny.sNastavenym(mcpServers, kvelo, zaznam()));
    EXPECT_TRUE(nastaveny.sNastavenym(mcpServers, kvelo, zaznam(QStringLiteral("/jinde"))));
    // One row lacks the whole section, the other only the entry; both count as already removed.
    for (const QByteArray& vstup :
         {QByteArray(R"({"a": 1})"), QByteArray(R"({"mcpServers": {"b": 1}})")}) {
        EXPECT_FALSE(PAJsonDokument::nacti(vstup, false).bezZaznamu(mcpServers, kvelo));
    }
}

// These texts parse without error; it is the lookup that finds them unfit. najdi reports the kind
// of finding, while both edits throw PAJsonChyba and so hand out no bytes.
TEST(PAJsonDokument, RefusesAmbiguousDocumentsWithoutProducingBytes) {
    struct Pripad {
        QByteArray vstup;
        PAJsonNalez::Druh nalez;
        QString popis;
    };
    // In the row with two sections the entry stands only in the second, yet the document is
    // refused outright and no section is picked.
    const std::vector<Pripad> pripady = {
        {"[]", PAJsonNalez::Druh::korenNeniObjekt, "Kořen dokumentu není objekt (bajt 0)"},
        {R"({"mcpServers": []})", PAJsonNalez::Druh::sekceNeniObjekt,
         "Sekce mcpServers není objekt (bajt 0)"},
        {R"({"mcpServers": {"kvelo": 1, "kvelo": 2}})", PAJsonNalez::Druh::dvojznacne,
         "Klíč mcpServers nebo kvelo je v souboru víckrát (bajt 0)"},
        {R"({"mcpServers": {}, "mcpServers": {"kvelo": 1}})", PAJsonNalez::Druh::dvojznacne,
         "Klíč mcpServers nebo kvelo je v souboru víckrát (bajt 0)"},
        // Canonically equivalent keys are the same key.
        {"{\"mcpServers\": {\"kvel\xC3\xB3\": 1, \"kvelo\xCC\x81\": 2}}",
         PAJsonNalez::Druh::dvojznacne,
         {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.vstup.toStdString());
        const auto dokument = PAJsonDokument::nacti(p.vstup, false);
        // An empty popis marks the row about equivalent keys. It is searched for under the
        // composed form of the letter, while the file holds one key composed and one with a
        // separate accent, and both must match. Only the kind of finding is compared for it.
        const QString jmeno = p.popis.isEmpty() ? QStringLiteral("kvel\u00F3") : kvelo;
        EXPECT_EQ(dokument.najdi(mcpServers, jmeno).druh, p.nalez);
        if (p.popis.isEmpty()) {
            continue;
        }
        for (const auto& uprava : std::vector<std::function<void()>>{
                 [&] { dokument.sNastavenym(mcpServers, jmeno, zaznam()); },
                 [&] { dokument.bezZaznamu(mcpServers, jmeno); }}) {
            EXPECT_EQ(popisChyby<PAJsonChyba>(uprava), p.popis);
        }
    }
}

TEST(PAJsonDokument, LoadsJsoncOnlyWhenTheClientAllowsIt) {
    const QByteArray jsonc = "{\"a\": 1, // c\n}";
    // Byte 9 is the first slash: after the comma at byte 7 and a space, a strict reader expects
    // the next key.
    EXPECT_EQ(popisChyby<PAJsonChyba>([&] { PAJsonDokument::nacti(jsonc, false); }),
              "Čekám klíč (bajt 9)");
    // jeJsonc tells whether the text makes use of JSONC, not whether it was allowed, so plain
    // braces give false either way.
    EXPECT_TRUE(PAJsonDokument::nacti(jsonc, true).jeJsonc());
    EXPECT_FALSE(PAJsonDokument::nacti("{}", true).jeJsonc());
}

TEST(PAJsonDokument, VerificationRefusesEveryOtherChange) {
    const QByteArray vstup =
        "{\n  \"theme\": \"dark\",\n  \"mcpServers\": {\n    \"a\": {\"command\": \"x\"}\n  }\n}\n";
    const auto dokument = PAJsonDokument::nacti(vstup, false);
    // Dereferencing is fine because the section has no such entry yet, so the edit must produce
    // bytes. The rows below each start from this good result.
    const QByteArray dobre = *dokument.sNastavenym(mcpServers, kvelo, zaznam());
    ASSERT_TRUE(dokument.overUpravu(dobre, mcpServers, kvelo, zaznam()));
    // Works on a copy and replaces every occurrence. If the searched text were not found, the good
    // bytes would pass verification and the row would fail, so a change of layout cannot go
    // unnoticed here.
    const auto zamen = [&](const char* co, const char* cim) {
        return QByteArray(dobre).replace(co, cim);
    };
    struct Pripad {
        const char* nazev;
        QByteArray nove;
        std::optional<PAJsonNova> ocekavany;
    };
    // Two rows hand in the good bytes and change the expectation instead: another command, or no
    // entry at all. The row "not JSON" cuts three bytes, which takes away the closing brace of the
    // root. An empty result is refused even though it holds no entry, because the other settings
    // are lost with it.
    const std::vector<Pripad> pripady = {
        {"second entry", zamen("\"a\": {", "\"kvelo\": {}, \"a\": {"), zaznam()},
        {"other server changed", zamen("\"x\"", "\"y\""), zaznam()},
        {"other setting changed", zamen("dark", "light"), zaznam()},
        {"entry differs", dobre, zaznam(QStringLiteral("/jinde"))},
        {"member order differs",
         zamen("\"command\": \"/opt/a/server\",\n      \"args\": [\"--mcp\"]",
               "\"args\": [\"--mcp\"],\n      \"command\": \"/opt/a/server\""),
         zaznam()},
        {"comment in strict JSON", zamen("{\n", "{ // c\n"), zaznam()},
        {"not JSON", dobre.left(dobre.size() - 3), zaznam()},
        {"removal that left the entry", dobre, std::nullopt},
        {"removal that emptied the file", "", std::nullopt},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_FALSE(dokument.overUpravu(p.nove, mcpServers, kvelo, p.ocekavany));
    }
}

// A strict file must stay readable by an independent strict reader; one that
// parses only as JSONC is held to this reader alone.
TEST(PAJsonDokument, VerificationAsksAnIndependentReaderOfStrictJson) {
    // The number follows the JSON grammar but is far beyond the range of a double. This parser
    // keeps numbers as text and accepts it, so the edit succeeds and it is the independent reader
    // that refuses.
    const QByteArray vstup = "{\"n\": 1e999999, \"mcpServers\": {}}";
    const auto strikni = PAJsonDokument::nacti(vstup, false);
    const auto nove = strikni.sNastavenym(mcpServers, kvelo, zaznam());
    ASSERT_TRUE(nove);
    EXPECT_FALSE(strikni.overUpravu(*nove, mcpServers, kvelo, zaznam()));

    // The appended comment makes both texts JSONC, so the same edit now passes without the second
    // reader.
    const auto jsonc = PAJsonDokument::nacti(vstup + " // c", true);
    EXPECT_TRUE(jsonc.overUpravu(*nove + " // c", mcpServers, kvelo, zaznam()));
}

TEST(PAJsonDokument, VerificationOfAnEmptyFileAcceptsOnlyTheEntry) {
    const auto prazdny = PAJsonDokument::nacti("", false);
    EXPECT_TRUE(prazdny.overUpravu(soubor("prazdny-s-kvelo.json"), mcpServers, kvelo, zaznam()));
    // With no original settings to compare, an additional member such as "x" can only have come
    // from the edit and is refused.
    EXPECT_FALSE(prazdny.overUpravu(
        R"({"x": 1, "mcpServers": {"kvelo": {"command": "/opt/a/server", "args": ["--mcp"]}}})",
        mcpServers, kvelo, zaznam()));
}

TEST(PAJsonVysaz, WritesStringsAndValues) {
    const std::vector<std::pair<QString, QString>> retezce = {
        {QStringLiteral("\t\"\\\u0001\u2028\u2029"),
         QStringLiteral(R"("\t\"\\\u0001\u2028\u2029")")},
        {QStringLiteral("/é\u007F"), QStringLiteral("\"/é\u007F\"")},
        {QStringLiteral("\b\f\n\r"), QStringLiteral(R"("\u0008\u000c\n\r")")},
    };
    for (const auto& [text, literal] : retezce) {
        EXPECT_EQ(paJsonRetezec(text), literal);
    }
    // The arguments after the value are the indentation of the current line, the step, the line
    // break and the one-line switch. The opening brace gets no indentation because it follows a
    // key; members stand at 4 + 2 = 6 spaces and the closing brace at 4.
    EXPECT_EQ(paJsonVysaz(zaznam(), QStringLiteral("    "), QStringLiteral("  "),
                          QStringLiteral("\n"), false),
              "{\n      \"command\": \"/opt/a/server\",\n      \"args\": [\"--mcp\"]\n    }");
    EXPECT_EQ(paJsonVysaz(zaznam(), QString(), QStringLiteral("  "), QStringLiteral("\n"), true),
              R"({"command": "/opt/a/server", "args": ["--mcp"]})");
    // Empty objects and arrays stay closed up even in the layout over several lines.
    EXPECT_EQ(paJsonVysaz(PAJsonNova::objekt({}), QString(), QStringLiteral("  "),
                          QStringLiteral("\n"), false),
              "{}");
    EXPECT_EQ(paJsonVysaz(PAJsonNova::pole({}), QString(), QStringLiteral("  "),
                          QStringLiteral("\n"), false),
              "[]");
}

TEST(PAJsonStejne, ComparesValuesNotTheirWriting) {
    struct Pripad {
        QByteArray a;
        QByteArray b;
        bool stejne;
    };
    // Strings are compared after decoding, so an escaped é equals a plain one. Numbers are
    // compared as written, which makes 1.0 differ from 1, and the order of members counts.
    const std::vector<Pripad> pripady = {
        {R"({"a": "\u00e9"})", "{ \"a\" : \"é\" }", true},
        {R"({"a": 1.0})", R"({"a": 1})", false},
        {R"({"a": 1, "b": 2})", R"({"b": 2, "a": 1})", false},
        {"[true, null]", "[true,null]", true},
        {"[true]", "[false]", false},
        {"[1]", "[1, 2]", false},
        {"{}", "[]", false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.a.toStdString() + " / " + p.b.toStdString());
        EXPECT_EQ(
            paJsonStejne(*PAJsonParser::parsuj(p.a, false), *PAJsonParser::parsuj(p.b, false)),
            p.stejne);
    }
}

}  // namespace
}  // namespace kvelo
