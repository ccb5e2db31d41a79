// The wizard's settings service over the real settings, project list and
// library in the test's own home.

#include "app/pruvodce/NastaveniPruvodceKvelo.h"

#include "Cekani.h"
#include "PlnyDisk.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "Uklid.h"
#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "core/VychoziSlozka.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The folder chooser passed to the service only counts its calls, so the test can show that a
// change refused because of the variable ends before anyone is asked to pick a folder.
TEST(NastaveniPruvodce, TheFolderIsFixedOnlyByANonEmptyEnvironmentVariable) {
    const test::ZalohaPromenne zaloha("KVELO_KNIHOVNA");
    int vybrano = 0;
    SluzbaNastaveniPruvodceKvelo sluzba(Nastaveni::shared(), &Knihovna::shared, [&] {
        ++vybrano;
        return std::optional<QString>(QStringLiteral("/tmp/jinam"));
    });
    ASSERT_FALSE(qEnvironmentVariable("KVELO_KNIHOVNA").isEmpty());
    EXPECT_FALSE(sluzba.slozkuJdeZmenit());
    // The outer optional tells whether the callback ran, the inner one holds its answer. No events
    // are processed before the check, so the refusal has to arrive within the call, carrying no
    // text.
    std::optional<std::optional<QString>> vysledek;
    sluzba.zmenSlozku([&](std::optional<QString> popis) { vysledek = popis; });
    ASSERT_TRUE(vysledek.has_value());
    EXPECT_FALSE(*vysledek);
    EXPECT_EQ(vybrano, 0);

    // Set but empty counts as not set. The same service object changes its answer, so the variable
    // must be read at each question and not kept from construction.
    qputenv("KVELO_KNIHOVNA", "");
    EXPECT_TRUE(sluzba.slozkuJdeZmenit());
}

TEST(NastaveniPruvodce, NewProjectsTakeThePaletteColoursAfterTheExistingOnes) {
    QDir().mkpath(Cesty::prepisy());
    QList<Projekt> stavajici;
    for (const char* nazev : {"Alfa", "Beta", "Gama"}) {
        Projekt p;
        p.nazev = QString::fromUtf8(nazev);
        // All three get the first colour on purpose. The new projects are then expected at palette
        // indexes 3 and 4, which follows from the three existing projects and not from the colours
        // already in use.
        p.barva = Projekty::paleta().at(0);
        stavajici.append(p);
    }
    Projekty::uloz(stavajici);
    Knihovna::shared().obnov();
    ASSERT_EQ(Knihovna::shared().projekty().size(), 3);

    const test::TestovaciLog log;
    SluzbaNastaveniPruvodceKvelo sluzba(Nastaveni::shared(), &Knihovna::shared, {});
    sluzba.zalozProjekty({QStringLiteral("Klienti"), QStringLiteral("Tým")});
    // The new projects need not be visible when the call returns, so the library is reloaded while
    // events run until it holds 3 + 2 = 5.
    EXPECT_TRUE(test::dockejSUdalostmi([] {
        Knihovna::shared().obnov();
        return Knihovna::shared().projekty().size() == 5;
    }));
    // A missing project gives an empty string, so it shows as a failed colour comparison instead
    // of a read from an empty optional.
    const auto barva = [](const QString& nazev) {
        const std::optional<Projekt> p = Knihovna::shared().projekt(nazev);
        return p ? p->barva : QString();
    };
    EXPECT_EQ(barva(QStringLiteral("Klienti")), Projekty::paleta().at(3));
    EXPECT_EQ(barva(QStringLiteral("Tým")), Projekty::paleta().at(4));
    EXPECT_TRUE(log.nove().contains(QStringLiteral("Průvodce: založeno projektů: 2")));
    EXPECT_EQ(sluzba.existujiciProjekty().size(), 5);
}

// Before the library is read, the guide adds its projects to the stored list
// itself. A list that cannot be written (a full disk) is a reason to show,
// not an error that ends the application; nothing is created.
TEST(NastaveniPruvodce, AListThatCannotBeWrittenIsAReasonAndCreatesNothing) {
    const test::ZalohaPromenne zaloha("KVELO_KNIHOVNA");
    qunsetenv("KVELO_KNIHOVNA");
    ASSERT_TRUE(VychoziSlozka::knihovnaSeNecte());
    Projekt stary;
    stary.nazev = QStringLiteral("Starý");
    stary.barva = Projekty::paleta().at(0);
    Projekty::uloz({stary});
    // The bytes are kept to show later that the failed save left the file exactly as it was.
    const QByteArray pred = test::prectiSoubor(Cesty::projektyJSON());

    SluzbaNastaveniPruvodceKvelo sluzba(Nastaveni::shared(), &Knihovna::shared, {});
    std::optional<QString> chyba;
    {
        const test::PlnyDisk plny;
        // An exception is recorded as a failure here; the reason then stays empty and the
        // assertion after the block ends the test.
        try {
            chyba = sluzba.zalozProjekty({QStringLiteral("Klienti")});
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the failure escaped: " << e.what();
        }
    }

    ASSERT_TRUE(chyba.has_value());
    EXPECT_TRUE(chyba->startsWith(QStringLiteral(
        "Seznam projektů se nepodařilo uložit, projekty se nezaložily: ")))
        << chyba->toStdString();
    EXPECT_TRUE(chyba->contains(QStringLiteral("projekty.json"))) << chyba->toStdString();
    EXPECT_EQ(test::prectiSoubor(Cesty::projektyJSON()), pred);

    // Once the disk has room, the same names are created.
    EXPECT_EQ(sluzba.zalozProjekty({QStringLiteral("Klienti")}), std::nullopt);
    // Two means the old project and one new one, so the failed try left no entry behind.
    EXPECT_EQ(Projekty::nactiBezZapisu().size(), 2);
}

}  // namespace
}  // namespace kvelo
