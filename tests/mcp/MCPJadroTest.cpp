/*
 * Drives the protocol core line by line, without a process or pipes: a request line goes into
 * MCPJadro::zpracujRadek and the resulting value, if there is one, through MCPJadro::zapisOdpoved,
 * which gives the exact bytes of the reply. Most expectations are therefore whole reply lines with
 * sorted keys. They cover malformed messages, ids, batches, version negotiation, tool and prompt
 * lists and what reaches the log. The core remembers the client between lines, and the read-only
 * switch in Nastaveni is shared by the whole process.
 */
#include "mcp/MCPJadro.h"

#include "TestovaciLog.h"
#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "mcp/KompaktniJson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace kvelo {
namespace {

// Each test gets its own fixture and so its own core, which means a remembered client cannot pass
// from one test to the next.
class MCPJadroTest : public ::testing::Test {
protected:
    // The switch lives outside the fixture. Left on, it would shorten the tool lists expected by
    // later tests; TearDown runs even after a failed ASSERT.
    void TearDown() override { Nastaveni::domena().odeber(QStringLiteral("aiJenCist")); }

    // The reply line exactly as the server writes it (without its line
    // feed), or an empty text when there is no reply.
    QString odpoved(const QString& radek) {
        const std::optional<QJsonValue> o = jadro.zpracujRadek(radek);
        // The request line is passed along with the reply because an id is copied from its text,
        // not from the parsed number.
        return o ? QString::fromUtf8(MCPJadro::zapisOdpoved(*o, radek)) : QString();
    }

    // For requests that must succeed; it takes the result from the parsed reply and so skips the
    // step of writing it. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value. After a failure the caller gets an empty object and its own checks fail as well.
    QJsonObject vysledek(const QString& radek) {
        const std::optional<QJsonValue> o = jadro.zpracujRadek(radek);
        EXPECT_TRUE(o && o->toObject().contains("result")) << radek.toStdString();
        return o ? o->toObject().value("result").toObject() : QJsonObject();
    }

    MCPJadro jadro;
};

const QString ping = QStringLiteral(R"({"id":1,"jsonrpc":"2.0","result":{}})");

TEST_F(MCPJadroTest, KazdyChybnyVstupMaSvouOdpoved) {
    // The rows also fix the order of the checks. A message with only an id lacks both method and
    // jsonrpc, and the method is reported. A message with a method but no id is a notification and
    // gets no reply, even with a wrong version or a tool call in it. An object with result or
    // error is a reply from the client and is passed over. An id of a wrong type is not echoed.
    const std::pair<const char*, const char*> pripady[] = {
        {"{",
         R"({"error":{"code":-32700,"message":"Parse error: message is not valid JSON"},"jsonrpc":"2.0"})"},
        {"1,2",
         R"({"error":{"code":-32700,"message":"Parse error: message is not valid JSON"},"jsonrpc":"2.0"})"},
        {"1],[2",
         R"({"error":{"code":-32700,"message":"Parse error: message is not valid JSON"},"jsonrpc":"2.0"})"},
        {"[]",
         R"({"error":{"code":-32600,"message":"Invalid Request: empty batch"},"jsonrpc":"2.0"})"},
        {"[1]",
         R"([{"error":{"code":-32600,"message":"Invalid Request: message must be a JSON object"},"jsonrpc":"2.0"}])"},
        {"5",
         R"({"error":{"code":-32600,"message":"Invalid Request: message must be a JSON object"},"jsonrpc":"2.0"})"},
        {R"("ping")",
         R"({"error":{"code":-32600,"message":"Invalid Request: message must be a JSON object"},"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":null,"method":"ping"})",
         R"({"error":{"code":-32600,"message":"Invalid Request: id must be a string or a number"},"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":true,"method":"ping"})",
         R"({"error":{"code":-32600,"message":"Invalid Request: id must be a string or a number"},"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":{},"method":"ping"})",
         R"({"error":{"code":-32600,"message":"Invalid Request: id must be a string or a number"},"jsonrpc":"2.0"})"},
        {R"({"id":1,"result":{}})", ""},
        {R"({"id":1,"error":{"code":1,"message":"x"}})", ""},
        {R"({"id":1})",
         R"({"error":{"code":-32600,"message":"Invalid Request: missing method"},"id":1,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":1,"method":5})",
         R"({"error":{"code":-32600,"message":"Invalid Request: missing method"},"id":1,"jsonrpc":"2.0"})"},
        {"{}",
         R"({"error":{"code":-32600,"message":"Invalid Request: missing method"},"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"1.0","id":1,"method":"ping"})",
         R"({"error":{"code":-32600,"message":"Invalid Request: jsonrpc must be \"2.0\""},"id":1,"jsonrpc":"2.0"})"},
        {R"({"id":1,"method":"ping"})",
         R"({"error":{"code":-32600,"message":"Invalid Request: jsonrpc must be \"2.0\""},"id":1,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"1.0","method":"ping"})", ""},
        {R"({"jsonrpc":"2.0","method":"notifications/initialized"})", ""},
        {R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"assign_project"}})", ""},
        {R"({"jsonrpc":"2.0","id":1,"method":"ping","params":[]})",
         R"({"error":{"code":-32602,"message":"Invalid params: params must be an object"},"id":1,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":1,"method":"resources/list"})",
         R"({"error":{"code":-32601,"message":"Method not found: resources/list"},"id":1,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":1,"method":"PING"})",
         R"({"error":{"code":-32601,"message":"Method not found: PING"},"id":1,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":5}})",
         R"({"error":{"code":-32602,"message":"Invalid params: protocolVersion must be a string"},"id":1,"jsonrpc":"2.0"})"},
    };
    for (const auto& [radek, ocekavana] : pripady) {
        SCOPED_TRACE(radek);
        // An empty expectation means no reply at all, as odpoved() gives an empty text for that.
        EXPECT_EQ(odpoved(QString::fromUtf8(radek)), QString::fromUtf8(ocekavana));
    }
}

