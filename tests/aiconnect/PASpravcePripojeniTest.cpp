/*
 * Runs connecting, disconnecting and state queries of the manager on whole configuration files in
 * a temporary home. A success carries whether anything was changed, so uspech(false) means that
 * there was nothing to do; a refusal carries its exact text. An existing file is read, refused if
 * it cannot be handled, backed up and only then replaced. Backups are named after a clock that
 * stands still until a test moves it, so tests move it to keep the names apart. Claude Code
 * differs: its entry is changed by running its own program and then looking for the outcome.
 */
#include "aiconnect/PASoubory.h"
#include "aiconnect/PATexty.h"

#include "Scenar.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

const QString claudeJson = QStringLiteral(".config/Claude/claude_desktop_config.json");
const QString codexToml = QStringLiteral(".codex/config.toml");

const PAKlient& claude = PAKatalog::klient(PAKlientID::claudeDesktop);
// The chatgpt client is the one whose entry is kept in Codex's config.toml, hence the name.
const PAKlient& codex = PAKatalog::klient(PAKlientID::chatgpt);
const PAKlient& claudeCode = PAKatalog::klient(PAKlientID::claudeCode);

// Another program's configuration, with an escape sequence in a foreign entry.
const QByteArray cizi = R"({
  "globalShortcut": "Ctrl+Space",
  "mcpServers": {
    "pocasi": {
      "command": "/usr/bin/pocasi",
      "args": ["--mesto", "Brno\u00e9"]
    }
  }
}
)";

using PripojeniTest = test::Scenar;

