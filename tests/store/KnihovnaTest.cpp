#include "store/Knihovna.h"

#include "core/Cesty.h"
#include "store/CistyText.h"
#include "store/Index.h"
#include "store/Kos.h"
#include "store/Projekty.h"
#include "store/Sklad.h"

#include "Cekani.h"
#include "SkladNaDisku.h"
#include "SkladPomocnik.h"
#include "TestovaciLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace kvelo {
namespace {

using test::u;

class KnihovnaTest : public test::SkladNaDisku {
protected:
    void SetUp() override {
        SkladNaDisku::SetUp();
        knihovna().obnov();
        // The read the library begins when it is made has handed its result
        // to this thread by now: taken here, it is not one of the test's.
        QCoreApplication::sendPostedEvents();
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

    // Runs a transcript operation and waits until the library shows its
    // outcome; the transcript as saved, or nothing.
    static std::optional<Prepis> ulozeno(const std::function<void(Knihovna::PoUlozeni)>& operace) {
        std::optional<std::optional<Prepis>> vysledek;
        operace([&vysledek](const std::optional<Prepis>& p) { vysledek = p; });
        EXPECT_TRUE(test::dockejSUdalostmi([&vysledek] { return vysledek.has_value(); }))
            << "the operation did not finish";
        return vysledek.value_or(std::nullopt);
    }

    // The record the list holds, as the views get it.
    static std::optional<Prepis> zeSeznamu(const QString& id) {
        for (const Prepis& p : knihovna().prepisy()) {
            if (p.id == id) {
                return p;
            }
        }
        return std::nullopt;
    }

    // Runs a project operation and waits until the library shows its outcome.
    static void dokonci(const std::function<void(Knihovna::Hotovo)>& operace) {
        bool hotovo = false;
        operace([&hotovo] { hotovo = true; });
        EXPECT_TRUE(test::dockejSUdalostmi([&hotovo] { return hotovo; }))
            << "the operation did not finish";
    }

private:
    test::TestovaciLog log_;
};

TEST_F(KnihovnaTest, AReloadShowsTheDiskAndMakesProjectsForUnlistedFolders) {
    test::zapisSoubor(Cesty::projektyJSON(), R"([{"nazev": "Známý"}, {"nazev": "Druhý"}])");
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
    // A read that finds the library unchanged publishes nothing: each
    // published read changes it, so that every further read would show.
    const auto spojeni = QObject::connect(&knihovna(), &Knihovna::prepisyChanged, [&cteni] {
        ++cteni;
        Sklad::uloz(novy(u("Další ") + QString::number(cteni), u("P")));
    });
    for (int i = 0; i < 4; ++i) {
        knihovna().obnovNaPozadiVzdy();
    }
    test::dockejSUdalostmi([&cteni] { return cteni >= 2; });
    // A third read, wrongly asked for at the end of the second, would be
    // queued before this operation and show before it ends.
    dokonci([](auto h) { knihovna().pripni(u("Žádný takový"), true, h); });
    QObject::disconnect(spojeni);
    EXPECT_EQ(cteni, 2);
    EXPECT_EQ(knihovna().prepisy().size(), 2);
}

TEST_F(KnihovnaTest, SeveralFilesWithOneIdAreReportedOncePerAppearance) {
    const Prepis p = Sklad::uloz(novy(u("Porada"), u("P")));
    const QString kopie = vKnihovne(u("P/kopie.md"));
    QFile::copy(p.url, kopie);

    knihovna().obnov();
    // Both files have one date, so the walk decides their order.
    const QString oba = u("„2026-11-18 1430 Porada.md“, „kopie.md“");
    const QString obracene = u("„kopie.md“, „2026-11-18 1430 Porada.md“");
    const QString konec = u(
        ". Nejspíš jde o\u00A0kopii ze správce souborů. Nadbytečnou kopii smaž; v\u00A0seznamu je "
        "označená.");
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
    const auto p =
        ulozeno([&](auto h) { knihovna().uloz(novy(u("Schůzka s Tajnou firmou"), u("P")), h); });
    ASSERT_TRUE(p);
    test::SkladNaDisku::upravNaDisku(p->url, [](Prepis& q) { q.nazev = u("Jiný název"); });

    EXPECT_FALSE(
        ulozeno([&](auto h) { knihovna().prejmenuj(*p, u("Schůzka s Tajnou firmou 2"), h); }));

    EXPECT_TRUE(knihovna().posledniChyba().startsWith(u("Přepis „Jiný název“ (název)")));
    const QString log = logText();
    EXPECT_TRUE(log.contains(u("Knihovna.uloz: konflikt, id ") + p->id)) << log.toStdString();
    EXPECT_FALSE(log.contains(u("Tajnou")));
    EXPECT_FALSE(log.contains(knihovna().prepisy().value(0).url));
    EXPECT_EQ(knihovna().prepisy().value(0).nazev, u("Jiný název"));  // reloaded from disk
}

// An undo after the Trash was emptied is a failure the user sees, not a
// quiet success; the log counts the items without naming them.
TEST_F(KnihovnaTest, UndoingADeletionTheTrashNoLongerHoldsIsReported) {
    const auto p = ulozeno([&](auto h) { knihovna().uloz(novy(u("Tajná porada"), u("P")), h); });
    ASSERT_TRUE(p);
    std::optional<QList<Sklad::Vyhozeno>> vyhozene;
    knihovna().smaz(*p, [&vyhozene](const QList<Sklad::Vyhozeno>& v) { vyhozene = v; });
    ASSERT_TRUE(test::dockejSUdalostmi([&vyhozene] { return vyhozene.has_value(); }));
    ASSERT_EQ(vyhozene->size(), 1);
    ASSERT_TRUE(QFile::remove(vyhozene->first().vKosi));  // the Trash was emptied

    dokonci([&](auto h) { knihovna().vratZKose(*vyhozene, h); });

    EXPECT_EQ(
        knihovna().posledniChyba(),
        u("Vrátit se nepodařilo: „") + QFileInfo(p->url).fileName() + u("“ už v\u00A0Koši není."));
    EXPECT_FALSE(QFileInfo::exists(p->url));
    const QString log = logText();
    EXPECT_TRUE(log.contains(u("Knihovna.vratZKose: nepodařilo se vrátit 1 položek")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(u("vráceno z Koše")));
    EXPECT_FALSE(log.contains(u("Tajná")));
}

TEST_F(KnihovnaTest, RenamingASpeakerChangesParagraphsAndTheList) {
    const auto p = ulozeno([&](auto h) { knihovna().uloz(novy(u("Porada"), u("P")), h); });
    ASSERT_TRUE(p);
    const auto prejmenovany =
        ulozeno([&](auto h) { knihovna().prejmenujMluvciho(*p, u("Host"), u(" Eva\t"), h); });
    ASSERT_TRUE(prejmenovany);
    EXPECT_EQ(prejmenovany->mluvci, (QStringList{u("Já"), u("Eva")}));
    EXPECT_TRUE(prejmenovany->telo.contains(u("Eva:** Ahoj.")));

    const QByteArray predtim = test::prectiSoubor(prejmenovany->url);
    EXPECT_EQ(ulozeno([&](auto h) {
                  knihovna().prejmenujMluvciho(*prejmenovany, u("Eva"), u(" \t "), h);
              }),
              prejmenovany);
    EXPECT_EQ(test::prectiSoubor(prejmenovany->url), predtim);
}

// The list holds no bodies; whatever is done with one of its records, the
// body in the file (also one another program changed since the read) is
// kept, shown and copied, and a file gone is never written anew empty.
TEST_F(KnihovnaTest, ListedTranscriptsKeepTheirBodiesInTheFiles) {
    const QString pridano = u("**[00:00:09] Host:** Dodatek odjinud.");
    const struct {
        const char* nazev;
        std::function<void(const Prepis&, Knihovna::PoUlozeni)> operace;
        QString ocekavanyRadek;
    } pripady[] = {
        {"prejmenuj", [](const Prepis& p, auto h) { knihovna().prejmenuj(p, u("Nový název"), h); },
         u("Host:** Ahoj.")},
        {"presun", [](const Prepis& p, auto h) { knihovna().presun(p, u("Jinam"), h); },
         u("Host:** Ahoj.")},
        {"uloz s popisem",
         [](const Prepis& p, auto h) {
             Prepis kopie = p;
             kopie.popis = u("Nový popis");
             knihovna().uloz(kopie, h);
         },
         u("Host:** Ahoj.")},
        {"prejmenujMluvciho",
         [](const Prepis& p, auto h) { knihovna().prejmenujMluvciho(p, u("Host"), u("Eva"), h); },
         u("Eva:** Ahoj.")},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        const Prepis ulozeny = Sklad::uloz(novy(u("Porada"), u("Klient")));
        knihovna().obnov();
        const std::optional<Prepis> vSeznamu = zeSeznamu(ulozeny.id);
        ASSERT_TRUE(vSeznamu);
        EXPECT_TRUE(vSeznamu->telo.isEmpty());
        EXPECT_EQ(knihovna().prepis(ulozeny.id)->telo, ulozeny.telo);
        EXPECT_TRUE(CistyText::text(*vSeznamu).contains(u("Dobrý den.")));

        upravNaDisku(ulozeny.url, [&](Prepis& x) { x.telo += u("\n\n") + pridano; });
        const auto po = ulozeno([&](auto h) { pripad.operace(*vSeznamu, h); });
        ASSERT_TRUE(po) << knihovna().posledniChyba().toStdString();
        const QString naDisku = QString::fromUtf8(test::prectiSoubor(po->url));
        EXPECT_TRUE(naDisku.contains(u("Dobrý den.")));
        EXPECT_TRUE(naDisku.contains(pripad.ocekavanyRadek));
        EXPECT_TRUE(naDisku.contains(u("Dodatek odjinud.")));

        // Gone from the disk: no record of the list brings it back empty.
        knihovna().obnov();
        const std::optional<Prepis> znovu = zeSeznamu(ulozeny.id);
        ASSERT_TRUE(znovu);
        ASSERT_TRUE(QFile::remove(znovu->url));
        EXPECT_FALSE(knihovna().prepis(ulozeny.id));
        EXPECT_FALSE(ulozeno([&](auto h) { pripad.operace(*znovu, h); }));
        EXPECT_FALSE(QFileInfo::exists(znovu->url));
        EXPECT_FALSE(knihovna().posledniChyba().isEmpty());
        knihovna().nastavPosledniChybu(QString());
    }
}

// A reload takes the records of files unchanged since the last read from
// that read, and sees every change another program makes: a file edited in
// place at the same size, one replaced, one removed and one added.
TEST_F(KnihovnaTest, AReloadSeesEveryChangeOfTheFiles) {
    const Prepis a = Sklad::uloz(novy(u("Porada A")));
    const Prepis b = Sklad::uloz(novy(u("Porada B")));
    const Prepis c = Sklad::uloz(novy(u("Porada C")));
    knihovna().obnov();
    ASSERT_EQ(knihovna().prepisy().size(), 3);
    const Prepis::Zaklad predZmenou = *zeSeznamu(a.id)->zaklad;
    const auto nazvy = [] {
        QStringList n;
        for (const Prepis& p : knihovna().prepisy()) {
            n.append(p.nazev);
        }
        n.sort();
        return n;
    };

    // In place, the same number of bytes.
    {
        QByteArray text = test::prectiSoubor(a.url);
        text.replace("Porada A", "Porada X");
        QFile f(a.url);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(text);
    }
    upravNaDisku(b.url, [](Prepis& p) { p.nazev = u("Jiná porada B"); });
    ASSERT_TRUE(QFile::remove(c.url));
    Prepis d = novy(u("Porada D"));
    test::zapisSoubor(vKnihovne(u("d.md")), d.markdown().toUtf8());
    knihovna().obnov();
    EXPECT_EQ(nazvy(), QStringList({u("Jiná porada B"), u("Porada D"), u("Porada X")}));
    // The list's record of the changed file carries that file's snapshot:
    // the values a whole read finds, and its body known by the file's new
    // status.
    Prepis::Zaklad vSeznamu = *zeSeznamu(a.id)->zaklad;
    Prepis::Zaklad cely = *knihovna().prepis(a.id)->zaklad;
    EXPECT_NE(vSeznamu.teloOtisk, predZmenou.teloOtisk);
    vSeznamu.teloOtisk = cely.teloOtisk = 0;
    EXPECT_EQ(vSeznamu, cely);
}

// The views rebuild their rows from every list published: a reload that
// finds the library as it was publishes nothing, one that finds a change
// does, and one that finds the projects file changed too.
TEST_F(KnihovnaTest, AnUnchangedLibraryIsNotPublishedAgain) {
    const Prepis a = Sklad::uloz(novy(u("Porada A"), u("P")));
    Sklad::uloz(novy(u("Porada B"), u("P")));
    test::zapisSoubor(vKnihovne(u("necitelny.md")), "bez hlavičky");
    knihovna().obnov();
    int zverejneni = 0;
    const auto spojeni =
        QObject::connect(&knihovna(), &Knihovna::prepisyChanged, [&zverejneni] { ++zverejneni; });
    const auto poCteni = [] {
        // An operation queued after the read ends after it.
        dokonci([](auto h) { knihovna().pripni(u("Žádný takový"), true, h); });
    };

    knihovna().obnovNaPozadiVzdy();
    poCteni();
    EXPECT_EQ(zverejneni, 0);

    upravNaDisku(a.url, [](Prepis& p) { p.telo += u("\n\nDodatek."); });
    knihovna().obnovNaPozadiVzdy();
    poCteni();
    EXPECT_EQ(zverejneni, 1);

    test::zapisSoubor(vKnihovne(u("necitelny2.md")), "také bez hlavičky");
    knihovna().obnovNaPozadiVzdy();
    poCteni();
    EXPECT_EQ(zverejneni, 2);
    EXPECT_EQ(knihovna().necitelne().size(), 2);

    test::zapisSoubor(Cesty::projektyJSON(), R"([{"nazev": "P", "pripnuty": true}])");
    knihovna().obnovNaPozadiVzdy();
    poCteni();
    EXPECT_EQ(zverejneni, 3);
    EXPECT_TRUE(knihovna().projekt(u("P"))->pripnuty);
    QObject::disconnect(spojeni);
}

// A change through the library leaves INDEX.md to the background writer;
// it is there once that is done.
TEST_F(KnihovnaTest, TheIndexFollowsAChangeThroughTheLibrary) {
    const auto p = ulozeno([](auto h) { knihovna().uloz(novy(u("Porada")), h); });
    ASSERT_TRUE(p);
    ulozeno([&](auto h) { knihovna().prejmenuj(*p, u("Přejmenovaná porada"), h); });
    Sklad::dopisIndex();
    const QString index = QString::fromUtf8(test::prectiSoubor(vKnihovne(u("INDEX.md"))));
    EXPECT_TRUE(index.contains(u("Přejmenovaná porada")));
    EXPECT_FALSE(index.contains(u("| Porada |")));
}

TEST_F(KnihovnaTest, MarkingConfidentialReportsOnlyWhatReachedTheFile) {
    dokonci([&](auto h) { knihovna().pridejProjekt(Projekt{u("Klient")}, h); });
    dokonci([&](auto h) { knihovna().nastavDuverny(u("Klient"), true, h); });
    EXPECT_TRUE(vSouboru(u("Klient"))->duverny);
    EXPECT_TRUE(logText().contains(u("označen jako důvěrný, AI ho nevidí")));

    // With an entry of the list unreadable, the flag is never cleared, and
    // the library must not claim it was.
    QByteArray obsah = test::prectiSoubor(Cesty::projektyJSON());
    obsah.insert(obsah.lastIndexOf(']'), ", {\"nazev\": 7}");
    test::zapisSoubor(Cesty::projektyJSON(), obsah);
    knihovna().obnov();
    dokonci([&](auto h) { knihovna().nastavDuverny(u("Klient"), false, h); });

    EXPECT_TRUE(vSouboru(u("Klient"))->duverny);
    EXPECT_EQ(knihovna().posledniChyba(),
              u("Seznam projektů se nepodařilo uložit, označení důvěrný zůstává, jak bylo."));
    EXPECT_FALSE(logText().contains(u("už není důvěrný")));

    // A list that is no list at all is not written over.
    dokonci([&](auto h) { knihovna().pridejProjekt(Projekt{u("Otevřený")}, h); });
    test::zapisSoubor(Cesty::projektyJSON(), "nejde o JSON");
    knihovna().nastavPosledniChybu(QString());
    dokonci([&](auto h) { knihovna().nastavDuverny(u("Otevřený"), true, h); });
    EXPECT_EQ(test::prectiSoubor(Cesty::projektyJSON()), "nejde o JSON");
    EXPECT_NE(knihovna().posledniChyba(), QString());
}

// An MCP server files transcripts into new projects while the user marks a
// project confidential: neither writer may put back the list it read over
// what the other wrote.
TEST_F(KnihovnaTest, AConfidentialFlagSurvivesAnotherProcessAddingProjects) {
    dokonci([&](auto h) { knihovna().pridejProjekt(Projekt{u("Klient")}, h); });
    constexpr int pridanych = 150;
    const auto pomocnik = test::spustPomocnika({u("dopln"), QString::number(pridanych)});
    ASSERT_TRUE(pomocnik->waitForReadyRead(30000));
    bool duverny = false;
    int zmen = 0;
    // The waits below run the event loop, where the helper's end may
    // already have been noticed: then waitForFinished no longer reports it.
    const auto skoncil = [&pomocnik] {
        return pomocnik->state() == QProcess::NotRunning || pomocnik->waitForFinished(0);
    };
    for (bool bezi = true; bezi || zmen < 2; bezi = bezi && !skoncil()) {
        duverny = !duverny;
        ++zmen;
        dokonci([&](auto h) { knihovna().nastavDuverny(u("Klient"), duverny, h); });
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
    ulozeno([&](auto h) { knihovna().uloz(novy(u("Porada"), u("Klient")), h); });
    test::zapisSoubor(Cesty::projektyJSON(), "nejde o JSON");
    knihovna().obnov();
    ASSERT_TRUE(knihovna().projekt(u("Klient")));

    const struct {
        const char* nazev;
        std::function<void()> zmena;
    } zmeny[] = {
        {"pridejProjekt",
         [] { dokonci([&](auto h) { knihovna().pridejProjekt(Projekt{u("Nový")}, h); }); }},
        {"pripni", [] { dokonci([&](auto h) { knihovna().pripni(u("Klient"), true, h); }); }},
        {"nastavBarvu",
         [] { dokonci([&](auto h) { knihovna().nastavBarvu(u("Klient"), u("#000000"), h); }); }},
        {"ulozProjekty",
         [] { dokonci([&](auto h) { knihovna().ulozProjekty(knihovna().projekty(), h); }); }},
        {"smazProjekt",
         [] { dokonci([&](auto h) { knihovna().smazProjekt(u("Klient"), false, h); }); }},
    };
    for (const auto& z : zmeny) {
        SCOPED_TRACE(z.nazev);
        knihovna().nastavPosledniChybu(QString());
        z.zmena();
        EXPECT_TRUE(
            knihovna().posledniChyba().startsWith(u("Seznam projektů se nepodařilo uložit")))
            << knihovna().posledniChyba().toStdString();
        EXPECT_EQ(test::prectiSoubor(Cesty::projektyJSON()), "nejde o JSON");
    }
}

TEST_F(KnihovnaTest, ProjectChangesKeepWhatAnotherProcessAdded) {
    dokonci([&](auto h) { knihovna().pridejProjekt(Projekt{u("A")}, h); });
    dokonci([&](auto h) { knihovna().pridejProjekt(Projekt{u("B")}, h); });
    QByteArray obsah = test::prectiSoubor(Cesty::projektyJSON());
    obsah.insert(obsah.lastIndexOf(']'), ", {\"nazev\": \"Z MCP\"}");
    test::zapisSoubor(Cesty::projektyJSON(), obsah);

    QList<Projekt> bezB = knihovna().projekty();
    bezB.removeIf([](const Projekt& p) { return p.nazev == u("B"); });
    dokonci([&](auto h) { knihovna().ulozProjekty(bezB, h); });

    EXPECT_TRUE(vSouboru(u("A")));
    EXPECT_FALSE(vSouboru(u("B")));
    EXPECT_TRUE(vSouboru(u("Z MCP")));
}

// The library's copy of the list predates a flag that another process (the
// MCP server, a hand edit) set; a change that is not about the flag keeps it.
TEST_F(KnihovnaTest, AConfidentialFlagSetElsewhereSurvivesUnrelatedChanges) {
    dokonci([&](auto h) { knihovna().pridejProjekt(Projekt{u("Klient")}, h); });
    dokonci([&](auto h) { knihovna().pridejProjekt(Projekt{u("Jiný")}, h); });
    QJsonArray seznam = QJsonDocument::fromJson(test::prectiSoubor(Cesty::projektyJSON())).array();
    for (QJsonValueRef polozka : seznam) {
        QJsonObject projekt = polozka.toObject();
        if (projekt.value(u("nazev")) == u("Klient")) {
            projekt.insert(u("duverny"), true);
            polozka = projekt;
        }
    }
    test::zapisSoubor(Cesty::projektyJSON(), QJsonDocument(seznam).toJson());

    dokonci([&](auto h) { knihovna().pripni(u("Jiný"), true, h); });
    EXPECT_TRUE(vSouboru(u("Klient"))->duverny);
    EXPECT_TRUE(vSouboru(u("Jiný"))->pripnuty);

    // Once the library has shown the flag, clearing it is a change it can ask for.
    ASSERT_TRUE(knihovna().projekt(u("Klient"))->duverny);
    dokonci([&](auto h) { knihovna().nastavDuverny(u("Klient"), false, h); });
    EXPECT_FALSE(vSouboru(u("Klient"))->duverny);
}

// The file work runs on the library's queue; what the main thread sees at
// the end must be what a full reload shows, reached through the same
// signals in the same order.
TEST_F(KnihovnaTest, AnOperationEndsAsAFullReloadWouldShowIt) {
    dokonci([](auto h) { knihovna().pridejProjekt(Projekt{u("Klient")}, h); });
    dokonci([](auto h) { knihovna().pridejProjekt(Projekt{u("Jiný")}, h); });
    const auto porada = ulozeno([](auto h) { knihovna().uloz(novy(u("Porada"), u("Klient")), h); });
    ASSERT_TRUE(porada);
    ulozeno([](auto h) { knihovna().uloz(novy(u("Schůzka"), u("Jiný")), h); });
    const auto prvni = [&porada] { return knihovna().prepis(porada->id).value(); };

    const struct {
        const char* nazev;
        std::function<void(Knihovna::Hotovo)> operace;
    } operace[] = {
        {"prejmenuj",
         [&](Knihovna::Hotovo h) {
             knihovna().prejmenuj(prvni(), u("Nový název"), [h](const auto&) { h(); });
         }},
        {"pripni", [](Knihovna::Hotovo h) { knihovna().pripni(u("Klient"), true, h); }},
        {"presun",
         [&](Knihovna::Hotovo h) {
             knihovna().presun(prvni(), u("Jiný"), [h](const auto&) { h(); });
         }},
        {"nastavBarvu",
         [](Knihovna::Hotovo h) { knihovna().nastavBarvu(u("Jiný"), u("#123456"), h); }},
        {"smaz", [&](Knihovna::Hotovo h) { knihovna().smaz(prvni(), [h](const auto&) { h(); }); }},
    };
    for (const auto& o : operace) {
        SCOPED_TRACE(o.nazev);
        QStringList signaly;
        const QList<QMetaObject::Connection> spojeni = {
            QObject::connect(&knihovna(), &Knihovna::prepisyChanged,
                             [&signaly] { signaly.append(u("prepisy")); }),
            QObject::connect(&knihovna(), &Knihovna::projektyChanged,
                             [&signaly] { signaly.append(u("projekty")); }),
            QObject::connect(&knihovna(), &Knihovna::posledniChybaChanged,
                             [&signaly] { signaly.append(u("chyba")); }),
        };
        dokonci(o.operace);
        const QList<Prepis> prepisy = knihovna().prepisy();
        const QList<Projekt> projekty = knihovna().projekty();
        const QStringList poOperaci = signaly;
        signaly.clear();
        knihovna().obnov();
        for (const auto& s : spojeni) {
            QObject::disconnect(s);
        }
        EXPECT_EQ(poOperaci, signaly);
        EXPECT_EQ(prepisy, knihovna().prepisy());
        EXPECT_EQ(projekty, knihovna().projekty());
        EXPECT_EQ(knihovna().posledniChyba(), QString());
    }
    EXPECT_EQ(knihovna().prepisy().size(), 1);
    EXPECT_EQ(knihovna().prepisy().value(0).nazev, u("Schůzka"));
    EXPECT_TRUE(knihovna().projekt(u("Klient"))->pripnuty);
    EXPECT_EQ(knihovna().projekt(u("Jiný"))->barva, u("#123456"));
}

// Operations asked one after another without waiting take effect in that
// order, each starting from what the one before left, and report in it.
TEST_F(KnihovnaTest, QuickOperationsInARowKeepTheirOrder) {
    dokonci([](auto h) { knihovna().pridejProjekt(Projekt{u("A")}, h); });
    dokonci([](auto h) { knihovna().pridejProjekt(Projekt{u("B")}, h); });
    const auto p = ulozeno([](auto h) { knihovna().uloz(novy(u("Porada"), u("A")), h); });
    ASSERT_TRUE(p);

    QList<int> poradi;
    knihovna().pripni(u("A"), true, [&poradi] { poradi.append(1); });
    knihovna().pripni(u("B"), true, [&poradi] { poradi.append(2); });
    knihovna().pripni(u("A"), false, [&poradi] { poradi.append(3); });
    knihovna().presun(*p, u("B"), [&poradi](const auto&) { poradi.append(4); });
    knihovna().prejmenuj(*p, u("Nová porada"), [&poradi](const auto&) { poradi.append(5); });
    ASSERT_TRUE(test::dockejSUdalostmi([&poradi] { return poradi.size() == 5; }));

    EXPECT_EQ(poradi, (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(vSouboru(u("A"))->pripnuty);
    EXPECT_TRUE(vSouboru(u("B"))->pripnuty);
    EXPECT_FALSE(knihovna().projekt(u("A"))->pripnuty);
    EXPECT_TRUE(knihovna().projekt(u("B"))->pripnuty);
    ASSERT_EQ(knihovna().prepisy().size(), 1);
    EXPECT_EQ(knihovna().prepisy()[0].projekt, u("B"));
    EXPECT_EQ(knihovna().prepisy()[0].nazev, u("Nová porada"));
    EXPECT_EQ(knihovna().posledniChyba(), QString());
}

TEST_F(KnihovnaTest, DeletingAProjectFilesItsTranscriptsOrTrashesThem) {
    dokonci([&](auto h) { knihovna().pridejProjekt(Projekt{u("Starý")}, h); });
    const auto p = ulozeno([&](auto h) { knihovna().uloz(novy(u("Porada"), u("Starý")), h); });
    ASSERT_TRUE(p);

    dokonci([&](auto h) { knihovna().smazProjekt(u("Starý"), false, h); });

    EXPECT_FALSE(vSouboru(u("Starý")));
    EXPECT_FALSE(QFileInfo::exists(vKnihovne(u("Starý"))));
    ASSERT_EQ(knihovna().prepisy().size(), 1);
    EXPECT_EQ(knihovna().prepisy()[0].projekt, u("Nezařazeno"));

    dokonci([&](auto h) { knihovna().pridejProjekt(Projekt{u("Koš")}, h); });
    const auto q =
        ulozeno([&](auto h) { knihovna().presun(knihovna().prepisy()[0], u("Koš"), h); });
    ASSERT_TRUE(q);
    test::zapisSoubor(vKnihovne(u("Koš/poznamky.txt")), "zůstává");
    dokonci([&](auto h) { knihovna().smazProjekt(u("Koš"), true, h); });
    EXPECT_TRUE(knihovna().prepisy().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(vKnihovne(u("Koš/poznamky.txt"))));

    dokonci([&](auto h) {
        knihovna().smazProjekt(u("Nezařazeno"), true, h);
    });  // never a project to delete
}

}  // namespace
}  // namespace kvelo
