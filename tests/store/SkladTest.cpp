/*
 * Saves and lists transcripts through Sklad in a real folder on disk, then checks the resulting
 * files, versions, exceptions and log lines. The usual path is to save a new record, take the
 * returned one with its url and snapshot, change a copy or the file behind its back, and save
 * again. Whether the record still carries that snapshot (zaklad) decides between a merge and a
 * fresh write, so the tests set or clear it on purpose. Cases that need a fresh process, fewer
 * rights or two writers at once start the helper program, which finds the same library through
 * environment variables and answers with its exit code.
 */
#include "store/Sklad.h"

#include "core/Cesty.h"
#include "store/HlavickyCache.h"
#include "store/OdlozeneSoubory.h"

#include "SkladNaDisku.h"
#include "SkladPomocnik.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace kvelo {
namespace {

using test::u;

// Adds a listing of the library to the base fixture, so that a test can compare the whole set of
// files at once and notice a stray or leftover one, not just the presence of the expected one.
class SkladTest : public test::SkladNaDisku {
protected:
    // The Markdown files of the library, as paths below it, sorted.
    QStringList soubory() const {
        QStringList vysledek;
        // Without QDir::Hidden the iterator passes over dot files and dot folders, so temporary
        // copies and start files do not show up in the listing.
        QDirIterator it(knihovna(), {QStringLiteral("*.md")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Cuts the library path and the slash after it: for a library at /tmp/k, six
            // characters long, mid(7) turns /tmp/k/Práce/a.md into Práce/a.md.
            vysledek.append(it.next().mid(knihovna().size() + 1));
        }
        // Saving writes this index beside the project folders. The whole relative path must match,
        // so an INDEX.md inside a project folder would stay in the list.
        vysledek.removeAll(QStringLiteral("INDEX.md"));
        // The iterator promises no order; sorting makes the comparison with a literal list
        // repeatable.
        vysledek.sort();
        return vysledek;
    }
};

TEST_F(SkladTest, ANewTranscriptGoesToItsProjectFolderUnderItsDateAndSafeTitle) {
    const Prepis ulozeny = Sklad::uloz(novy(u("Porada 10:30: plán/rozpočet"), u("Práce")));

    // The date 18 November 2026, 14:30 becomes the prefix "2026-11-18 1430". In the title the
    // colon between digits turns into a dot, the colon before a space into " -" and the slash into
    // a hyphen.
    EXPECT_EQ(soubory(), QStringList{u("Práce/2026-11-18 1430 Porada 10.30 - plán-rozpočet.md")});
    EXPECT_EQ(ulozeny.url, vKnihovne(u("Práce/2026-11-18 1430 Porada 10.30 - plán-rozpočet.md")));
    // Only the file name is made safe; the title in the record keeps its colon and slash.
    EXPECT_EQ(ulozeny.nazev, u("Porada 10:30: plán/rozpočet"));
    EXPECT_TRUE(ulozeny.zaklad);  // ready for the next save
    EXPECT_TRUE(QFile::exists(vKnihovne(u("INDEX.md"))));

    const Prepis bezProjektu = Sklad::uloz(novy(u("Volno")));
    // An empty project is replaced in the returned record too, so the record and the folder it
    // lies in agree.
    EXPECT_EQ(bezProjektu.projekt, u("Nezařazeno"));
    EXPECT_TRUE(QFile::exists(vKnihovne(u("Nezařazeno/2026-11-18 1430 Volno.md"))));
}

// A JSON escape can give a title a lone half of a surrogate pair; the file
// says the same title as its name does.
TEST_F(SkladTest, ATitleWithLoneSurrogatesReadsTheSameInTheFileAsInItsName) {
    // The halves are appended as separate QChars because a string literal cannot name a lone
    // surrogate. The letter B between them keeps the high half D800 and the low half DC00 from
    // forming a valid pair.
    QString nazev = u("A");
    nazev += QChar(0xD800);
    nazev += u("B");
    nazev += QChar(0xDC00);
    nazev += u("C");
    const QString cisty = u("A\uFFFDB\uFFFDC");
    QString projekt = u("Tým");
    // A high half at the very end, with nothing after it to complete the pair; this one has to be
    // replaced in a folder name.
    projekt += QChar(0xDBFF);

    const Prepis ulozeny = Sklad::uloz(novy(nazev, projekt));
    // Each lone half becomes one U+FFFD, in the folder name as well as in the file name.
    EXPECT_EQ(soubory(), QStringList{u("Tým\uFFFD/2026-11-18 1430 ") + cisty + u(".md")});
    const std::optional<Prepis> precteny = Prepis::nacti(ulozeny.url);
    ASSERT_TRUE(precteny.has_value());
    EXPECT_EQ(precteny->nazev, cisty);
    EXPECT_EQ(precteny->projekt, u("Tým\uFFFD"));
    // The heading below the front matter too.
    EXPECT_FALSE(test::prectiSoubor(ulozeny.url).contains("?"));
}

TEST_F(SkladTest, ATakenNameGetsANumberAndTheNumberedFileKeepsIt) {
    // The default id is evaluated at each call, so these are three different transcripts that
    // share a date, a title and a project, and therefore want the same file name.
    const Prepis prvni = Sklad::uloz(novy(u("Porada"), u("Tým")));
    const Prepis druhy = Sklad::uloz(novy(u("Porada"), u("Tým")));
    const Prepis treti = Sklad::uloz(novy(u("Porada"), u("Tým")));
    EXPECT_EQ(QFileInfo(druhy.url).fileName(), u("2026-11-18 1430 Porada (2).md"));
    EXPECT_EQ(QFileInfo(treti.url).fileName(), u("2026-11-18 1430 Porada (3).md"));

    // The name this record would get by its title belongs to the first transcript. The save has to
    // recognise the numbered file as its own; otherwise each edit would move it on to a new
    // number, here (4).
    Prepis zmena = druhy;
    zmena.telo = u("Jiný text.");
    EXPECT_EQ(Sklad::uloz(zmena).url, druhy.url);
    EXPECT_EQ(soubory().size(), 3);
    EXPECT_EQ(Prepis::nacti(prvni.url)->telo, prvni.telo);
}

TEST_F(SkladTest, ARenameOrMoveReplacesTheFileAndKeepsTheOldTextAsAVersion) {
    // One row per kind of change: the edit, the file expected afterwards and the reason recorded
    // with the version. When project and title change together, the reason is the project.
    struct Pripad {
        const char* jmeno;
        std::function<void(Prepis&)> zmena;
        const char* soubor;
        VerzePrepisu::Duvod duvod;
    };
    const std::vector<Pripad> pripady = {
        {"title", [](Prepis& p) { p.nazev = u("Nový název"); },
         "Práce/2026-11-18 1430 Nový název.md", VerzePrepisu::Duvod::nazev},
        {"project", [](Prepis& p) { p.projekt = u("Osobní"); }, "Osobní/2026-11-18 1430 Porada.md",
         VerzePrepisu::Duvod::projekt},
        {"both",
         [](Prepis& p) {
             p.projekt = u("Osobní");
             p.nazev = u("Jinak");
         },
         "Osobní/2026-11-18 1430 Jinak.md", VerzePrepisu::Duvod::projekt},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.jmeno);
        // Called again by hand to give each row an empty library; otherwise the files of earlier
        // rows would appear in soubory(). The support folder is shared, but each row has its own
        // id and so its own versions.
        SetUp();
        const Prepis puvodni = Sklad::uloz(novy(u("Porada"), u("Práce")));
        // Read before the second save, since that save removes the file at this path.
        const QByteArray stary = test::prectiSoubor(puvodni.url);
        Prepis zmena = puvodni;
        pripad.zmena(zmena);

        const Prepis ulozeny = Sklad::uloz(zmena);

        EXPECT_EQ(soubory(), QStringList{u(pripad.soubor)});
        EXPECT_EQ(ulozeny.url, vKnihovne(u(pripad.soubor)));
        const auto verze = VerzePrepisu::seznam(puvodni.id);
        // Exactly one version: the first save had no earlier text to keep, and the rename adds
        // one.
        ASSERT_EQ(verze.size(), 1);
        EXPECT_EQ(verze[0].duvod, pripad.duvod);
        // Compared byte for byte, so the version is the former file itself and not the record
        // written out anew.
        EXPECT_EQ(test::prectiSoubor(verze[0].url), stary);
    }
}

TEST_F(SkladTest, AChangeMadeElsewhereMeanwhileIsMergedFieldByField) {
    const Prepis ulozeny = Sklad::uloz(novy(u("Porada"), u("Práce")));
    test::SkladNaDisku::upravNaDisku(ulozeny.url, [](Prepis& p) {
        p.telo = u("**[00:00:01] Já:** Opravený text.");
        p.popis = u("Doplněno jinde");
    });

    Prepis moje = ulozeny;  // still carries the snapshot of the first save
    moje.nazev = u("Porada s klientem");
    moje.mluvci = {u("Já"), u("Klient")};
    const Prepis vysledek = Sklad::uloz(moje);

    // Read back from disk instead of trusting the returned record. Title and speakers differ from
    // the snapshot only on our side, text and description only in the file, so all four changes
    // survive.
    const auto naDisku = Prepis::nacti(vysledek.url);
    ASSERT_TRUE(naDisku);
    EXPECT_EQ(naDisku->nazev, u("Porada s klientem"));
    EXPECT_EQ(naDisku->mluvci, (QStringList{u("Já"), u("Klient")}));
    EXPECT_EQ(naDisku->telo, u("**[00:00:01] Já:** Opravený text."));
    EXPECT_EQ(naDisku->popis, u("Doplněno jinde"));
    // The merged title also decides the file name, and the file under the former title is gone.
    EXPECT_EQ(soubory(), QStringList{u("Práce/2026-11-18 1430 Porada s klientem.md")});
}

TEST_F(SkladTest, TheSameFieldChangedTwiceDifferentlyIsRefusedAndNothingIsWritten) {
    const Prepis ulozeny = Sklad::uloz(novy(u("Porada"), u("Práce")));
    // Title and text are changed here and changed differently below, so neither side equals the
    // snapshot and no merge can choose between them.
    test::SkladNaDisku::upravNaDisku(ulozeny.url, [](Prepis& p) {
        p.nazev = u("Jejich název");
        p.telo = u("Jejich text.");
    });
    const QByteArray predtim = test::prectiSoubor(ulozeny.url);

    Prepis moje = ulozeny;
    moje.nazev = u("Můj název");
    moje.telo = u("Můj text.");
    try {
        Sklad::uloz(moje);
        // FAIL returns from the test, so reaching this line ends it as failed; the checks in the
        // handler run only when the save throws.
        FAIL() << "a conflict was expected";
    } catch (const SkladChyba& e) {
        EXPECT_EQ(e.druh(), SkladChyba::Druh::konflikt);
        // The message uses the title now on disk, not the one we tried to save, and lists in
        // brackets the fields that clash.
        EXPECT_EQ(e.popis(), u("Přepis „Jejich název“ (název, text) se mezitím změnil jinde. "
                               "Otevři ho znovu a\u00A0úpravu zopakuj."));
        EXPECT_EQ(e.bezNazvu(),
                  u("Přepis se mezitím změnil jinde. Otevři ho znovu a\u00A0úpravu zopakuj."));
    }
    EXPECT_EQ(test::prectiSoubor(ulozeny.url), predtim);
    EXPECT_EQ(soubory().size(), 1);
}

TEST_F(SkladTest, AFileMovedElsewhereIsFoundByIdAndItsNewProjectAdopted) {
    const Prepis ulozeny = Sklad::uloz(novy(u("Porada"), u("Práce")));
    const QString jinde = vKnihovne(u("Archiv/2026/Porada.md"));
    // QFile::rename does not create missing folders, so the target folder has to exist first.
    QDir().mkpath(QFileInfo(jinde).absolutePath());
    ASSERT_TRUE(QFile::rename(ulozeny.url, jinde));

    // This copy still has the old url, where no file lies any more, and the old project "Práce";
    // the save has to find the file by its id.
    Prepis moje = ulozeny;
    moje.telo = u("Nový text.");
    const Prepis vysledek = Sklad::uloz(moje);

    // The project is the first folder below the library: Archiv/2026/Porada.md belongs to
    // "Archiv", and the folder 2026 is not part of its name.
    EXPECT_EQ(vysledek.projekt, u("Archiv"));
    // The file stays in the subfolder it was moved to and gets only its usual dated name back.
    EXPECT_EQ(soubory(), QStringList{u("Archiv/2026/2026-11-18 1430 Porada.md")});
    EXPECT_EQ(Prepis::nacti(vysledek.url)->telo, u("Nový text."));
}

TEST_F(SkladTest, AFileDeletedElsewhereIsNotBroughtBackUnlessTheRecordIsNew) {
    const Prepis ulozeny = Sklad::uloz(novy(u("Porada"), u("Práce")));
    ASSERT_TRUE(QFile::remove(ulozeny.url));

    try {
        // The record carries a snapshot, which says that it was on disk before. Its absence
        // therefore means a deletion, which the save must not undo.
        Sklad::uloz(ulozeny);
        FAIL() << "not found was expected";
    } catch (const SkladChyba& e) {
        EXPECT_EQ(e.druh(), SkladChyba::Druh::nenalezeno);
        EXPECT_EQ(e.detail(), u("„Porada“ (") + ulozeny.id + u(") už v knihovně není"));
    }
    EXPECT_TRUE(soubory().isEmpty());

    Prepis znovu = ulozeny;
    // Without a snapshot the same record, with the same id, counts as new and may be written
    // again.
    znovu.zaklad.reset();
    Sklad::uloz(znovu);
    EXPECT_EQ(soubory(), QStringList{u("Práce/2026-11-18 1430 Porada.md")});
}

TEST_F(SkladTest, ARewriteWithoutSnapshotKeepsTheFrontMatterLinesItDoesNotKnow) {
    const Prepis ulozeny = Sklad::uloz(novy(u("Porada"), u("Práce")));
    test::SkladNaDisku::upravNaDisku(ulozeny.url, [](Prepis& p) { p.navic = {u("jazyk: cs")}; });
    // Same id as the file on disk but no snapshot and an empty navic, as when a transcript is
    // built again from its recording. The unknown line can come only from the file.
    Prepis znovu = novy(u("Porada"), u("Práce"), ulozeny.id);
    znovu.telo = u("Přepsáno znovu.");
    // The reason is passed in here, and the version kept of the replaced text must carry it
    // instead of one derived from the changed fields.
    const Prepis vysledek = Sklad::uloz(znovu, VerzePrepisu::Duvod::zpracovani);

    EXPECT_EQ(vysledek.navic, QStringList{u("jazyk: cs")});
    EXPECT_EQ(VerzePrepisu::seznam(ulozeny.id).first().duvod, VerzePrepisu::Duvod::zpracovani);
}

TEST_F(SkladTest, WritesThatCannotHappenLeaveTheLibraryAsItWas) {
    // Tests run as root, for whom no permission bit denies a write; a project
    // folder whose place is taken by a file makes folder creation fail for
    // anyone.
    test::zapisSoubor(vKnihovne(u("Práce")), "soubor, ne složka");
    try {
        Sklad::uloz(novy(u("Porada"), u("Práce")));
        FAIL() << "a write failure was expected";
    } catch (const SkladChyba& e) {
        EXPECT_EQ(e.druh(), SkladChyba::Druh::zapis);
        // The detail starts with the path that could not be used, so the user can see which place
        // is blocked.
        EXPECT_TRUE(e.detail().startsWith(vKnihovne(u("Práce")))) << e.detail().toStdString();
    }
    EXPECT_EQ(test::prectiSoubor(vKnihovne(u("Práce"))), "soubor, ne složka");

    Prepis neplatne = novy(u("Porada"));
    // Ids also name folders below the support folder (verze/<id>), so one with slashes and dots
    // would lead out of it. It has to be refused before a path is built from it.
    neplatne.id = u("../../etc/passwd");
    try {
        Sklad::uloz(neplatne);
        FAIL() << "an invalid id must be refused";
    } catch (const SkladChyba& e) {
        EXPECT_EQ(e.druh(), SkladChyba::Druh::zapis);
        EXPECT_EQ(e.popis(), u("Zápis selhal: neplatné id přepisu „../../etc/passwd“"));
    }
    EXPECT_TRUE(soubory().isEmpty());
}

// Root passes every permission check through the capabilities that
// override file permissions, so when the tests run as root the writer runs
// without them. It stays root, so it reaches the checkout wherever that lies
// (a private folder another user could not enter). They go from the
// bounding set too, since exec gives root every capability that set still
// holds. The drop is done by setpriv rather than by a child-process hook:
// Qt runs such a hook on a stack of a few hundred bytes, which an
// unoptimised build's frames overrun into the test's own stack.
QStringList bezPrekonaniPrav() {
    if (::geteuid() != 0) {
        // An empty launcher makes spustPomocnika start the helper directly; an ordinary user is
        // already bound by the permission bits.
        return {};
    }
    const QString schopnosti = u("-dac_override,-dac_read_search,-fowner");
    // The "--" ends the options of setpriv; spustPomocnika appends the helper's path and arguments
    // after it.
    return {u("setpriv"), u("--bounding-set"), schopnosti, u("--inh-caps"), schopnosti, u("--")};
}

TEST_F(SkladTest, AFolderWithoutWriteAccessIsReportedAsDeniedAccess) {
    QTemporaryDir koren(QDir::tempPath() + u("/kvelo-pristup-XXXXXX"));
    ASSERT_TRUE(koren.isValid());
    const auto slozka = [&koren](const char* nazev, mode_t prava) {
        const QString cesta = koren.path() + QLatin1Char('/') + u(nazev);
        QDir().mkpath(cesta);
        ::chmod(QFile::encodeName(cesta).constData(), prava);
        return cesta;
    };
    ::chmod(QFile::encodeName(koren.path()).constData(), 0755);
    const QString domov = slozka("home", 0777);
    const QString podpora = slozka("podpora", 0777);
    const QString knihovna = slozka("knihovna", 0555);
    slozka("knihovna/Práce", 0555);
    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    // The home and XDG folders, the support folder and the log all point into the temporary
    // folder, so the library is the one place where the helper meets a refusal.
    prostredi.insert(u("HOME"), domov);
    for (const char* xdg :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        prostredi.insert(u(xdg), domov);
    }
    prostredi.insert(u("KVELO_PODPORA"), podpora);
    prostredi.insert(u("KVELO_LOG"), podpora + u("/kvelo.log"));
    prostredi.insert(u("KVELO_KNIHOVNA"), knihovna);

    // An existing folder that refuses the file, and a missing one that
    // cannot be created.
    for (const char* projekt : {"Práce", "Nový"}) {
        SCOPED_TRACE(projekt);
        auto proces = test::spustPomocnika({u("novy"), u("Porada"), u(projekt)}, prostredi,
                                           bezPrekonaniPrav());
        // Exit code 4 is the helper's answer for denied access; another store error gives 1, and
        // dokonci returns -1 for a crash or a timeout.
        ASSERT_EQ(test::dokonci(*proces), 4) << proces->readAllStandardError().toStdString();
        const QString vystup = QString::fromUtf8(proces->readAllStandardOutput());
        // Both the callback and the message name the library's root, not the project folder where
        // the write failed.
        EXPECT_TRUE(vystup.contains(u("oznameno=") + knihovna + u("\n"))) << vystup.toStdString();
        EXPECT_TRUE(vystup.contains(u("chyba=Kvelo nemá přístup do složky ") + knihovna +
                                    u(". Zkontroluj práva ke složce")))
            << vystup.toStdString();
    }
    EXPECT_TRUE(QDir(knihovna + u("/Práce")).isEmpty());
}

// A save killed between writing its temporary copy and renaming it leaves
// the copy behind; the next process that reads the library removes the old
// ones of its own pattern and nothing else.
TEST_F(SkladTest, TemporaryCopiesLeftByAKilledSaveGoAtTheNextStart) {
    const QString podpora = Cesty::podpora();
    // Inside this test the name soubory means this table and hides the fixture's listing. The flag
    // stary dates a file an hour back, and zustane tells whether it must survive.
    const struct {
        QString cesta;
        bool stary;
        bool zustane;
    } soubory[] = {
        {vKnihovne(u("Práce/.2026-11-18 1430 Porada.md.a1B2c3")), true, false},
        {vKnihovne(u(".INDEX.md.Zx9Qw1")), true, false},
        {podpora + u("/.projekty.json.k8Lm0p"), true, false},
        {podpora + u("/.knihovna-hlavicky.json.000aaa"), true, false},
        {podpora + u("/verze/20260101-120000/.20260101-120000000-telo.md.x1y2z3"), true, false},
        // A save in progress in another process.
        {vKnihovne(u("Práce/.2026-11-18 1430 Porada.md.q1w2e3")), false, true},
        // Not left by a save.
        {vKnihovne(u("Práce/.poznamky.txt.abc123")), true, true},
        {vKnihovne(u("Práce/.skryty.md")), true, true},
        {vKnihovne(u("Práce/.porada.md.abc12")), true, true},
        {vKnihovne(u("Práce/porada.md.abc123")), true, true},
    };
    // Age is what tells an abandoned copy from one still being written: the two "Porada" copies
    // have the same form of name, and only the one dated back may go.
    const QDateTime hodinuZpet = QDateTime::currentDateTime().addSecs(-3600);
    for (const auto& s : soubory) {
        test::zapisSoubor(s.cesta, "---\nid: 20260101-120000\n---\n");
        if (s.stary) {
            QFile f(s.cesta);
            // setFileTime needs an open file. ReadWrite keeps the contents, which WriteOnly would
            // truncate, and the time is set after the write because writing would renew it.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(hodinuZpet, QFileDevice::FileModificationTime));
        }
    }

    // A new process is needed because the removal belongs to its first reading of the library;
    // "vypis" does nothing but such a reading.
    auto proces = test::spustPomocnika({u("vypis")});
    ASSERT_EQ(test::dokonci(*proces), 0) << proces->readAllStandardError().toStdString();

    for (const auto& s : soubory) {
        SCOPED_TRACE(s.cesta.toStdString());
        EXPECT_EQ(QFileInfo::exists(s.cesta), s.zustane);
    }
}

TEST_F(SkladTest, AFormerFileOutsideTheLibraryStaysWhereItIs) {
    const QString venku = test::TestovaciDomov::aktualni().novaSlozka(u("venku")) + u("/p.md");
    Prepis p = novy(u("Porada"), u("Práce"));
    test::zapisSoubor(venku, p.markdown().toUtf8());
    const auto precteny = Prepis::nacti(venku);
    ASSERT_TRUE(precteny);

    const Prepis vysledek = Sklad::uloz(*precteny);

    // Within the library a save that changes the path removes the former file. Here the record's
    // url lies outside, so the save writes a copy into the library and leaves the original alone.
    EXPECT_TRUE(QFile::exists(venku));
    EXPECT_TRUE(Sklad::jeVKnihovne(vysledek.url, knihovna()));
}

// A file whose contents a sync service has not downloaded must never be
// written over: its real text would be lost without a version.
TEST_F(SkladTest, APlaceholderOnDiskIsNeverWrittenOver) {
    const Prepis ulozeny = Sklad::uloz(novy(u("Porada"), u("Práce")));
    const QByteArray predtim = test::prectiSoubor(ulozeny.url);
    const qsizetype verzi = VerzePrepisu::seznam(ulozeny.id).size();
    QStringList stahovane;
    Sklad::nastavTestStazeni([&](const QString& url) { stahovane.append(url); });
    // Only this path is reported as not downloaded. Its bytes are really there, which lets the
    // test check afterwards that they did not change.
    Sklad::nastavTestOdlozeny([&](const QString& url) { return url == ulozeny.url; });

    // Same id and url but no snapshot: the way in which a plain rewrite would replace the file.
    // Both ways of saving have to stop at the placeholder.
    Prepis bezZakladu = novy(u("Porada"), u("Práce"), ulozeny.id);
    bezZakladu.url = ulozeny.url;
    for (const Prepis& zaznam : {ulozeny, bezZakladu}) {
        SCOPED_TRACE(zaznam.zaklad ? "with a snapshot" : "without a snapshot");
        Prepis zmena = zaznam;
        zmena.telo = u("Přepsal bych skutečný text.");
        try {
            Sklad::uloz(zmena);
            FAIL() << "the placeholder must be refused";
        } catch (const SkladChyba& e) {
            EXPECT_EQ(e.druh(), SkladChyba::Druh::odlozeny);
            EXPECT_EQ(e.detail(), u("Porada"));
        }
    }
    Sklad::nastavTestOdlozeny({});
    EXPECT_EQ(test::prectiSoubor(ulozeny.url), predtim);
    // A refused save must not leave a version behind either.
    EXPECT_EQ(VerzePrepisu::seznam(ulozeny.id).size(), verzi);
    EXPECT_EQ(stahovane, QStringList{ulozeny.url});  // once: the second within 60 s is dropped
}

TEST_F(SkladTest, ReadingListsTranscriptFilesOnlyNewestFirst) {
    const Prepis starsi = Sklad::uloz(novy(u("Starší"), u("A")));
    Prepis p = novy(u("Novější"), u("B"));
    p.datum = p.datum.addDays(1);
    const Prepis novejsi = Sklad::uloz(p);
    // This file and the two after it hold valid transcripts, so only their names or folders can
    // keep them out of the result.
    test::zapisSoubor(vKnihovne(u("B/INDEX.md")), novejsi.markdown().toUtf8());
    test::zapisSoubor(vKnihovne(u("B/.skryty.md")), novy(u("Skrytý")).markdown().toUtf8());
    test::zapisSoubor(vKnihovne(u(".skryta/x.md")), novy(u("Ve skryté")).markdown().toUtf8());
    Prepis velka = novy(u("Přípona"), u("C"));
    // Dated a day before "Starší", so the dates run 19, 18 and 17 November and fix the expected
    // order. The upper-case extension must still count as Markdown.
    velka.datum = velka.datum.addDays(-1);
    test::zapisSoubor(vKnihovne(u("C/VELKA.MD")), velka.markdown().toUtf8());
    test::zapisSoubor(vKnihovne(u("C/poznamka.md")), "Jen poznámka, žádný přepis.");
    // The reverse of the note above: a valid transcript, left out because of its extension.
    test::zapisSoubor(vKnihovne(u("C/poznamka.txt")), velka.markdown().toUtf8());

    QStringList nazvy;
    for (const Prepis& prepis : Sklad::nactiVse()) {
        nazvy.append(prepis.nazev);
    }
    EXPECT_EQ(nazvy, (QStringList{u("Novější"), u("Starší"), u("Přípona")}));
    EXPECT_EQ(Sklad::najdi(starsi.id)->url, starsi.url);
    EXPECT_FALSE(Sklad::najdi(u("20000101-000000")));
}

// What a user or another program may leave in the library under a
// transcript's name: links to a device without end and to a pipe without a
// writer, and a file far larger than any transcript. Each is skipped at
// once with a log line and listed as unreadable; the transcripts beside
// them read as ever.
TEST_F(SkladTest, LinksToDevicesAndPipesAndHugeFilesAreSkippedNotRead) {
    const Prepis porada = Sklad::uloz(novy(u("Porada"), u("Tým")));
    const QString roura = test::TestovaciDomov::aktualni().novaSlozka(u("roura")) + u("/roura");
    // Opening a pipe for reading blocks until a writer comes, so the kind of file has to be
    // checked before it is opened; otherwise this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(roura).constData(), 0600), 0);
    const QString nula = vKnihovne(u("Tým/nula.md"));
    const QString kRoure = vKnihovne(u("Tým/roura.md"));
    const QString velky = vKnihovne(u("Tým/velký.md"));
    ASSERT_TRUE(QFile::link(u("/dev/zero"), nula));
    ASSERT_TRUE(QFile::link(roura, kRoure));
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(test::zapisSouborVelikosti(velky, Prepis::nejvetsiSoubor + 1));
    const test::TestovaciLog log;

    const QList<Prepis> prectene = Sklad::nactiVse();
    ASSERT_EQ(prectene.size(), 1);
    EXPECT_EQ(prectene.first().id, porada.id);
    // Takes the transcripts just read and returns the files left over, so that they can be shown
    // to the user instead of vanishing from the list.
    QStringList necitelne = Sklad::necitelne(prectene);
    necitelne.sort();
    EXPECT_EQ(necitelne, (QStringList{nula, kRoure, velky}));
    const QString zapsano = log.nove();
    for (const auto& [soubor, proc] : {std::pair{nula, u("není to obyčejný soubor")},
                                       std::pair{kRoure, u("není to obyčejný soubor")},
                                       std::pair{velky, u("je příliš velký")}}) {
        EXPECT_TRUE(zapsano.contains(u("Knihovna: soubor ") + soubor + u(" přeskočen: ") + proc))
            << zapsano.toStdString();
    }
    // Reading a single file directly goes through the same refusal, not just the listing of the
    // library.
    EXPECT_FALSE(Prepis::nacti(nula));
    EXPECT_FALSE(Prepis::nacti(kRoure));
}

TEST_F(SkladTest, AFolderNotSetUpYetReadsAsEmptyAndIsNotCreated) {
    // Lies inside this test's own new folder, so it is certain not to exist yet.
    const QString chybi = knihovna() + u("/neni");
    ::setenv("KVELO_KNIHOVNA", QFile::encodeName(chybi).constData(), 1);
    EXPECT_TRUE(Sklad::nactiVse().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(chybi));
}

// Two processes save different fields of one transcript at the same moment,
// many times over: each round ends with both changes in the one file, or with
// one process told of a conflict and the other's change kept. Nothing may be
// lost silently.
TEST_F(SkladTest, TwoProcessesSavingAtOnceLoseNoChange) {
    for (int kolo = 0; kolo < 15; ++kolo) {
        SCOPED_TRACE(kolo);
        const Prepis p = Sklad::uloz(novy(u("Porada"), u("Práce")));
        // One start file per round, because that of an earlier round still exists and would
        // release the helpers at once. The leading dot keeps it out of the library's listing.
        const QString start = vKnihovne(u(".start-") + QString::number(kolo));
        const QString nazev = u("Název ") + QString::number(kolo);
        const QString popis = u("Popis ") + QString::number(kolo);
        auto a = test::spustPomocnika({u("uloz"), p.url, u("nazev"), nazev, start});
        auto b = test::spustPomocnika({u("uloz"), p.url, u("popis"), popis, start});
        for (QProcess* proces : {a.get(), b.get()}) {
            // Waits until a whole line has arrived; on a timeout or an early exit the loop ends
            // and the comparison below fails.
            while (!proces->canReadLine() && proces->waitForReadyRead(30000)) {
            }
            // Both helpers have read the transcript before either may save, so both start from the
            // same snapshot and the second save really meets a changed file.
            ASSERT_EQ(proces->readLine(), "pripraven\n");
        }
        test::zapisSoubor(start, "");

        const int kodA = test::dokonci(*a);
        const int kodB = test::dokonci(*b);
        ASSERT_TRUE((kodA == 0 || kodA == 3) && (kodB == 0 || kodB == 3))
            << kodA << " " << kodB << a->readAllStandardError().toStdString()
            << b->readAllStandardError().toStdString();
        // The first to save finds the file unchanged and has nothing to clash with, so at most one
        // of the two can be refused.
        ASSERT_FALSE(kodA == 3 && kodB == 3);

        QList<Prepis> sIdem;
        // Searched by id because titles repeat between rounds and a rename moves the file away
        // from p.url. Two hits would mean that the rename left the former file beside the new one.
        for (const Prepis& q : Sklad::nactiVse()) {
            if (q.id == p.id) {
                sIdem.append(q);
            }
        }
        ASSERT_EQ(sIdem.size(), 1);
        // The field of a refused process keeps its first value: with exit codes 0 and 3 in round 4
        // the title is "Název 4" and the description is still unset.
        EXPECT_EQ(sIdem[0].nazev, kodA == 0 ? nazev : u("Porada"));
        EXPECT_EQ(sIdem[0].popis, kodB == 0 ? std::optional<QString>(popis) : std::nullopt);
    }
}

}  // namespace
}  // namespace kvelo
