/*
 * Checks what spravce concludes about each AI client from the state of a simulated system: absent,
 * unconnected, connected, pointing at another copy, name taken, connected by an extension, or
 * undecidable. Tests arrange the fixture's p (applications, variables, executable paths) and write
 * configuration files with zapisBajty, then ask zjisti or claudeCLI. Several tests change that
 * state between calls on the same spravce, so each answer has to reflect the system as it is at
 * that moment. Expected results are compared as values, including the text that goes with a state.
 */
#include "Scenar.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using DetekceTest = test::Scenar;

// The text is part of the comparison: the command found under the kvelo entry for jinaKopie and
// obsazeno, the bare file name for nezname. Left out, it is empty, so a state that carries an
// unexpected detail does not match.
PAStav stav(PAStav::Druh druh, const char* text = "") {
    return {druh, QString::fromUtf8(text)};
}

// Tests keep this reference across several calls of zjisti, so the catalogue has to return an
// entry that outlives the call.
const PAKlient& klient(PAKlientID id) {
    return PAKatalog::klient(id);
}

TEST_F(DetekceTest, NothingInstalledShowsNoFile) {
    for (const PAKlient& k : spravce.klienti()) {
        // The whole result is compared, so a client that is absent yet still names its
        // configuration file fails too. The outer parentheses are needed because the preprocessor
        // splits macro arguments at commas inside braces.
        EXPECT_EQ(spravce.zjisti(k), (PAZjisteni{stav(PAStav::Druh::nenainstalovano), false,
                                                 std::nullopt, std::nullopt}))
            << k.nazev().toStdString();
    }
}

// Every case overwrites the same file, so an answer remembered from the previous case would show
// up as a failure in the next.
TEST_F(DetekceTest, JudgesTheEntryInAJsonFile) {
    const QString soubor = QStringLiteral(".config/Claude/claude_desktop_config.json");
    const char* nazev = "claude_desktop_config.json";
    struct Pripad {
        const char* obsah;
        PAStav ocekavany;
        bool automaticky;
    };
    // Command and arguments are judged together: /opt/kvelo/kvelo with exactly ["--mcp"] is
    // connected, while an added "-v" or missing args turns the same path into jinaKopie. An empty
    // file counts as one without entries, not as a broken one. A duplicate kvelo key, cut-off JSON
    // or a list where an object belongs gives nezname with the file's name. In obsazeno and
    // nezname automaticky is false, so a foreign or unreadable entry is not offered for automatic
    // change.
    const std::vector<Pripad> pripady{
        {"", stav(PAStav::Druh::nepripojeno), true},
        {R"({"mcpServers": {"jiny": {}}})", stav(PAStav::Druh::nepripojeno), true},
        {R"({"mcpServers": {"kvelo": {"command": "/opt/kvelo/kvelo", "args": ["--mcp"]}}})",
         stav(PAStav::Druh::pripojeno), true},
        {R"({"mcpServers": {"kvelo": {"command": "/opt/kvelo/kvelo", "args": ["--mcp", "-v"]}}})",
         stav(PAStav::Druh::jinaKopie, "/opt/kvelo/kvelo"), true},
        {R"({"mcpServers": {"kvelo": {"command": "/opt/kvelo/kvelo"}}})",
         stav(PAStav::Druh::jinaKopie, "/opt/kvelo/kvelo"), true},
        // Written by a copy started from its AppImage, as Kvelo writes itself.
        {R"({"mcpServers": {"kvelo": {"command": "/home/jana/Aplikace/Kvelo-1.4-x86_64.AppImage",
             "args": ["--mcp"]}}})",
         stav(PAStav::Druh::jinaKopie, "/home/jana/Aplikace/Kvelo-1.4-x86_64.AppImage"), true},
        {R"({"mcpServers": {"kvelo": {"command": "/usr/local/bin/kvelo-proxy", "args": []}}})",
         stav(PAStav::Druh::obsazeno, "/usr/local/bin/kvelo-proxy"), false},
        {R"({"mcpServers": {"kvelo": {"url": "http://localhost:9000"}}})",
         stav(PAStav::Druh::obsazeno), false},
        {R"({"mcpServers": {"kvelo": {}, "kvelo": {}}})", stav(PAStav::Druh::nezname, nazev),
         false},
        {R"({"mcpServers": [)", stav(PAStav::Druh::nezname, nazev), false},
        {"[]", stav(PAStav::Druh::nezname, nazev), false},
        {R"({"mcpServers": []})", stav(PAStav::Druh::nezname, nazev), false},
    };
    p.nainstaluj(PAKlientID::claudeDesktop);
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.obsah);
        zapisBajty(pripad.obsah, soubor);
        const PAZjisteni z = spravce.zjisti(klient(PAKlientID::claudeDesktop));
        EXPECT_EQ(z.stav, pripad.ocekavany);
        EXPECT_EQ(z.automaticky, pripad.automaticky);
        // File and application are reported in every case, even when the content cannot be
        // understood.
        EXPECT_EQ(z.soubor, p.cesta(soubor));
        EXPECT_EQ(z.aplikace, p.aplikaceDle.first());
    }
}

