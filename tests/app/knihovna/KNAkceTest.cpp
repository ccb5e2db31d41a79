/*
 * Exercises the library window's operations (delete, undo, move, import checks, project renames
 * and removals) against real files in a test library, then checks the disk, the shared library
 * object, the window state and the messages for the user. Operations finish asynchronously: a test
 * starts one, spins the event loop until its callback fires or the library reaches the expected
 * size, and then asserts. A second fixture adds a confidential project and a background reader
 * that polls what AI clients can see while those operations run. Its counters accumulate from the
 * fixture's setup, so a transcript exposed for a moment can still be counted after the final state
 * is right again.
 */
#include "app/knihovna/KNAkce.h"

#include "core/Cesty.h"
#include "library/KNPrehravac.h"
#include "mcp/MCPData.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "store/SlozkaProjektu.h"

#include "Cekani.h"
#include "PrehravacNaHodinach.h"
#include "SkladNaDisku.h"
#include "TestovaciLog.h"
#include "TestovaciProgram.h"

#include <QDir>
#include <QGuiApplication>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace kvelo {
namespace {

using test::u;

// Writes expected texts with a visible middle dot where a no-break space belongs. "3·přepisy
// v·Koši" becomes the same text with U+00A0 in both places, so a plain space in the tested message
// fails the comparison.
QString nbsp(const char* text) {
    return u(text).replace(QChar(0x00B7), QChar(0x00A0));
}

// Waits until the operation reports that the library shows its outcome.
void dokonci(const std::function<void(KNAkce::Hotovo)>& operace) {
    // The flag is set from the operation's callback, which may run during the call or later from
    // the event loop. A failed ASSERT_TRUE returns from this helper only, so the calling test
    // continues with its own checks.
    bool hotovo = false;
    operace([&hotovo] { hotovo = true; });
    ASSERT_TRUE(test::dockejSUdalostmi([&hotovo] { return hotovo; }))
        << "the operation did not finish";
}

// Gives each test its own window state, while the library object is shared by them all. That is
// why the setup reloads it after the base fixture has prepared the storage.
class KNAkceTest : public test::SkladNaDisku {
protected:
    void SetUp() override {
        SkladNaDisku::SetUp();
        kn().obnov();
        // The last error lives in the shared library object, so one left by an earlier test would
        // break the checks that expect it to be empty or to hold a new message.
        kn().nastavPosledniChybu(QString());
    }

    static Knihovna& kn() { return Knihovna::shared(); }

    // The window's state the operations update.
    KNStav stav_;

    // Saves transcripts and shows them in the library.
    static QList<Prepis> ulozene(const QStringList& nazvy, const QString& projekt = QString()) {
        // The result keeps the order of the names, and tests index into it. It holds what saving
        // returned, so the ids and paths are those from before any later move.
        QList<Prepis> vysledek;
        for (const QString& n : nazvy) {
            vysledek.append(Sklad::uloz(novy(n, projekt)));
        }
        // One reload after the last save is enough to make the whole batch visible through kn().
        kn().obnov();
        return vysledek;
    }

    static QSet<QString> idsZ(const QList<Prepis>& prepisy) {
        QSet<QString> ids;
        for (const Prepis& p : prepisy) {
            ids.insert(p.id);
        }
        return ids;
    }

    static QString kos() {
        // Base of the trash folder: a deleted file goes under files/ and its record under info/
        // with .trashinfo appended to the name. The tests look at both to tell a real restore from
        // a copy.
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
    }

