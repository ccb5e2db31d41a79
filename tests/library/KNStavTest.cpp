#include "library/KNStav.h"

#include "core/Hodiny.h"
#include "library/KNHledani.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"

#include "Cekani.h"
#include "SkladNaDisku.h"
#include "TestovaciHodiny.h"

#include <gtest/gtest.h>

#include <time.h>

namespace kvelo {
namespace {

using test::u;

const QDateTime ted(QDate(2026, 11, 18), QTime(14, 0));

Prepis prepis(const QString& id, const QString& nazev, const QDateTime& datum = ted,
              const QString& projekt = QString(), double delka = 60) {
    Prepis p;
    p.id = id;
    p.nazev = nazev;
    p.projekt = projekt;
    p.datum = datum;
    p.delka = delka;
    p.zdroj = QStringLiteral("mac");
    p.aplikace = QStringLiteral("Zoom");
    p.mluvci = {u("Já"), u("Ostatní")};
    p.telo = u("**[00:00:01] Já:** Dobrý den, jak se máte?");
    p.url = QStringLiteral("/knihovna/") + id + QStringLiteral(".md");
    return p;
}

QStringList ids(const QList<Prepis>& prepisy) {
    QStringList vysledek;
    for (const Prepis& p : prepisy) {
        vysledek.append(p.id);
    }
    return vysledek;
}

class KNStavTest : public ::testing::Test {
protected:
    QStringList hledej(const QList<Prepis>& prepisy, const QString& hledani,
                       std::optional<KNSekce> sekce = KNSekce::vsechny(),
                       KNRazeni razeni = KNRazeni::nejnovejsi) {
        KNDotaz dotaz{std::move(sekce), hledani, razeni};
        return ids(knViditelne(prepisy, dotaz, ted, cache_));
    }