// The entry is this executable only letter for letter: a path written in
// other Unicode forms names another file on Linux.
TEST_F(DetekceTest, TheEntryIsComparedExactly) {
    const QString slozene = QStringLiteral("/opt/Jiří/kvelo");
    // Form D splits each accented letter into a base letter and a combining mark, so í becomes i
    // followed by U+0301. The path looks the same but has different code units.
    const QString rozlozene = slozene.normalized(QString::NormalizationForm_D);
    // Guards the test itself: if this source were saved with decomposed letters, both strings
    // would be equal and the checks below would prove nothing.
    ASSERT_NE(slozene, rozlozene);
    p.nastavBinarku(slozene);
    p.nainstaluj(PAKlientID::cursor);
    // Passing both values to one arg() call fills the markers in a single pass, so a percent sign
    // in the path would not be taken for a marker.
    const auto zaznam = [](const QString& command, const QString& arg) {
        return QStringLiteral(
                   "{\"mcpServers\": {\"kvelo\": {\"command\": \"%1\", \"args\": "
                   "[\"%2\"]}}}")
            .arg(command, arg)
            .toUtf8();
    };
    zapisBajty(zaznam(slozene, QStringLiteral("--mcp")), QStringLiteral(".cursor/mcp.json"));
    EXPECT_EQ(spravce.zjisti(klient(PAKlientID::cursor)).stav, stav(PAStav::Druh::pripojeno));
    zapisBajty(zaznam(rozlozene, QStringLiteral("--mcp")), QStringLiteral(".cursor/mcp.json"));
    EXPECT_EQ(spravce.zjisti(klient(PAKlientID::cursor)).stav,
              (PAStav{PAStav::Druh::jinaKopie, rozlozene}));
}

// claude is looked for where its installers put it, in their order, and
// only then on PATH: each place, made executable from the last to the
// first, takes over from those after it.
TEST_F(DetekceTest, ClaudeIsLookedForInTheInstallersOrderThenOnPath) {
    // PATH holds just this one folder, so the last place in the list can be found through PATH
    // alone, and /usr/bin/claude must be found without it.
    const QString naCeste = p.cesta(QStringLiteral(".nvm/versions/node/v22.1.0/bin"));
    p.promenne.insert(QStringLiteral("PATH"), naCeste);
    const QStringList poradi{p.cesta(QStringLiteral(".local/bin/claude")),
                             p.cesta(QStringLiteral(".claude/local/claude")),
                             QStringLiteral("/usr/local/bin/claude"),
                             p.cesta(QStringLiteral(".npm-global/bin/claude")),
                             p.cesta(QStringLiteral(".bun/bin/claude")),
                             p.cesta(QStringLiteral(".volta/bin/claude")),
                             QStringLiteral("/usr/bin/claude"),
                             naCeste + QStringLiteral("/claude")};
    EXPECT_EQ(spravce.claudeCLI(), std::nullopt);
    // Nothing is removed between steps. At i = 7 only the program on PATH exists; at i = 6
    // /usr/bin/claude joins it and must win, and so on up to ~/.local/bin. The index is signed,
    // otherwise i >= 0 would hold forever.
    for (qsizetype i = poradi.size() - 1; i >= 0; --i) {
        p.spustitelne.insert(poradi[i]);
        EXPECT_EQ(spravce.claudeCLI(), poradi[i]);
    }
}

TEST_F(DetekceTest, ClaudeDesktopExtensionCountsAsConnected) {
    const PAKlient& claude = klient(PAKlientID::claudeDesktop);
    p.nainstaluj(PAKlientID::claudeDesktop);
    const QString rozsireni = QStringLiteral(".config/Claude/Claude Extensions/");
    // Neither an unparsable manifest nor one without a server may count as a connection or spoil
    // the result for the client.
    zapisBajty("{ // not strict JSON\n}", rozsireni + QStringLiteral("a/manifest.json"));
    zapisBajty(R"({"name": "Pocasi"})", rozsireni + QStringLiteral("b/manifest.json"));
    EXPECT_EQ(spravce.zjisti(claude).stav, stav(PAStav::Druh::nepripojeno));

    // Neither the folder nor the name field mentions kvelo, so the command has to decide, with its
    // ${__dirname} placeholder still unexpanded.
    zapisBajty(R"({"name": "x", "server": {"mcp_config": {"command": "${__dirname}/bin/kvelo"}}})",
               rozsireni + QStringLiteral("c/manifest.json"));
    const PAZjisteni z = spravce.zjisti(claude);
    EXPECT_EQ(z.stav, stav(PAStav::Druh::rozsireni));
    EXPECT_FALSE(z.automaticky);
}

