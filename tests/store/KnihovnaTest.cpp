#include "store/Knihovna.h"

#include "core/Cesty.h"
#include "store/Projekty.h"
#include "store/Sklad.h"

#include "SkladNaDisku.h"
#include "SkladPomocnik.h"
#include "TestovaciLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <functional>

namespace kvelo {
namespace {

using test::u;

class KnihovnaTest : public test::SkladNaDisku {
protected:
    void SetUp() override {
        SkladNaDisku::SetUp();
        knihovna().obnov();
        knihovna().nastavPosledniChybu(QString());
        log_ = test::TestovaciLog();
    }

    static Knihovna& knihovna() { return Knihovna::shared(); }

    static QStringList nazvyProjektu() {
        QStringList nazvy;
        for (const Projekt& p : knihovna().projekty()) {
            nazvy.append(p.nazev);
        }
        return nazvy;
    }

    // Only what this test logged: other tests may have written the same
    // texts before.
    QString logText() const { return log_.nove(); }

    static std::optional<Projekt> vSouboru(const QString& nazev) {
        const auto soubor = Projekty::nactiSoubor();
        for (const Projekt& p : soubor ? soubor->projekty : QList<Projekt>{}) {
            if (p.nazev == nazev) {
                return p;
            }
        }
        return std::nullopt;
    }

