/*
 * Checks what MCP tools declare about themselves and what happens when one is called. The first
 * test reads the real tool list; the others pass MCPNastroje::zavolej a small catalogue of their
 * own, whose actions end with text, with a tool error or with some other exception. After a call
 * the tests compare the answer sent to the client with the newest record in DenikAI, because the
 * two are written for different readers and need not say the same. The read-only setting lives
 * outside the fixture, so it is cleared after every test.
 */
#include "mcp/MCPNastroje.h"

#include "core/Nastaveni.h"
#include "mcp/DenikAI.h"
#include "mcp/KompaktniJson.h"
#include "mcp/MCPChybaNastroje.h"

#include "TestovaciHodiny.h"
#include "TestovaciLog.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <stdexcept>

namespace kvelo {
namespace {

// Comparing compact text checks a whole value at once, including keys that must be absent.
// QJsonObject keeps its keys sorted, so expected strings list them alphabetically, not in the
// order they were inserted.
QString json(const QJsonValue& v) {
    return QString::fromUtf8(kompaktniJson(v));
}

// The reference points into the list that vsechny() gives, so that list has to outlive this call.
// An unknown name throws, which fails the test at once instead of comparing an empty definition.
const MCPNastroj& nastroj(const QString& jmeno) {
    for (const MCPNastroj& n : MCPNastroje::vsechny()) {
        if (n.jmeno == jmeno) {
            return n;
        }
    }
    throw std::logic_error("no such tool");
}

TEST(MCPNastroj, DefiniceNesouSchemaAPoznamky) {
    // A tool without arguments still declares an object schema; it has empty properties, forbids
    // extra ones and carries no "required" key.
    EXPECT_EQ(json(nastroj("list_projects").definice().value("inputSchema")),
              QStringLiteral(R"({"additionalProperties":false,"properties":{},"type":"object"})"));
    EXPECT_EQ(
        json(
            nastroj("get_transcript").definice().value("inputSchema").toObject().value("required")),
        QStringLiteral(R"(["id"])"));
    // A writing tool states destructiveHint and idempotentHint. A reading one, such as get_excerpt
    // below, leaves both out.
    EXPECT_EQ(
        json(nastroj("assign_project").definice().value("annotations")),
        QStringLiteral(
            R"({"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":false,"title":"Move transcript to project"})"));
    EXPECT_EQ(
        json(nastroj("get_excerpt").definice().value("annotations")),
        QStringLiteral(R"({"openWorldHint":false,"readOnlyHint":true,"title":"Read excerpt"})"));
    EXPECT_EQ(
        json(nastroj("search_transcripts")
                 .definice()
                 .value("inputSchema")
                 .toObject()
                 .value("properties")
                 .toObject()
                 .value("limit")),
        QStringLiteral(
            R"({"default":20,"description":"Max matching paragraphs to show (default 20).","maximum":200,"minimum":1,"type":"integer"})"));
    EXPECT_EQ(
        json(nastroj("get_transcript")
                 .definice()
                 .value("inputSchema")
                 .toObject()
                 .value("properties")
                 .toObject()
                 .value("format")),
        QStringLiteral(
            R"({"default":"markdown","description":"markdown = the whole .md file with [hh:mm:ss] timestamps (default); plain = compact text without timestamps.","enum":["markdown","plain"],"type":"string"})"));
    // The argument true asks for the list offered in read-only mode, so the writing tools are not
    // counted. Adding a reading tool changes this number.
    EXPECT_EQ(MCPNastroje::dostupne(true).size(), 6);
}

// A small catalogue whose actions show each way a call can end.
class VolaniNastroje : public ::testing::Test {
protected:
    // The setting outlives the fixture object. Left on, it would make later calls of "prejmenuj"
    // end in a refusal.
    void TearDown() override { Nastaveni::domena().odeber(QStringLiteral("aiJenCist")); }

    // The name doubles as the title, and the true before the action marks the tool as reading,
    // which lets it run in read-only mode.
    static MCPNastroj cteci(const QString& jmeno,
                            std::function<QString(const MCPArgumenty&, MCPSber&)> akce) {
        return {jmeno, jmeno, {}, {}, {}, true, std::move(akce)};
    }