TEST_F(DetekceTest, InstalledByItsConfigurationFolder) {
    // An empty file is enough, since it brings the folder into being. The mcp.json reported below
    // does not exist yet; it is the place where an entry would go.
    zapisBajty({}, QStringLiteral(".lmstudio/models/.keep"));
    EXPECT_EQ(spravce.zjisti(klient(PAKlientID::lmstudio)).stav, stav(PAStav::Druh::nepripojeno));
    EXPECT_EQ(spravce.zjisti(klient(PAKlientID::lmstudio)).soubor,
              p.cesta(QStringLiteral(".lmstudio/mcp.json")));

    // Cursor's file is strict JSON; the same comment is fine for VS Code.
    zapisBajty("{\n  // x\n}\n", QStringLiteral(".cursor/mcp.json"));
    zapisBajty("{\n  // x\n}\n", QStringLiteral(".config/Code/User/mcp.json"));
    EXPECT_EQ(spravce.zjisti(klient(PAKlientID::cursor)).stav,
              stav(PAStav::Druh::nezname, "mcp.json"));
    EXPECT_EQ(spravce.zjisti(klient(PAKlientID::vscode)).stav, stav(PAStav::Druh::nepripojeno));
}

TEST_F(DetekceTest, CodexIsFoundThroughItsFolder) {
    const PAKlient& codex = klient(PAKlientID::chatgpt);
    zapisBajty({}, QStringLiteral(".codex/auth.json"));
    // The folder alone makes the client installed, so there is no application to report, yet
    // automaticky is already true.
    EXPECT_EQ(spravce.zjisti(codex),
              (PAZjisteni{stav(PAStav::Druh::nepripojeno), true,
                          p.cesta(QStringLiteral(".codex/config.toml")), std::nullopt}));

    // CODEX_HOME replaces the default folder instead of adding to it: .codex/auth.json is still
    // there, but the client now counts as not installed until something appears in the new place.
    p.promenne.insert(QStringLiteral("CODEX_HOME"), p.cesta(QStringLiteral("jinde")));
    EXPECT_EQ(spravce.zjisti(codex).stav, stav(PAStav::Druh::nenainstalovano));
    zapisBajty("[mcp_servers.kvelo]\ncommand = \"/opt/kvelo/kvelo\"\nargs = [\"--mcp\"]\n",
               QStringLiteral("jinde/config.toml"));
    EXPECT_EQ(spravce.zjisti(codex).stav, stav(PAStav::Druh::pripojeno));
    zapisBajty("[mcp_servers.kvelo\n", QStringLiteral("jinde/config.toml"));
    EXPECT_EQ(spravce.zjisti(codex).stav, stav(PAStav::Druh::nezname, "config.toml"));
}

TEST_F(DetekceTest, ClaudeCodeReadsOnlyTheUsersOwnList) {
    const PAKlient& claudeCode = klient(PAKlientID::claudeCode);
    zapisBajty(R"({"projects": {"/home/jana/x": {"mcpServers": {"kvelo": {"command": "npx"}}}}})",
               QStringLiteral(".claude.json"));
    EXPECT_EQ(spravce.zjisti(claudeCode),
              (PAZjisteni{stav(PAStav::Druh::nepripojeno), false,
                          p.cesta(QStringLiteral(".claude.json")), std::nullopt}))
        << "no claude program: nothing to connect with";
    // Installed by npm under a version manager: only on PATH.
    const QString naCeste = p.cesta(QStringLiteral(".nvm/versions/node/v22.1.0/bin"));
    p.promenne.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:") + naCeste);
    p.spustitelne.insert(naCeste + QStringLiteral("/claude"));
    EXPECT_TRUE(spravce.zjisti(claudeCode).automaticky) << "found on PATH";
    // Taking the program away must turn the answer back, which shows that a program found earlier
    // is not remembered.
    p.spustitelne.remove(naCeste + QStringLiteral("/claude"));
    EXPECT_FALSE(spravce.zjisti(claudeCode).automaticky);
    p.napodobClaudeCLI();
    EXPECT_TRUE(spravce.zjisti(claudeCode).automaticky);

    struct Pripad {
        const char* obsah;
        PAStav ocekavany;
    };
    // Whatever stands under the name kvelo occupies it, even a plain string, which has no command
    // to show. With args [1] the command is still readable, so npx is reported. A wrong type for
    // mcpServers or for the root is nezname instead.
    const std::vector<Pripad> pripady{
        {R"({"mcpServers": {"kvelo": {"command": "/opt/kvelo/kvelo", "args": ["--mcp"]}}})",
         stav(PAStav::Druh::pripojeno)},
        {R"({"mcpServers": {"kvelo": "npx"}})", stav(PAStav::Druh::obsazeno)},
        {R"({"mcpServers": {"kvelo": {"command": "npx", "args": [1]}}})",
         stav(PAStav::Druh::obsazeno, "npx")},
        {R"({"mcpServers": []})", stav(PAStav::Druh::nezname, ".claude.json")},
        {R"([1])", stav(PAStav::Druh::nezname, ".claude.json")},
        {R"({"mcpServers": {)", stav(PAStav::Druh::nezname, ".claude.json")},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.obsah);
        zapisBajty(pripad.obsah, QStringLiteral(".claude.json"));
        EXPECT_EQ(spravce.zjisti(claudeCode).stav, pripad.ocekavany);
    }
}

}  // namespace
}  // namespace kvelo
