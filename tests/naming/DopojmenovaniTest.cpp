#include "naming/Dopojmenovani.h"

#include "NahradniClaude.h"
#include "TestovaciHodiny.h"
#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "naming/ZpNepojmenovane.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "ui/wizard/PruvodceSouhlas.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

namespace NahradniClaude = test::NahradniClaude;

QString odpovedClauda(const QString& projekt, const QString& nazev) {
    const QJsonObject vnitrni{{"projekt", projekt}, {"nazev", nazev}, {"popis", "Shrnutí."}};
    const QJsonObject obal{
        {"type", "result"},
        {"is_error", false},
        {"result", QString::fromUtf8(QJsonDocument(vnitrni).toJson(QJsonDocument::Compact))}};
    return QString::fromUtf8(QJsonDocument(obal).toJson(QJsonDocument::Compact));
}

class DopojmenovaniTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(Cesty::prepisy()).removeRecursively();
        QFile::remove(ZpNepojmenovane::soubor());
        Projekty::uloz({{"Tarify", "", {"ceník"}, "#4D9BFF", std::nullopt, false, false},
                        {"Tajné", "", {"kryptonit"}, "#4D9BFF", std::nullopt, false, true}});
        Nastaveni::shared().setUrovenPojmenovani("claude");
        Nastaveni::domena().nastavLogickou(PruvodceKlice::pojmenovaniVCloudu, true);
        Nastaveni::shared().setPojmenovatPresClaude(true);
        NahradniClaude::nainstaluj(odpovedClauda("Tarify", "Porada: ceník"));
    }
    void TearDown() override {
        Nastaveni::shared().setPojmenovatPresClaude(false);
        Nastaveni::shared().setUrovenPojmenovani("server");
        NahradniClaude::odinstaluj();
        QFile::remove(ZpNepojmenovane::soubor());
        QDir(Cesty::prepisy()).removeRecursively();
        Projekty::uloz({});
    }

    // A saved transcript waiting for naming, added `stariS` seconds ago.
    void cekajici(const QString& id, double stariS, const QString& text = "Já: Mluvili jsme.",
                  const QString& projekt = Projekt::nezarazeno, bool zamceny = false) {
        Prepis p;
        p.id = id;
        p.nazev = "Nahrávka 9:00";
        p.projekt = projekt;
        p.datum = QDateTime(QDate(2026, 11, 1), QTime(9, 0));
        p.delka = 60;
        p.zdroj = "mac";
        p.telo = "**[00:00:00] " + text.section(": ", 0, 0) + ":** " + text.section(": ", 1);
        Sklad::uloz(p);
        ZpNepojmenovane::pridej(
            {id, p.nazev, projekt, zamceny, hodiny.ted().addSecs(-qint64(stariS)), 1, "bez sítě"});
    }

    QStringList idCekajicich() const {
        QStringList ids;
        for (const ZpNepojmenovany& z : ZpNepojmenovane::nacti()) {
            ids.append(z.id);
        }
        return ids;
    }

    test::TestovaciHodiny hodiny{QDateTime(QDate(2026, 11, 18), QTime(12, 0), QTimeZone::utc())};
    int zavolano = 0;
    std::function<void()> poPojmenovani = [this] { ++zavolano; };
};

TEST_F(DopojmenovaniTest, NamesWaitingTranscriptsAndKeepsTheUsersProject) {
    cekajici("20261101-090000", 3600);
    cekajici("20261101-090001", 60, "Já: Jinde.", "Tarify", true);
    dopojmenuj(poPojmenovani);

    const auto prvni = Sklad::najdi("20261101-090000");
    ASSERT_TRUE(prvni);
    EXPECT_EQ(prvni->nazev, "Porada: ceník");
    EXPECT_EQ(prvni->projekt, "Tarify");
    EXPECT_EQ(prvni->popis, "Shrnutí.");
    EXPECT_EQ(Sklad::najdi("20261101-090001")->projekt, "Tarify") << "a forced project stays";
    EXPECT_TRUE(idCekajicich().isEmpty());
    EXPECT_FALSE(QFile::exists(ZpNepojmenovane::soubor()));
    EXPECT_EQ(zavolano, 1);
}

TEST_F(DopojmenovaniTest, WithoutConsentNothingHappens) {
    Nastaveni::shared().setPojmenovatPresClaude(false);
    cekajici("20261101-090000", 60);
    dopojmenuj(poPojmenovani);
    EXPECT_EQ(NahradniClaude::argumenty(), std::nullopt);
    EXPECT_EQ(idCekajicich(), QStringList{"20261101-090000"});
    EXPECT_EQ(zavolano, 0);
}

TEST_F(DopojmenovaniTest, GivesUpOnOldRetitledAndConfidentialTranscriptsWithoutSendingThem) {
    cekajici("20261101-090000", 31 * 24 * 3600.0);
    cekajici("20261101-090001", 60);
    Prepis prejmenovany = *Sklad::najdi("20261101-090001");
    prejmenovany.nazev = "Moje jméno";
    Sklad::uloz(prejmenovany);
    cekajici("20261101-090002", 30, "Já: O projektu kryptonitu.");
    dopojmenuj(poPojmenovani);

    EXPECT_EQ(NahradniClaude::argumenty(), std::nullopt) << "nothing was sent";
    EXPECT_TRUE(idCekajicich().isEmpty());
    EXPECT_EQ(Sklad::najdi("20261101-090001")->nazev, "Moje jméno");
    EXPECT_EQ(Sklad::najdi("20261101-090002")->nazev, "Nahrávka 9:00");
}

TEST_F(DopojmenovaniTest, APassingFailureEndsTheRunAndCountsTheAttempt) {
    NahradniClaude::nainstaluj("", "getaddrinfo ENOTFOUND", 1);
    cekajici("20261101-090000", 120);
    cekajici("20261101-090001", 60);
    dopojmenuj(poPojmenovani);
    const auto seznam = ZpNepojmenovane::nacti();
    ASSERT_EQ(seznam.size(), 2);
    EXPECT_EQ(seznam[0].pokusu, 2);
    EXPECT_EQ(seznam[0].duvod, "bez připojení k internetu");
    EXPECT_EQ(seznam[1].pokusu, 1) << "later entries are not tried";
}

TEST_F(DopojmenovaniTest, OneRunTriesAtMostTenAndKeepsEntriesAddedMeanwhile) {
    for (int i = 0; i < 12; ++i) {
        cekajici(QStringLiteral("20261101-0900%1").arg(i, 2, 10, QLatin1Char('0')), 1000 - i);
    }
    // Another Kvelo process files a new entry while the run waits for claude:
    // the file it leaves is the list as it was, with its entry added.
    const QString zvenku = "20261101-100000";
    cekajici(zvenku, 0);
    const QString jehoSeznam = NahradniClaude::slozka() + "/jeho-seznam.json";
    ASSERT_TRUE(QFile::copy(ZpNepojmenovane::soubor(), jehoSeznam));
    ZpNepojmenovane::odeber(zvenku);
    NahradniClaude::pridejBehem("cp '" + jehoSeznam + "' '" + ZpNepojmenovane::soubor() + "'");

    dopojmenuj(poPojmenovani);
    EXPECT_EQ(idCekajicich(), (QStringList{"20261101-090010", "20261101-090011", zvenku}));
}

}  // namespace
}  // namespace kvelo