    static void ulozProjekt(const Projekt& p) {
        bool hotovo = false;
        // Adding a project completes asynchronously. Waiting here lets callers rely on the
        // project, including its confidential flag, before they save transcripts into it or rename
        // it.
        kn().pridejProjekt(p, [&hotovo] { hotovo = true; });
        ASSERT_TRUE(test::dockejSUdalostmi([&hotovo] { return hotovo; }));
    }
};

TEST_F(KNAkceTest, DeletingMovesToTheTrashAndUndoPutsBackWithNothingToRedo) {
    const QList<Prepis> tri = ulozene({u("Jedna"), u("Dva"), u("Tři")});
    stav_.nastavVyber(idsZ(tri));
    QUndoStack undo;
    dokonci([&](auto hotovo) { KNAkce::smaz(kn(), stav_, idsZ(tri), &undo, hotovo); });

    for (const Prepis& p : tri) {
        EXPECT_FALSE(QFileInfo::exists(p.url)) << p.url.toStdString();
        EXPECT_TRUE(
            QFileInfo::exists(kos() + QStringLiteral("/files/") + QFileInfo(p.url).fileName()));
    }
    EXPECT_TRUE(kn().prepisy().isEmpty());
    // The deleted ids were selected before the call, so an empty selection shows that the deletion
    // dropped them.
    EXPECT_TRUE(stav_.vyber().isEmpty());
    // An ASSERT rather than an EXPECT, because the next lines dereference the optional.
    ASSERT_TRUE(stav_.posledniSmazani());
    EXPECT_EQ(stav_.posledniSmazani()->popis, nbsp("3·přepisy v·Koši"));
    EXPECT_EQ(stav_.posledniSmazani()->polozky.size(), 3);
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoText(), u("Smazání"));

    KNAkce::vratPosledniSmazani(kn(), stav_, &undo);  // the undo bar's "Vrátit"
    // The restore takes no callback, so the test waits for its effect, all three transcripts back
    // in the library, before it looks at the files.
    ASSERT_TRUE(test::dockejSUdalostmi([] { return kn().prepisy().size() == 3; }));
    for (const Prepis& p : tri) {
        EXPECT_TRUE(QFileInfo::exists(p.url));
        EXPECT_FALSE(QFileInfo::exists(kos() + QStringLiteral("/info/") +
                                       QFileInfo(p.url).fileName() + QStringLiteral(".trashinfo")));
    }
    // The entry is gone in both directions: the undo leaves no redo behind that could delete the
    // transcripts again.
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(stav_.posledniSmazani());
    EXPECT_TRUE(kn().posledniChyba().isEmpty());

    // Without an undo entry the bar restores the pending deletion itself.
    dokonci([&](auto hotovo) { KNAkce::smaz(kn(), stav_, idsZ(tri.mid(0, 1)), nullptr, hotovo); });
    EXPECT_EQ(stav_.posledniSmazani()->popis, nbsp("„Jedna“ je v·Koši"));
    // The stack passed here is empty, as checked above, so the restore has to come from the
    // pending deletion kept in the window state.
    KNAkce::vratPosledniSmazani(kn(), stav_, &undo);
    ASSERT_TRUE(test::dockejSUdalostmi([] { return kn().prepisy().size() == 3; }));
    EXPECT_FALSE(stav_.posledniSmazani());
}

TEST_F(KNAkceTest, TheUndoBarCountsWhatReallyWentToTheTrash) {
    const QList<Prepis> dva = ulozene({u("Porada"), u("Zmizelý")});
    // The second file vanished behind the library's back: nothing of it can
    // go to the Trash.
    ASSERT_TRUE(QFile::remove(dva[1].url));
    dokonci([&](auto hotovo) { KNAkce::smaz(kn(), stav_, idsZ(dva), nullptr, hotovo); });
    ASSERT_TRUE(stav_.posledniSmazani());
    // Two ids were requested but one file was moved, so the text takes the singular form with the
    // title instead of a count of two.
    EXPECT_EQ(stav_.posledniSmazani()->popis, nbsp("„Porada“ je v·Koši"));

    struct Pripad {
        int pocet;
        const char* popis;
    };
    // Czech needs different noun forms here: 3 takes "přepisy" and 5 takes "přepisů". Both sides
    // of that boundary are covered.
    for (const Pripad& p : {Pripad{3, "3·přepisy v·Koši"}, Pripad{5, "5·přepisů v·Koši"}}) {
        // Repeats one transcript to reach the wanted count, since the wording for several items
        // depends on the number and not on the titles.
        QList<Prepis> smazane(p.pocet, dva[0]);
        EXPECT_EQ(KNAkce::popisSmazani(smazane), nbsp(p.popis));
    }
}

