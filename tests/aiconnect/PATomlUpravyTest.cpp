/*
 * Checks edits that add, replace or remove one server's table in TOML text while leaving the rest
 * alone. A document is loaded with nacti; sNastavenym and bezZaznamu then return the new bytes,
 * return nothing when no change is needed, or throw when the layout is ambiguous. overUpravu,
 * called on the document loaded before the edit, compares the new bytes with it. The helpers
 * pridej and odeber run this sequence, so tests that use them check the verification too.
 */
#include "aiconnect/PAToml.h"

#include "PopisChyby.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

const QString kvelo = QStringLiteral("kvelo");
const QString command = QStringLiteral("/opt/Kvelo/kvelo");
const QStringList args = {QStringLiteral("--mcp")};
// The exact bytes an edit must write, with \n endings; the case with Windows endings converts a
// copy.
const QByteArray blok = "[mcp_servers.kvelo]\ncommand = \"/opt/Kvelo/kvelo\"\nargs = [\"--mcp\"]\n";

PATomlServer ocekavany() {
    // The last field stays empty, as it does in what najdi returns below for a table with only
    // command and args.
    return {command, args, std::nullopt};
}

// Sets the server, checks the result with the document's own verification,
// and returns it.
QByteArray pridej(const QByteArray& vstup) {
    const auto d = PATomlDokument::nacti(vstup);
    const auto nove = d.sNastavenym(kvelo, command, args);
    EXPECT_TRUE(nove);
    // EXPECT_TRUE does not stop the function, and the fatal ASSERT macros cannot be used in one
    // that returns a value, so this guard prevents dereferencing an empty optional.
    if (!nove) {
        return {};
    }
    EXPECT_TRUE(d.overUpravu(*nove, kvelo, ocekavany()));
    return *nove;
}

// The counterpart of pridej: it expects that there is something to remove, and passing nullopt to
// overUpravu demands that the server is gone from the result.
QByteArray odeber(const QByteArray& vstup) {
    const auto d = PATomlDokument::nacti(vstup);
    const auto nove = d.bezZaznamu(kvelo);
    EXPECT_TRUE(nove);
    if (!nove) {
        return {};
    }
    EXPECT_TRUE(d.overUpravu(*nove, kvelo, std::nullopt));
    return *nove;
}