    // Runs the event loop until the condition holds (background reads hand
    // their result to the main thread).
    // processEvents returns at once when nothing is pending, so the wait is
    // bounded by a deadline, not by a number of rounds: a slow read on a
    // loaded machine must still arrive.
    static void pockej(const std::function<bool()>& podminka, int ms = 30000) {
        const QDeadlineTimer limit(ms);
        while (!podminka() && !limit.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
    }

private:
    test::TestovaciLog log_;
};

TEST_F(KnihovnaTest, AReloadShowsTheDiskAndMakesProjectsForUnlistedFolders) {
    test::zapis(Cesty::projektyJSON(), R"([{"nazev": "Známý"}, {"nazev": "Druhý"}])");
    Sklad::uloz(novy(u("A"), u("Známý")));
    Sklad::uloz(novy(u("B"), u("Nový")));
    Sklad::uloz(novy(u("C")));  // Nezařazeno has no project

    knihovna().obnov();

    EXPECT_EQ(knihovna().prepisy().size(), 3);
    EXPECT_EQ(nazvyProjektu(), (QStringList{u("Druhý"), u("Známý"), u("Nový")}));
    EXPECT_EQ(knihovna().projekt(u("Nový"))->barva, Projekty::paleta().at(2));
    EXPECT_TRUE(vSouboru(u("Nový")));
    EXPECT_EQ(knihovna().pocet(u("Známý")), 1);
}

TEST_F(KnihovnaTest, BackgroundRequestsDuringAReadCollapseIntoOneMoreRead) {
    Sklad::uloz(novy(u("A"), u("P")));
    int cteni = 0;
    const auto spojeni =
        QObject::connect(&knihovna(), &Knihovna::prepisyChanged, [&cteni] { ++cteni; });
    for (int i = 0; i < 4; ++i) {
        knihovna().obnovNaPozadiVzdy();
    }
    pockej([&cteni] { return cteni >= 2; });
    // Give a wrongly queued third read its chance to arrive.
    pockej([] { return false; }, 500);
    QObject::disconnect(spojeni);
    EXPECT_EQ(cteni, 2);
    EXPECT_EQ(knihovna().prepisy().size(), 1);
}

TEST_F(KnihovnaTest, SeveralFilesWithOneIdAreReportedOncePerAppearance) {
    const Prepis p = Sklad::uloz(novy(u("Porada"), u("P")));
    const QString kopie = vKnihovne(u("P/kopie.md"));
    QFile::copy(p.url, kopie);

    knihovna().obnov();
    // Both files have one date, so the walk decides their order.
    const QString oba = u("„2026-11-18 1430 Porada.md“, „kopie.md“");
    const QString obracene = u("„kopie.md“, „2026-11-18 1430 Porada.md“");
    const QString konec =
        u(". Nejspíš jde o kopii z Finderu. Nadbytečnou kopii smaž ve Finderu, "
          "jinak se mazání a přesun týkají všech souborů se stejným id.");
    EXPECT_TRUE(knihovna().posledniChyba() == u("Stejné id má víc souborů: ") + oba + konec ||
                knihovna().posledniChyba() == u("Stejné id má víc souborů: ") + obracene + konec)
        << knihovna().posledniChyba().toStdString();
    EXPECT_TRUE(logText().contains(u("Knihovna: duplicitní id ") + p.id));

    knihovna().nastavPosledniChybu(QString());
    knihovna().obnov();
    EXPECT_EQ(knihovna().posledniChyba(), QString());

    QFile::remove(kopie);
    knihovna().obnov();
    QFile::copy(p.url, kopie);
    knihovna().obnov();
    EXPECT_NE(knihovna().posledniChyba(), QString());
}

TEST_F(KnihovnaTest, AFailedSaveIsShownToTheUserAndLoggedWithoutItsTitle) {
    const auto p = knihovna().uloz(novy(u("Schůzka s Tajnou firmou"), u("P")));
    ASSERT_TRUE(p);
    test::SkladNaDisku::upravNaDisku(p->url, [](Prepis& q) { q.nazev = u("Jiný název"); });

    EXPECT_FALSE(knihovna().prejmenuj(*p, u("Schůzka s Tajnou firmou 2")));

    EXPECT_TRUE(knihovna().posledniChyba().startsWith(u("Přepis „Jiný název“ (název)")));
    const QString log = logText();
    EXPECT_TRUE(log.contains(u("Knihovna.uloz: konflikt, id ") + p->id)) << log.toStdString();
    EXPECT_FALSE(log.contains(u("Tajnou")));
    EXPECT_FALSE(log.contains(knihovna().prepisy().value(0).url));
    EXPECT_EQ(knihovna().prepisy().value(0).nazev, u("Jiný název"));  // reloaded from disk
}

TEST_F(KnihovnaTest, RenamingASpeakerChangesParagraphsAndTheList) {
    const auto p = knihovna().uloz(novy(u("Porada"), u("P")));
    ASSERT_TRUE(p);
    const auto prejmenovany = knihovna().prejmenujMluvciho(*p, u("Host"), u(" Eva\t"));
    ASSERT_TRUE(prejmenovany);
    EXPECT_EQ(prejmenovany->mluvci, (QStringList{u("Já"), u("Eva")}));
    EXPECT_TRUE(prejmenovany->telo.contains(u("Eva:** Ahoj.")));

    const QByteArray predtim = test::precti(prejmenovany->url);
    EXPECT_EQ(knihovna().prejmenujMluvciho(*prejmenovany, u("Eva"), u(" \t ")), prejmenovany);
    EXPECT_EQ(test::precti(prejmenovany->url), predtim);
}

TEST_F(KnihovnaTest, MarkingConfidentialReportsOnlyWhatReachedTheFile) {
    knihovna().pridejProjekt(Projekt{u("Klient")});
    knihovna().nastavDuverny(u("Klient"), true);
    EXPECT_TRUE(vSouboru(u("Klient"))->duverny);
    EXPECT_TRUE(logText().contains(u("označen jako důvěrný, AI ho nevidí")));

    // With an entry of the list unreadable, the flag is never cleared, and
    // the library must not claim it was.
    QByteArray obsah = test::precti(Cesty::projektyJSON());
    obsah.insert(obsah.lastIndexOf(']'), ", {\"nazev\": 7}");
    test::zapis(Cesty::projektyJSON(), obsah);
    knihovna().obnov();
    knihovna().nastavDuverny(u("Klient"), false);

    EXPECT_TRUE(vSouboru(u("Klient"))->duverny);
    EXPECT_EQ(knihovna().posledniChyba(),
              u("Seznam projektů se nepodařilo uložit, označení důvěrný zůstává, jak bylo."));
    EXPECT_FALSE(logText().contains(u("už není důvěrný")));

    // A list that is no list at all is not written over.
    knihovna().pridejProjekt(Projekt{u("Otevřený")});
    test::zapis(Cesty::projektyJSON(), "nejde o JSON");
    knihovna().nastavPosledniChybu(QString());
    knihovna().nastavDuverny(u("Otevřený"), true);
    EXPECT_EQ(test::precti(Cesty::projektyJSON()), "nejde o JSON");
    EXPECT_NE(knihovna().posledniChyba(), QString());
}

// An MCP server files transcripts into new projects while the user marks a
// project confidential: neither writer may put back the list it read over
// what the other wrote.
TEST_F(KnihovnaTest, AConfidentialFlagSurvivesAnotherProcessAddingProjects) {
    knihovna().pridejProjekt(Projekt{u("Klient")});
    constexpr int pridanych = 150;
    const auto pomocnik = test::spustPomocnika({u("dopln"), QString::number(pridanych)});
    ASSERT_TRUE(pomocnik->waitForReadyRead(30000));
    bool duverny = false;
    int zmen = 0;
    for (bool bezi = true; bezi || zmen < 2; bezi = bezi && !pomocnik->waitForFinished(0)) {
        duverny = !duverny;
        ++zmen;
        knihovna().nastavDuverny(u("Klient"), duverny);
        ASSERT_EQ(knihovna().posledniChyba(), QString());
    }
    ASSERT_EQ(pomocnik->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(pomocnik->exitCode(), 0) << pomocnik->readAllStandardError().toStdString();

    EXPECT_EQ(vSouboru(u("Klient"))->duverny, duverny) << zmen << " changes";
    for (int i = 0; i < pridanych; ++i) {
        EXPECT_TRUE(vSouboru(u("Přidaný %1").arg(i))) << i;
    }
}

// A list that cannot be read is not written over; every project change
// then tells the user it did not happen.
TEST_F(KnihovnaTest, ProjectChangesThatCannotBeSavedAreShown) {
    knihovna().uloz(novy(u("Porada"), u("Klient")));
    test::zapis(Cesty::projektyJSON(), "nejde o JSON");
    knihovna().obnov();
    ASSERT_TRUE(knihovna().projekt(u("Klient")));

    const struct {
        const char* nazev;
        std::function<void()> zmena;
    } zmeny[] = {
        {"pridejProjekt", [] { knihovna().pridejProjekt(Projekt{u("Nový")}); }},
        {"pripni", [] { knihovna().pripni(u("Klient"), true); }},
        {"nastavBarvu", [] { knihovna().nastavBarvu(u("Klient"), u("#000000")); }},
        {"ulozProjekty", [] { knihovna().ulozProjekty(knihovna().projekty()); }},
        {"smazProjekt", [] { knihovna().smazProjekt(u("Klient"), false); }},
    };
    for (const auto& z : zmeny) {
        SCOPED_TRACE(z.nazev);
        knihovna().nastavPosledniChybu(QString());
        z.zmena();
        EXPECT_TRUE(
            knihovna().posledniChyba().startsWith(u("Seznam projektů se nepodařilo uložit")))
            << knihovna().posledniChyba().toStdString();
        EXPECT_EQ(test::precti(Cesty::projektyJSON()), "nejde o JSON");
    }
}

TEST_F(KnihovnaTest, ProjectChangesKeepWhatAnotherProcessAdded) {
    knihovna().pridejProjekt(Projekt{u("A")});
    knihovna().pridejProjekt(Projekt{u("B")});
    QByteArray obsah = test::precti(Cesty::projektyJSON());
    obsah.insert(obsah.lastIndexOf(']'), ", {\"nazev\": \"Z MCP\"}");
    test::zapis(Cesty::projektyJSON(), obsah);

    QList<Projekt> bezB = knihovna().projekty();
    bezB.removeIf([](const Projekt& p) { return p.nazev == u("B"); });
    knihovna().ulozProjekty(bezB);

    EXPECT_TRUE(vSouboru(u("A")));
    EXPECT_FALSE(vSouboru(u("B")));
    EXPECT_TRUE(vSouboru(u("Z MCP")));
}

// The library's copy of the list predates a flag that another process (the
// MCP server, a hand edit) set; a change that is not about the flag keeps it.
TEST_F(KnihovnaTest, AConfidentialFlagSetElsewhereSurvivesUnrelatedChanges) {
    knihovna().pridejProjekt(Projekt{u("Klient")});
    knihovna().pridejProjekt(Projekt{u("Jiný")});
    QJsonArray seznam = QJsonDocument::fromJson(test::precti(Cesty::projektyJSON())).array();
    for (QJsonValueRef polozka : seznam) {
        QJsonObject projekt = polozka.toObject();
        if (projekt.value(u("nazev")) == u("Klient")) {
            projekt.insert(u("duverny"), true);
            polozka = projekt;
        }
    }
    test::zapis(Cesty::projektyJSON(), QJsonDocument(seznam).toJson());

    knihovna().pripni(u("Jiný"), true);
    EXPECT_TRUE(vSouboru(u("Klient"))->duverny);
    EXPECT_TRUE(vSouboru(u("Jiný"))->pripnuty);

    // Once the library has shown the flag, clearing it is a change it can ask for.
    ASSERT_TRUE(knihovna().projekt(u("Klient"))->duverny);
    knihovna().nastavDuverny(u("Klient"), false);
    EXPECT_FALSE(vSouboru(u("Klient"))->duverny);
}

TEST_F(KnihovnaTest, DeletingAProjectFilesItsTranscriptsOrTrashesThem) {
    knihovna().pridejProjekt(Projekt{u("Starý")});
    const auto p = knihovna().uloz(novy(u("Porada"), u("Starý")));
    ASSERT_TRUE(p);

    knihovna().smazProjekt(u("Starý"), false);

    EXPECT_FALSE(vSouboru(u("Starý")));
    EXPECT_FALSE(QFileInfo::exists(vKnihovne(u("Starý"))));
    ASSERT_EQ(knihovna().prepisy().size(), 1);
    EXPECT_EQ(knihovna().prepisy()[0].projekt, u("Nezařazeno"));

    knihovna().pridejProjekt(Projekt{u("Koš")});
    const auto q = knihovna().presun(knihovna().prepisy()[0], u("Koš"));
    ASSERT_TRUE(q);
    test::zapis(vKnihovne(u("Koš/poznamky.txt")), "zůstává");
    knihovna().smazProjekt(u("Koš"), true);
    EXPECT_TRUE(knihovna().prepisy().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(vKnihovne(u("Koš/poznamky.txt"))));

    knihovna().smazProjekt(u("Nezařazeno"), true);  // never a project to delete
}

}  // namespace
}  // namespace kvelo