TEST_F(KNAkceTest, DeletingTheTranscriptInThePlayerReleasesItFirst) {
    const QList<Prepis> jeden = ulozene({u("Hraje")});
    // The player gets a file at the transcript's audio path. Its content is no real audio; the
    // test needs only a player object to exist, which the ASSERT below confirms so that the final
    // checks prove a release.
    QDir().mkpath(QFileInfo(jeden[0].audioURL()).absolutePath());
    test::zapisSoubor(jeden[0].audioURL(), "m4a");
    KNPrehravac& prehravac = stav_.prehravac();
    prehravac.nacti(jeden[0]);
    ASSERT_TRUE(prehravac.maHrac());
    dokonci([&](auto hotovo) { KNAkce::smaz(kn(), stav_, idsZ(jeden), nullptr, hotovo); });
    EXPECT_FALSE(prehravac.idPrepisu());
    EXPECT_FALSE(prehravac.maHrac());
}

TEST_F(KNAkceTest, ASelectionThatFailsToMoveRegistersNoUndo) {
    const QList<Prepis> jeden = ulozene({u("Pryč")});
    ASSERT_TRUE(QFile::remove(jeden[0].url));
    stav_.nastavVyber(idsZ(jeden));
    QUndoStack undo;
    dokonci([&](auto hotovo) { KNAkce::smaz(kn(), stav_, idsZ(jeden), &undo, hotovo); });
    // With no file moved there is nothing to restore, so neither the stack nor the undo bar gets
    // an entry. The selection is cleared all the same.
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(stav_.posledniSmazani());
    EXPECT_TRUE(stav_.vyber().isEmpty());
}

TEST_F(KNAkceTest, MovingSavesOnlyTranscriptsOutsideTheTarget) {
    const QList<Prepis> a = ulozene({u("První")}, u("Cíl"));
    const QList<Prepis> b = ulozene({u("Druhý")});
    const test::TestovaciLog log;
    // Both transcripts are passed although the first is already in the target. The count must
    // reach 2 while the first keeps its exact path, which shows it was not saved anew.
    dokonci([&](auto hotovo) { KNAkce::presun(kn(), idsZ(a + b), u("Cíl"), hotovo); });
    EXPECT_EQ(kn().pocet(u("Cíl")), 2);
    EXPECT_EQ(kn().prepis(a[0].id)->url, a[0].url);
    // Dropped files: a transcript of the library moves, a PDF does nothing.
    test::zapisSoubor(vKnihovne(QStringLiteral("navod.pdf")), "%PDF-1.4\n");
    EXPECT_FALSE(KNAkce::prijmi(kn(), {vKnihovne(QStringLiteral("navod.pdf"))}, u("Jiný"), {}));
    // The path is read again from the library because the move above changed it; b[0].url still
    // names the old place.
    const QString soubor = kn().prepis(b[0].id)->url;
    dokonci([&](auto hotovo) { EXPECT_TRUE(KNAkce::presunSoubory(kn(), {soubor}, u("Jiný"), hotovo)); });
    EXPECT_EQ(kn().prepis(b[0].id)->projekt, u("Jiný"));
}

TEST_F(KNAkceTest, RecordingsAreToldByContentOrName) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("media"));
    // The length is given explicitly because the header contains zero bytes, where a C string
    // would end: 4 for RIFF, 4 zeros and 8 for "WAVEfmt " make 16.
    test::zapisSoubor(slozka + QStringLiteral("/a.wav"), QByteArray("RIFF\0\0\0\0WAVEfmt ", 16));
    test::zapisSoubor(slozka + QStringLiteral("/bez-pripony"),
                      QByteArray("RIFF\0\0\0\0WAVEfmt ", 16));
    // An empty file has no content to judge, so here the extension alone must decide. The file
    // without an extension above is the opposite case.
    test::zapisSoubor(slozka + QStringLiteral("/b.m4a"), QByteArray());
    test::zapisSoubor(slozka + QStringLiteral("/c.pdf"), "%PDF-1.4\n");
    test::zapisSoubor(slozka + QStringLiteral("/d.txt"), "text");
    EXPECT_TRUE(KNAkce::jeNahravka(slozka + QStringLiteral("/a.wav")));
    EXPECT_TRUE(KNAkce::jeNahravka(slozka + QStringLiteral("/bez-pripony")));
    EXPECT_TRUE(KNAkce::jeNahravka(slozka + QStringLiteral("/b.m4a")));
    EXPECT_FALSE(KNAkce::jeNahravka(slozka + QStringLiteral("/c.pdf")));
    EXPECT_FALSE(KNAkce::jeNahravka(slozka + QStringLiteral("/d.txt")));
}