    KNHledaciText cache_;
};

TEST_F(KNStavTest, SearchFoldsCaseAndDiacriticsAndNeedsEveryWord) {
    Prepis kun = prepis(QStringLiteral("a"), u("Žluťoučký kůň"));
    Prepis porada = prepis(QStringLiteral("b"), u("Porada týmu"));
    porada.popis = u("Plán na prosinec");
    Prepis jinde = prepis(QStringLiteral("c"), u("Schůzka"), ted, u("Radnice"));
    const QList<Prepis> vse = {kun, porada, jinde};
    struct Pripad {
        const char* hledani;
        QStringList nalezeno;
    };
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

TEST_F(KNStavTest, SectionsFilterBeforeTheSearch) {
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
        EXPECT_EQ(hledej(vse, QString(), p.sekce), p.nalezeno);
    }
}

TEST_F(KNStavTest, OrdersAreStableAndTitlesCompareNumbers) {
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

TEST_F(KNStavTest, DayGroupsComeInTheOrderOfTheirFirstMember) {
    const QList<Prepis> vse = {
        prepis(QStringLiteral("zitra"), u("Zítra"), ted.addDays(1)),
        prepis(QStringLiteral("dnes"), u("Dnes"), ted),
        prepis(QStringLiteral("vcera"), u("Včera"), ted.addDays(-1)),
        prepis(QStringLiteral("tyden"), u("Týden"), ted.addDays(-3)),
        prepis(QStringLiteral("stare"), u("Staré"), ted.addDays(-30)),
    };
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

TEST_F(KNStavTest, SmallTypesAndTheirTexts) {
    EXPECT_EQ(knHledanaSlova(u("  Kůň\tŽLUŤ\n ")), (QStringList{u("kun"), u("zlut")}));
    EXPECT_NE(KNSekce::proProjekt(u("A")), KNSekce::proProjekt(u("a")));
}

TEST_F(KNStavTest, AnEditOfTheSameLengthIsFoundAndTheTitleRefreshesTheCache) {
    Prepis p = prepis(QStringLiteral("a"), u("Porada"));
    p.telo = u("**[00:00:01] Já:** rozpočet");
    EXPECT_EQ(hledej({p}, u("rozpocet")), QStringList{"a"});
    // One letter for another of the same UTF-8 length: only the body's
    // hash tells the change.
    p.telo = u("**[00:00:01] Já:** rozpočat");
    EXPECT_EQ(hledej({p}, u("rozpocet")), QStringList());
    EXPECT_EQ(hledej({p}, u("rozpocat")), QStringList{"a"});
    p.nazev = u("Schůze");
    EXPECT_EQ(hledej({p}, u("schuze")), QStringList{"a"});
    EXPECT_TRUE(cache_.text(p).startsWith(u("schuze\n")));
}

// The dates of a list, in milliseconds since the epoch, are those each
// date converts to on its own, in zones whose clocks change at night, at
// midnight and by half an hour, on the days of the change and around them.
TEST_F(KNStavTest, TheDatesOfAListAreTheirOwnConversionsInAnyTimeZone) {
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
        qputenv("TZ", pripad.zona);
        ::tzset();
        QList<Prepis> seznam;
        for (int den = -2; den <= 2; ++den) {
            for (int minut = 0; minut < 24 * 60; minut += 15) {
                const QDateTime kdy(pripad.zmena.addDays(den), QTime(minut / 60, minut % 60, 7));
                seznam.append(prepis(QString::number(seznam.size()), u("Hovor"), kdy));
            }
        }
        seznam.append(
            prepis(u("utc"), u("Hovor"), QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC)));
        seznam.append(prepis(u("zadne"), u("Hovor"), QDateTime()));
        KNHledaciText cache;
        const auto datumy = cache.datumy(seznam);
        ASSERT_EQ(datumy->size(), static_cast<size_t>(seznam.size()));
        for (qsizetype i = 0; i < seznam.size(); ++i) {
            EXPECT_EQ((*datumy)[static_cast<size_t>(i)], seznam[i].datum.toMSecsSinceEpoch())
                << pripad.zona << " " << seznam[i].datum.toString(Qt::ISODateWithMs).toStdString();
        }
    }
    if (mel) {
        qputenv("TZ", puvodni);
    } else {
        qunsetenv("TZ");
    }
    ::tzset();
}

class KNStavNaDisku : public test::SkladNaDisku {
protected:
    void SetUp() override {
        SkladNaDisku::SetUp();
        Knihovna::shared().obnov();
    }
};

TEST_F(KNStavNaDisku, ShowingATranscriptSwitchesOnlyASectionThatHidesIt) {
    const Prepis a = Sklad::uloz(novy(u("V projektu A"), u("A")));
    Knihovna::shared().obnov();
    KNStav stav;
    QStringList zmeny;
    QObject::connect(&stav, &KNStav::sekceChanged,
                     [&zmeny] { zmeny.append(QStringLiteral("sekce")); });

    stav.nastavSekci(KNSekce::proProjekt(u("B")));
    stav.nastavHledani(u("něco"));
    stav.vyber(a.id, Knihovna::shared());
    EXPECT_EQ(stav.sekce(), KNSekce::vsechny());
    EXPECT_EQ(stav.hledani(), QString());
    EXPECT_EQ(stav.vyber(), QSet<QString>{a.id});

    stav.nastavSekci(KNSekce::proProjekt(u("A")));
    stav.nastavHledani(u("něco"));
    stav.vyber(a.id, Knihovna::shared());
    EXPECT_EQ(stav.sekce(), KNSekce::proProjekt(u("A")));

    stav.nastavSekci(KNSekce::zpracovava());
    stav.vyber(a.id, Knihovna::shared());
    EXPECT_EQ(stav.sekce(), KNSekce::vsechny());

    // An id the library does not hold: the section stays, the id is selected.
    stav.nastavSekci(KNSekce::nezarazene());
    stav.vyber(QStringLiteral("20990101-000000"), Knihovna::shared());
    EXPECT_EQ(stav.sekce(), KNSekce::nezarazene());
    EXPECT_EQ(stav.vyber(), QSet<QString>{QStringLiteral("20990101-000000")});
    // Signals only for real changes: B, vsechny, A, zpracovava, vsechny, nezarazene.
    EXPECT_EQ(zmeny.size(), 6);
}

// The library's list holds no bodies: its records are searched by the
// bodies in their files, and a file changed by another program is searched
// by what it holds once the library has read it again.
TEST_F(KNStavNaDisku, TheListIsSearchedByTheBodiesInTheFiles) {
    const Prepis p = Sklad::uloz(novy(u("Porada")));
    Knihovna::shared().obnov();
    ASSERT_EQ(Knihovna::shared().prepisy().size(), 1);
    ASSERT_TRUE(Knihovna::shared().prepisy()[0].telo.isEmpty());
    KNHledaciText cache;
    const auto najde = [&](const QString& hledani) {
        return knViditelne(Knihovna::shared().prepisy(), KNDotaz{KNSekce::vsechny(), hledani}, ted,
                           cache)
            .size();
    };
    EXPECT_EQ(najde(u("dobry den")), 1);
    EXPECT_EQ(najde(u("rozpocet")), 0);

    upravNaDisku(p.url, [](Prepis& x) { x.telo += u("\n\n**[00:00:09] Host:** Rozpočet."); });
    Knihovna::shared().obnov();
    EXPECT_EQ(najde(u("rozpocet")), 1);
    EXPECT_EQ(najde(u("dobry den")), 1);
}

// A window shows the list with its first frame: over a library, the list
// of a query without search words is there when the search is made; one
// with words is still searched in the background.
TEST_F(KNStavNaDisku, TheFirstListOverALibraryIsThereAtOnceWithoutSearchWords) {
    Sklad::uloz(novy(u("Porada")));
    Sklad::uloz(novy(u("Schůzka"), u("Web")));
    Knihovna::shared().obnov();
    KNStav stav;
    {
        const KNHledani hledani(stav, &Knihovna::shared());
        EXPECT_EQ(hledani.viditelne().size(), 2);
        ASSERT_EQ(hledani.skupiny().size(), 1);
        EXPECT_EQ(hledani.skupiny()[0].second.size(), 2);
    }
    stav.nastavSekci(KNSekce::proProjekt(u("Web")));
    {
        const KNHledani hledani(stav, &Knihovna::shared());
        EXPECT_EQ(ids(hledani.viditelne()).join(' '),
                  ids(stav.viditelne(Knihovna::shared().prepisy())).join(' '));
        EXPECT_EQ(hledani.viditelne().size(), 1);
    }
    stav.nastavHledani(u("porada"));
    stav.nastavSekci(KNSekce::vsechny());
    KNHledani hledani(stav, &Knihovna::shared());
    EXPECT_TRUE(hledani.viditelne().isEmpty());
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return hledani.viditelne().size() == 1; }));
}

