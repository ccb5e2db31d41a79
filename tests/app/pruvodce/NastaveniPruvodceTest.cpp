// The wizard's settings service over the real settings, project list and
// library in the test's own home.

#include "app/pruvodce/NastaveniPruvodceKvelo.h"

#include "Cekani.h"
#include "TestovaciLog.h"
#include "Uklid.h"
#include "core/Cesty.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(NastaveniPruvodce, TheFolderIsFixedOnlyByANonEmptyEnvironmentVariable) {
    const test::ZalohaPromenne zaloha("KVELO_KNIHOVNA");
    int vybrano = 0;
    SluzbaNastaveniPruvodceKvelo sluzba([&] {
        ++vybrano;
        return std::optional<QString>(QStringLiteral("/tmp/jinam"));
    });
    ASSERT_FALSE(qEnvironmentVariable("KVELO_KNIHOVNA").isEmpty());
    EXPECT_FALSE(sluzba.slozkuJdeZmenit());
    std::optional<std::optional<QString>> vysledek;
    sluzba.zmenSlozku([&](std::optional<QString> popis) { vysledek = popis; });
    ASSERT_TRUE(vysledek.has_value());
    EXPECT_FALSE(*vysledek);
    EXPECT_EQ(vybrano, 0);

    qputenv("KVELO_KNIHOVNA", "");
    EXPECT_TRUE(sluzba.slozkuJdeZmenit());
}

TEST(NastaveniPruvodce, NewProjectsTakeThePaletteColoursAfterTheExistingOnes) {
    QDir().mkpath(Cesty::prepisy());
    QList<Projekt> stavajici;
    for (const char* nazev : {"Alfa", "Beta", "Gama"}) {
        Projekt p;
        p.nazev = QString::fromUtf8(nazev);
        p.barva = Projekty::paleta().at(0);
        stavajici.append(p);
    }
    Projekty::uloz(stavajici);
    Knihovna::shared().obnov();
    ASSERT_EQ(Knihovna::shared().projekty().size(), 3);

    const test::TestovaciLog log;
    SluzbaNastaveniPruvodceKvelo sluzba({});
    sluzba.zalozProjekty({QStringLiteral("Klienti"), QStringLiteral("Tým")});
    EXPECT_TRUE(test::dockejSUdalostmi([] {
        Knihovna::shared().obnov();
        return Knihovna::shared().projekty().size() == 5;
    }));
    const auto barva = [](const QString& nazev) {
        const std::optional<Projekt> p = Knihovna::shared().projekt(nazev);
        return p ? p->barva : QString();
    };
    EXPECT_EQ(barva(QStringLiteral("Klienti")), Projekty::paleta().at(3));
    EXPECT_EQ(barva(QStringLiteral("Tým")), Projekty::paleta().at(4));
    EXPECT_TRUE(log.nove().contains(QStringLiteral("Průvodce: založeno projektů: 2")));
    EXPECT_EQ(sluzba.existujiciProjekty().size(), 5);
}

}  // namespace
}  // namespace kvelo
