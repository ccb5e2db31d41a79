#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPNastroje.h"
#include "selftest/PruvodceSamotest.h"
#include "selftest/SamotestPovoleni.h"
#include "selftest/SamotestZapojeni.h"
#include "selftest/Samotesty.h"
#include "selftest/SamotestyJadra.h"
#include "wizard/PruvodceOhlas.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kvelo {
namespace {

struct Vystup {
    int kod = -1;
    QStringList radky;
};

Vystup spust(const QList<Samotesty::Sada>& sady) {
    Vystup v;
    v.kod = Samotesty::spust(sady, [&](const QString& radek) { v.radky.append(radek); });
    return v;
}

// Two failing suites among passing ones: their lines come in suite order and
// within a suite in check order, each behind its own prefix, and nothing
// else is printed.
TEST(Samotesty, SelhaniVPoradiSadAKontrol) {
    QStringList poradi;
    const auto sada = [&](const QString& predpona, QStringList selhani) {
        return Samotesty::Sada{predpona, [&poradi, predpona, selhani] {
                                   poradi.append(predpona);
                                   return selhani;
                               }};
    };
    const Vystup v = spust({
        sada(QStringLiteral("Model: "), {}),
        sada(QStringLiteral("Řízení: "),
             {QStringLiteral("ikona: nečinná"), QStringLiteral("ukončení: restart")}),
        sada(QStringLiteral("Projekty: "), {}),
        sada(QStringLiteral("MCP: "), {QStringLiteral("jen číst: seznam nástrojů []")}),
    });
    EXPECT_EQ(v.kod, 1);
    EXPECT_EQ(v.radky, (QStringList{QStringLiteral("✗ Řízení: ikona: nečinná"),
                                    QStringLiteral("✗ Řízení: ukončení: restart"),
                                    QStringLiteral("✗ MCP: jen číst: seznam nástrojů []")}));
    EXPECT_EQ(poradi, (QStringList{QStringLiteral("Model: "), QStringLiteral("Řízení: "),
                                   QStringLiteral("Projekty: "), QStringLiteral("MCP: ")}));
}

TEST(Samotesty, BezSelhaniJedenRadek) {
    const Vystup v = spust({{QStringLiteral("Model: "), [] { return QStringList(); }}});
    EXPECT_EQ(v.kod, 0);
    EXPECT_EQ(v.radky, QStringList{QStringLiteral("Všechny samotesty prošly.")});
}

// A suite that throws instead of reporting has failed; the suites after it
// still run.
TEST(Samotesty, VyjimkaJeSelhaniSady) {
    bool dalsiBezela = false;
    const Vystup v = spust({
        {QStringLiteral("Model: "), []() -> QStringList { throw std::runtime_error("disk"); }},
        {QStringLiteral("Projekty: "),
         [&] {
             dalsiBezela = true;
             return QStringList();
         }},
    });
    EXPECT_EQ(v.kod, 1);
    EXPECT_EQ(v.radky, QStringList{QStringLiteral("✗ Model: výjimka: disk")});
    EXPECT_TRUE(dalsiBezela);
}

void ocekavejProslou(const QStringList& selhani) {
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
}

// Every suite of the runner's table passes on this build, in the test's own
// separated folders.
TEST(Samotesty, Model) {
    ocekavejProslou(samotestModelu());
}

TEST(Samotesty, Migrace) {
    ocekavejProslou(samotestMigrace());
}

TEST(Samotesty, OdlozeneSoubory) {
    ocekavejProslou(samotestOdlozenych());
}

TEST(Samotesty, Povoleni) {
    ocekavejProslou(samotestPovoleni());
}

// A decision that counts a computer sound it cannot tell as missing would
// prompt on every start for ever; the suite names exactly that rule.
TEST(Samotesty, PovoleniPoznajiNeznamyZvukJakoChybejici) {
    const auto neznamyChybi = [](KontrolaPovoleni::Stav stav, bool stavajici, bool dokoncen,
                                 bool poMigraci, bool zavren) {
        if (!stav.zvuk) {
            stav.zvuk = PruvodcePovoleni::nezjisteno;
        }
        return KontrolaPovoleni::vyhodnot(stav, stavajici, dokoncen, poMigraci, zavren);
    };
    EXPECT_EQ(samotestPovoleni(neznamyChybi),
              QStringList{QStringLiteral("stav zvuku nejde zjistit: nevyzývat donekonečna")});
}

// The guide's suite hears the guide through the announcement sender it
// installs; afterwards the sender in place before is back and has heard
// nothing of the suite's walks.
TEST(Samotesty, Pruvodce) {
    QStringList slysel;
    PruvodceOhlas::posli = [&slysel](const QString& t) { slysel.append(t); };
    ocekavejProslou(PruvodceSamotest::spust());
    ASSERT_TRUE(PruvodceOhlas::posli);
    PruvodceOhlas::posli(QStringLiteral("konec"));
    PruvodceOhlas::posli = {};
    EXPECT_EQ(slysel, QStringList{QStringLiteral("konec")});
}

TEST(Samotesty, Zapojeni) {
    ocekavejProslou(samotestZapojeni());
}

TEST(Samotesty, Aktualizace) {
    ocekavejProslou(samotestAktualizaci());
}

TEST(Samotesty, OddelenaData) {
    ocekavejProslou(samotestOddelenychDat());
}

TEST(Samotesty, Rizeni) {
    ocekavejProslou(samotestRizeni());
}

TEST(Samotesty, Projekty) {
    ocekavejProslou(samotestProjektu());
}

TEST(Samotesty, MCPJenCist) {
    ocekavejProslou(MCPServer::samotestJenCist());
}

TEST(Samotesty, MCPKontroly) {
    ocekavejProslou(MCPServer::samotestKontroly());
}

// A get_transcript that answers a hidden id otherwise than a missing one
// gives away that the transcript exists: the access suite must say so.
TEST(Samotesty, MCPKontrolyPoznajiProzrazeneId) {
    QList<MCPNastroj> nastroje = MCPNastroje::vsechny();
    for (MCPNastroj& n : nastroje) {
        if (n.jmeno == QStringLiteral("get_transcript")) {
            n.akce = [puvodni = n.akce](const MCPArgumenty& a, MCPSber& sber) -> QString {
                if (a.text(QStringLiteral("id")) == QStringLiteral("20261102-100000")) {
                    throw MCPChybaNastroje(QStringLiteral("This transcript is hidden."));
                }
                return puvodni(a, sber);
            };
        }
    }
    const QStringList selhani = MCPServer::samotestKontroly(nastroje);
    EXPECT_TRUE(selhani.contains(
        QStringLiteral("odpověď na důvěrné id se liší od odpovědi na neexistující id")))
        << selhani.join(u'\n').toStdString();
}

}  // namespace
}  // namespace kvelo
