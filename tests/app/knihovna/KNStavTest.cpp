#include "app/knihovna/KNStav.h"

#include "app/knihovna/KNHledani.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"

#include "Cekani.h"
#include "PrepisySeznamu.h"
#include "SkladNaDisku.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvelo {
namespace {

using test::ids;
using test::prepis;
using test::u;

class KNStavTest : public test::SkladNaDisku {
protected:
    void SetUp() override {
        SkladNaDisku::SetUp();
        Knihovna::shared().obnov();
    }
};

TEST_F(KNStavTest, ShowingATranscriptSwitchesOnlyASectionThatHidesIt) {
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

// A window shows the list with its first frame: over a library, the list
// of a query without search words is there when the search is made; one
// with words is still searched in the background.
TEST_F(KNStavTest, TheFirstListOverALibraryIsThereAtOnceWithoutSearchWords) {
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

TEST_F(KNStavTest, TheBackgroundSearchAnswersTheNewestQuery) {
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
TEST_F(KNStavTest, AClosedWindowLetsGoOfTheFoldedTexts) {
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