TEST(PATomlUpravy, AppendsTheBlockAfterOneBlankLineAndRemovesItAgain) {
    struct Pripad {
        const char* nazev;
        QByteArray vstup;
        QByteArray vystup;
        QByteArray poOdebrani;
    };
    // Trailing blank lines are brought to exactly one before the block, and a file of nothing but
    // whitespace counts as empty. Removal takes that blank line away again but does not restore
    // the input byte for byte: "model = 3" comes back with a line feed. The block takes over the
    // file's \r\n endings.
    const std::vector<Pripad> pripady = {
        {"empty file", "", blok, ""},
        {"blank lines and spaces", "\n  \n\t\n", blok, ""},
        {"no final line feed", "model = 3", "model = 3\n\n" + blok, "model = 3\n"},
        {"final line feed", "model = 3\n", "model = 3\n\n" + blok, "model = 3\n"},
        {"ends with a blank line", "model = 3\n\n", "model = 3\n\n" + blok, "model = 3\n"},
        {"Windows line endings", "model = 3\r\n",
         "model = 3\r\n\r\n" + QByteArray(blok).replace("\n", "\r\n"), "model = 3\r\n"},
        {"another server as an inline table", "[mcp_servers]\nother = { command = \"o\" }\n",
         "[mcp_servers]\nother = { command = \"o\" }\n\n" + blok,
         "[mcp_servers]\nother = { command = \"o\" }\n"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QByteArray s = pridej(p.vstup);
        EXPECT_EQ(s, p.vystup);
        EXPECT_EQ(odeber(s), p.poOdebrani);
    }
}

TEST(PATomlUpravy, ReplacesTheWholeBlockWithItsSubTables) {
    const QByteArray pred = "model = 3\n\n";
    // The comment stands directly after the server's last sub-table, so the expected results show
    // that the replaced range ends before it.
    const QByteArray za = "# other servers\n\n[mcp_servers.other]\ncommand = \"o\"\n";
    const QByteArray vstup = pred +
                             "[mcp_servers.kvelo]\ncommand = \"/old/kvelo\"\nargs = [\"--mcp\"]\n\n"
                             "[mcp_servers.kvelo.env]\nA = \"1\"\n" +
                             za;
    const auto d = PATomlDokument::nacti(vstup);
    const PATomlNalez nalez = d.najdi(kvelo);
    ASSERT_EQ(nalez.druh, PATomlNalez::Druh::zaznam);
    EXPECT_EQ(nalez.server, (PATomlServer{QStringLiteral("/old/kvelo"), args, std::nullopt}));
    // The env sub-table goes with the old block and is not carried over; the text on both sides
    // stays byte for byte.
    EXPECT_EQ(pridej(vstup), pred + blok + za);
    // Removal also takes the blank line above the block, so pred loses its second line feed.
    EXPECT_EQ(odeber(vstup), "model = 3\n" + za);
}

TEST(PATomlUpravy, LeavesAnEnabledServerAloneAndRewritesADisabledOne) {
    const QByteArray zapnuty = blok + "enabled = true\n";
    // Nothing is returned when the server is already set as asked, so a caller can tell "no
    // change" from new bytes. An explicit enabled = true counts as the same.
    EXPECT_FALSE(PATomlDokument::nacti(blok).sNastavenym(kvelo, command, args));
    EXPECT_FALSE(PATomlDokument::nacti(zapnuty).sNastavenym(kvelo, command, args));
    // The rewrite drops the enabled line instead of turning it to true.
    EXPECT_EQ(pridej(blok + "enabled = false\n"), blok);
    // A changed argument list is a different server.
    EXPECT_EQ(pridej("[mcp_servers.kvelo]\ncommand = \"/opt/Kvelo/kvelo\"\nargs = []\n"), blok);
    EXPECT_FALSE(PATomlDokument::nacti("model = 3\n").bezZaznamu(kvelo));
}

TEST(PATomlUpravy, KeepsACommentAboveTheTableAndTakesABlankLine) {
    // b = 2 goes as well: a key after the block's lines belongs to the server's table until
    // another header begins.
    EXPECT_EQ(odeber("a = 1\n# mine\n" + blok + "b = 2\n"), "a = 1\n# mine\n");
    // Of the two blank lines only one is taken.
    EXPECT_EQ(odeber("a = 1\n\n\n" + blok), "a = 1\n\n");
    // The byte order mark stays even when the block was all the file held.
    EXPECT_EQ(odeber("\xEF\xBB\xBF" + blok), "\xEF\xBB\xBF");
}

TEST(PATomlUpravy, QuotesANameThatIsNoBareKey) {
    const auto d = PATomlDokument::nacti("");
    // The space forces quotes around this part of the header. Without them the name would not read
    // back as one key, which the lookup by the unquoted name below confirms.
    EXPECT_EQ(d.textBloku(QStringLiteral("k velo"), command, args),
              "[mcp_servers.\"k velo\"]\ncommand = \"/opt/Kvelo/kvelo\"\nargs = [\"--mcp\"]\n");
    const QByteArray nove = *d.sNastavenym(QStringLiteral("k velo"), command, args);
    EXPECT_EQ(PATomlDokument::nacti(nove).najdi(QStringLiteral("k velo")).druh,
              PATomlNalez::Druh::zaznam);
}

TEST(PATomlUpravy, RefusesEveryAmbiguousLayoutWithoutProducingBytes) {
    struct Pripad {
        QByteArray vstup;
        QString text;
    };
    // All of these load as TOML, yet none has the server as one plain table in one piece.
    // Appending a header would not help where mcp_servers is an inline table, because nacti
    // refuses a header that extends one. Sub-tables alone, or separated from their table by
    // [other], are refused as well.
    const std::vector<Pripad> pripady = {
        {"[mcp_servers]\nkvelo = { command = \"x\" }\n", "kvelo je zapsaný tečkovým klíčem"},
        {"mcp_servers.kvelo.command = \"x\"\n", "kvelo je zapsaný tečkovým klíčem"},
        {"[mcp_servers]\nkvelo.command = \"x\"\n", "kvelo je zapsaný tečkovým klíčem"},
        {"mcp_servers = { other = { command = \"x\" } }\n",
         "mcp_servers je zapsané jako hodnota, ne tabulka"},
        {"mcp_servers = {}\n", "mcp_servers je zapsané jako hodnota, ne tabulka"},
        {"mcp_servers = []\n", "mcp_servers je zapsané jako hodnota, ne tabulka"},
        {"mcp_servers.github.command = \"g\"\n", "mcp_servers je zapsané tečkovými klíči"},
        {"[[mcp_servers]]\ncommand = \"x\"\n", "mcp_servers je pole tabulek"},
        {"[[mcp_servers.kvelo]]\ncommand = \"x\"\n", "Tabulka kvelo je v souboru víckrát (bajt 0)"},
        {"[mcp_servers.kvelo.env]\nA = \"1\"\n", "Podtabulka bez tabulky kvelo (bajt 0)"},
        {"[mcp_servers.kvelo]\n[other]\n[mcp_servers.kvelo.env]\n",
         "Části tabulky kvelo jsou rozházené po souboru (bajt 0)"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.vstup.toStdString());
        const auto d = PATomlDokument::nacti(p.vstup);
        const PATomlNalez nalez = d.najdi(kvelo);
        EXPECT_EQ(nalez.druh, PATomlNalez::Druh::nejasne);
        EXPECT_EQ(nalez.text, p.text);
        // Both edits must refuse with the text that najdi reports, so neither can return bytes for
        // a layout the lookup calls unclear.
        for (const auto& uprava : std::vector<std::function<std::optional<QByteArray>()>>{
                 [&] { return d.sNastavenym(kvelo, command, args); },
                 [&] { return d.bezZaznamu(kvelo); }}) {
            EXPECT_EQ(popisChyby<PATomlChyba>(uprava), p.text + " (bajt 0)");
        }
    }
}

TEST(PATomlUpravy, OtherServersAndAPlainSectionAreNoAmbiguity) {
    // Inline and dotted entries of other servers do no harm under a plain [mcp_servers] header.
    // Compare mcp_servers.github.command written without that header, which is refused above.
    for (const QByteArray& vstup :
         {QByteArray("[mcp_servers]\nother = { command = \"o\" }\nthird.command = \"t\"\n"),
          QByteArray("[mcp_servers]\n[mcp_servers.other]\ncommand = \"o\"\n")}) {
        SCOPED_TRACE(vstup.toStdString());
        EXPECT_EQ(PATomlDokument::nacti(vstup).najdi(kvelo).druh, PATomlNalez::Druh::bezZaznamu);
    }
}

TEST(PATomlUpravy, VerificationRefusesEveryOtherChange) {
    const QByteArray vstup = "model = 3\n\n[mcp_servers.other]\ncommand = \"o\"\n";
    const auto d = PATomlDokument::nacti(vstup);
    const QByteArray dobre = *d.sNastavenym(kvelo, command, args);
    // The unspoiled edit must pass first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(d.overUpravu(dobre, kvelo, ocekavany()));
    struct Pripad {
        const char* nazev;
        QByteArray nove;
        // Empty for a removal, where the server must no longer be found.
        std::optional<PATomlServer> ocekavany;
    };
    // Each case spoils the good result in one way. Appended lines land in the server's table,
    // because its block is last in the file: that is how enabled = false disables it.
    // QByteArray(dobre) makes a copy, since replace changes the array it is called on.
    const std::vector<Pripad> pripady = {
        {"other setting changed", QByteArray(dobre).replace("model = 3", "model = 4"), ocekavany()},
        {"other server changed", QByteArray(dobre).replace("\"o\"", "\"p\""), ocekavany()},
        {"header dropped", QByteArray(dobre).replace("[mcp_servers.other]\n", ""), ocekavany()},
        {"server disabled", dobre + "enabled = false\n", ocekavany()},
        {"other command", QByteArray(dobre).replace("/opt/Kvelo/kvelo", "/x"), ocekavany()},
        {"does not load", dobre + "x = \n", ocekavany()},
        {"removal that kept the server", dobre, std::nullopt},
        {"a second table", dobre + "[mcp_servers.kvelo]\n", ocekavany()},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Text that does not load gives false here as well; the load error does not escape from
        // overUpravu.
        EXPECT_FALSE(d.overUpravu(p.nove, kvelo, p.ocekavany));
    }
    // Layout outside the block does not count, values do.
    EXPECT_TRUE(d.overUpravu(QByteArray(dobre).replace("model = 3", "model    =   3   # c"), kvelo,
                             ocekavany()));
}

}  // namespace
}  // namespace kvelo
