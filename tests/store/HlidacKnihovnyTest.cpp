// The watch that lets an unchanged library go without asking each file:
// every kind of change in any of its folders shows, reading does not, and a
// tree whose files can change where no watch sees them is never vouched for.

#include "store/HlidacKnihovny.h"

#include "TestovaciSoubory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace kvelo {
namespace {

// Holds a small library with one file on each of three levels, so that a watch covering just the
// top folder would fail. The members are public because the table's functions reach them through a
// reference to this base class, which protected access would not allow from a derived test.
class HlidacKnihovnyTest : public ::testing::Test {
public:
    // Also called by hand before each table row, so it has to work on an existing tree: mkpath
    // accepts folders that are already there, and the three files are put back after a row renamed
    // or removed them. Files and folders added by earlier rows stay.
    void SetUp() override {
        ASSERT_TRUE(koren.isValid());
        ASSERT_TRUE(QDir().mkpath(cesta("Projekt/Hloubeji")));
        ASSERT_TRUE(test::zapisSoubor(cesta("a.md"), "aaa"));
        ASSERT_TRUE(test::zapisSoubor(cesta("Projekt/b.md"), "bbb"));
        ASSERT_TRUE(test::zapisSoubor(cesta("Projekt/Hloubeji/c.md"), "ccc"));
    }

    QString cesta(const QString& relativni) const { return koren.filePath(relativni); }

    QTemporaryDir koren;
};

TEST_F(HlidacKnihovnyTest, EveryKindOfChangeInAnyFolderShows) {
    const struct {
        const char* nazev;
        // Returns whether the change itself succeeded, so a failed preparation is not mistaken for
        // a change that went unnoticed.
        std::function<bool(const HlidacKnihovnyTest&)> zmena;
    } pripady[] = {
        {"written in place, same size, deep down",
         [](const auto& t) {
             // ReadWrite does not truncate, so "xyz" replaces "ccc" and the size stays 3 bytes.
             // The write reaches the disk at the latest when f is destroyed, before the watch is
             // asked.
             QFile f(t.cesta("Projekt/Hloubeji/c.md"));
             return f.open(QIODevice::ReadWrite) && f.write("xyz") == 3;
         }},
        {"its time changed",
         [](const auto& t) {
             // Only the modification time moves, one day back; the content stays as it was.
             QFile f(t.cesta("Projekt/b.md"));
             return f.open(QIODevice::ReadWrite) &&
                    f.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                  QFileDevice::FileModificationTime);
         }},
        {"a new file",
         [](const auto& t) { return test::zapisSoubor(t.cesta("Projekt/d.md"), "d"); }},
        {"renamed",
         [](const auto& t) { return QFile::rename(t.cesta("a.md"), t.cesta("Projekt/a.md")); }},
        {"removed", [](const auto& t) { return QFile::remove(t.cesta("Projekt/Hloubeji/c.md")); }},
        {"a new folder", [](const auto& t) { return QDir().mkdir(t.cesta("Nový")); }},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        SetUp();
        HlidacKnihovny hlidac;
        hlidac.sleduj(koren.path());
        ASSERT_TRUE(hlidac.bezZmeny(koren.path()));
        // Reading changes nothing.
        QFile f(cesta("a.md"));
        if (f.open(QIODevice::ReadOnly)) {
            f.readAll();
        }
        // Closed before the next question, so that opening, reading and closing are all shown to
        // leave the answer alone.
        f.close();
        ASSERT_TRUE(hlidac.bezZmeny(koren.path()));
        ASSERT_TRUE(p.zmena(*this));
        EXPECT_FALSE(hlidac.bezZmeny(koren.path()));
        // It stays so until armed again.
        EXPECT_FALSE(hlidac.bezZmeny(koren.path()));
        // Arming again takes the tree as it is now, change included, for the new starting point.
        hlidac.sleduj(koren.path());
        EXPECT_TRUE(hlidac.bezZmeny(koren.path()));
    }
}

TEST_F(HlidacKnihovnyTest, ATreeWithALinkedFileOrASecondNameIsNeverVouchedFor) {
    // Both temporary folders come from the same default location, which matters because a hard
    // link cannot cross file systems.
    QTemporaryDir jinde;
    ASSERT_TRUE(test::zapisSoubor(jinde.filePath("e.md"), "eee"));
    const struct {
        const char* nazev;
        std::function<bool()> odkaz;
    } pripady[] = {
        {"a link to a file elsewhere",
         [&] { return QFile::link(jinde.filePath("e.md"), cesta("Projekt/e.md")); }},
        {"a hard link elsewhere",
         [&] {
             // The second name lies outside the tree, so a.md could be rewritten through it
             // without touching any watched folder.
             return ::link(QFile::encodeName(cesta("a.md")).constData(),
                           QFile::encodeName(jinde.filePath("a2.md")).constData()) == 0;
         }},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        ASSERT_TRUE(p.odkaz());
        HlidacKnihovny hlidac;
        hlidac.sleduj(koren.path());
        EXPECT_FALSE(hlidac.bezZmeny(koren.path()));
        // Both possible links are removed whichever row ran; the one that does not exist just
        // makes remove return false. With a.md back to a single name, the tree can be vouched for
        // again.
        QFile::remove(cesta("Projekt/e.md"));
        QFile::remove(jinde.filePath("a2.md"));
        hlidac.sleduj(koren.path());
        EXPECT_TRUE(hlidac.bezZmeny(koren.path()));
    }
    // A link to a folder is not entered, like the library's walk does not.
    ASSERT_TRUE(QFile::link(jinde.path(), cesta("Odkaz")));
    HlidacKnihovny hlidac;
    hlidac.sleduj(koren.path());
    EXPECT_TRUE(hlidac.bezZmeny(koren.path()));
}

// The library moved elsewhere, or is not there: the files tell.
TEST_F(HlidacKnihovnyTest, AnotherOrAMissingFolderIsNeverUnchanged) {
    HlidacKnihovny hlidac;
    EXPECT_FALSE(hlidac.bezZmeny(koren.path()));
    hlidac.sleduj(cesta("Projekt"));
    EXPECT_TRUE(hlidac.bezZmeny(cesta("Projekt")));
    // The answer holds for the armed folder alone, not for its parent.
    EXPECT_FALSE(hlidac.bezZmeny(koren.path()));
    hlidac.sleduj(cesta("Chybí"));
    EXPECT_FALSE(hlidac.bezZmeny(cesta("Chybí")));
}

}  // namespace
}  // namespace kvelo
