#include "KnihovnaProAI.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

namespace kvelo {
namespace {

using test::Beh;
using test::oddeleneProstredi;
using test::spustKvelo;

const QByteArray ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";

TEST(MCPServer, NaStandardnimVystupuJsouJenOdpovediAZadnyVstupHoNezastavi) {
    const QByteArray obrovsky = R"({"jsonrpc":"2.0","id":3,"method":"ping","params":{"x":")" +
                                QByteArray(8 << 20, 'x') + R"("}})";
    const QByteArray vstup = "\n   \t\r\n{\n" + ping + "\n" + obrovsky + "\n" +
                             QByteArray(4 << 20, '[') + "\n" + QByteArray("\xff\xfe{\n") +
                             R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
                             "\n" +
                             R"({"jsonrpc":"2.0","id":"konec","method":"ping"})";
    const Beh beh = spustKvelo({"--mcp"}, oddeleneProstredi(), vstup);
    EXPECT_EQ(beh.kod, 0);
    EXPECT_EQ(beh.err, QByteArray());
    EXPECT_EQ(
        beh.out,
        R"({"error":{"code":-32700,"message":"Parse error: message is not valid JSON"},"jsonrpc":"2.0"})"
        "\n"
        R"({"id":1,"jsonrpc":"2.0","result":{}})"
        "\n"
        R"({"id":3,"jsonrpc":"2.0","result":{}})"
        "\n"
        R"({"error":{"code":-32700,"message":"Parse error: message is not valid JSON"},"jsonrpc":"2.0"})"
        "\n"
        R"({"error":{"code":-32700,"message":"Parse error: message is not valid JSON"},"jsonrpc":"2.0"})"
        "\n"
        R"({"id":"konec","jsonrpc":"2.0","result":{}})"
        "\n");
    const QString log = test::TestovaciLog::cely();
    EXPECT_TRUE(log.contains(QStringLiteral("MCP: start, knihovna ")));
    EXPECT_TRUE(log.contains(QStringLiteral("MCP: stdin uzavřen, končím")));
}

TEST(MCPServer, ZavrenyVystupUkonciServerTiseSeStavemNula) {
    QProcess proces;
    proces.setProcessEnvironment(oddeleneProstredi());
    // The child's standard output is a pipe whose reading end is already
    // closed, as when the client that started the server has gone.
    proces.setChildProcessModifier([] {
        int konce[2];
        if (::pipe(konce) == 0) {
            ::close(konce[0]);
            ::dup2(konce[1], STDOUT_FILENO);
            ::close(konce[1]);
        }
    });
    proces.start(QStringLiteral(KVELO_PROGRAM), {"--mcp"});
    ASSERT_TRUE(proces.waitForStarted());
    proces.write(ping + "\n");
    proces.closeWriteChannel();
    ASSERT_TRUE(proces.waitForFinished(60000));
    EXPECT_EQ(proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces.exitCode(), 0);
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        QStringLiteral("MCP: zápis na stdout selhal (Broken pipe), končím")));
}

TEST(MCPServer, PlnyVystupUkonciServerSeStavemNula) {
    QProcess proces;
    proces.setProcessEnvironment(oddeleneProstredi());
    proces.setStandardOutputFile(QStringLiteral("/dev/full"));
    proces.start(QStringLiteral(KVELO_PROGRAM), {"--mcp"});
    ASSERT_TRUE(proces.waitForStarted());
    proces.write(ping + "\n");
    ASSERT_TRUE(proces.waitForFinished(60000));
    EXPECT_EQ(proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces.exitCode(), 0);
}

TEST(MCPServer, TestovaciSestaveniBezPresmerovaniOdmitne) {
    const Beh beh = spustKvelo({"--mcp"}, test::prostrediKlienta(), ping + "\n");
    EXPECT_EQ(beh.kod, 2);
    EXPECT_EQ(beh.out, QByteArray());
    EXPECT_EQ(QString::fromUtf8(beh.err),
              QStringLiteral("Kvelo --mcp: testovací sestavení (com.kvelo.mac.test) běží jen s "
                             "KVELO_NASTAVENI, KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na "
                             "skutečná data.\n"));
}

using MCPServerNadKnihovnou = test::KnihovnaProAI;

TEST_F(MCPServerNadKnihovnou, PrepisSmazanyMeziVypisemACtenimAniSpatnyVstupServerNezastavi) {
    const QString cesta = uloz(prepis("20261101-100000", "Porada", "Klient"));
    QProcess server;
    server.setProcessEnvironment(oddeleneProstredi());
    server.start(QStringLiteral(KVELO_PROGRAM), {"--mcp"});
    ASSERT_TRUE(server.waitForStarted());
    int id = 0;
    const auto posli = [&](const QJsonObject& zprava) -> const QJsonObject {
        server.write(QJsonDocument(zprava).toJson(QJsonDocument::Compact) + "\n");
        QByteArray odpoved;
        while (!odpoved.endsWith('\n') && server.waitForReadyRead(30000)) {
            odpoved += server.readAllStandardOutput();
        }
        return QJsonDocument::fromJson(odpoved).object();
    };
    const auto nastroj = [&](const char* jmeno, const QJsonValue& argumenty) -> const QJsonObject {
        return posli({{"jsonrpc", "2.0"},
                      {"id", ++id},
                      {"method", "tools/call"},
                      {"params", QJsonObject{{"name", jmeno}, {"arguments", argumenty}}}});
    };
    const auto text = [](const QJsonObject& odpoved) {
        return odpoved["result"]["content"][0]["text"].toString();
    };

    const QJsonObject seznam = nastroj("list_transcripts", QJsonObject{});
    EXPECT_FALSE(seznam["result"]["isError"].toBool());
    EXPECT_TRUE(text(seznam).contains(QStringLiteral("- 20261101-100000 | ")));
    ASSERT_TRUE(QFile::remove(cesta));

    const QJsonObject cteni = nastroj("get_transcript", QJsonObject{{"id", "20261101-100000"}});
    EXPECT_TRUE(cteni["result"]["isError"].toBool());
    EXPECT_TRUE(
        text(cteni).startsWith(QStringLiteral("No transcript matches \"20261101-100000\".")));
    EXPECT_EQ(nastroj("get_excerpt", QStringLiteral("id"))["error"]["message"].toString(),
              QStringLiteral("Invalid params: 'arguments' must be an object"));
    EXPECT_EQ(text(nastroj("get_excerpt", QJsonObject{{"id", QJsonArray{}}, {"context", "hodně"}})),
              QStringLiteral("Argument 'id' must be a string."));
    EXPECT_EQ(text(nastroj("search_transcripts", QJsonObject{{"query", QString(1 << 20, 'x')}})),
              QStringLiteral("No matches for \"") + QString(1 << 20, 'x') +
                  QStringLiteral("\" (searched 0 transcripts, case- and diacritics-insensitive)."));
    EXPECT_EQ(posli({{"jsonrpc", "2.0"}, {"id", "konec"}, {"method", "ping"}})["result"].toObject(),
              QJsonObject());

    server.closeWriteChannel();
    ASSERT_TRUE(server.waitForFinished(30000));
    EXPECT_EQ(server.exitCode(), 0);
    EXPECT_EQ(server.readAllStandardError(), QByteArray());
}

}  // namespace
}  // namespace kvelo