    // The third argument replaces the real tools with the fixture's catalogue. A test may append
    // to it before calling.
    QJsonObject zavolej(const QString& jmeno, const QJsonObject& argumenty = {}) {
        return MCPNastroje::zavolej(QJsonObject{{"name", jmeno}, {"arguments", argumenty}},
                                    QStringLiteral("claude-ai"), katalog);
    }

    // With no record yet this gives a default one, so a comparison fails normally instead of
    // first() being called on an empty list.
    static ZaznamPristupu posledniZaznam() {
        const QList<ZaznamPristupu> z = DenikAI::posledni(1);
        return z.isEmpty() ? ZaznamPristupu() : z.first();
    }

    // Set from inside the action of "prejmenuj", so a test can tell a call refused beforehand from
    // one that ran and then failed.
    bool spusten = false;
    QList<MCPNastroj> katalog{
        cteci("cte",
              [](const MCPArgumenty& a, MCPSber& sber) {
                  // Three ids go in and one is expected in the record: the repeated id counts once
                  // and "../../etc", which does not have the form of an id, is dropped.
                  sber.ids << QStringLiteral("20261118-143000") << QStringLiteral("20261118-143000")
                           << QStringLiteral("../../etc");
                  // A decomposed "é" reaches the client composed.
                  return QStringLiteral("Porada s Rene\u0301 ") + a.text("x").value_or("");
              }),
        cteci("tajne",
              [](const MCPArgumenty&, MCPSber& sber) {
                  // The action succeeds but flags that it met something confidential; the record
                  // then says "duverny" instead of "ok" and still keeps the id.
                  sber.duverny = true;
                  sber.ids << QStringLiteral("20261118-143000");
                  return QStringLiteral("nic");
              }),
        cteci("nenajde",
              [](const MCPArgumenty& a, MCPSber&) -> QString {
                  // With limit 0 this line throws the range error itself, so the error below is
                  // reached only when the limit is valid or missing.
                  a.cislo("limit", 20, 500);
                  throw MCPChybaNastroje(QStringLiteral("No transcript matches \"x\"."));
              }),
        cteci("odmitne",
              [](const MCPArgumenty&, MCPSber&) -> QString {
                  // The second argument is the kind of error, which the record takes as its result
                  // in place of the general "chyba".
                  throw MCPChybaNastroje(QStringLiteral("confidential"), QStringLiteral("duverny"));
              }),
        cteci("zahlidne",
              [](const MCPArgumenty&, MCPSber& sber) -> QString {
                  // The error carries no kind, yet the record must say "duverny". What the action
                  // collected before throwing therefore has to survive the exception.
                  sber.duverny = true;
                  throw MCPChybaNastroje(QStringLiteral("Unknown project \"Tajné\"."));
              }),
        cteci("spadne",
              [](const MCPArgumenty&, MCPSber&) -> QString {
                  // Not an MCPChybaNastroje, so it takes the path for unexpected failures.
                  throw std::runtime_error("disk je pryč");
              }),
        {QStringLiteral("prejmenuj"),
         QStringLiteral("Rename"),
         {},
         {},
         {},
         false,
         [this](const MCPArgumenty&, MCPSber&) {
             spusten = true;
             return QStringLiteral("hotovo");
         }},
    };
};

TEST_F(VolaniNastroje, UspechVraciTextVNfcAZapiseOkSPlatnymiId) {
    // The action returns e followed by U+0301 and the expected text holds the single character é.
    // The slash in "a/b" must come out without an escape.
    EXPECT_EQ(json(zavolej("cte", {{"x", "a/b"}})),
              QStringLiteral(
                  R"({"content":[{"text":"Porada s René a/b","type":"text"}],"isError":false})"));
    const ZaznamPristupu z = posledniZaznam();
    EXPECT_EQ(z.nastroj, QStringLiteral("cte"));
    EXPECT_EQ(z.klient, QStringLiteral("claude-ai"));
    EXPECT_EQ(z.ids, QStringList{"20261118-143000"});
    EXPECT_EQ(z.pocet, 1);
    EXPECT_EQ(z.vysledek, QStringLiteral("ok"));

    zavolej("tajne");
    EXPECT_EQ(posledniZaznam().vysledek, QStringLiteral("duverny"));
    EXPECT_EQ(posledniZaznam().ids, QStringList{"20261118-143000"});
}

TEST_F(VolaniNastroje, ChybaNastrojeJeVysledekSChybouADruhemVDeniku) {
    // Each row gives the text the client sees and the result the record holds. The last two rows
    // differ from the rest in the record alone: for the client, all four are plain errors.
    const struct {
        const char* nastroj;
        QJsonObject argumenty;
        const char* text;
        const char* vysledek;
    } pripady[] = {
        {"nenajde", {}, "No transcript matches \"x\".", "chyba"},
        {"nenajde",
         {{"limit", 0}},
         "Argument 'limit' must be a whole number from 1 to 500.",
         "chyba"},
        {"odmitne", {}, "confidential", "duverny"},
        {"zahlidne", {}, "Unknown project \"Tajné\".", "duverny"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nastroj);
        const QJsonObject v = zavolej(QString::fromUtf8(p.nastroj), p.argumenty);
        EXPECT_EQ(v, (QJsonObject{
                         {"content", QJsonArray{QJsonObject{{"type", "text"},
                                                            {"text", QString::fromUtf8(p.text)}}}},
                         {"isError", true}}));
        const ZaznamPristupu z = posledniZaznam();
        EXPECT_EQ(z.nastroj, QString::fromUtf8(p.nastroj));
        EXPECT_TRUE(z.ids.isEmpty());
        EXPECT_EQ(z.vysledek, QString::fromUtf8(p.vysledek));
    }
}

TEST_F(VolaniNastroje, JinaChybaSeJenHlasiADoDenikuNejde) {
    // A successful call first makes sure there is a record to compare with; the failing call must
    // leave it the newest.
    zavolej("cte");
    const ZaznamPristupu predtim = posledniZaznam();
    EXPECT_EQ(
        json(zavolej("spadne")),
        QStringLiteral(
            R"({"content":[{"text":"Tool failed: disk je pryč","type":"text"}],"isError":true})"));
    EXPECT_EQ(posledniZaznam(), predtim);
}

// The log gives a call's whole milliseconds, the part of the last one
// dropped: 2.7 ms is 2 ms.
TEST_F(VolaniNastroje, DelkaVolaniVLoguJeCelychMilisekund) {
    test::TestovaciHodiny hodiny;
    // The action holds a reference to the local clock while the catalogue belongs to the fixture,
    // so "pomaly" may be called only within this test.
    katalog.append(cteci("pomaly", [&hodiny](const MCPArgumenty&, MCPSber&) {
        // The clock is moved by 0.0027 s, that is 2.7 ms. Rounding would log 3 ms; dropping the
        // fraction logs 2.
        hodiny.posun(0.0027);
        return QStringLiteral("x");
    }));
    const test::TestovaciLog log;
    zavolej("pomaly");
    EXPECT_TRUE(log.nove().contains(QStringLiteral("MCP: pomaly ok (2 ms, ")))
        << log.nove().toStdString();
}

TEST_F(VolaniNastroje, RezimJenCistOdmitneZapisujiciNastrojAleNeCteci) {
    Nastaveni::domena().nastavLogickou(QStringLiteral("aiJenCist"), true);
    const QJsonObject v = zavolej("prejmenuj");
    // The refusal has to come before the action runs, since an error answer alone would not show
    // that nothing was changed.
    EXPECT_FALSE(spusten);
    EXPECT_TRUE(v.value("isError").toBool());
    EXPECT_TRUE(v.value("content").toArray().first().toObject().value("text").toString().startsWith(
        QStringLiteral("Kvelo is in read-only mode for AI (the user turned on \"AI smí přepisy jen "
                       "číst\" in Kvelo › Nastavení › Připojit k AI).")));
    // A refused call is recorded too, under its own result, so the log shows the attempt.
    EXPECT_EQ(posledniZaznam().vysledek, QStringLiteral("jen-cist"));
    EXPECT_EQ(posledniZaznam().nastroj, QStringLiteral("prejmenuj"));
    EXPECT_FALSE(zavolej("cte").value("isError").toBool());

    // The same catalogue works again once the setting is off, so the mode must be read at each
    // call and not remembered.
    Nastaveni::domena().nastavLogickou(QStringLiteral("aiJenCist"), false);
    EXPECT_EQ(json(zavolej("prejmenuj")),
              QStringLiteral(R"({"content":[{"text":"hotovo","type":"text"}],"isError":false})"));
    EXPECT_TRUE(spusten);
}

}  // namespace
}  // namespace kvelo
