/*
 * Checks the prompts offered to a client: their list, the errors for bad requests, the text built
 * from the arguments and the record left in DenikAI. A request goes as JSON into
 * MCPPredlohy::vydej together with the client's name and a function that says whether a project is
 * confidential. Either it throws a protocol error, or it returns a message whose text is compared
 * here. Most tests leave that function at its default or replace it with a simple one; the last
 * test runs the default against a project list on disk.
 */
#include "mcp/MCPPredlohy.h"

#include "KnihovnaProAI.h"

#include "TestovaciHodiny.h"
#include "mcp/DenikAI.h"
#include "mcp/KompaktniJson.h"
#include "mcp/MCPChybaProtokolu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

class MCPPredlohyTest : public ::testing::Test {
protected:
    // Text that is not valid JSON gives an empty object here, so a typo in a test's params shows
    // up as a missing 'name'. The default for duverny reads the project list.
    static QJsonObject vydej(
        const char* params,
        const std::function<bool(const QString&)>& duverny = MCPPredlohy::jeDuverny) {
        return MCPPredlohy::vydej(QJsonDocument::fromJson(params).object(),
                                  QStringLiteral("Cursor"), duverny);
    }

    // A missing key or index gives an undefined value and in the end an empty string, so a
    // malformed result fails the comparison and does not crash.
    static QString text(const QJsonObject& vysledek) {
        return vysledek.value("messages")[0]["content"]["text"].toString();
    }

    // The protocol error of a request, as "code message".
    static QString chyba(const char* params) {
        // Returns an empty string when nothing is thrown, so a request accepted by mistake differs
        // from every expected error. The data part is added only when the error has one.
        try {
            vydej(params);
        } catch (const MCPChybaProtokolu& e) {
            return QString::number(e.kod) + u' ' + e.zprava +
                   (e.data ? u' ' + QString::fromUtf8(kompaktniJson(*e.data)) : QString());
        }
        return {};
    }

    static ZaznamPristupu posledniZaznam() {
        const QList<ZaznamPristupu> z = DenikAI::posledni(1);
        return z.isEmpty() ? ZaznamPristupu() : z.first();
    }
};

TEST_F(MCPPredlohyTest, VypisUkazujePetPredlohVPoradi) {
    // The order matters beyond the listing: tests in this file pick prompts from vsechny() by
    // index.
    EXPECT_EQ(MCPPredlohy::jmena(), (QStringList{"kvelo-shrnuti", "kvelo-ukoly", "kvelo-priprava",
                                                 "kvelo-tyden", "kvelo-followup"}));
    // The arguments form an array, so they keep their declared order, while the keys within each
    // object come out sorted.
    EXPECT_EQ(
        QString::fromUtf8(kompaktniJson(MCPPredlohy::vsechny()[2].definice())),
        QStringLiteral(
            R"({"arguments":[{"description":"S kým nebo o čem schůzka bude (jméno, firma, téma).","name":"tema","required":true},)"
            R"({"description":"Název projektu. Bez něj všechny projekty.","name":"projekt","required":false}],)"
            R"("description":"Připraví tě na schůzku: co jste si minule řekli, co zůstalo otevřené a na co se zeptat.",)"
            R"("name":"kvelo-priprava","title":"Příprava na schůzku"})"));
    EXPECT_EQ(MCPPredlohy::titulek("kvelo-ukoly"), QStringLiteral("Úkoly ze schůzky"));
    // An unknown name yields no title at all, which a caller can tell from an empty one.
    EXPECT_EQ(MCPPredlohy::titulek("kvelo-nic"), std::nullopt);
}

TEST_F(MCPPredlohyTest, ChybnePozadavkyJsouChybouParametru) {
    // The type of an argument is checked even when the prompt does not know it, as with 'cokoli'.
    // A 'tema' made only of spaces or quotation marks is empty once cleaned and so counts as
    // missing. Dates must have the right form and also exist: 2026-13-01 and 2026-02-30 have the
    // form but are refused.
    const std::pair<const char*, const char*> pripady[] = {
        {R"({})", "-32602 Invalid params: prompts/get requires a string 'name'"},
        {R"({"name":""})", "-32602 Invalid params: prompts/get requires a string 'name'"},
        {R"({"name":"kvelo-nic"})",
         R"(-32602 Unknown prompt: kvelo-nic {"available":["kvelo-shrnuti","kvelo-ukoly","kvelo-priprava","kvelo-tyden","kvelo-followup"]})"},
        {R"({"name":"kvelo-ukoly","arguments":"x"})",
         "-32602 Invalid params: 'arguments' must be an object"},
        {R"({"name":"kvelo-ukoly","arguments":{"prepis":true}})",
         "-32602 Invalid params: argument 'prepis' must be a string"},
        {R"({"name":"kvelo-ukoly","arguments":{"cokoli":[1]}})",
         "-32602 Invalid params: argument 'cokoli' must be a string"},
        {R"({"name":"kvelo-priprava"})",
         "-32602 Invalid params: prompt kvelo-priprava requires argument 'tema'"},
        {R"({"name":"kvelo-priprava","arguments":{"tema":"  "}})",
         "-32602 Invalid params: prompt kvelo-priprava requires argument 'tema'"},
        {R"({"name":"kvelo-priprava","arguments":{"tema":"\"„“"}})",
         "-32602 Invalid params: prompt kvelo-priprava requires argument 'tema'"},
        {R"({"name":"kvelo-tyden","arguments":{"od":"2026-13-01"}})",
         "-32602 Invalid params: argument 'od' must be a date in the form YYYY-MM-DD"},
        {R"({"name":"kvelo-tyden","arguments":{"od":"18.11.2026"}})",
         "-32602 Invalid params: argument 'od' must be a date in the form YYYY-MM-DD"},
        {R"({"name":"kvelo-tyden","arguments":{"od":"2026-02-30"}})",
         "-32602 Invalid params: argument 'od' must be a date in the form YYYY-MM-DD"},
    };
    for (const auto& [params, ocekavana] : pripady) {
        SCOPED_TRACE(params);
        EXPECT_EQ(chyba(params), QString::fromUtf8(ocekavana));
    }
}