TEST_F(MCPJadroTest, IdSeVraciBezeZmeny) {
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; through a double
    // it would come back ending in 992. In the batch row the ids ending in 890 and 891 round to
    // the same double, and the first belongs to an item that gets no answer. The id must therefore
    // be taken from the right item, not from the first one that looks equal. Null params count as
    // missing.
    const std::pair<const char*, const char*> pripady[] = {
        {R"({"jsonrpc":"2.0","id":1,"method":"ping"})", R"({"id":1,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":1,"method":"ping","params":null})",
         R"({"id":1,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":"x/y","method":"ping"})",
         R"({"id":"x/y","jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":1.5,"method":"ping"})",
         R"({"id":1.5,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":-7,"method":"ping"})",
         R"({"id":-7,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":9007199254740993,"method":"ping"})",
         R"({"id":9007199254740993,"jsonrpc":"2.0","result":{}})"},
        // Beyond 64 bits, and in forms a double would rewrite.
        {R"({"jsonrpc":"2.0","id":12345678901234567890,"method":"ping"})",
         R"({"id":12345678901234567890,"jsonrpc":"2.0","result":{}})"},
        {R"({"jsonrpc":"2.0","id":-123456789012345678901234567890,"method":"nic"})",
         R"({"error":{"code":-32601,"message":"Method not found: nic"},)"
         R"("id":-123456789012345678901234567890,"jsonrpc":"2.0"})"},
        {R"({"jsonrpc":"2.0","id":1.50,"method":"ping"})",
         R"({"id":1.50,"jsonrpc":"2.0","result":{}})"},
        {R"([{"jsonrpc":"2.0","id":12345678901234567890,"result":{}},)"
         R"({"jsonrpc":"2.0","method":"notifications/initialized"},)"
         R"({"jsonrpc":"2.0","id":12345678901234567891,"method":"ping"}])",
         R"([{"id":12345678901234567891,"jsonrpc":"2.0","result":{}}])"},
    };
    for (const auto& [radek, ocekavana] : pripady) {
        SCOPED_TRACE(radek);
        EXPECT_EQ(odpoved(QString::fromUtf8(radek)), QString::fromUtf8(ocekavana));
    }
}