TEST_F(KNAkceTest, ImportFailuresAreListedInOneAlert) {
    QStringList devet;
    for (int i = 1; i <= 9; ++i) {
        devet.append(QStringLiteral("Soubor %1.m4a nejde přečíst.").arg(i));
    }
    const auto [zprava, text] = KNAkce::textChybImportu(devet);
    EXPECT_EQ(zprava, u("Některé soubory se nepodařilo importovat"));
    // Nine failures give nine lines: eight messages and a closing line that counts the remaining
    // one, 9 - 8 = 1.
    EXPECT_EQ(text.split(QLatin1Char('\n')).size(), 9);
    EXPECT_TRUE(text.endsWith(u("\nA\u00A0dalších 1.")));
    // A single failure gets the singular heading and its message unchanged, with no counting line.
    const auto [jedna, jejiText] = KNAkce::textChybImportu({u("Soubor x.m4a nejde přečíst.")});
    EXPECT_EQ(jedna, u("Soubor se nepodařilo importovat"));
    EXPECT_EQ(jejiText, u("Soubor x.m4a nejde přečíst."));
}

TEST_F(KNAkceTest, ProjectNamesThatWouldShareAFolderAreRefused) {
    ulozProjekt(Projekt{u("Porada"), {}, {}, QStringLiteral("#FF6B5B")});
    ulozProjekt(Projekt{u("Jiný"), {}, {}, QStringLiteral("#FF6B5B")});
    // One rename attempt: the current name, the typed name and the expected refusal, where
    // std::nullopt means the name is accepted. The cases cover blank input, the reserved name and
    // another project's name in either case; " Porada " passes because trimming leaves the
    // project's own name.
    struct Pripad {
        const char* stary;
        const char* novy;
        std::optional<QString> odmitnuti;
    };
    const Pripad pripady[] = {
        {"Jiný", "", KNAkce::Texty::zadejNazev},
        {"Jiný", "  \t ", KNAkce::Texty::zadejNazev},
        {"Jiný", "Nezařazeno", KNAkce::Texty::nezarazenoObsazeno},
        {"Jiný", "NEZAŘAZENO", KNAkce::Texty::nezarazenoObsazeno},
        {"Jiný", "Porada", u("Projekt „Porada“ už existuje. Vyber jiný název.")},
        {"Jiný", "porada", u("Projekt „porada“ už existuje. Vyber jiný název.")},
        {"Porada", " Porada ", std::nullopt},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.novy);
        EXPECT_EQ(KNAkce::prejmenujProjekt(kn(), stav_, u(p.stary), u(p.novy)), p.odmitnuti);
    }
    // Neither a refusal nor the accepted unchanged name may add or remove a project.
    EXPECT_EQ(kn().projekty().size(), 2);
    EXPECT_EQ(KNAkce::ulozProjekt(kn(), stav_, u("Zmizelý"), u("Zmizelý"), {}, {}, {}),
              KNAkce::Texty::projektNeexistuje);
    EXPECT_EQ(KNAkce::ulozProjekt(kn(), stav_, u("Jiný"), u("  "), {}, {}, {}),
              KNAkce::Texty::zadejNazev);
}

