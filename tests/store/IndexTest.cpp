#include "store/Index.h"

#include "core/Cesty.h"
#include "store/Sklad.h"

#include "SkladNaDisku.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

namespace kvelo {
namespace {

using test::u;

class IndexTest : public test::SkladNaDisku {
protected:
    QString index() const {
        return QString::fromUtf8(test::prectiSoubor(vKnihovne(u("INDEX.md"))));
    }
};

// Saves that leave the index to the background writer do not wait for it;
// the requests made meanwhile collapse into rewrites that end with the last
// change, and dopisIndex waits for that.
TEST_F(IndexTest, ADeferredRewriteEndsWithTheLastChange) {
    Sklad::uloz(novy(u("Původní")));
    ASSERT_TRUE(index().contains(u("Původní")));
    {
        // The writer works under the store's lock: held here, it cannot
        // start, and a save that waited for the index would not return.
        const Sklad::Drzeni drzeni;
        const Sklad::OdlozeniIndexu odlozeni;
        for (const QString& nazev : {u("První"), u("Druhá"), u("Poslední")}) {
            Sklad::uloz(novy(nazev));
        }
        EXPECT_FALSE(index().contains(u("Poslední")));
    }
    Sklad::dopisIndex();
    for (const QString& nazev : {u("Původní"), u("První"), u("Druhá"), u("Poslední")}) {
        EXPECT_TRUE(index().contains(nazev)) << nazev.toStdString();
    }
    // Without the deferral the save writes the index itself.
    Sklad::uloz(novy(u("Hned")));
    EXPECT_TRUE(index().contains(u("Hned")));
}

// At the application's quit the background writer writes the rewrite
// asked before, then ends; a rewrite asked afterwards is written at once by
// the save. In a process of its own: the writer serves the whole process.
TEST_F(IndexTest, TheQuitWritesTheLastChangeAndLaterOnesAreWrittenAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            {
                const Sklad::Drzeni drzeni;
                const Sklad::OdlozeniIndexu odlozeni;
                Sklad::uloz(novy(u("Před koncem")));
            }
            Sklad::ukonciIndex();
            const bool pred = index().contains(u("Před koncem"));
            {
                const Sklad::OdlozeniIndexu odlozeni;
                Sklad::uloz(novy(u("Po konci")));
            }
            const bool po = index().contains(u("Po konci"));
            std::exit(pred && po ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(IndexTest, ListsWhatAIMaySeeAsATable) {
    Prepis a = novy(u("A | B"), u("Nezařazeno"), u("20261118-143000"));
    a.url = u("/k/Nezařazeno/2026-11-18 1430 A - B.md");
    a.delka = 3900;
    Prepis tajny = novy(u("Tajné"), u("Klient"), u("20261118-150000"));
    tajny.url = u("/k/Klient/t.md");
    Prepis b = novy(u("Porada"), u("Práce"), u("20261117-090000"));
    b.url = u("/k/Práce/2026/b.md");
    b.datum = QDateTime(QDate(2026, 11, 17), QTime(9, 5));
    b.delka = 45;

    const QString text = Sklad::indexText(
        {a, tajny, b}, KontrolaAI::Stav::ok({KontrolaAI::klic(u("KLIENT"))}), u("/k"));

    EXPECT_EQ(
        text,
        u("# Přepisy schůzek\n"
          "\n"
          "Automaticky generováno aplikací Kvelo. Celkem 2 přepisy.\n"
          "\n"
          "| Datum | Projekt | Název | Délka | Soubor |\n"
          "|---|---|---|---|---|\n"
          "| 18. 11. 2026 14:30 | Nezařazeno | A / B | 1 h 5 min | "
          "[20261118-143000](Nezařazeno/2026-11-18%201430%20A%20-%20B.md) |\n"
          "| 17. 11. 2026 9:05 | Práce | Porada | 45 s | [20261117-090000](Práce/2026/b.md) |\n"));
}

// The count takes the Czech form of its noun: one, two to four, and the
// rest.
TEST_F(IndexTest, TheCountTakesTheCzechPluralOfItsNumber) {
    const std::pair<int, const char*> pripady[] = {
        {0, "Celkem 0 přepisů."}, {1, "Celkem 1 přepis."},  {2, "Celkem 2 přepisy."},
        {4, "Celkem 4 přepisy."}, {5, "Celkem 5 přepisů."}, {21, "Celkem 21 přepisů."},
    };
    for (const auto& [pocet, veta] : pripady) {
        QList<Prepis> prepisy;
        for (int i = 0; i < pocet; ++i) {
            Prepis p = novy(u("P") + QString::number(i), u("Práce"));
            p.url = u("/k/Práce/") + p.id + u(".md");
            prepisy.append(p);
        }
        const QString text = Sklad::indexText(prepisy, KontrolaAI::Stav::ok({}), u("/k"));
        EXPECT_TRUE(text.contains(u("generováno aplikací Kvelo. ") + u(veta)))
            << text.toStdString();
    }
}

TEST_F(IndexTest, AnUnreadableProjectListShowsAINothing) {
    const QString text =
        Sklad::indexText({novy(u("A"))}, KontrolaAI::Stav::necitelneStav(), u("/k"));
    EXPECT_TRUE(text.contains(u("Celkem 0 přepisů.")));
    EXPECT_TRUE(text.endsWith(u("|---|---|---|---|---|\n")));
}

TEST_F(IndexTest, TheIndexFileFollowsTheProjectList) {
    Sklad::uloz(novy(u("Veřejné"), u("Práce")));
    const Prepis tajny = Sklad::uloz(novy(u("Tajné"), u("Klient")));
    const QString index = vKnihovne(u("INDEX.md"));
    EXPECT_TRUE(test::prectiSoubor(index).contains("Celkem 2 přepisy."));

    test::zapisSoubor(Cesty::projektyJSON(), R"([{"nazev": "Klient", "duverny": true}])");
    Sklad::generujIndex();
    EXPECT_TRUE(test::prectiSoubor(index).contains("Celkem 1 přepis."));
    EXPECT_FALSE(test::prectiSoubor(index).contains(tajny.id.toUtf8()));

    test::zapisSoubor(Cesty::projektyJSON(),
                      R"([{"nazev": "Klient", "duverny": true}, {"nazev": 5}])");
    Sklad::generujIndex();
    EXPECT_TRUE(test::prectiSoubor(index).contains("Celkem 0 přepisů."));

    test::zapisSoubor(Cesty::projektyJSON(), "nejde o JSON");
    Sklad::generujIndex();
    EXPECT_TRUE(test::prectiSoubor(index).contains("Celkem 0 přepisů."));
}

// A link placed in a visible project to a confidential transcript, or to a
// file outside the library, is hidden from AI clients, so the index that
// they read as files must not list it either.
TEST_F(IndexTest, LinksAreListedAsAIClientsSeeThem) {
    test::zapisSoubor(Cesty::projektyJSON(), R"([{"nazev": "Klient", "duverny": true}])");
    const Prepis verejny = Sklad::uloz(novy(u("Veřejné"), u("Práce")));
    const Prepis tajny = Sklad::uloz(novy(u("Tajná porada"), u("Klient")));
    const QString venku =
        test::TestovaciDomov::aktualni().novaSlozka(u("venku")) + u("/2026-11-18 1430 Cizí.md");
    test::zapisSoubor(venku, novy(u("Cizí"), u("Práce")).markdown().toUtf8());
    const QByteArray cil = QFile::encodeName(tajny.url);
    ASSERT_EQ(
        ::symlink(cil.constData(), QFile::encodeName(vKnihovne(u("Práce/odkaz.md"))).constData()),
        0);
    ASSERT_EQ(
        ::link(cil.constData(), QFile::encodeName(vKnihovne(u("Práce/kopie.md"))).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(venku).constData(),
                        QFile::encodeName(vKnihovne(u("Práce/cizi.md"))).constData()),
              0);

    Sklad::generujIndex();

    const QString index = QString::fromUtf8(test::prectiSoubor(vKnihovne(u("INDEX.md"))));
    EXPECT_TRUE(index.contains(u("Celkem 1 přepis."))) << index.toStdString();
    EXPECT_TRUE(index.contains(verejny.id));
    EXPECT_FALSE(index.contains(u("Tajná porada")));
    EXPECT_FALSE(index.contains(u("Cizí")));
}

}  // namespace
}  // namespace kvelo