// A reply JSON cannot carry becomes the internal error, logged, with the
// id of the request as it was written; a batch's reply has no id to give.
TEST_F(MCPJadroTest, OdpovedKteraNejdeZapsatJeVnitrniChyba) {
    // Hides the fixture's method of the same name: this one builds a reply around one number, with
    // an id only when one is given.
    const auto vysledek = [](const QJsonValue& id, double cislo) {
        QJsonObject o{{"jsonrpc", "2.0"}, {"result", QJsonObject{{"x", cislo}}}};
        if (!id.isUndefined()) {
            o.insert("id", id);
        }
        return o;
    };
    // NaN and the infinities are valid doubles with no form in JSON, which makes them an easy way
    // to get a reply that cannot be written.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Pripad {
        QJsonValue odpoved;
        const char* radek;
        const char* ocekavana;
    };
    // In the batch row the first reply could be written, yet one bad number replaces the whole
    // batch with a single error object. The long id is already rounded in the reply, so its digits
    // can come only from the request line. The last row is a reply that is neither an object nor
    // an array.
    const Pripad pripady[] = {
        {vysledek(7, nan), R"({"jsonrpc":"2.0","id":7,"method":"x"})",
         R"({"error":{"code":-32603,"message":"Internal error: response is not serializable"},)"
         R"("id":7,"jsonrpc":"2.0"})"},
        {vysledek(QStringLiteral("a/b"), -inf), R"({"jsonrpc":"2.0","id":"a/b","method":"x"})",
         R"({"error":{"code":-32603,"message":"Internal error: response is not serializable"},)"
         R"("id":"a/b","jsonrpc":"2.0"})"},
        {vysledek(QJsonValue::Undefined, inf), R"({"jsonrpc":"2.0","method":"x"})",
         R"({"error":{"code":-32603,"message":"Internal error: response is not serializable"},)"
         R"("jsonrpc":"2.0"})"},
        {vysledek(12345678901234567890.0, nan),
         R"({"jsonrpc":"2.0","id":12345678901234567890,"method":"x"})",
         R"({"error":{"code":-32603,"message":"Internal error: response is not serializable"},)"
         R"("id":12345678901234567890,"jsonrpc":"2.0"})"},
        {QJsonArray{vysledek(1, 0.5), vysledek(2, nan)},
         R"([{"jsonrpc":"2.0","id":1,"method":"x"},{"jsonrpc":"2.0","id":2,"method":"x"}])",
         R"({"error":{"code":-32603,"message":"Internal error: response is not serializable"},)"
         R"("jsonrpc":"2.0"})"},
        {QJsonValue(QStringLiteral("text")), R"({"jsonrpc":"2.0","id":1,"method":"x"})",
         R"({"error":{"code":-32603,"message":"Internal error: response is not serializable"},)"
         R"("jsonrpc":"2.0"})"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.radek);
        // Created anew for each row, so a line logged by an earlier row cannot satisfy the check.
        const test::TestovaciLog log;
        EXPECT_EQ(QString::fromUtf8(MCPJadro::zapisOdpoved(p.odpoved, QString::fromUtf8(p.radek))),
                  QString::fromUtf8(p.ocekavana));
        EXPECT_TRUE(log.nove().contains(QStringLiteral("MCP: odpověď nejde serializovat do JSON")));
    }
    // A finite answer is written as it is, and logs nothing.
    const test::TestovaciLog log;
    // The request line here has no id, and the reply keeps its own id 3.
    EXPECT_EQ(QString::fromUtf8(MCPJadro::zapisOdpoved(vysledek(3, 0.25), QStringLiteral("{}"))),
              QStringLiteral(R"({"id":3,"jsonrpc":"2.0","result":{"x":0.25}})"));
    EXPECT_FALSE(log.nove().contains(QStringLiteral("serializovat")));
}