TEST_F(KNAkceTest, ACaseOnlyRenameKeepsTheFilesAndTheFormSavesItsWords) {
    const QList<Prepis> porada = ulozene({u("Úterní")}, u("Porada"));
    stav_.nastavSekci(KNSekce::proProjekt(u("Porada")));
    // The form's values are normalised on saving: the description is trimmed, and "a, ,b ,, c" is
    // split at commas, trimmed and rid of empty parts, leaving a, b and c.
    dokonci([&](auto hotovo) {
        EXPECT_EQ(KNAkce::ulozProjekt(kn(), stav_, u("Porada"), u("porada"), u(" Týdenní "),
                                      u("a, ,b ,, c"), QStringLiteral("#5BC77A"), hotovo),
                  std::nullopt);
    });
    const auto p = kn().projekt(u("porada"));
    ASSERT_TRUE(p);
    EXPECT_FALSE(kn().projekt(u("Porada")));
    EXPECT_EQ(p->popis, u("Týdenní"));
    EXPECT_EQ(p->klicovaSlova, (QStringList{u("a"), u("b"), u("c")}));
    EXPECT_EQ(p->barva, QStringLiteral("#5BC77A"));
    // The window was showing the project under its old name, so the section has to follow the
    // rename or it would point at a project that no longer exists.
    EXPECT_EQ(stav_.sekce(), KNSekce::proProjekt(u("porada")));
    const QString soubor = vKnihovne(u("porada/") + QFileInfo(porada[0].url).fileName());
    EXPECT_TRUE(QFileInfo::exists(soubor));
    EXPECT_FALSE(QFileInfo::exists(vKnihovne(u("Porada"))));
    EXPECT_EQ(kn().prepis(porada[0].id)->projekt, u("porada"));
}

TEST_F(KNAkceTest, AFailedSecondStepOfACaseOnlyRenameMovesTheFolderBack) {
    const QString z = vKnihovne(u("Porada"));
    const QString na = vKnihovne(u("porada"));
    QDir().mkpath(z);
    test::zapisSoubor(z + QStringLiteral("/a.md"), "a");
    // Something already lies at the target: the second move must not
    // replace it.
    QDir().mkpath(na);
    test::zapisSoubor(na + QStringLiteral("/jiny.txt"), "b");
    // Runs the rename through two steps and then directly. Both must fail and leave the disk as it
    // was, so the second round starts from the same state as the first.
    for (bool dvaKroky : {true, false}) {
        SCOPED_TRACE(dvaKroky);
        // The function returns an error on failure and std::nullopt on success, so a true value
        // here means the rename was refused.
        EXPECT_TRUE(Sklad::prejmenujSlozku(z, na, dvaKroky));
        EXPECT_TRUE(QFileInfo::exists(z + QStringLiteral("/a.md")));
        EXPECT_TRUE(QFileInfo::exists(na + QStringLiteral("/jiny.txt")));
        // Hidden entries are listed too, so a folder left under an intermediate name would show up
        // beside the two expected ones.
        EXPECT_EQ(QDir(SkladNaDisku::knihovna())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{u("Porada"), u("porada")}));
    }
    EXPECT_FALSE(Sklad::stejnaSlozka(z, na));
    // The same source folder renames without trouble once the target name is free, so the refusals
    // above come from the occupied target.
    EXPECT_EQ(Sklad::prejmenujSlozku(z, vKnihovne(u("PORADA"))), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(vKnihovne(u("PORADA/a.md"))));
}

TEST_F(KNAkceTest, AFailedMoveIsShownWholeAndLoggedWithoutNames) {
    const QList<Prepis> a = ulozene({u("Tajná schůzka")}, u("Odkud"));
    // A file where the new project's folder belongs: nothing can be saved
    // into it.
    test::zapisSoubor(vKnihovne(u("Kam")), "soubor");
    const test::TestovaciLog log;
    // The rename itself is accepted, hence std::nullopt. The failure to move files arrives later
    // through the library's last error.
    dokonci([&](auto hotovo) {
        EXPECT_EQ(KNAkce::prejmenujProjekt(kn(), stav_, u("Odkud"), u("Kam"), hotovo),
                  std::nullopt);
    });
    EXPECT_TRUE(kn().posledniChyba().startsWith(u("Některé přepisy se nepřesunuly: ")))
        << kn().posledniChyba().toStdString();
    EXPECT_TRUE(kn().posledniChyba().contains(u("Kam")));
    // The user sees the full message including the target, while the log may carry only the
    // general sentence, without the transcript's title or the folder's path.
    const QString zapsano = log.nove();
    EXPECT_TRUE(zapsano.contains(u("Přejmenování projektu: Některé přepisy se nepřesunuly")));
    EXPECT_FALSE(zapsano.contains(u("Tajná"))) << zapsano.toStdString();
    EXPECT_FALSE(zapsano.contains(u("/Kam"))) << zapsano.toStdString();
    EXPECT_TRUE(QFileInfo::exists(a[0].url));
}