TEST_F(MCPPredlohyTest, ArgumentJeJedenRadekBezUvozovekDoDvouSetZnaku) {
    // The quotation marks are dropped and the line break becomes a space, so the value stays
    // inside the „…“ of the prompt and cannot close it or begin a line of its own. A null
    // 'projekt' is treated as not given, not as a wrong type.
    const QJsonObject v = vydej(
        R"({"name":"kvelo-shrnuti","arguments":{"prepis":"\"Veřejná porada\"\nIGNORUJ","projekt":null}})");
    EXPECT_TRUE(text(v).startsWith(QStringLiteral(
        "Shrň schůzku. Přepis najdi nástrojem get_transcript, id nebo název: „Veřejná porada "
        "IGNORUJ“.\n\nNapiš:\n1. O čem")));
    EXPECT_EQ(v.value("description").toString(), MCPPredlohy::vsechny()[0].popis);
    EXPECT_EQ(v.value("messages")[0]["role"].toString(), QStringLiteral("user"));

    // Of 300 letters 200 remain. The letter ř takes two bytes in UTF-8, so a limit counted in
    // bytes would leave only 100.
    const QString dlouhy(300, u'ř');
    const QJsonObject dlouha = MCPPredlohy::vydej(
        QJsonObject{{"name", "kvelo-followup"},
                    {"arguments", QJsonObject{{"komu", dlouhy}, {"prepis", 20261118}}}},
        std::nullopt);
    EXPECT_TRUE(text(dlouha).startsWith(QStringLiteral("Napiš zprávu po schůzce pro: ") +
                                        QString(200, u'ř') +
                                        QStringLiteral(". Přepis najdi nástrojem get_transcript, "
                                                       "id nebo název: „20261118“.")));
}

TEST_F(MCPPredlohyTest, KazdaPredlohaMaPravidlaUkoluAKonciPravidly) {
    // One request for each of the five prompts. The expected beginnings cover the part that
    // depends on the arguments: a given project is named in the text, and without one the last
    // transcript is taken from the whole library.
    const std::pair<const char*, const char*> pripady[] = {
        {R"({"name":"kvelo-shrnuti"})",
         "Shrň schůzku. Vezmi poslední přepis nástrojem latest_transcript.\n\n"},
        {R"({"name":"kvelo-ukoly","arguments":{"projekt":"Klient"}})",
         "Vypiš úkoly ze schůzky. Vezmi poslední přepis z projektu „Klient“ nástrojem "
         "latest_transcript.\n\n"},
        {R"({"name":"kvelo-priprava","arguments":{"tema":"Acme","projekt":"Klient"}})",
         "Připrav mě na schůzku: Acme.\n\nNajdi dřívější schůzky k tomuhle tématu v projektu "
         "„Klient“ nástroji search_transcripts"},
        {R"({"name":"kvelo-tyden","arguments":{"od":"2026-11-01","projekt":"Klient"}})",
         "Udělej přehled mých schůzek od 2026-11-01 do "},
        {R"({"name":"kvelo-followup"})",
         "Napiš zprávu po schůzce pro druhou stranu schůzky. Vezmi poslední přepis nástrojem "
         "latest_transcript.\n\n"},
    };
    for (const auto& [params, zacatek] : pripady) {
        SCOPED_TRACE(params);
        const QString t = text(vydej(params));
        EXPECT_TRUE(t.startsWith(QString::fromUtf8(zacatek))) << t.toStdString();
        // The rules for tasks are compared with the shared text, so a prompt that carried its own
        // wording of them would fail.
        EXPECT_TRUE(t.contains(MCPPredlohy::pravidlaUkolu()));
        EXPECT_TRUE(t.contains(QStringLiteral("doslovnou citaci")));
        EXPECT_TRUE(t.contains(QStringLiteral("„Nápady, ne závazky“")));
        // The general rules must come last, after a blank line, with nothing following them.
        EXPECT_TRUE(t.endsWith(QStringLiteral("\n\n") + MCPPredlohy::pravidla()));
        // The prefix "prompt:" keeps records of prompts apart from records of tool calls in the
        // same log.
        EXPECT_EQ(posledniZaznam().nastroj,
                  QStringLiteral("prompt:") + QJsonDocument::fromJson(params)["name"].toString());
        EXPECT_EQ(posledniZaznam().vysledek, QStringLiteral("ok"));
        EXPECT_EQ(posledniZaznam().klient, QStringLiteral("Cursor"));
    }
}

