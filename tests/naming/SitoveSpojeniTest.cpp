#include "naming/SitoveSpojeni.h"

#include "Cekani.h"
#include "ServerPojmenovani.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvelo {
namespace {

using test::limitOdpovedi;
using test::ServerPojmenovani;

TEST(SitoveSpojeniTest, PostsJsonAndReadsStatusBodyAndRetryAfter) {
    ServerPojmenovani server(QJsonArray{
        QJsonObject{{"status", 200}, {"body", QJsonObject{{"nazev", "Porada"}}}},
        QJsonObject{{"status", 503},
                    {"retry_after", "120"},
                    {"body", QJsonObject{{"chyba", QJsonObject{{"kod", "SLUZBA_VYPNUTA"}}}}}},
        QJsonObject{{"status", 200}, {"raw", "<html>"}, {"retry_after", "Wed, 21 Oct 2026"}},
    });
    ASSERT_TRUE(server.zaklad().port() > 0);
    SitoveSpojeni spojeni(server.zaklad());
    const QJsonObject telo{{"prepis", "Já: ahoj"}};

    const auto prvni = spojeni.posli("pojmenuj", telo, limitOdpovedi);
    ASSERT_TRUE(prvni);
    EXPECT_EQ(prvni->http, 200);
    EXPECT_EQ(prvni->json.value("nazev").toString(), "Porada");
    EXPECT_EQ(prvni->retryAfter, std::nullopt);

    const auto druha = spojeni.posli("pojmenuj", telo, limitOdpovedi);
    ASSERT_TRUE(druha);
    EXPECT_EQ(druha->http, 503);
    EXPECT_EQ(druha->kodChyby(), "SLUZBA_VYPNUTA");
    EXPECT_EQ(druha->retryAfter, 120);

    const auto treti = spojeni.posli("pojmenuj", telo, limitOdpovedi);
    ASSERT_TRUE(treti);
    EXPECT_TRUE(treti->json.isEmpty()) << "a body that is not JSON reads as empty";
    EXPECT_EQ(treti->retryAfter, std::nullopt) << "an HTTP date is not read";

    const auto pozadavky = server.pozadavky();
    ASSERT_EQ(pozadavky.size(), 3);
    EXPECT_EQ(pozadavky[0].value("path").toString(), "/api/v1/pojmenuj");
    EXPECT_EQ(pozadavky[0].value("content_type").toString(), "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(pozadavky[0].value("body").toString().toUtf8()).object(),
              telo);
}

// A redirect would carry the transcript to another host: it is never
// followed, whether it points back to the service or elsewhere, and the
// request counts as unanswered.
TEST(SitoveSpojeniTest, RedirectsAreNeverFollowed) {
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        // The first answer points back at the same loopback service, so a
        // followed redirect shows up there as a second request.
        ServerPojmenovani server(
            QJsonArray{QJsonObject{{"status", status}, {"location", "/api/v1/jinam"}},
                       QJsonObject{{"status", 200}, {"body", QJsonObject{{"nazev", "Porada"}}}}});
        SitoveSpojeni spojeni(server.zaklad());
        EXPECT_EQ(spojeni.posli("pojmenuj", QJsonObject{{"prepis", "Já: tajné"}}, limitOdpovedi),
                  std::nullopt);
        const auto pozadavky = server.pozadavky();
        ASSERT_EQ(pozadavky.size(), 1);
        EXPECT_EQ(pozadavky[0].value("path").toString(), "/api/v1/pojmenuj");
    }
}

// An answer longer than any title needs is not read on: the request ends
// and the body counts as no JSON object, which names the transcript locally.
// (Read whole, the endless answer filled the memory.)
TEST(SitoveSpojeniTest, AnEndlessAnswerIsCutOffAndReadsAsNoObject) {
    ServerPojmenovani server(QJsonArray{QJsonObject{{"endless", R"({"nazev":")"}}});
    SitoveSpojeni spojeni(server.zaklad());
    const auto odpoved =
        spojeni.posli("pojmenuj", QJsonObject{{"prepis", "Já: ahoj"}}, limitOdpovedi);
    ASSERT_TRUE(odpoved);
    EXPECT_EQ(odpoved->http, 200);
    EXPECT_TRUE(odpoved->json.isEmpty());
    EXPECT_EQ(ServerKvelo::vyhodnot(odpoved, {}),
              VysledekPojmenovani::offline("server vrátil odpověď bez názvu"));
}

// A service that never ends a header line, its header block, its body or a
// chunk-size line meets a limit of the client: the request ends as soon as
// the limit is passed, long before the service has sent 16 MB, and the
// connection is closed under it. A header that never ends is no answer; a
// body that never ends is one without a JSON object.
TEST(SitoveSpojeniTest, AnswersWithoutEndMeetALimitAndTheConnectionCloses) {
    struct Pripad {
        const char* druh;
        bool odpoved;
    };
    for (const Pripad& p : {Pripad{"radek", false}, Pripad{"pole", false}, Pripad{"telo", true},
                            Pripad{"usek", false}}) {
        SCOPED_TRACE(p.druh);
        ServerPojmenovani server(QJsonArray{QJsonObject{{"hostile", p.druh}}});
        SitoveSpojeni spojeni(server.zaklad());
        const auto odpoved =
            spojeni.posli("pojmenuj", QJsonObject{{"prepis", "Já: ahoj"}}, limitOdpovedi);
        EXPECT_EQ(odpoved.has_value(), p.odpoved);
        if (odpoved) {
            EXPECT_EQ(odpoved->http, 200);
            EXPECT_TRUE(odpoved->json.isEmpty());
        }
        ASSERT_TRUE(test::dockej([&] { return !server.konceNepratelskych().isEmpty(); }));
        const QJsonObject konec = server.konceNepratelskych().first();
        EXPECT_TRUE(konec.value("zaveseno").toBool()) << "the connection stayed open";
        EXPECT_LT(konec.value("odeslano").toDouble(), 16 << 20);
    }
}

TEST(SitoveSpojeniTest, AServiceThatNeverAnswersGivesNothingAfterTheLimit) {
    ServerPojmenovani server(QJsonArray{QJsonObject{{"never", true}}});
    SitoveSpojeni spojeni(server.zaklad());
    EXPECT_EQ(spojeni.posli("pojmenuj", {}, 0.5), std::nullopt);
}

TEST(SitoveSpojeniTest, NoServiceAnswersNothing) {
    SitoveSpojeni spojeni(QUrl("http://127.0.0.1:9/api/v1"));
    EXPECT_EQ(spojeni.posli("pojmenuj", {}, 2), std::nullopt);
}

TEST(SitoveSpojeniTest, TestBuildsReachOnlyThisMachine) {
    const std::vector<std::pair<const char*, bool>> pripady = {
        {"http://127.0.0.1:8080/api/v1", true},
        {"http://localhost:8080/api/v1", true},
        {"http://[::1]:8080/api/v1", true},
        {"http://10.0.0.1/api/v1", false},
        {"https://pojmenovani.example/api/v1", false},
    };
    for (const auto& [adresa, povolena] : pripady) {
        SCOPED_TRACE(adresa);
        ::setenv("KVELO_TEST_POJMENOVANI_URL", adresa, 1);
        EXPECT_EQ(SitoveSpojeni::zaklad().has_value(), povolena);
    }
    ::unsetenv("KVELO_TEST_POJMENOVANI_URL");
    EXPECT_EQ(SitoveSpojeni::zaklad(), std::nullopt);
}

}  // namespace
}  // namespace kvelo