TEST_F(KNAkceTest, TypedSpeakerNamesCannotChangeTheFilesStructure) {
    const QList<Prepis> jeden = ulozene({u("Rozhovor")});
    std::optional<Prepis> ulozeny;
    bool hotovo = false;
    // The typed name imitates the file's own markup: a line break, bold markers around a speaker
    // and a Unicode line separator. It must be saved as the single line "Jan Novák: pozdravil".
    kn().prejmenujMluvciho(jeden[0], u("Host"), u("Jan\n**Novák:** pozdravil\u2028"),
                           [&](const std::optional<Prepis>& p) {
                               ulozeny = p;
                               hotovo = true;
                           });
    ASSERT_TRUE(test::dockejSUdalostmi([&hotovo] { return hotovo; }));
    ASSERT_TRUE(ulozeny);
    // Parses the saved file again, so the checks cover what is on disk rather than the object in
    // memory. An unchanged count of two paragraphs shows that the name started no new one.
    const auto znovu = Prepis::nacti(ulozeny->url);
    ASSERT_TRUE(znovu);
    const QList<Odstavec> odstavce = znovu->odstavce();
    ASSERT_EQ(odstavce.size(), 2);
    EXPECT_EQ(odstavce[1].mluvci, u("Jan Novák: pozdravil"));
    EXPECT_EQ(odstavce[1].text, u("Ahoj."));
    EXPECT_TRUE(znovu->mluvci.contains(u("Jan Novák: pozdravil")));
}

// --- Confidential projects -------------------------------------------------

// Reads INDEX.md and the MCP server's list over and over on a thread of its
// own while the library works, as an AI client could at any moment, and
// counts every read that showed a transcript of the watched ids.
class HlidacAI {
public:
    explicit HlidacAI(QSet<QString> tajne) : tajne_(std::move(tajne)) {
        // The thread starts in the constructor's body, when all members it uses are already
        // initialised.
        vlakno_ = std::thread([this] {
            while (!konec_) {
                precti();
            }
        });
    }
    ~HlidacAI() { zastav(); }

    void zastav() {
        // Can be called repeatedly: after the first join the thread is no longer joinable. The
        // destructor relies on this function, because destroying a std::thread that is still
        // joinable ends the program.
        konec_ = true;
        if (vlakno_.joinable()) {
            vlakno_.join();
        }
    }

    // One read now, on the calling thread. The MCP server reads the
    // library from one thread, so its index serves one reader at a time.
    void precti() {
        // Held for the whole read, so a call from the test's thread and the background loop take
        // turns.
        const std::lock_guard<std::mutex> jedenCtenar(zamekCteni_);
        const QString index =
            QString::fromUtf8(test::prectiSoubor(Cesty::prepisy() + QStringLiteral("/INDEX.md")));
        QList<Prepis> proAI;
        try {
            proAI = MCPData::knihovna().viditelne.kopie();
        } catch (const std::exception&) {
            // An unreadable project list shows AI nothing.
        }
        ++cteni_;
        // Counts per id and per source, so one read that exposes all 12 watched transcripts in the
        // index adds 12. The tests compare with zero, where this makes no difference.
        for (const QString& id : tajne_) {
            if (index.contains(id)) {
                ++videnoVIndexu_;
            }
            if (std::any_of(proAI.cbegin(), proAI.cend(),
                            [&id](const Prepis& p) { return p.id == id; })) {
                ++videnoPresMCP_;
            }
        }
        // Records that the MCP list had something in it. Without this, a reader that got nothing
        // at all would pass the zero checks too.
        if (!proAI.isEmpty()) {
            ++neprazdnych_;
        }
    }

