#include "store/KontrolaAI.h"

#include "core/Cesty.h"
#include "store/KontrolaAITexty.h"

#include "SkladNaDisku.h"

namespace kvelo {
namespace {

using test::u;

class KontrolaAITest : public test::SkladNaDisku {};

TEST_F(KontrolaAITest, NamesOfOneProjectShareOneKey) {
    const QString klic = KontrolaAI::klic(u("Důvěrné"));
    for (const char* jmeno : {"Důvěrné", "Du\u030Cve\u030Crne\u0301", "DŮVĚRNÉ", "duverne",
                              "  duverne\t", "ＤＵＶＥＲＮＥ"}) {
        SCOPED_TRACE(jmeno);
        EXPECT_EQ(KontrolaAI::klic(u(jmeno)), klic);
    }
    EXPECT_EQ(KontrolaAI::klic(u("Klient/Archiv")), KontrolaAI::klic(u("Klient-Archiv")));
    EXPECT_EQ(KontrolaAI::klic(u("")), KontrolaAI::klic(u("Bez názvu")));
    EXPECT_NE(KontrolaAI::klic(u("Klient")), KontrolaAI::klic(u("Klienti")));
}

TEST_F(KontrolaAITest, TheStateComesFromTheProjectList) {
    const QSet<QString> a{KontrolaAI::klic(u("A"))};
    struct Pripad {
        const char* jmeno;
        std::optional<QByteArray> soubor;
        KontrolaAI::Stav stav;
    };
    const std::vector<Pripad> pripady = {
        {"missing", std::nullopt, KontrolaAI::Stav::ok({})},
        {"blank", QByteArray(" \n"), KontrolaAI::Stav::ok({})},
        {"older list without the flag", QByteArray(R"([{"nazev": "A"}])"),
         KontrolaAI::Stav::ok({})},
        {"confidential", QByteArray(R"([{"nazev": "A", "duverny": true}, {"nazev": "B"}])"),
         KontrolaAI::Stav::ok(a)},
        {"open", QByteArray(R"([{"nazev": "A", "duverny": false}])"), KontrolaAI::Stav::ok({})},
        {"a text counts as confidential", QByteArray(R"([{"nazev": "A", "duverny": "ano"}])"),
         KontrolaAI::Stav::ok(a)},
        {"null counts as confidential", QByteArray(R"([{"nazev": "A", "duverny": null}])"),
         KontrolaAI::Stav::ok(a)},
        {"an entry unreadable", QByteArray(R"([{"nazev": "A", "duverny": true}, {"x": 1}])"),
         KontrolaAI::Stav::necitelneStav()},
        {"no list", QByteArray(R"({"nazev": "A"})"), KontrolaAI::Stav::necitelneStav()},
        {"not JSON", QByteArray("[{"), KontrolaAI::Stav::necitelneStav()},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.jmeno);
        QFile::remove(Cesty::projektyJSON());
        if (pripad.soubor) {
            test::zapisSoubor(Cesty::projektyJSON(), *pripad.soubor);
        }
        EXPECT_EQ(KontrolaAI::stav(), pripad.stav);
    }
}

TEST_F(KontrolaAITest, FiltersTranscriptsPathsAndProjects) {
    const QSet<QString> duverne{KontrolaAI::klic(u("klient"))};
    const std::vector<std::pair<const char*, bool>> cesty = {
        {"/k/klient/archiv/a.md", true},
        {"/k/KLIENT/a.md", true},
        {"/jinde/KLIENT/a.md", false},
        {"/k", false},
        {"/k/", false},
        {"/k/klienti/a.md", false},
        {"/kk/klient/a.md", false},
    };
    for (const auto& [cesta, uvnitr] : cesty) {
        SCOPED_TRACE(cesta);
        EXPECT_EQ(KontrolaAI::jeVDuvernem(u(cesta), u("/k"), duverne), uvnitr);
        EXPECT_FALSE(KontrolaAI::jeVDuvernem(u(cesta), u("/k"), {}));
    }

    const QList<Prepis> prepisy = {novy(u("1"), u("Práce")), novy(u("2"), u("Klient")),
                                   novy(u("3"), u("Nezařazeno"))};
    const QList<Prepis> viditelne = KontrolaAI::viditelne(prepisy, duverne);
    ASSERT_EQ(viditelne.size(), 2);
    EXPECT_EQ(viditelne[0].nazev, u("1"));
    EXPECT_EQ(viditelne[1].nazev, u("3"));
    EXPECT_EQ(KontrolaAI::viditelne(prepisy, {}), prepisy);

    Projekt verejny{u("Práce")};
    Projekt tajny{u("Zeta")};
    tajny.duverny = true;
    Projekt tajny2{u("Alfa")};
    tajny2.duverny = true;
    EXPECT_EQ(KontrolaAI::katalogProCloud({tajny, verejny, tajny2}), QList<Projekt>{verejny});
    EXPECT_EQ(KontrolaAI::nazvyDuvernych({tajny, verejny, tajny2}),
              (QStringList{u("Alfa"), u("Zeta")}));
}

TEST_F(KontrolaAITest, NamesTheConfidentialProjectsInOneSentence) {
    EXPECT_EQ(KontrolaAITexty::duverne({u("A")}), u("AI nevidí důvěrný projekt A."));
    EXPECT_EQ(KontrolaAITexty::duverne({u("A"), u("B"), u("C")}),
              u("AI nevidí důvěrné projekty A, B a\u00A0C."));
    EXPECT_EQ(Vycet::spoj({}), QString());
    EXPECT_EQ(Vycet::spoj({u("A"), u("B")}), u("A a\u00A0B"));
}

}  // namespace
}  // namespace kvelo
