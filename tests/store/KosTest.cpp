/*
 * Runs Sklad::smaz and Sklad::vratZKose against a library on disk and a Trash under XDG_DATA_HOME.
 * A delete answers with the list of things it moved, each holding its original path in puvodni and
 * its path in the Trash in vKosi; the same list is what a restore takes. A restore answers with
 * nothing when there is nothing to report, otherwise with one sentence for the user that names
 * what stayed behind. The tests change the disk between the two calls to see that neither trusts
 * an outdated path.
 */
#include "store/Kos.h"

#include "core/Cesty.h"
#include "store/Sklad.h"

#include "SkladNaDisku.h"

namespace kvelo {
namespace {

using test::u;

class KosTest : public test::SkladNaDisku {
protected:
    // The recording folder of a transcript, with a bit of audio in it.
    QString nahravka(const QString& id) {
        const QString slozka = Cesty::nahravky() + QLatin1Char('/') + id;
        test::zapisSoubor(slozka + u("/mix.m4a"), "zvuk");
        return slozka;
    }

    // The Trash keeps the thing itself in files/ and a note of where it came from in info/, under
    // the same name with .trashinfo added.
    static QString kos() { return qEnvironmentVariable("XDG_DATA_HOME") + u("/Trash"); }
};

TEST_F(KosTest, DeletingMovesTheFileAndTheRecordingToTheTrashAndRestoringBringsThemBack) {
    const Prepis p = Sklad::uloz(novy(u("Porada"), u("Práce")));
    const QString slozka = nahravka(p.id);
    // Read before the delete, so the bytes can be compared both in the Trash and after the
    // restore.
    const QByteArray text = test::prectiSoubor(p.url);

    const auto vyhozene = Sklad::smaz(p);

    // The transcript comes first and the recording folder second; the lines below index the list,
    // so a wrong size must end the test here.
    ASSERT_EQ(vyhozene.size(), 2);
    EXPECT_EQ(vyhozene[0].puvodni, p.url);
    EXPECT_EQ(vyhozene[1].puvodni, slozka);
    EXPECT_FALSE(QFileInfo::exists(p.url));
    EXPECT_FALSE(QFileInfo::exists(slozka));
    EXPECT_TRUE(vyhozene[0].vKosi.startsWith(kos() + u("/files/")));
    EXPECT_EQ(test::prectiSoubor(vyhozene[0].vKosi), text);
    EXPECT_TRUE(QFileInfo::exists(kos() + u("/info/") + QFileInfo(vyhozene[0].vKosi).fileName() +
                                  u(".trashinfo")));
    // The delete also leaves a version marked as made by deleting, which stands first in the list
    // of versions.
    EXPECT_EQ(VerzePrepisu::seznam(p.id).first().duvod, VerzePrepisu::Duvod::smazani);
    // The index drops the id on delete and lists it again after the restore.
    EXPECT_FALSE(test::prectiSoubor(vKnihovne(u("INDEX.md"))).contains(p.id.toUtf8()));

    EXPECT_EQ(Sklad::vratZKose(vyhozene), std::nullopt);
    EXPECT_EQ(test::prectiSoubor(p.url), text);
    EXPECT_EQ(test::prectiSoubor(slozka + u("/mix.m4a")), "zvuk");
    // A restore moves rather than copies: the item and its .trashinfo both leave the Trash.
    EXPECT_FALSE(QFileInfo::exists(vyhozene[0].vKosi));
    EXPECT_FALSE(QFileInfo::exists(kos() + u("/info/") + QFileInfo(vyhozene[0].vKosi).fileName() +
                                   u(".trashinfo")));
    EXPECT_TRUE(test::prectiSoubor(vKnihovne(u("INDEX.md"))).contains(p.id.toUtf8()));

    // Nothing is in the Trash any more, but the original places are occupied, which counts as
    // done. In the next test the place of A is empty too, and that is reported.
    EXPECT_EQ(Sklad::vratZKose(vyhozene), std::nullopt);  // already back: nothing to say
}

TEST_F(KosTest, RestoringReportsEveryItemItCannotBringBackAndOverwritesNothing) {
    const Prepis a = Sklad::uloz(novy(u("A"), u("Práce")));
    const Prepis b = Sklad::uloz(novy(u("B"), u("Práce")));
    const auto vyhozenoA = Sklad::smaz(a);
    const auto vyhozenoB = Sklad::smaz(b);
    // Neither transcript has a recording folder, so each delete gives one item.
    ASSERT_EQ(vyhozenoA.size(), 1);
    ASSERT_EQ(vyhozenoB.size(), 1);
    QFile::remove(vyhozenoA[0].vKosi);  // the Trash was emptied
    test::zapisSoubor(b.url, "nový soubor na stejném místě");

    // Joining the lists puts two different failures into one call: A is no longer in the Trash, B
    // finds its place taken. Both are named, in the order given, so the first does not stop the
    // second.
    const auto zprava = Sklad::vratZKose(vyhozenoA + vyhozenoB);

    EXPECT_EQ(zprava, u("Vrátit se nepodařilo: „2026-11-18 1430 A.md“ už v\u00A0Koši není; "
                        "„2026-11-18 1430 B.md“ už na původním místě existuje."));
    EXPECT_EQ(test::prectiSoubor(b.url), "nový soubor na stejném místě");
    EXPECT_TRUE(QFileInfo::exists(vyhozenoB[0].vKosi));
}

TEST_F(KosTest, AnItemTheTrashRecordsForAnotherPlaceStaysInTheTrash) {
    const Prepis a = Sklad::uloz(novy(u("A"), u("Práce")));
    const auto vyhozene = Sklad::smaz(a);
    ASSERT_EQ(vyhozene.size(), 1);
    // The user emptied the Trash and deleted another file of that name.
    const QString info =
        kos() + u("/info/") + QFileInfo(vyhozene[0].vKosi).fileName() + u(".trashinfo");
    // The name in the Trash still matches, only the recorded Path differs: percent-decoded it ends
    // in "A jiný.md". The restore must therefore compare the record with puvodni, not just find a
    // file in vKosi.
    test::zapisSoubor(info,
                      "[Trash Info]\nPath=/home/jinde/A%20jin%C3%BD.md\n"
                      "DeletionDate=2026-11-18T14:30:00\n");

    EXPECT_EQ(Sklad::vratZKose(vyhozene),
              u("Vrátit se nepodařilo: „2026-11-18 1430 A.md“ v\u00A0Koši patří jinam."));
    EXPECT_FALSE(QFileInfo::exists(a.url));
    EXPECT_TRUE(QFileInfo::exists(vyhozene[0].vKosi));
    EXPECT_TRUE(QFileInfo::exists(info));
}

TEST_F(KosTest, AFileMovedMeanwhileIsFoundByItsId) {
    const Prepis p = Sklad::uloz(novy(u("Porada"), u("Práce")));
    const QString jinde = vKnihovne(u("Archiv/Porada.md"));
    QDir().mkpath(vKnihovne(u("Archiv")));
    // Renamed behind the store's back, so p.url points to nothing and only the id inside the file
    // leads to it.
    ASSERT_TRUE(QFile::rename(p.url, jinde));

    const auto vyhozene = Sklad::smaz(p);

    ASSERT_EQ(vyhozene.size(), 1);
    // The place where the file was found is reported, not the outdated p.url.
    EXPECT_EQ(vyhozene[0].puvodni, jinde);
    EXPECT_FALSE(QFileInfo::exists(jinde));
}

TEST_F(KosTest, SeveralFilesWithTheIdAreLeftToTheUser) {
    const Prepis p = Sklad::uloz(novy(u("Porada"), u("Práce")));
    const QString slozka = nahravka(p.id);
    const QByteArray text = test::prectiSoubor(p.url);
    // The copies have the same bytes and so the same id.
    test::zapisSoubor(vKnihovne(u("Kopie/1.md")), text);
    test::zapisSoubor(vKnihovne(u("Kopie/2.md")), text);

    // Its own file still carries the id: only that file goes, and the
    // recording stays because the copies still name it.
    const auto vyhozene = Sklad::smaz(p);
    ASSERT_EQ(vyhozene.size(), 1);
    EXPECT_EQ(vyhozene[0].puvodni, p.url);
    EXPECT_TRUE(QFileInfo::exists(slozka));

    // Now its own file is gone and two files carry the id.
    try {
        Sklad::smaz(p);
        FAIL() << "the ambiguous delete must be refused";
    } catch (const SkladChyba& e) {
        // With p.url gone and two candidates left, the store does not pick one: it throws and its
        // message tells the user to delete the extra copy.
        EXPECT_EQ(e.druh(), SkladChyba::Druh::nenalezeno);
        EXPECT_TRUE(e.detail().endsWith(u("Nadbytečnou kopii smaž ve správci souborů.")))
            << e.detail().toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(vKnihovne(u("Kopie/1.md"))));
    EXPECT_TRUE(QFileInfo::exists(vKnihovne(u("Kopie/2.md"))));
}

TEST_F(KosTest, ATranscriptWithoutAFileLeavesOnlyItsRecording) {
    Prepis p = novy(u("Porada"), u("Práce"));
    // The transcript was never saved, so its url names no file, yet its id still leads to the
    // recording.
    p.url = vKnihovne(u("Práce/neni.md"));
    const QString slozka = nahravka(p.id);

    const auto vyhozene = Sklad::smaz(p);

    ASSERT_EQ(vyhozene.size(), 1);
    EXPECT_EQ(vyhozene[0].puvodni, slozka);
    EXPECT_FALSE(QFileInfo::exists(slozka));
}

}  // namespace
}  // namespace kvelo