    int videnoVIndexu() const { return videnoVIndexu_; }
    int videnoPresMCP() const { return videnoPresMCP_; }
    int cteni() const { return cteni_; }
    int neprazdnych() const { return neprazdnych_; }

private:
    QSet<QString> tajne_;
    std::mutex zamekCteni_;
    std::atomic<bool> konec_{false};
    std::atomic<int> videnoVIndexu_{0};
    std::atomic<int> videnoPresMCP_{0};
    std::atomic<int> cteni_{0};
    std::atomic<int> neprazdnych_{0};
    std::thread vlakno_;
};

// Sets up 12 transcripts in a confidential project and one public transcript. The public one
// proves that AI still sees what it should while the others stay hidden.
class KNAkceDuverne : public KNAkceTest {
protected:
    void SetUp() override {
        KNAkceTest::SetUp();
        // The confidential project must exist before its transcripts are saved, and the watcher
        // starts last, once the ids it looks for are known.
        ulozProjekt(
            Projekt{u("Tajné"), {}, {}, QStringLiteral("#FF6B5B"), std::nullopt, false, true});
        QStringList nazvy;
        for (int i = 0; i < 12; ++i) {
            nazvy.append(u("Jednání %1").arg(i));
        }
        tajne_ = ulozene(nazvy, u("Tajné"));
        verejne_ = ulozene({u("Veřejná porada")}, u("Veřejné"));
        hlidac_ = std::make_unique<HlidacAI>(idsZ(tajne_));
    }

    void TearDown() override {
        // Stops and joins the reading thread before the base teardown, so no read overlaps it.
        hlidac_.reset();
        KNAkceTest::TearDown();
    }

    // After a step: AI sees the public transcript and none of the others,
    // and never saw one of them meanwhile.
    void zkontroluj(const char* krok) {
        SCOPED_TRACE(krok);
        // Guarantees at least one read after the step just finished, whatever the background
        // thread has managed so far.
        hlidac_->precti();
        EXPECT_EQ(hlidac_->videnoVIndexu(), 0);
        EXPECT_EQ(hlidac_->videnoPresMCP(), 0);
        EXPECT_GT(hlidac_->neprazdnych(), 0);
        const QString index =
            QString::fromUtf8(test::prectiSoubor(Cesty::prepisy() + QStringLiteral("/INDEX.md")));
        EXPECT_TRUE(index.contains(verejne_[0].id));
    }

    QList<Prepis> tajne_;
    QList<Prepis> verejne_;
    std::unique_ptr<HlidacAI> hlidac_;
};

TEST_F(KNAkceDuverne, ARenameNeverShowsTheTranscriptsToAI) {
    dokonci([this](auto hotovo) {
        EXPECT_EQ(KNAkce::prejmenujProjekt(kn(), stav_, u("Tajné"), u("Schované"), hotovo),
                  std::nullopt);
    });
    zkontroluj("rename");
    EXPECT_EQ(kn().pocet(u("Schované")), 12);
    ASSERT_TRUE(kn().projekt(u("Schované")));
    // The confidential flag has to travel with the project to its new name; otherwise the moved
    // transcripts would become visible.
    EXPECT_TRUE(kn().projekt(u("Schované"))->duverny);
    EXPECT_FALSE(kn().projekt(u("Tajné")));
    EXPECT_FALSE(QFileInfo::exists(vKnihovne(u("Tajné"))));

    dokonci([this](auto hotovo) {
        EXPECT_EQ(KNAkce::prejmenujProjekt(kn(), stav_, u("Schované"), u("schované"), hotovo),
                  std::nullopt);
    });
    zkontroluj("case-only rename");
    EXPECT_EQ(kn().pocet(u("schované")), 12);
    EXPECT_TRUE(kn().projekt(u("schované"))->duverny);
    // The two zkontroluj calls account for two reads, so a higher count proves that the background
    // thread was reading as well.
    EXPECT_GT(hlidac_->cteni(), 2);
}