TEST_F(MCPJadroTest, DavkaOdpovidaVPoradiAVynechavaOznameni) {
    // Three messages give two replies: the notification leaves no gap, and the unknown method
    // fails alone without stopping the batch.
    EXPECT_EQ(odpoved(R"([{"jsonrpc":"2.0","id":1,"method":"ping"},)"
                      R"({"jsonrpc":"2.0","method":"notifications/initialized"},)"
                      R"({"jsonrpc":"2.0","id":"b","method":"nic"}])"),
              QStringLiteral(R"([{"id":1,"jsonrpc":"2.0","result":{}},)"
                             R"({"error":{"code":-32601,"message":"Method not found: nic"},)"
                             R"("id":"b","jsonrpc":"2.0"}])"));
    // A batch of notifications gives no reply line, not an empty array.
    EXPECT_EQ(odpoved(R"([{"jsonrpc":"2.0","method":"a"},{"jsonrpc":"2.0","method":"b"}])"),
              QString());
}

TEST_F(MCPJadroTest, InitializeVyjednaKazdouZnamouVerziAJinakVychozi) {
    // An unknown version is no error: the server answers with 2025-11-25 and leaves the decision
    // to the client. 2026-07-28 gets the same answer here, although requests may name it in _meta,
    // so it cannot be agreed on through initialize.
    const std::pair<const char*, const char*> pripady[] = {
        {R"("2025-11-25")", "2025-11-25"},
        {R"("2025-06-18")", "2025-06-18"},
        {R"("2025-03-26")", "2025-03-26"},
        {R"("2024-11-05")", "2024-11-05"},
        {R"("1999-01-01")", "2025-11-25"},
        {R"("2026-07-28")", "2025-11-25"},
        {"null", "2025-11-25"},
    };
    for (const auto& [pozadovana, vyjednana] : pripady) {
        SCOPED_TRACE(pozadovana);
        // The version is inserted with its own quotes, which lets the last row put in a bare null.
        const QJsonObject v = vysledek(
            QStringLiteral(
                R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":%1}})")
                .arg(QString::fromUtf8(pozadovana)));
        EXPECT_EQ(v.value("protocolVersion").toString(), QString::fromUtf8(vyjednana));
    }
    // The params may be missing altogether, with the same outcome as a null version.
    const QJsonObject v = vysledek(R"({"jsonrpc":"2.0","id":1,"method":"initialize"})");
    EXPECT_EQ(v.value("protocolVersion").toString(), QStringLiteral("2025-11-25"));
    // Comparing the written text also catches an added capability, which a check of single keys
    // would miss.
    EXPECT_EQ(QString::fromUtf8(kompaktniJson(v.value("capabilities"))),
              QStringLiteral(R"({"prompts":{"listChanged":false},"tools":{"listChanged":false}})"));
    EXPECT_EQ(
        QString::fromUtf8(kompaktniJson(v.value("serverInfo"))),
        QStringLiteral(R"({"name":"kvelo","title":"Kvelo","version":"%1"})").arg(Balicek::verze()));
    EXPECT_EQ(v.value("instructions").toString(), MCPJadro::instrukce());
}

