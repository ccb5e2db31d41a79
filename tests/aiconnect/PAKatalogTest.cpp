/*
 * Checks the catalogue of AI clients that Kvelo can be connected to and the Czech texts shown
 * about them. Client identifiers tie the two together: the catalogue is listed and looked up by
 * them, and the texts choose their wording by them. From the path of the program the catalogue
 * builds shell commands and snippets for setting a client up by hand, and it judges from a path
 * whether a command is a copy of Kvelo. Texts are compared literally, so a change of wording has
 * to be made here too.
 */
#include "aiconnect/PAKatalog.h"
#include "aiconnect/PATexty.h"

#include <gtest/gtest.h>

#include <QSet>

namespace kvelo {
namespace {

// Each client's rows and backup folder go under a text of its own.
TEST(PAKlientID, EachClientHasATextOfItsOwn) {
    QSet<QString> texty;
    for (const PAKlientID id : vsechnyKlienty) {
        EXPECT_FALSE(texty.contains(textKlienta(id)));
        texty.insert(textKlienta(id));
    }
    // The loop would still pass if a client were renamed consistently, so one text is pinned
    // literally.
    EXPECT_EQ(textKlienta(PAKlientID::claudeDesktop), QStringLiteral("claudeDesktop"));
}

// A client's identifier is read back from its text exactly.
TEST(PAKlientID, ReadBackFromItsTextExactly) {
    for (const PAKlientID id : vsechnyKlienty) {
        EXPECT_EQ(klientZTextu(textKlienta(id)), id);
    }
    // Matching is exact: other capitals, a space at either end or an empty text give no client.
    // Nor does "codex", although the texts for ChatGPT speak of Codex too.
    for (const char* text : {"ClaudeDesktop", "claudedesktop", "", " cursor", "vscode ", "codex"}) {
        EXPECT_EQ(klientZTextu(QString::fromUtf8(text)), std::nullopt) << text;
    }
}

TEST(PAKatalog, HoldsEveryClientOnceInOrder) {
    // The sizes must agree before the loop, which indexes both lists with the same number.
    ASSERT_EQ(PAKatalog::vse().size(), vsechnyKlienty.size());
    for (size_t i = 0; i < vsechnyKlienty.size(); ++i) {
        EXPECT_EQ(PAKatalog::vse()[i].id, vsechnyKlienty[i]);
        // Lookup by identifier has to lead to the entry of that same client, not merely to one at
        // some position.
        EXPECT_EQ(PAKatalog::klient(vsechnyKlienty[i]).id, vsechnyKlienty[i]);
    }
}

TEST(PAKatalog, QuotesForTheShellOnlyWhatNeedsIt) {
    // Text made only of harmless characters stays bare; a space, an apostrophe, a letter outside
    // ASCII or a line break puts it in single quotes. An apostrophe cannot stand inside those, so
    // Jana's becomes 'Jana'\''s': close, escaped apostrophe, open again. Empty text needs '' or
    // the argument would vanish from the command.
    const std::vector<std::pair<QString, QString>> pripady{
        {QStringLiteral("--mcp"), QStringLiteral("--mcp")},
        {QStringLiteral("/opt/a_b/kvelo-1.2+x:y@z%"), QStringLiteral("/opt/a_b/kvelo-1.2+x:y@z%")},
        {QStringLiteral("/home/jana/Moje aplikace/kvelo"),
         QStringLiteral("'/home/jana/Moje aplikace/kvelo'")},
        {QStringLiteral("/opt/Jana's/kvelo"), QStringLiteral("'/opt/Jana'\\''s/kvelo'")},
        {QString(), QStringLiteral("''")},
        {QStringLiteral("/opt/Žluťoučký/kvelo"), QStringLiteral("'/opt/Žluťoučký/kvelo'")},
        {QStringLiteral("/opt/kvelo\n"), QStringLiteral("'/opt/kvelo\n'")},
    };
    for (const auto& [vstup, vystup] : pripady) {
        EXPECT_EQ(PAKatalog::proShell(vstup), vystup) << vstup.toStdString();
    }
    // Only the path goes through quoting; the switch is added behind it as a separate word.
    EXPECT_EQ(PAKatalog::prikazServeru(QStringLiteral("/opt/Moje K/kvelo")),
              QStringLiteral("'/opt/Moje K/kvelo' --mcp"));
    // The double dash ends the options of claude itself, so --mcp is passed on to the server
    // command.
    EXPECT_EQ(PAKatalog::prikazClaudeCode(QStringLiteral("/usr/bin/kvelo")),
              QStringLiteral(
                  "claude mcp add --scope user --transport stdio kvelo -- /usr/bin/kvelo --mcp"));
}

TEST(PAKatalog, RecognisesCopiesOfKveloByTheirFileName) {
    // A copy started from its AppImage writes the image's file, whatever the
    // user named it.
    for (const char* cesta :
         {"/usr/bin/kvelo", "/home/jana/Aplikace/kvelo", "kvelo", "/opt/kvelo/",
          "/home/jana/Aplikace/Kvelo-1.4-x86_64.AppImage", "/home/jana/kvelo.AppImage",
          "/home/jana/Stažené/Kvelo (1).AppImage", "Kvelo_x86_64.appimage"}) {
        EXPECT_TRUE(PAKatalog::vypadaJakoKvelo(QString::fromUtf8(cesta))) << cesta;
    }
    // Capitals matter without the image ending, so KVELO is refused, and so is a longer name such
    // as kvelo-proxy. In an image name a letter right after the name makes another word, as in
    // kvelograf. A folder called kvelo does not count, nor does a file inside a folder named like
    // an image.
    for (const char* cesta : {"/usr/local/bin/kvelo-proxy", "npx", "", "/opt/KVELO",
                              "/kvelo/bin/node", "/opt/kvelograf.AppImage", "/opt/Jiny.AppImage",
                              "/opt/Kvelo.AppImage.zsync", "/opt/Kvelo.AppImage/run"}) {
        EXPECT_FALSE(PAKatalog::vypadaJakoKvelo(QString::fromUtf8(cesta))) << cesta;
    }
}

TEST(PAKatalog, SnippetsForManualSetUp) {
    const QString b = QStringLiteral("/usr/bin/kvelo");
    // This is a fragment to paste into an existing file, hence no outer braces. Visual Studio Code
    // keeps its servers under "servers", and the entry also states its type.
    EXPECT_EQ(
        PAKatalog::ukazka(PAKatalog::klient(PAKlientID::vscode), b),
        QStringLiteral("\"servers\": {\n  \"kvelo\": {\n    \"type\": \"stdio\",\n    "
                       "\"command\": \"/usr/bin/kvelo\",\n    \"args\": [\"--mcp\"]\n  }\n}"));
    // The snippet for this client is TOML, not JSON, with the section and the entry joined in the
    // table name.
    EXPECT_EQ(
        PAKatalog::ukazka(PAKatalog::klient(PAKlientID::chatgpt), b),
        QStringLiteral("[mcp_servers.kvelo]\ncommand = \"/usr/bin/kvelo\"\nargs = [\"--mcp\"]"));
    // For Claude Code there is no file to edit, so the snippet is the very command from the test
    // above.
    EXPECT_EQ(PAKatalog::ukazka(PAKatalog::klient(PAKlientID::claudeCode), b),
              PAKatalog::prikazClaudeCode(b));
    // Unlike the fragments, the general form is a complete document with its outer braces.
    EXPECT_EQ(PAKatalog::obecnyJson(b),
              QStringLiteral("{\n  \"mcpServers\": {\n    \"kvelo\": {\n      \"command\": "
                             "\"/usr/bin/kvelo\",\n      \"args\": [\"--mcp\"]\n    }\n  }\n}"));
}

TEST(PATexty, ChoicesByClientAndParameters) {
    // One name takes the singular, "aplikaci" and "ji"; two or more take "aplikacím" and
    // "některou". The names are joined by commas with "a" before the last. When the second
    // argument is true, both the leading "i" and the closing sentence about installing are left
    // out. No-break spaces after one-letter words are part of the text.
    EXPECT_EQ(
        PATexty::nenainstalovane({QStringLiteral("Cursor")}, false),
        QStringLiteral(
            "Kvelo se umí připojit i\u00A0k\u00A0aplikaci Cursor. Až ji nainstaluješ, objeví se tady."));
    EXPECT_EQ(
        PATexty::nenainstalovane({QStringLiteral("Cursor"), QStringLiteral("LM Studio")}, false),
        QStringLiteral("Kvelo se umí připojit i\u00A0k\u00A0aplikacím Cursor a LM Studio. Až některou "
                       "nainstaluješ, objeví se tady."));
    EXPECT_EQ(PATexty::nenainstalovane(
                  {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, true),
              QStringLiteral("Kvelo se umí připojit k\u00A0aplikacím A, B a C."));
    EXPECT_EQ(PATexty::stavRestart(PAKlientID::chatgpt, true),
              QStringLiteral("Připojeno. Restartuj ChatGPT, ať se změna projeví."));
    // The verb agrees with what is waited for: one program "doběhne", while ChatGPT and Codex
    // together "doběhnou".
    EXPECT_EQ(PATexty::stavCeka(PAKlientID::cursor), QStringLiteral("Čeká, až doběhne Cursor…"));
    EXPECT_EQ(PATexty::stavCeka(PAKlientID::chatgpt),
              QStringLiteral("Čeká, až doběhnou ChatGPT a\u00A0Codex…"));
    // The second argument makes no difference for Cursor, but it must change the text for Claude
    // Desktop.
    EXPECT_EQ(PATexty::hotovo(PAKlientID::cursor, true),
              PATexty::hotovo(PAKlientID::cursor, false));
    EXPECT_NE(PATexty::hotovo(PAKlientID::claudeDesktop, true),
              PATexty::hotovo(PAKlientID::claudeDesktop, false));
    // The fixed number of three steps is what makes the indexes 1 and 2 below valid.
    for (const PAKlientID id : vsechnyKlienty) {
        EXPECT_EQ(PATexty::kroky(id).size(), 3);
    }
    // Clients may share single steps without sharing the whole list: LM Studio has its last step
    // in common with Cursor and its middle one with Visual Studio Code.
    EXPECT_EQ(PATexty::kroky(PAKlientID::cursor)[2], PATexty::kroky(PAKlientID::lmstudio)[2]);
    EXPECT_EQ(PATexty::kroky(PAKlientID::vscode)[1], PATexty::kroky(PAKlientID::lmstudio)[1]);
    // For this client the user deletes a TOML block, so the text has to name the same table that
    // the snippet creates.
    EXPECT_EQ(PATexty::odpojeniRucne(PAKlientID::chatgpt),
              QStringLiteral("Odpojíš ho tak, že blok [mcp_servers.kvelo] zase smažeš."));
    EXPECT_EQ(PATexty::odpojeniRucne(PAKlientID::cursor),
              PATexty::odpojeniRucne(PAKlientID::vscode));
    EXPECT_EQ(
        PATexty::chybaSoubor(QStringLiteral("mcp.json")),
        QStringLiteral("Soubor mcp.json nejde bezpečně přečíst ani upravit. Nic se nezměnilo. "
                       "Připoj Kvelo ručně podle postupu."));
}

// The panel speaks in one voice, of Kvelo in the third person or without a
// speaker, and its words agree with the neuter name.
TEST(PATexty, OneVoiceThatAgreesWithTheName) {
    // The name is neuter in these sentences, which shows in the endings: "připojené nebylo",
    // "nainstalované". Where the name is missing, the sentence is impersonal, as in "Zjišťuje se
    // stav…".
    const std::pair<QString, QString> pripady[] = {
        {PATexty::uzOdpojeno(), QStringLiteral("Kvelo tu připojené nebylo, nic se nezměnilo.")},
        {PATexty::uzPripojeno(), QStringLiteral("Už bylo připojeno, nic se nezměnilo.")},
        {PATexty::chybaCLI(),
         QStringLiteral("Příkaz claude se nenašel. Připoj Kvelo ručně podle postupu.")},
        {PATexty::chybaRozsireni(),
         QStringLiteral("Kvelo je v\u00A0Claude nainstalované jako rozšíření. Odinstaluješ ho "
                        "v\u00A0Claude v\u00A0Settings > Extensions.")},
        {PATexty::zadnaAplikace(),
         QStringLiteral("V\u00A0tomhle počítači není žádná AI aplikace, ke které se Kvelo umí "
                        "připojit. Nainstaluj třeba Claude nebo ChatGPT a\u00A0vrať se sem.")},
        {PATexty::stavZjistuji(), QStringLiteral("Zjišťuje se stav…")},
    };
    for (const auto& [text, ocekavany] : pripady) {
        EXPECT_EQ(text, ocekavany);
    }
    // Messages with parameters are included with sample values, because their fixed part must keep
    // to the same voice.
    const QStringList zpravy{PATexty::zadnaAplikace(),
                             PATexty::stavZjistuji(),
                             PATexty::uzPripojeno(),
                             PATexty::uzOdpojeno(),
                             PATexty::chybaObsazeno(),
                             PATexty::chybaZmenenoMezitim(),
                             PATexty::chybaOvereni(),
                             PATexty::chybaCLI(),
                             PATexty::chybaSoubor(QStringLiteral("mcp.json")),
                             PATexty::nenainstalovane({QStringLiteral("Cursor")}, false),
                             PATexty::nenainstalovane({QStringLiteral("A")}, true)};
    for (const QString& z : zpravy) {
        SCOPED_TRACE(z.toStdString());
        // Both words would make Kvelo speak in the first person. The comparison heeds capitals,
        // and the third person "umí" used in these messages contains neither word.
        EXPECT_FALSE(z.contains(QStringLiteral("jsem")));
        EXPECT_FALSE(z.contains(QStringLiteral("Umím")));
    }
}

}  // namespace
}  // namespace kvelo

namespace kvelo {
namespace {

// What the panel tells a Linux user to do holds on Linux: no desktop ChatGPT
// with its Work mode (Linux has the Codex CLI), and the Codex steps name
// CODEX_HOME and how to reach a hidden folder.
TEST(PATexty, ClientTextsHoldOnLinux) {
    QStringList texty;
    for (const PAKlient& k : PAKatalog::vse()) {
        // hotovo is taken with both values of its switch, since the wording may differ between
        // them; kroky adds its steps to the list one by one.
        texty << PATexty::poznamka(k.id) << PATexty::hotovo(k.id, true)
              << PATexty::hotovo(k.id, false) << PATexty::kroky(k.id);
    }
    for (const QString& t : texty) {
        // Czech declines the word, and "režim Work" is not contained in "režimu Work", so each
        // form needs a check of its own.
        EXPECT_FALSE(t.contains(QStringLiteral("režim Work"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("režimu Work"))) << t.toStdString();
    }
    // The steps are joined because it does not matter which of them mentions the variable and the
    // key shortcut.
    const QString codex = PATexty::kroky(PAKlientID::chatgpt).join(u' ');
    EXPECT_TRUE(codex.contains(QStringLiteral("CODEX_HOME"))) << codex.toStdString();
    EXPECT_TRUE(codex.contains(QStringLiteral("Ctrl+H"))) << codex.toStdString();
}

}  // namespace
}  // namespace kvelo
