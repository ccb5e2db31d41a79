/*
 * Checks how the wizard's choices, progress and consent are stored and read back. The store runs
 * over three kinds of backing: a pair of read and write functions given by the test, its own
 * memory, and the application's settings domain. The function pairs let a test plant raw values or
 * log writes, while the domain tests compare the store with the settings object that reads the
 * same keys. Dates are compared with a test clock that the tests move by hand. The domain tests
 * share one persistent state, so their fixture resets it first.
 */
#include "TestovaciHodiny.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "core/RezimDetekce.h"
#include "wizard/UlozistePruvodceKV.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QUuid>

namespace kvelo {
namespace {

TEST(UlozistePruvodceKV, TypedReadsTreatAnotherTypeAsAbsent) {
    struct Pripad {
        const char* nazev;
        QString klic;
        QVariant hodnota;
        // Each reader wraps its result in a QVariant, so that numbers and optional steps fit one
        // table. A missing step becomes an invalid QVariant, which matches the {} in the expected
        // column.
        std::function<QVariant(const UlozistePruvodceKV&)> cti;
        QVariant ocekavano;
    };
    const auto odpocet = [](const UlozistePruvodceKV& u) { return QVariant(u.odpocetSekund()); };
    const auto krok = [](const UlozistePruvodceKV& u) {
        const auto k = u.posledniKrok();
        return k ? QVariant(cislo(*k)) : QVariant();
    };
    // Values of the wrong type are not converted: the text "20" gives the default 15, and true
    // gives 0 openings, not 1. A number of the right type can still be out of range: a countdown
    // of 2 is raised to 3, while step 9 is dropped.
    const std::vector<Pripad> pripady{
        {"countdown absent", {}, {}, odpocet, 15},
        {"countdown below the floor", KliceNastaveni::odpocetSekund, 2, odpocet, 3},
        {"countdown stored", KliceNastaveni::odpocetSekund, 20, odpocet, 20},
        {"countdown as text", KliceNastaveni::odpocetSekund, QStringLiteral("20"), odpocet, 15},
        {"step stored", KliceNastaveni::pruvodce::posledniKrok, 5, krok, 5},
        {"step beyond the last", KliceNastaveni::pruvodce::posledniKrok, 9, krok, {}},
        {"step as text", KliceNastaveni::pruvodce::posledniKrok, QStringLiteral("5"), krok, {}},
        {"openings as a Boolean", KliceNastaveni::pruvodce::automatickyOtevren, true,
         [](const UlozistePruvodceKV& u) { return QVariant(u.automatickychOtevreni()); }, 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const UlozistePruvodceKV u(
            [&](const QString& k) { return k == p.klic ? p.hodnota : QVariant(); },
            [](const QString&, const QVariant&) {});
        EXPECT_EQ(p.cti(u), p.ocekavano);
    }
}

TEST(UlozistePruvodceKV, FinishedVersionOnlyForAFinishedWizard) {
    const auto u = UlozistePruvodceKV::pamet();
    EXPECT_EQ(u->dokoncenaVerze(), std::nullopt);
    u->oznacDokonceno(1);
    EXPECT_TRUE(u->dokonceno());
    EXPECT_EQ(u->dokoncenaVerze(), 1);

    // The store reads through a reference to this hash, so the new contents assigned below are
    // seen without building another store.
    auto hodnoty = QHash<QString, QVariant>{{KliceNastaveni::pruvodce::dokoncen, true}};
    const UlozistePruvodceKV bezVerze([&](const QString& k) { return hodnoty.value(k); },
                                      [](const QString&, const QVariant&) {});
    // A finished wizard with no stored version counts as version 1. A stored version 3 is ignored
    // below because the finished flag is false.
    EXPECT_EQ(bezVerze.dokoncenaVerze(), 1);
    hodnoty = {{KliceNastaveni::pruvodce::dokoncen, false}, {KliceNastaveni::pruvodce::verze, 3}};
    EXPECT_EQ(bezVerze.dokoncenaVerze(), std::nullopt);
}

TEST(UlozistePruvodceKV, FinishingForgetsTheLastStep) {
    // The stored date is compared with this clock for equality, so the clock has to be in place
    // before the store writes.
    test::TestovaciHodiny hodiny;
    const auto u = UlozistePruvodceKV::pamet();
    u->ulozPosledniKrok(PruvodceKrok::pojmenovani);
    EXPECT_EQ(u->posledniKrok(), PruvodceKrok::pojmenovani);
    u->oznacDokonceno(1);
    EXPECT_EQ(u->posledniKrok(), std::nullopt);
    EXPECT_EQ(u->hodnota(PolozkyNastaveni::pruvodce::dokoncenDatum).toDateTime(), hodiny.ted());
}

TEST(UlozistePruvodceKV, SavingTheSameConsentTwiceDatesItOnce) {
    test::TestovaciHodiny hodiny;
    const auto u = UlozistePruvodceKV::pamet();
    VolbyPruvodce v;
    v.pojmenovaniVCloudu = true;
    u->uloz(v);
    const QDateTime prvni = hodiny.ted();
    // Without this shift a rewritten date would equal the first one and the test could not tell
    // them apart. Both later saves, with and without the second argument, must leave the date
    // alone.
    hodiny.posun(60);
    u->uloz(v);
    u->uloz(v, VolbyPruvodce{.pojmenovaniVCloudu = true});
    EXPECT_EQ(u->hodnota(PolozkyNastaveni::pruvodce::pojmenovaniVCloudDatum).toDateTime(), prvni);
    EXPECT_EQ(u->hodnota(PolozkyNastaveni::pruvodce::pojmenovaniVCloudZdroj).toString(),
              QStringLiteral("pruvodce"));
    EXPECT_EQ(u->nactiVolby().pojmenovaniVCloudu, true);
}

TEST(UlozistePruvodceKV, ChoicesWithoutConsentRemoveAStoredOneAndWriteNothingElse) {
    QStringList zapisy;
    QHash<QString, QVariant> d;
    // An invalid value passed to the writer means that the key is to be removed. The key is logged
    // in both cases, so removals count as writes here.
    UlozistePruvodceKV u([&](const QString& k) { return d.value(k); },
                         [&](const QString& k, const QVariant& h) {
                             zapisy.append(k);
                             h.isValid() ? void(d.insert(k, h)) : void(d.remove(k));
                         });
    // Put straight into the hash, past the log, so the log holds only what the store itself
    // writes.
    d.insert(KliceNastaveni::rezim, QStringLiteral("zeptat"));
    u.uloz(VolbyPruvodce{});
    EXPECT_TRUE(zapisy.isEmpty()) << zapisy.join(u',').toStdString();

    u.uloz(VolbyPruvodce{.pojmenovaniVCloudu = true});
    // Drops the keys logged while the consent was saved, leaving only those of its withdrawal.
    zapisy.clear();
    u.uloz(VolbyPruvodce{});
    // The lists are compared in order: the consent goes first, then its date, then its source.
    EXPECT_EQ(zapisy, QStringList({KliceNastaveni::pruvodce::pojmenovaniVCloudu,
                                   KliceNastaveni::pruvodce::pojmenovaniVCloudDatum,
                                   KliceNastaveni::pruvodce::pojmenovaniVCloudZdroj}));
    EXPECT_TRUE(d.isEmpty() || d.keys() == QStringList{KliceNastaveni::rezim});
}

TEST(UlozistePruvodceKV, ConfirmingAgainKeepsTheOlderDate) {
    test::TestovaciHodiny hodiny;
    const auto u = UlozistePruvodceKV::pamet();
    u->uloz(VolbyPruvodce{.odpovednostPotvrzena = true});
    const QDateTime prvni = hodiny.ted();
    hodiny.posun(3600);
    u->uloz(VolbyPruvodce{.odpovednostPotvrzena = true});
    // The choice is a Boolean, but what is stored is the moment of the first confirmation. Saving
    // it an hour later keeps that moment, and saving the choice as false makes it read as
    // unconfirmed.
    EXPECT_EQ(u->hodnota(PolozkyNastaveni::pruvodce::odpovednostPotvrzena).toDateTime(), prvni);
    u->uloz(VolbyPruvodce{});
    EXPECT_FALSE(u->nactiVolby().odpovednostPotvrzena);
}

TEST(UlozistePruvodceKV, FillingInWritesOnlyAMissingOrUnknownMode) {
    const auto u = UlozistePruvodceKV::pamet();
    const VolbyPruvodce vypnuto{.rezim = RezimDetekce::vypnuto};
    u->doplnChybejici(vypnuto);
    EXPECT_EQ(u->hodnota(PolozkyNastaveni::rezim), QStringLiteral("vypnuto"));
    u->doplnChybejici(VolbyPruvodce{});
    EXPECT_EQ(u->hodnota(PolozkyNastaveni::rezim), QStringLiteral("vypnuto"));

    // Mode texts are case sensitive. "Zeptat" reads as the mode zeptat only because that is the
    // fallback; filling in treats the text as unknown and replaces it with "vypnuto".
    QHash<QString, QVariant> d{{KliceNastaveni::rezim, QStringLiteral("Zeptat")}};
    UlozistePruvodceKV velkym([&](const QString& k) { return d.value(k); },
                              [&](const QString& k, const QVariant& h) { d.insert(k, h); });
    EXPECT_EQ(velkym.nactiVolby().rezim, RezimDetekce::zeptat);
    velkym.doplnChybejici(vypnuto);
    EXPECT_EQ(d.value(KliceNastaveni::rezim), QStringLiteral("vypnuto"));
}

// A settings file written by an earlier version reads the same through the
// settings object and through the guide's store over its domain.
TEST(UlozistePruvodceKV, AnEarlierSettingsFileReadsAsTheSettingsReadIt) {
    struct Pripad {
        const char* nazev;
        QJsonValue rezim;
        QJsonValue odpocet;
        RezimDetekce ocekavanyRezim;
        int ocekavanyOdpocet;
    };
    // A number counts as a countdown only when it is whole: 30.0 gives 30, but 12.5 gives the
    // default 15 and is not rounded. "Vypnuto" falls back to zeptat, not to vypnuto.
    const Pripad pripady[] = {
        {"stored as written", "odpocet", 25, RezimDetekce::odpocet, 25},
        {"a whole number written with a point", "automaticky", 30.0, RezimDetekce::automaticky, 30},
        {"a mode in capitals and a countdown as text", "Vypnuto", "20", RezimDetekce::zeptat, 15},
        {"a Boolean and a fraction", true, 12.5, RezimDetekce::zeptat, 15},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // A random name gives each case a domain and a file of its own, so values from an earlier
        // case or run cannot leak in.
        const auto d = DomenaNastaveni::otevri("test.pruvodce." +
                                               QUuid::createUuid().toString(QUuid::WithoutBraces));
        d->zapis({{KliceNastaveni::rezim, p.rezim}, {KliceNastaveni::odpocetSekund, p.odpocet}});
        const Nastaveni n(*d);
        EXPECT_EQ(n.cti(PolozkyNastaveni::rezim), p.ocekavanyRezim);
        EXPECT_EQ(n.cti(PolozkyNastaveni::odpocetSekund), p.ocekavanyOdpocet);
        const UlozistePruvodceKV u([&](const QString& k) { return d->ulozena(k); },
                                   [](const QString&, const QVariant&) {});
        EXPECT_EQ(u.nactiVolby().rezim, p.ocekavanyRezim);
        EXPECT_EQ(u.odpocetSekund(), p.ocekavanyOdpocet);
        // Reached even after a failed check, since EXPECT_EQ lets the test go on, so the file does
        // not stay behind.
        QFile::remove(d->soubor());
    }
}

// Resets the shared settings that these tests change. Cloud naming starts switched off and the
// consent keys start absent, so finding them set later proves that the save did it.
class UlozistePruvodceKVDomena : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& k : {KliceNastaveni::pruvodce::pojmenovaniVCloudu,
                                 KliceNastaveni::pruvodce::pojmenovaniVCloudDatum,
                                 KliceNastaveni::pruvodce::pojmenovaniVCloudZdroj}) {
            Nastaveni::domena().odeber(k);
        }
        Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::zeptat);
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
    }
};