TEST_F(MCPJadroTest, VerzeZaDotazVMeta) {
    // The version is given per request here, so no initialize comes before it.
    const auto ping = [](const char* meta) {
        return QStringLiteral(R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"_meta":%1}})")
            .arg(QString::fromUtf8(meta));
    };
    // Naming 2026-07-28 changes the shape of the reply, which gains _meta and resultType, and
    // makes the client capabilities mandatory as an object. The version itself is checked first:
    // 2099-01-01 also lacks the capabilities, but the error is about the version. An older version
    // in _meta asks for nothing more and gives the plain reply, and a _meta that is no object is
    // ignored.
    const std::pair<const char*, const char*> pripady[] = {
        {R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":{}})",
         R"({"id":1,"jsonrpc":"2.0","result":{"_meta":{"io.modelcontextprotocol/serverInfo":{"name":"kvelo","title":"Kvelo","version":"@verze@"}},"resultType":"complete"}})"},
        {R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28"})",
         R"({"error":{"code":-32602,"message":"Invalid params: missing required _meta field io.modelcontextprotocol/clientCapabilities"},"id":1,"jsonrpc":"2.0"})"},
        {R"({"io.modelcontextprotocol/protocolVersion":"2026-07-28","io.modelcontextprotocol/clientCapabilities":[]})",
         R"({"error":{"code":-32602,"message":"Invalid params: missing required _meta field io.modelcontextprotocol/clientCapabilities"},"id":1,"jsonrpc":"2.0"})"},
        {R"({"io.modelcontextprotocol/protocolVersion":"2099-01-01"})",
         R"({"error":{"code":-32022,"data":{"requested":"2099-01-01","supported":["2026-07-28","2025-11-25","2025-06-18","2025-03-26","2024-11-05"]},"message":"Unsupported protocol version"},"id":1,"jsonrpc":"2.0"})"},
        {R"({"io.modelcontextprotocol/protocolVersion":5})",
         R"({"error":{"code":-32602,"message":"Invalid params: _meta io.modelcontextprotocol/protocolVersion must be a string"},"id":1,"jsonrpc":"2.0"})"},
        {R"({"io.modelcontextprotocol/protocolVersion":"2025-06-18"})",
         R"({"id":1,"jsonrpc":"2.0","result":{}})"},
        {R"("2026-07-28")", R"({"id":1,"jsonrpc":"2.0","result":{}})"},
    };
    for (const auto& [meta, ocekavana] : pripady) {
        SCOPED_TRACE(meta);
        // The placeholder is filled with the running version, so the expectation survives a change
        // of the version number.
        EXPECT_EQ(odpoved(ping(meta)),
                  QString::fromUtf8(ocekavana).replace("@verze@", Balicek::verze()));
    }
}

TEST_F(MCPJadroTest, DiscoverNeseVerzeASvujPopisVMeta) {
    // The request has no _meta, yet the reply has the newer shape with resultType and server info.
    // The method thus works before the client knows which versions it can use.
    const QJsonObject v = vysledek(R"({"jsonrpc":"2.0","id":1,"method":"server/discover"})");
    // Newest first, and the list includes 2026-07-28, which initialize does not hand out.
    EXPECT_EQ(
        QString::fromUtf8(kompaktniJson(v.value("supportedVersions"))),
        QStringLiteral(R"(["2026-07-28","2025-11-25","2025-06-18","2025-03-26","2024-11-05"])"));
    EXPECT_EQ(v.value("resultType").toString(), QStringLiteral("complete"));
    EXPECT_EQ(v.value("_meta").toObject().value("io.modelcontextprotocol/serverInfo").toObject(),
              MCPJadro::serverInfo());
    EXPECT_EQ(v.value("capabilities").toObject(), MCPJadro::schopnosti());
    EXPECT_EQ(v.value("instructions").toString(), MCPJadro::instrukce());
}

TEST_F(MCPJadroTest, PamatujeSiNejnovejsiPouzitelnyPopisKlienta) {
    // The reply is thrown away; only what the core remembers afterwards matters.
    const auto initialize = [&](const char* klient) {
        odpoved(QStringLiteral(
                    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"clientInfo":%1}})")
                    .arg(QString::fromUtf8(klient)));
    };
    EXPECT_EQ(jadro.klient(), std::nullopt);
    initialize(R"({"name":"claude-ai","version":"0.1"})");
    EXPECT_EQ(jadro.klient(), QStringLiteral("claude-ai"));
    // The title wins over the name when both are filled in.
    initialize(R"({"name":"cursor","title":"Cursor"})");
    EXPECT_EQ(jadro.klient(), QStringLiteral("Cursor"));
    // An empty name, a missing name and a description that is not an object are all unusable, even
    // with a title. None of the three may erase the client remembered before.
    initialize(R"({"name":"","title":"Nikdo"})");
    initialize(R"({"title":"Nikdo"})");
    initialize(R"("codex")");
    EXPECT_EQ(jadro.klient(), QStringLiteral("Cursor"));
    // A request that fails still leaves its client description behind.
    odpoved(R"({"jsonrpc":"2.0","id":2,"method":"neznama","params":{"_meta":)"
            R"({"io.modelcontextprotocol/clientInfo":{"name":"codex","title":""}}}})");
    // With an empty title the name is used. The description came from _meta, not from initialize,
    // and still replaces the older one.
    EXPECT_EQ(jadro.klient(), QStringLiteral("codex"));
}

