/*
 * Checks how a list of transcripts is filtered, ordered and grouped by day, and how the folded
 * search texts behind it are cached. The searches in memory build records with prepis, pass them
 * through knViditelne with ted as the present moment and compare the ids that come back, so one
 * comparison covers both the choice and the order. The fixture at the end saves a real record and
 * searches what Knihovna lists. There an edit on disk is searched after obnov has read the library
 * again.
 */
#include "library/KNDotaz.h"

#include "store/Knihovna.h"
#include "store/Sklad.h"

#include "PrepisySeznamu.h"
#include "SkladNaDisku.h"

#include <gtest/gtest.h>

#include <time.h>

namespace kvelo {
namespace {

using test::ids;
using test::prepis;
using test::ted;
using test::u;

class KNDotazTest : public ::testing::Test {
protected:
    // Runs one query and reduces the result to ids in display order. The defaults, every section
    // and newest first, let a case name just the part it tests.
    QStringList hledej(const QList<Prepis>& prepisy, const QString& hledani,
                       std::optional<KNSekce> sekce = KNSekce::vsechny(),
                       KNRazeni razeni = KNRazeni::nejnovejsi) {
        KNDotaz dotaz{std::move(sekce), hledani, razeni};
        return ids(knViditelne(prepisy, dotaz, ted, cache_));
    }