TEST_F(KNStavNaDisku, TheBackgroundSearchAnswersTheNewestQuery) {
    QList<Prepis> vse;
    for (int i = 0; i < 200; ++i) {
        vse.append(prepis(QStringLiteral("%1").arg(i), u("Porada %1").arg(i)));
    }
    vse.append(prepis(QStringLiteral("kun"), u("Žluťoučký kůň")));
    KNStav stav;
    KNHledani hledani(stav);
    int odpovedi = 0;
    QObject::connect(&hledani, &KNHledani::viditelneChanged, [&odpovedi] { ++odpovedi; });
    hledani.hledej(vse);
    stav.nastavHledani(u("z"));
    stav.nastavHledani(u("zl"));
    stav.nastavHledani(u("zlu"));
    ASSERT_TRUE(
        test::dockejSUdalostmi([&] { return ids(hledani.viditelne()) == QStringList{"kun"}; }));
    ASSERT_EQ(hledani.skupiny().size(), 1);
    EXPECT_EQ(hledani.skupiny()[0].second, QList<qsizetype>{0});
    // A query that is no narrowing of the last one searches everything
    // again; a narrowing one only what the last one found.
    stav.nastavHledani(u("porada 19"));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return hledani.viditelne().size() == 12; }));
    stav.nastavHledani(u("porada 199"));
    ASSERT_TRUE(
        test::dockejSUdalostmi([&] { return ids(hledani.viditelne()) == QStringList{"199"}; }));
    stav.nastavHledani(u("porada 9"));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return hledani.viditelne().size() == 38; }));
    stav.nastavSekci(KNSekce::zpracovava());
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return hledani.viditelne().isEmpty(); }));
    EXPECT_GE(odpovedi, 2);
}

// The folded texts belong to an open window: a closed one lets go of them
// (a search still running holds them to its end) and searches nothing,
// and shown again it searches the newest list with the newest query.
TEST_F(KNStavNaDisku, AClosedWindowLetsGoOfTheFoldedTexts) {
    QList<Prepis> vse;
    for (int i = 0; i < 200; ++i) {
        vse.append(prepis(QStringLiteral("%1").arg(i), u("Porada %1").arg(i)));
    }
    KNStav stav;
    KNHledani hledani(stav);
    stav.nastavHledani(u("porada 19"));
    hledani.hledej(vse);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return hledani.viditelne().size() == 12; }));
    const std::weak_ptr<KNHledaciText> texty = stav.hledaciText();

    hledani.uspi();
    stav.pustHledaciText();
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return texty.expired(); }));
    vse.append(prepis(QStringLiteral("1900"), u("Porada 1900")));
    hledani.hledej(vse);
    stav.nastavHledani(u("porada 190"));
    EXPECT_EQ(hledani.viditelne().size(), 12);

    hledani.probud();
    EXPECT_TRUE(test::dockejSUdalostmi([&] {
        QStringList nalezene = ids(hledani.viditelne());
        nalezene.sort();
        return nalezene == QStringList({"190", "1900"});
    }));
}

}  // namespace
}  // namespace kvelo