TEST_F(MCPJadroTest, NastrojeANavodSeRidiNastavenimJenCist) {
    // Needs this-> because the local list hides the method of the same name. The loop runs over an
    // array that toArray() returns by value, so it outlives the temporaries of the call chain. The
    // cursor is ignored and the full list comes back.
    const auto jmena = [&] {
        QStringList vysledek;
        for (const QJsonValue& n :
             this->vysledek(
                     R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":{"cursor":"x"}})")
                 .value("tools")
                 .toArray()) {
            vysledek.append(n.toObject().value("name").toString());
        }
        return vysledek;
    };
    EXPECT_EQ(jmena(), (QStringList{"list_transcripts", "get_transcript", "get_excerpt",
                                    "latest_transcript", "search_transcripts", "list_projects",
                                    "assign_project", "rename_transcript"}));
    EXPECT_TRUE(MCPJadro::instrukce().contains(QStringLiteral("- Organize → list_projects")));

    // The switch is turned on with the same core still running, so the lists must read the setting
    // on every request and not keep it from the start.
    Nastaveni::domena().nastavLogickou(QStringLiteral("aiJenCist"), true);
    // The two tools that write are gone; the order of the others is unchanged.
    EXPECT_EQ(jmena(), (QStringList{"list_transcripts", "get_transcript", "get_excerpt",
                                    "latest_transcript", "search_transcripts", "list_projects"}));
    EXPECT_TRUE(MCPJadro::instrukce().contains(
        QStringLiteral("- Read-only: the user turned on \"AI may only read\" in Kvelo settings")));
}

TEST_F(MCPJadroTest, NavodMaJedenactRadkuSeSlozkouPrepisu) {
    // The guide is one text with line feeds, and the language model gets it whole in the replies
    // to initialize and server/discover.
    const QStringList radky = MCPJadro::instrukce().split(u'\n');
    // ASSERT, because the fixed indexes 0 and 10 below would be out of range in a shorter list.
    ASSERT_EQ(radky.size(), 11);
    EXPECT_TRUE(radky[0].endsWith(QStringLiteral("Library root: ") + Cesty::prepisy() +
                                  QStringLiteral(" (one Markdown file per call, one subfolder per "
                                                 "project).")));
    EXPECT_TRUE(radky[10].startsWith(QStringLiteral("CZ: Nástroje vrací kompaktní text")));
    // Paths keep their slashes in the reply line.
    EXPECT_TRUE(odpoved(R"({"jsonrpc":"2.0","id":1,"method":"initialize"})")
                    .contains(QStringLiteral("Library root: ") + Cesty::prepisy()));
}

TEST_F(MCPJadroTest, PredlohySeVypisujiVsechnyBezStrankovani) {
    // The cursor of a second page is sent on purpose: it must not skip anything, the five prompts
    // come in one reply.
    const QJsonArray predlohy =
        vysledek(R"({"jsonrpc":"2.0","id":1,"method":"prompts/list","params":{"cursor":"2"}})")
            .value("prompts")
            .toArray();
    EXPECT_EQ(predlohy.size(), 5);
}

