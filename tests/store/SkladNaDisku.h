#pragma once

#include "core/Cesty.h"
#include "store/Index.h"
#include "store/OdlozeneSoubory.h"
#include "store/Prepis.h"
#include "store/Seance.h"

#include "Pripravky.h"
#include "TestovaciDomov.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvelo::test {

// Every test gets its own empty transcripts folder and no project list. The
// support folder is one per test program, so each test uses ids of its own
// (jedinecneId) and its versions do not meet another test's.
class SkladNaDisku : public ::testing::Test {
protected:
    void SetUp() override {
        knihovna_ = TestovaciDomov::aktualni().novaSlozka(QStringLiteral("knihovna"));
        ::setenv("KVELO_KNIHOVNA", QFile::encodeName(knihovna_).constData(), 1);
        QFile::remove(Cesty::projektyJSON());
        Sklad::nastavTestOdlozeny({});
        Sklad::nastavTestStazeni({});
    }

    // The other tests of the program read the temporary home's own folder,
    // and no index of this test's library is written into it later.
    void TearDown() override {
        Sklad::dopisIndex();
        Sklad::nastavTestOdlozeny({});
        Sklad::nastavTestStazeni({});
        ::setenv("KVELO_KNIHOVNA",
                 QFile::encodeName(TestovaciDomov::aktualni().knihovna()).constData(), 1);
    }

    const QString& knihovna() const { return knihovna_; }
    QString vKnihovne(const QString& cesta) const { return knihovna_ + QLatin1Char('/') + cesta; }

    // A transcript id no other test of the program uses.
    static QString jedinecneId() {
        static int pocitadlo = 0;
        const QDateTime zaklad(QDate(2026, 3, 1), QTime(9, 0));
        return zaklad.addSecs(++pocitadlo).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    }

    // A new transcript, not yet saved: no file, no snapshot.
    static Prepis novy(const QString& nazev, const QString& projekt = QString(),
                       const QString& id = jedinecneId()) {
        Prepis p;
        p.id = id;
        p.nazev = nazev;
        p.projekt = projekt;
        p.datum = QDateTime(QDate(2026, 11, 18), QTime(14, 30));
        p.delka = 1800;
        p.zdroj = QStringLiteral("mac");
        p.mluvci = {QStringLiteral("Já"), QStringLiteral("Host")};
        p.telo = QStringLiteral("**[00:00:01] Já:** Dobrý den.\n\n**[00:00:05] Host:** Ahoj.");
        return p;
    }

    // A processed recording of that id whose folder holds these files (audio
    // by their names), processed up to `zpracovatDo` when it is given.
    static void hotovaNahravka(const QString& id, const QStringList& soubory,
                               std::optional<double> zpracovatDo = std::nullopt) {
        Seance s;
        s.id = id;
        s.zacatek = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).toUTC();
        s.konec = s.zacatek.addSecs(600);
        s.zdroj = QStringLiteral("mac");
        s.stav = StavSeance::hotovo;
        s.zpracovatDo = zpracovatDo;
        s.uloz();
        for (const QString& soubor : soubory) {
            zapisSoubor(s.slozka() + QLatin1Char('/') + soubor, "audio");
        }
    }

    // Changes a transcript's file the way another program would: the whole
    // file rewritten with one field changed.
    static void upravNaDisku(const QString& cesta, const std::function<void(Prepis&)>& zmena) {
        auto p = Prepis::nacti(cesta);
        ASSERT_TRUE(p);
        zmena(*p);
        zapisSoubor(cesta, p->markdown().toUtf8());
    }

private:
    QString knihovna_;
};

}  // namespace kvelo::test
