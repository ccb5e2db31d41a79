/*
 * Checks the replacement environment itself, so that a scenario built on it fails because of the
 * manager and not because of its surroundings. The tests put files, applications and commands into
 * a temporary home and ask for them back through the same lookups and command runner that the
 * connection scenarios use. State carries on within a test: what was written or run earlier
 * decides later answers, so the steps cannot be reordered freely.
 */
#include "Scenar.h"

#include "aiconnect/PAKatalog.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using NahradniTest = test::Scenar;

TEST_F(NahradniTest, HomesAreFreshAndRemovedAtTheEnd) {
    PANahradniProstredi jine;
    EXPECT_NE(jine.domov(), p.domov());
    EXPECT_TRUE(QFileInfo(jine.domov()).fileName().startsWith(QLatin1String("kvelo-pripojit-ai-")));
    jine.uklid();
    // The second cleanup has to be harmless, since the folder is already gone by then.
    jine.uklid();
    EXPECT_FALSE(QFileInfo::exists(jine.domov()));
}

TEST_F(NahradniTest, RunnerWithoutAScriptLogsAndAnswers127) {
    const PAVystupProcesu v = p.spust(QStringLiteral("/bin/x"), {QStringLiteral("a")}, 5);
    // 127 is what a shell returns for a command it cannot find. The call is recorded even though
    // nothing was run.
    EXPECT_EQ(v.kod, 127);
    EXPECT_EQ(v.chyby, QStringLiteral("příkaz v testu není"));
    ASSERT_EQ(p.prikazy.size(), 1u);
    EXPECT_EQ(p.prikazy[0].argumenty, QStringList{QStringLiteral("a")});
}

// The scenarios find clients, and read what the manager wrote, through
// these lookups: the first registered id wins, a client is registered under
// its first id only, and a read follows a link to its target.
TEST_F(NahradniTest, LookupsTakeTheFirstIdAndFollowLinks) {
    p.aplikaceDle.insert(QStringLiteral("b.desktop"), QStringLiteral("/b"));
    p.aplikaceDle.insert(QStringLiteral("a.desktop"), QStringLiteral("/a"));
    // x.desktop is not registered and is passed over. Alphabetical order would have given /a, so
    // the order of the request decides.
    EXPECT_EQ(p.aplikace({QStringLiteral("x.desktop"), QStringLiteral("b.desktop"),
                          QStringLiteral("a.desktop")}),
              QStringLiteral("/b"));
    EXPECT_FALSE(p.aplikace({QStringLiteral("x.desktop")}));

    PANahradniProstredi jine;
    jine.nainstaluj(PAKlientID::claudeCode);
    EXPECT_TRUE(jine.aplikaceDle.isEmpty());
    jine.nainstaluj(PAKlientID::chatgpt);
    EXPECT_EQ(jine.aplikaceDle.keys(),
              QStringList{PAKatalog::klient(PAKlientID::chatgpt).desktopID.first()});
    jine.uklid();

    p.zapis(QStringLiteral("cíl"), QStringLiteral("dotfiles/cil.json"));
    QFile::link(p.cesta(QStringLiteral("dotfiles/cil.json")),
                p.cesta(QStringLiteral("odkaz.json")));
    EXPECT_EQ(p.cti(QStringLiteral("odkaz.json")), QStringLiteral("cíl"));
    EXPECT_FALSE(p.cti(QStringLiteral("neni.json")));
    EXPECT_FALSE(p.cti(QStringLiteral("dotfiles")));
}

TEST_F(NahradniTest, ImitatedClaudeRefusesAsTheRealOne) {
    p.napodobClaudeCLI();
    const QString claude = p.cesta(QStringLiteral(".local/bin/claude"));
    p.zapis(QStringLiteral("{broken"), QStringLiteral(".claude.json"));
    const auto spust = [&](const QStringList& a) { return p.spust(claude, a, 1); };
    const QStringList pridej{"mcp", "add", "kvelo", "--", "/x", "--mcp"};
    struct Pripad {
        QString program;
        QStringList argumenty;
        QString chyby;
    };
    // The order matters: the damaged file counts as one with no servers, so the removal finds
    // nothing, the first add writes the entry and the second add meets it. Before that, an add
    // with no command after "--" and a program at another path are refused as unknown.
    const std::vector<Pripad> pripady{
        {claude, {"mcp", "add", "kvelo", "--"}, QStringLiteral("neznámý příkaz")},
        {QStringLiteral("/usr/bin/claude"), pridej, QStringLiteral("neznámý příkaz")},
        {claude,
         {"mcp", "remove", "kvelo"},
         QStringLiteral("No MCP server found with name: kvelo")},
        {claude, pridej, QString()},
        {claude, pridej, QStringLiteral("MCP server kvelo already exists in user config")},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.argumenty.join(u' ').toStdString());
        const PAVystupProcesu v = p.spust(pripad.program, pripad.argumenty, 1);
        EXPECT_EQ(v.kod, pripad.chyby.isEmpty() ? 0 : 1);
        EXPECT_EQ(v.chyby, pripad.chyby);
    }
    const QJsonObject zaznam =
        QJsonDocument::fromJson(p.cti(QStringLiteral(".claude.json"))->toUtf8())
            .object()
            .value(QStringLiteral("mcpServers"))
            .toObject()
            .value(QStringLiteral("kvelo"))
            .toObject();
    EXPECT_EQ(zaznam.value(QStringLiteral("command")).toString(), QStringLiteral("/x"));
    EXPECT_EQ(spust({"mcp", "remove", "--scope", "user", "kvelo"}).kod, 0);
}

}  // namespace
}  // namespace kvelo