TEST_F(UlozistePruvodceKVDomena, TheModeIsTheApplicationsOwnSetting) {
    const auto u = UlozistePruvodceKV::kvelo();
    u->uloz(VolbyPruvodce{.rezim = RezimDetekce::automaticky});
    EXPECT_EQ(Nastaveni::shared().cti(PolozkyNastaveni::rezim), RezimDetekce::automaticky);
    EXPECT_EQ(u->hodnota(PolozkyNastaveni::rezim), QStringLiteral("automaticky"));

    // Now the other direction: a change made through the settings object must be visible to a
    // store that already exists, so the store may not keep its own copy of the mode.
    Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::odpocet);
    EXPECT_EQ(u->nactiVolby().rezim, RezimDetekce::odpocet);
}

// What users' settings files hold: each mode the wizard saves is stored
// under "rezim" as exactly this text, in memory and in the settings domain,
// and read back as that mode.
TEST_F(UlozistePruvodceKVDomena, EveryModeIsStoredUnderItsKeyAsItsText) {
    const std::pair<RezimDetekce, const char*> pripady[] = {
        {RezimDetekce::zeptat, "zeptat"},
        {RezimDetekce::odpocet, "odpocet"},
        {RezimDetekce::automaticky, "automaticky"},
        {RezimDetekce::vypnuto, "vypnuto"},
    };
    const auto pamet = UlozistePruvodceKV::pamet();
    const auto domena = UlozistePruvodceKV::kvelo();
    for (const auto& [rezim, text] : pripady) {
        SCOPED_TRACE(text);
        for (const auto& u : {pamet, domena}) {
            u->uloz(VolbyPruvodce{.rezim = rezim});
            EXPECT_EQ(u->hodnota(PolozkyNastaveni::rezim), QString::fromLatin1(text));
            EXPECT_EQ(u->nactiVolby().rezim, rezim);
        }
        // The key is spelled out here instead of taken from the constant, so renaming the
        // constant's text fails this check even though store and settings would still agree with
        // each other.
        EXPECT_EQ(Nastaveni::domena().text(QStringLiteral("rezim")), QString::fromLatin1(text));
        EXPECT_EQ(Nastaveni::shared().cti(PolozkyNastaveni::rezim), rezim);
    }
}

TEST_F(UlozistePruvodceKVDomena, ConsentSwitchesCloudNamingOnAndKeepsTheWizardAsSource) {
    const auto u = UlozistePruvodceKV::kvelo();
    // The second argument holds choices without consent, so this save is a change from no consent
    // to consent.
    u->uloz(VolbyPruvodce{.pojmenovaniVCloudu = true}, VolbyPruvodce{});
    EXPECT_TRUE(Nastaveni::shared().cti(PolozkyNastaveni::pojmenovatPresClaude));
    EXPECT_EQ(Nastaveni::domena().logicka(KliceNastaveni::pruvodce::pojmenovaniVCloudu), true);
    EXPECT_EQ(Nastaveni::domena().text(KliceNastaveni::pruvodce::pojmenovaniVCloudZdroj),
              QStringLiteral("pruvodce"));
    // Only the presence of a date is checked, as this test sets up no clock to compare it with.
    EXPECT_TRUE(
        Nastaveni::domena().datum(KliceNastaveni::pruvodce::pojmenovaniVCloudDatum).has_value());
}

}  // namespace
}  // namespace kvelo