    // Shared by the searches of one test, so a text left over from an earlier search would show up
    // in the next. GoogleTest builds a new fixture for each test, which starts the cache empty.
    KNHledaciText cache_;
};

TEST_F(KNDotazTest, SearchFoldsCaseAndDiacriticsAndNeedsEveryWord) {
    Prepis kun = prepis(QStringLiteral("a"), u("Žluťoučký kůň"));
    Prepis porada = prepis(QStringLiteral("b"), u("Porada týmu"));
    porada.popis = u("Plán na prosinec");
    Prepis jinde = prepis(QStringLiteral("c"), u("Schůzka"), ted, u("Radnice"));
    const QList<Prepis> vse = {kun, porada, jinde};
    struct Pripad {
        const char* hledani;
        QStringList nalezeno;
    };
    // Words are matched one by one, in any order and as parts of words: "rad" finds b through
    // "Porada" and c through its project "Radnice". The words of "tymu plan" may come from
    // different fields, here the title and the description.
    const Pripad pripady[] = {
        {"zlutoucky KUN", {"a"}},
        {"kůň žluť", {"a"}},
        {"rad", {"b", "c"}},       // inside a longer word, and the project name
        {"   ", {"a", "b", "c"}},  // a blank query filters nothing
        {"\t\n", {"a", "b", "c"}},
        {"prosinec PORADA", {"b"}},  // title and description
        {"zoom", {}},                // the application is not searched
        {"mac", {}},                 // nor the source
        {"tymu plan", {"b"}},
        {"tymuplan", {}},                // never across two fields
        {"dobry den", {"a", "b", "c"}},  // the body
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.hledani);
        EXPECT_EQ(hledej(vse, u(p.hledani)), p.nalezeno);
    }
}

TEST_F(KNDotazTest, SectionsFilterBeforeTheSearch) {
    // The records sit on both sides of the limits: a day ahead, today, and six and seven days
    // back. The project name "Nezařazeno" on dnes has to count as having no project, just like the
    // empty one on zitra.
    const QList<Prepis> vse = {
        prepis(QStringLiteral("zitra"), u("Zítra"), ted.addDays(1)),
        prepis(QStringLiteral("dnes"), u("Dnes"), ted, u("Nezařazeno")),
        prepis(QStringLiteral("sest"), u("Před šesti dny"), ted.addDays(-6), u("A")),
        prepis(QStringLiteral("sedm"), u("Před sedmi dny"), ted.addDays(-7), u("B")),
    };
    struct Pripad {
        std::optional<KNSekce> sekce;
        QStringList nalezeno;
    };
    // The week takes in six days back but not seven, and has no upper limit that would drop
    // tomorrow. A missing section filters nothing, as vsechny does. Project names are compared
    // with case, so "a" does not find "A".
    const Pripad pripady[] = {
        {std::nullopt, {"zitra", "dnes", "sest", "sedm"}},
        {KNSekce::vsechny(), {"zitra", "dnes", "sest", "sedm"}},
        {KNSekce::nezarazene(), {"zitra", "dnes"}},
        {KNSekce::tyden(), {"zitra", "dnes", "sest"}},
        {KNSekce::zpracovava(), {}},
        {KNSekce::proProjekt(u("A")), {"sest"}},
        {KNSekce::proProjekt(u("a")), {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.sekce ? static_cast<int>(p.sekce->druh) : -1);
        // The search text is empty, so the section alone decides what is left.
        EXPECT_EQ(hledej(vse, QString(), p.sekce), p.nalezeno);
    }
}

TEST_F(KNDotazTest, OrdersAreStableAndTitlesCompareNumbers) {
    // The dates fall by a minute from a to d, so the list is already newest first. Titles and
    // lengths run in other orders, which lets each sort be told from the others: by title,
    // "schůzka 2" comes before "Schůzka 10" since 2 is less than 10.
    const QList<Prepis> vse = {
        prepis(QStringLiteral("a"), u("Schůzka 10"), ted, {}, 60),
        prepis(QStringLiteral("b"), u("schůzka 2"), ted.addSecs(-60), {}, 60),
        prepis(QStringLiteral("c"), u("Čtvrtletí"), ted.addSecs(-120), {}, 90),
        prepis(QStringLiteral("d"), u("Cena"), ted.addSecs(-180), {}, 60),
    };
    EXPECT_EQ(hledej(vse, {}, KNSekce::vsechny(), KNRazeni::nejnovejsi),
              (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(hledej(vse, {}, KNSekce::vsechny(), KNRazeni::nejstarsi),
              (QStringList{"d", "c", "b", "a"}));
    // Equal lengths keep the library's order.
    EXPECT_EQ(hledej(vse, {}, KNSekce::vsechny(), KNRazeni::nejdelsi),
              (QStringList{"c", "a", "b", "d"}));
    // Czech order: C before Č before S; numbers as numbers, case ignored.
    EXPECT_EQ(hledej(vse, {}, KNSekce::vsechny(), KNRazeni::nazev),
              (QStringList{"d", "c", "b", "a"}));
}

TEST_F(KNDotazTest, DayGroupsComeInTheOrderOfTheirFirstMember) {
    const QList<Prepis> vse = {
        prepis(QStringLiteral("zitra"), u("Zítra"), ted.addDays(1)),
        prepis(QStringLiteral("dnes"), u("Dnes"), ted),
        prepis(QStringLiteral("vcera"), u("Včera"), ted.addDays(-1)),
        prepis(QStringLiteral("tyden"), u("Týden"), ted.addDays(-3)),
        prepis(QStringLiteral("stare"), u("Staré"), ted.addDays(-30)),
    };
    // Five records make four groups. A future date counts as starsi, and as zitra opens the list,
    // that group comes first; stare, at the far end, joins it instead of opening a group of its
    // own.
    const auto skupiny = knSkupiny(vse, ted);
    ASSERT_EQ(skupiny.size(), 4);
    EXPECT_EQ(skupiny[0].first, KNSkupina::starsi);
    EXPECT_EQ(nazev(skupiny[0].first), u("Starší"));
    EXPECT_EQ(ids(skupiny[0].second), (QStringList{"zitra", "stare"}));
    EXPECT_EQ(skupiny[1].first, KNSkupina::dnes);
    EXPECT_EQ(skupiny[2].first, KNSkupina::vcera);
    EXPECT_EQ(skupiny[3].first, KNSkupina::tyden);
    EXPECT_TRUE(knSkupiny({}, ted).isEmpty());
}

TEST_F(KNDotazTest, SmallTypesAndTheirTexts) {
    // Tabs and line breaks part words as spaces do, and the blanks at both ends yield no empty
    // words.
    EXPECT_EQ(knHledanaSlova(u("  Kůň\tŽLUŤ\n ")), (QStringList{u("kun"), u("zlut")}));
    EXPECT_NE(KNSekce::proProjekt(u("A")), KNSekce::proProjekt(u("a")));
}

TEST_F(KNDotazTest, AnEditOfTheSameLengthIsFoundAndTheTitleRefreshesTheCache) {
    Prepis p = prepis(QStringLiteral("a"), u("Porada"));
    p.telo = u("**[00:00:01] Já:** rozpočet");
    // This first search fills the cache for the record; the searches below use the same id and
    // have to notice that its content changed.
    EXPECT_EQ(hledej({p}, u("rozpocet")), QStringList{"a"});
    // One letter for another of the same UTF-8 length: only the body's
    // hash tells the change.
    p.telo = u("**[00:00:01] Já:** rozpočat");
    EXPECT_EQ(hledej({p}, u("rozpocet")), QStringList());
    EXPECT_EQ(hledej({p}, u("rozpocat")), QStringList{"a"});
    p.nazev = u("Schůze");
    EXPECT_EQ(hledej({p}, u("schuze")), QStringList{"a"});
    // The folded title stands first and ends with a newline. Search words are split at white space
    // and so cannot hold a newline, which is why no word matches across the border of two fields.
    EXPECT_TRUE(cache_.text(p).startsWith(u("schuze\n")));
}

// The dates of a list, in milliseconds since the epoch, are those each
// date converts to on its own, in zones whose clocks change at night, at
// midnight and by half an hour, on the days of the change and around them.
TEST_F(KNDotazTest, TheDatesOfAListAreTheirOwnConversionsInAnyTimeZone) {
    // qgetenv gives an empty array both for an unset and for an empty variable, so mel records
    // which it was for the restoring at the end.
    const QByteArray puvodni = qgetenv("TZ");
    const bool mel = qEnvironmentVariableIsSet("TZ");
    const struct {
        const char* zona;
        QDate zmena;
    } pripady[] = {
        {"Europe/Prague", QDate(2026, 3, 29)},      {"Europe/Prague", QDate(2026, 10, 25)},
        {"America/Santiago", QDate(2026, 9, 6)},    {"America/Santiago", QDate(2026, 4, 5)},
        {"Australia/Lord_Howe", QDate(2026, 4, 5)},
    };
    for (const auto& pripad : pripady) {
        // The C library takes over a changed TZ at tzset, so the two calls belong together, before
        // the dates of the zone are made.
        qputenv("TZ", pripad.zona);
        ::tzset();
        QList<Prepis> seznam;
        // Five days at 96 quarter hours give 480 local times for a zone. They include times the
        // clocks skip, such as 02:30 in Prague on 29 March 2026, and times that occur twice, such
        // as 02:30 on 25 October.
        for (int den = -2; den <= 2; ++den) {
            for (int minut = 0; minut < 24 * 60; minut += 15) {
                const QDateTime kdy(pripad.zmena.addDays(den), QTime(minut / 60, minut % 60, 7));
                seznam.append(prepis(QString::number(seznam.size()), u("Hovor"), kdy));
            }
        }
        // A UTC date among local ones must not be converted by the local zone's offset, and the
        // invalid date after it has to come out as its own conversion does.
        seznam.append(
            prepis(u("utc"), u("Hovor"), QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC)));
        seznam.append(prepis(u("zadne"), u("Hovor"), QDateTime()));
        // A new cache for each zone, because the ids "0", "1" and so on repeat and nothing worked
        // out under the previous zone may carry over.
        KNHledaciText cache;
        const auto datumy = cache.datumy(seznam);
        // Has to stop the test on a mismatch, as the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(datumy->size(), static_cast<size_t>(seznam.size()));
        for (qsizetype i = 0; i < seznam.size(); ++i) {
            EXPECT_EQ((*datumy)[static_cast<size_t>(i)], seznam[i].datum.toMSecsSinceEpoch())
                << pripad.zona << " " << seznam[i].datum.toString(Qt::ISODateWithMs).toStdString();
        }
    }
    // The environment belongs to the whole process; without this, later tests would run in the
    // last zone of the table.
    if (mel) {
        qputenv("TZ", puvodni);
    } else {
        qunsetenv("TZ");
    }
    ::tzset();
}

class KNDotazNaDisku : public test::SkladNaDisku {
protected:
    // Knihovna::shared() outlives a single test, so it is read again once the base has set up the
    // store; otherwise it could still list the records of an earlier test.
    void SetUp() override {
        SkladNaDisku::SetUp();
        Knihovna::shared().obnov();
    }
};

// The library's list holds no bodies: its records are searched by the
// bodies in their files, and a file changed by another program is searched
// by what it holds once the library has read it again.
TEST_F(KNDotazNaDisku, TheListIsSearchedByTheBodiesInTheFiles) {
    const Prepis p = Sklad::uloz(novy(u("Porada")));
    Knihovna::shared().obnov();
    ASSERT_EQ(Knihovna::shared().prepisy().size(), 1);
    // With no body in the list, a hit for "dobry den" can come just from the file, as the title is
    // "Porada".
    ASSERT_TRUE(Knihovna::shared().prepisy()[0].telo.isEmpty());
    // One cache serves the searches before and after the edit, so the second half also shows that
    // the text of a changed file is renewed.
    KNHledaciText cache;
    // Asks the library for its list at each call, so a search after obnov sees the new records and
    // not a copy taken earlier.
    const auto najde = [&](const QString& hledani) {
        return knViditelne(Knihovna::shared().prepisy(), KNDotaz{KNSekce::vsechny(), hledani}, ted,
                           cache)
            .size();
    };
    EXPECT_EQ(najde(u("dobry den")), 1);
    EXPECT_EQ(najde(u("rozpocet")), 0);

    // The text is appended, so afterwards both the old and the new words must be found. The zero
    // for "rozpocet" above proves that the later hit comes from this edit.
    upravNaDisku(p.url, [](Prepis& x) { x.telo += u("\n\n**[00:00:09] Host:** Rozpočet."); });
    Knihovna::shared().obnov();
    EXPECT_EQ(najde(u("rozpocet")), 1);
    EXPECT_EQ(najde(u("dobry den")), 1);
}

}  // namespace
}  // namespace kvelo