TEST_F(PripojeniTest, ClaudeDesktopConnectsBesideAForeignEntryAndDisconnectsToTheSameBytes) {
    zapisBajty(cizi, claudeJson);
    const QString soubor = p.cesta(claudeJson);
    ASSERT_EQ(::chmod(QFile::encodeName(soubor).constData(), 0600), 0);

    ASSERT_EQ(spravce.pripoj(claude), PAVysledek::uspech(true));
    const QByteArray po = bajty(claudeJson);
    // Everything before the new entry is the other program's, byte for byte.
    const qsizetype konecCiziho = cizi.indexOf("]\n    }") + 7;
    // The marker is seven bytes long (bracket, line break, four spaces, brace), so the compared
    // part ends just after the brace that closes pocasi. Comparing bytes also catches a rewrite
    // that would turn the escape sequence into the letter itself.
    EXPECT_EQ(po.left(konecCiziho), cizi.left(konecCiziho));
    EXPECT_TRUE(po.contains(R"("command": "/opt/kvelo/kvelo")"));
    EXPECT_EQ(spravce.zjisti(claude).stav.druh, PAStav::Druh::pripojeno);
    EXPECT_EQ(test::prava(soubor), 0600u);
    EXPECT_EQ(test::obsah(QFileInfo(soubor).absolutePath()),
              QStringList{QStringLiteral("claude_desktop_config.json")})
        << "no temporary file remains";

    const QString slozkaZaloh = zalohy(PAKlientID::claudeDesktop);
    const QStringList zalohy1 = test::obsah(slozkaZaloh);
    // 2026-11-18 11:06:40 UTC in this process's time zone.
    const QString razitko =
        QLocale::c().toString(p.hodiny.toLocalTime(), QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    ASSERT_EQ(zalohy1, QStringList{razitko + QStringLiteral("-claude_desktop_config.json")});
    EXPECT_EQ(test::prava(slozkaZaloh), 0700u);
    EXPECT_EQ(test::prava(QDir(slozkaZaloh).filePath(zalohy1[0])), 0600u);
    QFile zaloha(QDir(slozkaZaloh).filePath(zalohy1[0]));
    ASSERT_TRUE(zaloha.open(QIODevice::ReadOnly));
    EXPECT_EQ(zaloha.readAll(), cizi);

    // A backup made by mistake would now get a name of its own and show up in the listing. With
    // the clock unmoved it would take the name of the first one.
    p.hodiny = p.hodiny.addSecs(60);
    EXPECT_EQ(spravce.pripoj(claude), PAVysledek::uspech(false));
    EXPECT_EQ(bajty(claudeJson), po);
    EXPECT_EQ(test::obsah(slozkaZaloh), zalohy1) << "nothing written, nothing backed up";

    EXPECT_EQ(spravce.odpoj(claude), PAVysledek::uspech(true));
    // Disconnecting also takes back the comma that connecting had to put after pocasi.
    EXPECT_EQ(bajty(claudeJson), cizi);
    EXPECT_EQ(test::prava(soubor), 0600u);
    EXPECT_EQ(spravce.odpoj(claude), PAVysledek::uspech(false));
}

TEST_F(PripojeniTest, TwelvePassesKeepTheTenNewestBackups) {
    zapisBajty(cizi, claudeJson);
    // A hidden file of someone else in the backup folder is neither counted
    // nor removed.
    zapisBajty("x", QStringLiteral(".local/share/kvelo/zalohy-ai/claudeDesktop/.poznamka"));
    QStringList vsechny;
    for (int i = 0; i < 12; ++i) {
        // Each pass needs its own name. The names sort by time down to the millisecond, and steps
        // of 1.5 s make them end in 500 and 000 in turn.
        p.hodiny = p.hodiny.addMSecs(1500);
        // Connecting and disconnecting take turns, so each pass changes the file and makes one
        // backup. The twelfth is a disconnect, which leaves the original bytes for the last check.
        const PAVysledek v = i % 2 == 0 ? spravce.pripoj(claude) : spravce.odpoj(claude);
        ASSERT_EQ(v, PAVysledek::uspech(true)) << i;
        vsechny << QLocale::c().toString(p.hodiny.toLocalTime(),
                                         QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
                       QStringLiteral("-claude_desktop_config.json");
    }
    // Twelve backups were made and mid(2) drops the two oldest, leaving ten. The hidden file comes
    // on top of them and stands first because a dot sorts before digits.
    EXPECT_EQ(test::obsah(zalohy(PAKlientID::claudeDesktop)),
              QStringList{QStringLiteral(".poznamka")} + vsechny.mid(2));
    EXPECT_EQ(bajty(claudeJson), cizi);
}

TEST_F(PripojeniTest, WithoutAFileConnectingCreatesItAndMakesNoBackup) {
    ASSERT_EQ(spravce.pripoj(claude), PAVysledek::uspech(true));
    EXPECT_EQ(bajty(claudeJson),
              "{\n  \"mcpServers\": {\n    \"kvelo\": {\n      \"command\": \"/opt/kvelo/kvelo\",\n"
              "      \"args\": [\"--mcp\"]\n    }\n  }\n}\n");
    EXPECT_FALSE(QFileInfo::exists(zalohy(PAKlientID::claudeDesktop)));
    ASSERT_EQ(spravce.odpoj(claude), PAVysledek::uspech(true));
    // Only the entry goes. The section that connecting made stays empty, and the file is not
    // deleted although nothing else is in it.
    EXPECT_EQ(bajty(claudeJson), "{\n  \"mcpServers\": {\n  }\n}\n");
}

TEST_F(PripojeniTest, ForeignDamagedOrAmbiguousConfigurationsAreRefusedAndLeftAlone) {
    const QString obsazeno = PATexty::chybaObsazeno();
    const QString poskozeno = PATexty::chybaSoubor(QStringLiteral("claude_desktop_config.json"));
    struct Pripad {
        const char* nazev;
        QByteArray obsah;
        QString pripojeni;
        QString odpojeni;  // empty: disconnecting has nothing to do
    };
    // Three outcomes. A readable kvelo entry that does not start Kvelo is occupied, both ways. A
    // file that cannot be read unambiguously is damaged, both ways. In a sound file of the wrong
    // shape there is no place to add an entry, but also none to remove, so disconnecting succeeds
    // without a change.
    const std::vector<Pripad> pripady{
        {"another program",
         R"({"mcpServers": {"kvelo": {"command": "/usr/local/bin/kvelo-proxy", "args": []}}})",
         obsazeno, obsazeno},
        {"only a url", R"({"mcpServers": {"kvelo": {"url": "https://example.com/mcp"}}})", obsazeno,
         obsazeno},
        {"not an object", R"({"mcpServers": {"kvelo": "/opt/kvelo/kvelo"}})", obsazeno, obsazeno},
        {"damaged", R"({"mcpServers": {"kvelo": )", poskozeno, poskozeno},
        {"a comment in strict JSON", "{ // x\n}", poskozeno, poskozeno},
        {"two entries", R"({"mcpServers": {"kvelo": {}, "kvelo": {}}})", poskozeno, poskozeno},
        {"root array", "[]", poskozeno, {}},
        {"section array", R"({"mcpServers": []})", poskozeno, {}},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        zapisBajty(pripad.obsah, claudeJson);
        EXPECT_EQ(spravce.pripoj(claude), PAVysledek::selhani(pripad.pripojeni));
        EXPECT_EQ(spravce.odpoj(claude), pripad.odpojeni.isEmpty()
                                             ? PAVysledek::uspech(false)
                                             : PAVysledek::selhani(pripad.odpojeni));
        EXPECT_EQ(bajty(claudeJson), pripad.obsah);
    }
    EXPECT_FALSE(QFileInfo::exists(zalohy(PAKlientID::claudeDesktop)));
}

// What Kvelo may not write is refused before any backup, as a write that
// failed, with the reason: a read-only file, and a link into a folder that
// does not exist. The file was read well.
TEST_F(PripojeniTest, AReadOnlyFileOrALinkIntoNothingIsAFailedWrite) {
    const QString soubor = p.cesta(claudeJson);
    zapisBajty(cizi, claudeJson);
    ASSERT_EQ(::chmod(QFile::encodeName(soubor).constData(), 0444), 0);
    EXPECT_EQ(spravce.pripoj(claude),
              PAVysledek::selhani(PATexty::chybaZapis(QStringLiteral("soubor je jen pro čtení"))));
    EXPECT_EQ(bajty(claudeJson), cizi);
    EXPECT_EQ(test::prava(soubor), 0444u);

    ASSERT_TRUE(QFile::remove(soubor));
    // Read from .config/Claude, the two steps up lead to the home folder, where dotfiles was not
    // made.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../dotfiles/claude/config.json"), soubor));
    EXPECT_EQ(spravce.pripoj(claude), PAVysledek::selhani(PATexty::chybaZapis(QStringLiteral(
                                          "odkaz vede do složky, která neexistuje"))));
    EXPECT_TRUE(QFileInfo(soubor).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(p.cesta(QStringLiteral("dotfiles"))));
    EXPECT_FALSE(QFileInfo::exists(zalohy(PAKlientID::claudeDesktop)));
}

TEST_F(PripojeniTest, AnotherCopysEntryIsRepairedInPlace) {
    zapisBajty(
        R"({"mcpServers": {"kvelo": {"command": "/home/jana/Aplikace/kvelo", "args": ["--mcp"]}}})",
        claudeJson);
    p.nainstaluj(PAKlientID::claudeDesktop);
    EXPECT_EQ(spravce.zjisti(claude).stav,
              (PAStav{PAStav::Druh::jinaKopie, QStringLiteral("/home/jana/Aplikace/kvelo")}));
    ASSERT_EQ(spravce.pripoj(claude), PAVysledek::uspech(true));
    // Only the value of command changes, so the one-line layout survives; removing the entry and
    // adding it again could have laid it out anew.
    EXPECT_EQ(bajty(claudeJson),
              R"({"mcpServers": {"kvelo": {"command": "/opt/kvelo/kvelo", "args": ["--mcp"]}}})");
    EXPECT_EQ(spravce.zjisti(claude).stav.druh, PAStav::Druh::pripojeno);
}

TEST_F(PripojeniTest, VisualStudioCodeKeepsItsCommentsTabsAndTrailingCommas) {
    const QString cesta = QStringLiteral(".config/Code/User/mcp.json");
    // Here comments and a trailing comma are allowed, while a comment in Claude's file counts as
    // damage. The section is called servers, and the new entry takes over the tabs of the file:
    // two before its name, three before its members.
    const QByteArray jsonc =
        "{\n\t// moje servery\n\t\"servers\": {\n\t\t\"git\": {\"command\": "
        "\"git-mcp\"},\n\t},\n}\n";
    zapisBajty(jsonc, cesta);
    const PAKlient& vscode = PAKatalog::klient(PAKlientID::vscode);
    ASSERT_EQ(spravce.pripoj(vscode), PAVysledek::uspech(true));
    const QByteArray po = bajty(cesta);
    EXPECT_TRUE(po.contains("\t\t\"kvelo\": {\n\t\t\t\"type\": \"stdio\",")) << po.constData();
    EXPECT_TRUE(po.startsWith("{\n\t// moje servery\n"));
    ASSERT_EQ(spravce.odpoj(vscode), PAVysledek::uspech(true));
    EXPECT_EQ(bajty(cesta), jsonc);
}

TEST_F(PripojeniTest, XdgConfigHomeMovesTheConfigurationFiles) {
    // The variable replaces .config only; the rest of the path, Claude/claude_desktop_config.json,
    // stays the same.
    p.promenne.insert(QStringLiteral("XDG_CONFIG_HOME"), p.cesta(QStringLiteral("jinde")));
    ASSERT_EQ(spravce.pripoj(claude), PAVysledek::uspech(true));
    EXPECT_TRUE(
        QFileInfo::exists(p.cesta(QStringLiteral("jinde/Claude/claude_desktop_config.json"))));
    EXPECT_FALSE(QFileInfo::exists(p.cesta(claudeJson)));
}

TEST_F(PripojeniTest, FromATemporaryPlaceConnectingIsRefusedButDisconnectingWorks) {
    // What is true on Linux: no folder of applications to move it into.
    EXPECT_EQ(PATexty::chybaPresun(),
              "Kvelo běží z\u00A0dočasného místa. Zkopíruj ho na trvalé místo ve své domovské složce, "
              "spusť ho odtamtud a\u00A0pak ho připoj.");
    zapisBajty(cizi, claudeJson);
    // Paths that will not last, in different ways: a mounted AppImage, the temporary folders, the
    // session's runtime folder, a removable drive and a bare name that is no full path. The last
    // one would last, but has nothing to run.
    for (const char* binarka :
         {"/tmp/.mount_KveloX/usr/bin/kvelo", "/tmp/kvelo", "/var/tmp/k/kvelo",
          "/run/user/1000/kvelo", "/media/jana/USB/kvelo", "kvelo", "/opt/chybi/kvelo"}) {
        SCOPED_TRACE(binarka);
        p.promenne.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/1000"));
        p.nastavBinarku(QString::fromUtf8(binarka));
        if (QByteArray(binarka) == "/opt/chybi/kvelo") {
            // A place under /opt is accepted otherwise, as /opt/kvelo/kvelo shows below, so this
            // case rests on the file not being executable.
            p.spustitelne.remove(QStringLiteral("/opt/chybi/kvelo"));
        }
        EXPECT_EQ(spravce.pripoj(claude), PAVysledek::selhani(PATexty::chybaPresun()));
        EXPECT_EQ(bajty(claudeJson), cizi);
    }
    // The entry has to be written from a lasting place first. Removing it later does not depend on
    // where Kvelo runs, because that path is not written anywhere.
    p.nastavBinarku(QStringLiteral("/opt/kvelo/kvelo"));
    ASSERT_EQ(spravce.pripoj(claude), PAVysledek::uspech(true));
    p.nastavBinarku(QStringLiteral("/tmp/kvelo"));
    p.hodiny = p.hodiny.addSecs(1);
    EXPECT_EQ(spravce.odpoj(claude), PAVysledek::uspech(true));
    EXPECT_EQ(bajty(claudeJson), cizi);
}

TEST_F(PripojeniTest, ClaudeDesktopWithTheExtensionIsLeftToClaude) {
    zapisBajty(R"({"name": "KVELO"})",
               QStringLiteral(".config/Claude/Claude Extensions/ant.dir.kvelo/manifest.json"));
    // The extension already provides the connection, so connecting has nothing to do and makes no
    // file. Disconnecting cannot report the same, because the extension would stay and keep the
    // connection.
    EXPECT_EQ(spravce.pripoj(claude), PAVysledek::uspech(false));
    EXPECT_FALSE(QFileInfo::exists(p.cesta(claudeJson)));
    EXPECT_EQ(spravce.odpoj(claude), PAVysledek::selhani(PATexty::chybaRozsireni()));
}

TEST_F(PripojeniTest, AFailedBackupWritesNothing) {
    zapisBajty(cizi, claudeJson);
    // A file where the backup folder belongs.
    zapisBajty("x", QStringLiteral(".local/share/kvelo/zalohy-ai"));
    const PAVysledek v = spravce.pripoj(claude);
    EXPECT_FALSE(v.hotovo);
    EXPECT_TRUE(v.chyba.startsWith(PATexty::chybaZapis(QString()))) << v.chyba.toStdString();
    EXPECT_EQ(bajty(claudeJson), cizi);
}

// The client's own program writes its file at the moment Kvelo takes the
// time for the backup, after Kvelo read the file and before it writes.
class VlastnikPiseMezitim : public PANahradniProstredi {
public:
    // Works only because the manager asks for the time after it has read the file. If that call
    // moved before the read, this content would be taken for the original and the test would meet
    // no change in between.
    QDateTime ted() const override {
        QFile f(cesta(claudeJson));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(jejich);
        }
        return hodiny;
    }
    // A sound file without a kvelo entry, so that the refusal can come only from the change and
    // not from damage or an occupied name.
    static inline const QByteArray jejich = "{\"mcpServers\": {}, \"zmena\": 1}\n";
};

TEST(PASpravcePripojeni, AFileChangedByItsOwnerMeanwhileIsNotOverwritten) {
    // The fixture is not used, since the environment is a subclass here; the home therefore has to
    // be removed by hand at the end.
    VlastnikPiseMezitim p;
    PASpravce spravce(p);
    p.zapis(QString::fromUtf8(cizi), claudeJson);
    EXPECT_EQ(spravce.pripoj(claude), PAVysledek::selhani(PATexty::chybaZmenenoMezitim()));
    EXPECT_EQ(p.cti(claudeJson), QString::fromUtf8(VlastnikPiseMezitim::jejich));
    EXPECT_EQ(test::obsah(QFileInfo(p.cesta(claudeJson)).absolutePath()),
              QStringList{QStringLiteral("claude_desktop_config.json")});
    p.uklid();
}

TEST_F(PripojeniTest, CodexBlockIsAddedRepairedAndRemoved) {
    ASSERT_EQ(spravce.pripoj(codex), PAVysledek::uspech(true));
    EXPECT_EQ(bajty(codexToml),
              "[mcp_servers.kvelo]\ncommand = \"/opt/kvelo/kvelo\"\nargs = [\"--mcp\"]\n");
    EXPECT_EQ(spravce.pripoj(codex), PAVysledek::uspech(false));
    p.hodiny = p.hodiny.addSecs(1);
    ASSERT_EQ(spravce.odpoj(codex), PAVysledek::uspech(true));
    // The file stays although it is now empty, as it does with JSON.
    EXPECT_TRUE(QFileInfo::exists(p.cesta(codexToml)));
    EXPECT_EQ(bajty(codexToml), QByteArray());
    EXPECT_EQ(spravce.odpoj(codex), PAVysledek::uspech(false));

    zapisBajty(
        "model = \"o3\"\n\n[mcp_servers.kvelo]\ncommand = \"/opt/kvelo/kvelo\"\n"
        "args = [\"--mcp\"]\nenabled = false\n",
        codexToml);
    p.nainstaluj(PAKlientID::chatgpt);
    // The command is right, but enabled = false switches the server off, so the state is not
    // connected and connecting has work to do.
    EXPECT_EQ(spravce.zjisti(codex).stav.druh, PAStav::Druh::nepripojeno);
    p.hodiny = p.hodiny.addSecs(1);
    ASSERT_EQ(spravce.pripoj(codex), PAVysledek::uspech(true));
    EXPECT_EQ(spravce.zjisti(codex).stav.druh, PAStav::Druh::pripojeno);
    EXPECT_TRUE(bajty(codexToml).startsWith("model = \"o3\"\n\n[mcp_servers.kvelo]\n"));
}

// CODEX_HOME names the folder as Codex reads it: "~/" from the home folder,
// any other relative value from the working folder, a lone "~" included
// (no shell expanded it).
TEST_F(PripojeniTest, CodexFollowsCodexHomeARelativeOneFromTheWorkingFolder) {
    p.promenne.insert(QStringLiteral("CODEX_HOME"), QStringLiteral("~/jinde"));
    ASSERT_EQ(spravce.pripoj(codex), PAVysledek::uspech(true));
    EXPECT_TRUE(QFileInfo::exists(p.cesta(QStringLiteral("jinde/config.toml"))));
    EXPECT_FALSE(QFileInfo::exists(p.cesta(codexToml)));

    // The working folder belongs to the whole process. The initialiser remembers it before the
    // change below, and the destructor puts it back even when an ASSERT leaves early; otherwise
    // later tests would start in a folder made for this one.
    struct PracovniSlozka {
        QString puvodni = QDir::currentPath();
        ~PracovniSlozka() { QDir::setCurrent(puvodni); }
    } const vratit;
    ASSERT_TRUE(QDir().mkpath(p.cesta(QStringLiteral("pracovni"))));
    ASSERT_TRUE(QDir::setCurrent(p.cesta(QStringLiteral("pracovni"))));
    for (const char* hodnota : {"relativni/codex", "~"}) {
        SCOPED_TRACE(hodnota);
        // A lone "~" thus becomes a folder really called ~ inside pracovni.
        const QString slozka = p.cesta(QStringLiteral("pracovni/")) + QString::fromUtf8(hodnota);
        p.promenne.insert(QStringLiteral("CODEX_HOME"), QString::fromUtf8(hodnota));
        EXPECT_EQ(spravce.soubor(codex), slozka + QStringLiteral("/config.toml"));
        EXPECT_EQ(spravce.zjisti(codex).stav.druh, PAStav::Druh::nenainstalovano);
        // Making the folder is enough to move the client from not installed to not connected: here
        // its presence counts as an installation.
        QDir().mkpath(slozka);
        EXPECT_EQ(spravce.zjisti(codex).stav.druh, PAStav::Druh::nepripojeno);
        p.hodiny = p.hodiny.addSecs(1);
        EXPECT_EQ(spravce.pripoj(codex), PAVysledek::uspech(true));
        EXPECT_EQ(spravce.zjisti(codex).stav.druh, PAStav::Druh::pripojeno);
        EXPECT_EQ(spravce.odpoj(codex), PAVysledek::uspech(true));
    }
}

// The four kinds of invalid file that Codex refuses and the reader let
// through: the row says the file cannot be read, and nothing is written.
TEST_F(PripojeniTest, CodexFilesItsClientRefusesAreUnreadable) {
    p.nainstaluj(PAKlientID::chatgpt);
    const QByteArray blok =
        "[mcp_servers.kvelo]\ncommand = \"/opt/kvelo/kvelo\"\nargs = [\"--mcp\"]\n";
    // TOML's rules broken in turn: a table defined twice, a key given twice, a number with a
    // leading zero, a bare word as a value. The command and args lines are sound each time, so a
    // reader that looked at those two alone would miss it.
    const QByteArray pripady[] = {
        blok + "\n[profiles.a]\nmodel = \"o3\"\n\n[profiles.a]\nmodel = \"o4\"\n",
        "model = \"o3\"\nmodel = \"o4\"\n\n" + blok,
        blok + "startup_timeout_sec = 020\n",
        "web_search = yes\n\n" + blok,
    };
    const PAVysledek chyba =
        PAVysledek::selhani(PATexty::chybaSoubor(QStringLiteral("config.toml")));
    for (const QByteArray& obsah : pripady) {
        SCOPED_TRACE(obsah.toStdString());
        zapisBajty(obsah, codexToml);
        EXPECT_EQ(spravce.zjisti(codex).stav,
                  (PAStav{PAStav::Druh::nezname, QStringLiteral("config.toml")}));
        EXPECT_EQ(spravce.pripoj(codex), chyba);
        EXPECT_EQ(spravce.odpoj(codex), chyba);
        EXPECT_EQ(bajty(codexToml), obsah);
    }
    EXPECT_FALSE(QFileInfo::exists(zalohy(PAKlientID::chatgpt)));
}

// An entry that a copy started from its AppImage wrote is another copy's:
// connecting puts this executable in its place.
TEST_F(PripojeniTest, AnAppImageCopysEntryIsReplaced) {
    // The file name is not kvelo, yet it is recognised as a copy; kvelo-proxy, which only begins
    // with the name, counts as another program.
    const QByteArray appImage =
        R"({"mcpServers": {"kvelo": {"command": "/home/jana/Kvelo-1.3-x86_64.AppImage", "args": ["--mcp"]}}})";
    zapisBajty(appImage, claudeJson);
    ASSERT_EQ(spravce.pripoj(claude), PAVysledek::uspech(true));
    EXPECT_TRUE(bajty(claudeJson).contains(R"("command": "/opt/kvelo/kvelo")"));
    EXPECT_EQ(spravce.zjisti(claude).stav.druh, PAStav::Druh::pripojeno);
}

TEST_F(PripojeniTest, CodexForeignAndAmbiguousTablesAreRefused) {
    // The command decides, not the arguments: npx with kvelo as its argument is another program.
    // This cizi hides the JSON one above.
    const QByteArray cizi = "[mcp_servers.kvelo]\ncommand = \"npx\"\nargs = [\"kvelo\"]\n";
    zapisBajty(cizi, codexToml);
    EXPECT_EQ(spravce.pripoj(codex), PAVysledek::selhani(PATexty::chybaObsazeno()));
    EXPECT_EQ(spravce.odpoj(codex), PAVysledek::selhani(PATexty::chybaObsazeno()));
    EXPECT_EQ(bajty(codexToml), cizi);

    // Both tables are Kvelo's own and equal, but with two of them it is not clear which to change,
    // so the file counts as unreadable.
    const QByteArray dvakrat =
        "[mcp_servers.kvelo]\ncommand = \"/opt/kvelo/kvelo\"\n"
        "[mcp_servers.kvelo]\ncommand = \"/opt/kvelo/kvelo\"\n";
    zapisBajty(dvakrat, codexToml);
    const PAVysledek chyba =
        PAVysledek::selhani(PATexty::chybaSoubor(QStringLiteral("config.toml")));
    EXPECT_EQ(spravce.pripoj(codex), chyba);
    EXPECT_EQ(spravce.odpoj(codex), chyba);
    EXPECT_EQ(bajty(codexToml), dvakrat);
}

TEST_F(PripojeniTest, ClaudeCodeIsConnectedThroughItsProgram) {
    // Without the client's program connecting ends before any command is tried, so the log stays
    // empty.
    EXPECT_EQ(spravce.pripoj(claudeCode), PAVysledek::selhani(PATexty::chybaCLI()));
    EXPECT_TRUE(p.prikazy.empty());

    p.napodobClaudeCLI();
    const QString cli = p.cesta(QStringLiteral(".local/bin/claude"));
    ASSERT_EQ(spravce.pripoj(claudeCode), PAVysledek::uspech(true));
    ASSERT_EQ(p.prikazy.size(), 1u);
    EXPECT_EQ(p.prikazy[0].cesta, cli);
    // Everything after "--" belongs to the server, so --mcp reaches Kvelo and is not read as an
    // option of claude.
    EXPECT_EQ(p.prikazy[0].argumenty,
              (QStringList{"mcp", "add", "--scope", "user", "--transport", "stdio", "kvelo", "--",
                           "/opt/kvelo/kvelo", "--mcp"}));
    EXPECT_EQ(spravce.pripoj(claudeCode), PAVysledek::uspech(false));
    EXPECT_EQ(p.prikazy.size(), 1u) << "already connected: nothing is run";

    // The entry written above now names another copy. The imitated program refuses to add a name
    // that exists, so the change takes two commands, removal and addition: one call logged before,
    // three after.
    p.nastavBinarku(QStringLiteral("/usr/bin/kvelo"));
    ASSERT_EQ(spravce.pripoj(claudeCode), PAVysledek::uspech(true));
    ASSERT_EQ(p.prikazy.size(), 3u);
    EXPECT_EQ(p.prikazy[1].argumenty, (QStringList{"mcp", "remove", "--scope", "user", "kvelo"}))
        << "another copy's entry is removed before the new one is added";

    ASSERT_EQ(spravce.odpoj(claudeCode), PAVysledek::uspech(true));
    EXPECT_EQ(spravce.odpoj(claudeCode), PAVysledek::uspech(false));
    EXPECT_EQ(p.prikazy.size(), 4u);
}

TEST_F(PripojeniTest, ClaudeCodesRefusalIsShownAsItsLastLine) {
    p.napodobClaudeCLI();
    // Answers in place of the imitated program, with a failing status and text on both outputs.
    // The error output wins and only its last line is shown.
    p.priSpusteni = [](const QString&, const QStringList&) {
        return PAVystupProcesu{1, QStringLiteral("ignored"),
                               QStringLiteral("Warning\nError: config locked\n")};
    };
    EXPECT_EQ(
        spravce.pripoj(claudeCode),
        PAVysledek::selhani(QStringLiteral("Claude Code připojení odmítl: Error: config locked")));

    // Exit status 0 without the entry appearing is no success.
    p.priSpusteni = [](const QString&, const QStringList&) { return PAVystupProcesu{0, {}, {}}; };
    // Both outputs are empty, so the message falls back to the exit status; the refusal itself
    // comes from the entry still missing after the run.
    EXPECT_EQ(spravce.pripoj(claudeCode),
              PAVysledek::selhani(QStringLiteral("Claude Code připojení odmítl: kód 0")));
}

TEST(PASpravce, ShortensTheProgramsAnswer) {
    struct Pripad {
        PAVystupProcesu vystup;
        QString ocekavany;
    };
    const QString dlouhy(500, u'x');
    // The error output is tried first, then the ordinary one, and the last line that holds more
    // than white space is taken; with neither, the status is given. Of 500 characters 200 remain,
    // plus the ellipsis. Spaces at the start of the line are kept, those at its end are dropped
    // with the carriage return.
    const std::vector<Pripad> pripady{
        {{3, {}, {}}, QStringLiteral("kód 3")},
        {{1, {}, dlouhy + u'\n'}, QString(200, u'x') + u'…'},
        {{1, {}, QStringLiteral("a\nb")}, QStringLiteral("b")},
        {{1, QStringLiteral("z výstupu\n\n"), {}}, QStringLiteral("z výstupu")},
        {{1, {}, QStringLiteral("první\r\n  odsazeno \r\n \t\r\n")}, QStringLiteral("  odsazeno")},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.ocekavany.left(20).toStdString());
        EXPECT_EQ(PASpravce::zkrat(pripad.vystup), pripad.ocekavany);
    }
}

}  // namespace
}  // namespace kvelo
