/*
 * Prepares the state that tests of deferred naming start from and puts it back afterwards. A test
 * calls cekajici to write a transcript to the store and a matching entry to the waiting list, runs
 * the naming pass, and reads the list back with idCekajicich. Settings, projects and files outlive
 * a single test, so they are reset on both sides of it.
 */
#pragma once

#include "NahradniClaude.h"
#include "TestovaciHodiny.h"
#include "core/Cesty.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "naming/ZpNepojmenovane.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "wizard/PruvodceSouhlas.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

// Saved transcripts waiting for deferred naming, with naming through the
// substitute claude allowed, and the projects "Tarify" (key word "ceník")
// and the confidential "Tajné" (key word "kryptonit").
namespace kvelo::test {

// The answer is JSON inside JSON: the inner object is turned into text first and then stored as
// the string "result", so a reader has to parse twice.
inline QString odpovedClauda(const QString& projekt, const QString& nazev) {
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
        // The two projects differ in their last flag, where true marks the confidential one.
        Projekty::uloz({{"Tarify", "", {"ceník"}, "#4D9BFF", std::nullopt, false, false},
                        {"Tajné", "", {"kryptonit"}, "#4D9BFF", std::nullopt, false, true}});
        Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "claude");
        Nastaveni::domena().nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, true);
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, true);
        NahradniClaude::nainstaluj(odpovedClauda("Tarify", "Porada: ceník"));
    }
    void TearDown() override {
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
        Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "server");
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
        // The recording date is fixed and does not follow stariS. Only the list entry below
        // carries the age.
        p.datum = QDateTime(QDate(2026, 11, 1), QTime(9, 0));
        p.delka = 60;
        p.zdroj = "mac";
        // The text is split at its first ": ", so "Já: Mluvili jsme." becomes "**[00:00:00] Já:**
        // Mluvili jsme.". Later separators stay in the spoken part.
        p.telo = "**[00:00:00] " + text.section(": ", 0, 0) + ":** " + text.section(": ", 1);
        Sklad::uloz(p);
        // The entry repeats the title saved above, which lets a later change of the stored title
        // show. The age is cut to whole seconds and taken from the test clock: 3600 gives 11:00
        // UTC. The attempt count starts at 1.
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

    // As a member, the clock is built before SetUp runs and stands still until a test moves it.
    test::TestovaciHodiny hodiny{QDateTime(QDate(2026, 11, 18), QTime(12, 0), QTimeZone::utc())};
    int zavolano = 0;
    // The callback captures the fixture, so nothing may call it after the test has ended.
    std::function<void()> poPojmenovani = [this] { ++zavolano; };
};

}  // namespace kvelo::test