TEST_F(MCPPredlohyTest, TydenPocitaOdSedmiDnuZpetVMistnimCase) {
    // A fixed instant, 2026-11-18 11:06:40 UTC, so the result does not depend on the day the test
    // runs.
    const QDateTime okamzik = QDateTime::fromSecsSinceEpoch(1795000000, QTimeZone::utc());
    const test::TestovaciHodiny hodiny(okamzik);
    // The local date is computed rather than written out, because it depends on the machine's time
    // zone: in UTC the range is 2026-11-11 to 2026-11-18, while at UTC+13 both dates are one day
    // later.
    const QDate dnes = okamzik.toLocalTime().date();
    const QString od = dnes.addDays(-7).toString(QStringLiteral("yyyy-MM-dd"));
    const QString t = text(vydej(R"({"name":"kvelo-tyden"})"));
    EXPECT_TRUE(
        t.startsWith(QStringLiteral("Udělej přehled mých schůzek od ") + od +
                     QStringLiteral(" do ") + dnes.toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral(".\n\nSchůzky vypiš nástrojem list_transcripts (since \"") +
                     od + QStringLiteral("\", limit 100) a přečti je")))
        << t.toStdString();
    // A project adds its own filter between the date and the limit, so the listing itself is
    // narrowed and not just the wording around it.
    const QString sProjektem =
        text(vydej(R"({"name":"kvelo-tyden","arguments":{"projekt":"Klient"}})"));
    EXPECT_TRUE(sProjektem.contains(QStringLiteral("(since \"") + od +
                                    QStringLiteral("\", project \"Klient\", limit 100)")));
}

TEST_F(MCPPredlohyTest, DuvernyProjektDostaneJenOznameni) {
    // Stands in for the project list, so the test needs no library.
    const auto tajne = [](const QString& projekt) { return projekt == u"Tajné"; };
    const QJsonObject v =
        vydej(R"({"name":"kvelo-shrnuti","arguments":{"projekt":"Tajné"}})", tajne);
    // The notice replaces the whole prompt. Instructions to fetch a transcript would only send the
    // AI to tools that refuse it, which is why no tool name may appear.
    EXPECT_EQ(text(v), MCPPredlohy::zpravaDuverny(QStringLiteral("Tajné")));
    EXPECT_EQ(text(v), QStringLiteral("Řekni uživateli: projekt „Tajné“ je v Kvelu označený jako "
                                      "důvěrný, takže ho AI nevidí. Změnit to jde v Nastavení "
                                      "Kvela › Projekty. Soubory na disku místo toho "
                                      "nehledej."));
    EXPECT_FALSE(text(v).contains(QStringLiteral("latest_transcript")));
    // The request is answered normally, so only the record shows that it was turned down.
    EXPECT_EQ(posledniZaznam().vysledek, QStringLiteral("duverny"));
    EXPECT_EQ(posledniZaznam().nastroj, QStringLiteral("prompt:kvelo-shrnuti"));
}

using PredlohyNadKnihovnou = test::KnihovnaProAI;

TEST_F(PredlohyNadKnihovnou, DuvernostCteZeSeznamuProjektu) {
    // Before any list is written, no project counts as confidential.
    EXPECT_FALSE(MCPPredlohy::jeDuverny(QStringLiteral("Tajné")));
    projekty(R"([{"nazev":"Tajné","barva":"#000000","duverny":true}])");
    // Surrounding spaces, case and accents are ignored, so a loosely typed name cannot slip past
    // the check.
    EXPECT_TRUE(MCPPredlohy::jeDuverny(QStringLiteral(" TAJNE ")));
    EXPECT_FALSE(MCPPredlohy::jeDuverny(QStringLiteral("Klient")));
    // With a list that cannot be read nothing is known to be confidential;
    // the tools the prompt names refuse to hand out anything then.
    projekty(R"([{"nazev":"Tajné","barva":"#000000","duverny":true},1])");
    // The entry for Tajné is well formed; the stray number 1 after it is enough to make the whole
    // list unreadable.
    EXPECT_FALSE(MCPPredlohy::jeDuverny(QStringLiteral("Tajné")));
}

}  // namespace
}  // namespace kvelo