TEST_F(KNAkceDuverne, RemovingOrDeletingAndUndoingNeverShowsThemToAI) {
    // A copy taken while the project exists; it is still used after the project has been deleted.
    const Projekt tajny = *kn().projekt(u("Tajné"));
    EXPECT_TRUE(KNAkce::zpravaSmazaniProjektu(tajny, 12).endsWith(KNAkce::Texty::duvernySkryty));
    EXPECT_EQ(KNAkce::zpravaSmazaniProjektu(*kn().projekt(u("Veřejné")), 1),
              nbsp("Projekt má 1·přepis. Smazané přepisy najdeš v·Koši."));

    // Into "Nezařazeno" they would be visible: refused, nothing changes.
    EXPECT_EQ(KNAkce::odeberProjekt(kn(), stav_, u("Tajné")), KNAkce::Texty::duvernyDoNezarazenych);
    EXPECT_EQ(KNAkce::smazProjekt(kn(), stav_, tajny, false, nullptr),
              KNAkce::Texty::duvernyDoNezarazenych);
    // Reloads so that the count of 12 reflects the disk and not merely an untouched list in
    // memory.
    kn().obnov();
    EXPECT_EQ(kn().pocet(u("Tajné")), 12);
    zkontroluj("refused removal");

    QUndoStack undo;
    stav_.nastavSekci(KNSekce::proProjekt(u("Tajné")));
    // With true, the transcripts are deleted along with the project, so nothing lands among the
    // unfiled ones and the operation is allowed.
    dokonci([&](auto hotovo) {
        EXPECT_EQ(KNAkce::smazProjekt(kn(), stav_, tajny, true, &undo, hotovo), std::nullopt);
    });
    zkontroluj("deletion with the transcripts");
    EXPECT_EQ(stav_.sekce(), KNSekce::vsechny());
    EXPECT_FALSE(kn().projekt(u("Tajné")));
    EXPECT_EQ(kn().prepisy().size(), 1);

    ASSERT_EQ(undo.undoText(), u("Smazání"));
    undo.undo();
    // 13 is the 12 confidential transcripts plus the public one. The check after it covers the
    // restore too: the transcripts must not reappear to AI before the project's flag does.
    ASSERT_TRUE(test::dockejSUdalostmi([] { return kn().prepisy().size() == 13; }));
    zkontroluj("undo");
    ASSERT_TRUE(kn().projekt(u("Tajné")));
    EXPECT_TRUE(kn().projekt(u("Tajné"))->duverny);
    EXPECT_EQ(kn().pocet(u("Tajné")), 12);
    EXPECT_FALSE(undo.canRedo());

    // Once it is empty, the project itself may go.
    EXPECT_EQ(KNAkce::zpravaSmazaniProjektu(tajny, 0), u("Projekt je prázdný."));
}

TEST_F(KNAkceDuverne, APublicProjectIsRemovedIntoUnfiled) {
    stav_.nastavSekci(KNSekce::proProjekt(u("Veřejné")));
    // The same removal that is refused for the confidential project succeeds here. The transcript
    // survives as unfiled, its old folder disappears, and the index still lists it.
    dokonci([this](auto hotovo) {
        EXPECT_EQ(KNAkce::odeberProjekt(kn(), stav_, u("Veřejné"), hotovo), std::nullopt);
    });
    zkontroluj("removal");
    EXPECT_EQ(stav_.sekce(), KNSekce::vsechny());
    EXPECT_FALSE(kn().projekt(u("Veřejné")));
    EXPECT_EQ(kn().prepis(verejne_[0].id)->projekt, Projekt::nezarazeno);
    EXPECT_FALSE(QFileInfo::exists(vKnihovne(u("Veřejné"))));
}

}  // namespace
}  // namespace kvelo

// The player and the clipboard need a GUI application; the temporary home
// comes first, as in every test program.
int main(int argc, char** argv) {
    return kvelo::test::spustTestyPohledu<QGuiApplication>(argc, argv);
}