TEST_F(MCPJadroTest, VolaniNastrojeSChybnymTvaremJeChybaProtokolu) {
    // The id is 3 in each request, so the expected lines can carry it as fixed text.
    const auto volani = [](const char* params) {
        return QStringLiteral(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":%1})")
            .arg(QString::fromUtf8(params));
    };
    // A call with a wrong shape is answered as a JSON-RPC error with code -32602, not as a tool
    // result that reports a failure. An empty name counts as missing. An unknown name also gets
    // the list of available tools, so the client can correct itself.
    const std::pair<const char*, const char*> pripady[] = {
        {"{}",
         R"({"error":{"code":-32602,"message":"Invalid params: tools/call requires a string 'name'"},"id":3,"jsonrpc":"2.0"})"},
        {R"({"name":""})",
         R"({"error":{"code":-32602,"message":"Invalid params: tools/call requires a string 'name'"},"id":3,"jsonrpc":"2.0"})"},
        {R"({"name":7})",
         R"({"error":{"code":-32602,"message":"Invalid params: tools/call requires a string 'name'"},"id":3,"jsonrpc":"2.0"})"},
        {R"({"name":"list_projects","arguments":[]})",
         R"({"error":{"code":-32602,"message":"Invalid params: 'arguments' must be an object"},"id":3,"jsonrpc":"2.0"})"},
        {R"({"name":"smaz_vse"})",
         R"({"error":{"code":-32602,"data":{"available":["list_transcripts","get_transcript","get_excerpt","latest_transcript","search_transcripts","list_projects","assign_project","rename_transcript"]},"message":"Unknown tool: smaz_vse"},"id":3,"jsonrpc":"2.0"})"},
    };
    for (const auto& [params, ocekavana] : pripady) {
        SCOPED_TRACE(params);
        EXPECT_EQ(odpoved(volani(params)), QString::fromUtf8(ocekavana));
    }
    // The list inside the error follows the switch too: eight names above, six below. The capital
    // R makes the name unknown by itself, as tool names are matched with their case.
    Nastaveni::domena().nastavLogickou(QStringLiteral("aiJenCist"), true);
    EXPECT_EQ(
        odpoved(volani(R"({"name":"Rename_transcript"})")),
        QStringLiteral(
            R"({"error":{"code":-32602,"data":{"available":["list_transcripts","get_transcript","get_excerpt","latest_transcript","search_transcripts","list_projects"]},"message":"Unknown tool: Rename_transcript"},"id":3,"jsonrpc":"2.0"})"));
}

TEST_F(MCPJadroTest, JmenoAVerzeKlientaJdouDoLoguJenJakoJedenKratkyRadek) {
    // Text shaped like the start of a log line. If a line feed before it survived, the log would
    // show it as an entry of its own.
    const QString podvrzeny = QStringLiteral("2026-01-01 00:00:00 MCP: podvržený řádek");
    // The name is cut to 60 characters: "zlý" and a space are 4, the inserted text is 40, which
    // leaves room for 16 of the 100 letters x.
    QJsonObject klient{{"name", QStringLiteral("zlý\n") + podvrzeny + QString(100, u'x')},
                       {"version", QStringLiteral("1.0\u202e\r\n") + podvrzeny}};
    // Building the request with kompaktniJson escapes the line feeds, so the message is still one
    // line and they reappear only after parsing.
    odpoved(QString::fromUtf8(kompaktniJson(QJsonObject{
        {"jsonrpc", "2.0"},
        {"id", 1},
        {"method", "initialize"},
        {"params", QJsonObject{{"clientInfo", klient},
                               {"protocolVersion", QStringLiteral("x\n") + podvrzeny}}}})));
    const QStringList radky = test::TestovaciLog::cely().split(u'\n');
    // The log may hold other lines, so the right one is found by its beginning, which already
    // needs the line feed after the name to be harmless.
    const auto radek = std::find_if(radky.begin(), radky.end(), [](const QString& r) {
        return r.contains(QStringLiteral("MCP: initialize od zlý"));
    });
    // Must stop the test, as the iterator is dereferenced next.
    ASSERT_NE(radek, radky.end());
    // Comparing up to the end of the line shows that the name, version and requested protocol
    // version stayed together in one entry, and that the unknown version led to 2025-11-25.
    EXPECT_TRUE(radek->endsWith(QStringLiteral("od zlý ") + podvrzeny + QString(16, u'x') +
                                QStringLiteral(" 1.0   ") + podvrzeny +
                                QStringLiteral(", požadována x ") + podvrzeny +
                                QStringLiteral(", vyjednána 2025-11-25")))
        << radek->toStdString();
    // Goes through the whole log, since a surviving line feed in one of the three values would put
    // the text at the start of a different line than the one found above.
    for (const QString& r : radky) {
        EXPECT_FALSE(r.startsWith(podvrzeny)) << r.toStdString();
    }
}

}  // namespace
}  // namespace kvelo
