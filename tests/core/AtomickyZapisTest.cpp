/*
 * Checks writing a whole file in one step and moving a finished file over its target, on real
 * folders. The two report failure differently: zapisAtomicky throws ChybaZapisu with the errno in
 * cislo(), while nahradSouborem returns the errno, or 0 on success. After a failure the tests also
 * look at the disk, since the old content has to survive.
 */
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "core/AtomickyZapis.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace kvelo {
namespace {

using test::prectiSoubor;
using test::zapisSoubor;

TEST(AtomickyZapis, ReplacesTheFileAndLeavesNoTemporaryFile) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("atomicky");
    const QString cesta = slozka + "/meta.json";
    zapisAtomicky(cesta, "stary");
    // The second write names a mode and the first does not, so the check below shows that the
    // replaced file ends up with 0600.
    zapisAtomicky(cesta, "novy", 0600);
    EXPECT_EQ(prectiSoubor(cesta), "novy");
    // Hidden files are listed too, or a leftover temporary file whose name starts with a dot would
    // go unnoticed.
    EXPECT_EQ(QDir(slozka).entryList(QDir::Files | QDir::Hidden), QStringList{"meta.json"});
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(cesta).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomickyZapis, FailureKeepsTheOldFile) {
    if (::geteuid() == 0) {
        // Root ignores folder permissions; a missing folder still fails.
        EXPECT_THROW(zapisAtomicky("/nonexistent-kvelo/x.json", "x"), ChybaZapisu);
        return;
    }
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("jenCteni");
    const QString cesta = slozka + "/x.json";
    zapisAtomicky(cesta, "puvodni");
    // Without the write bit the folder can still be entered and read, but no file can be created
    // in it, so the write fails with EACCES.
    QFile::setPermissions(slozka, QFile::ReadOwner | QFile::ExeOwner);
    try {
        zapisAtomicky(cesta, "novy");
        ADD_FAILURE() << "a read-only folder must refuse the file";
    } catch (const ChybaZapisu& e) {
        EXPECT_EQ(e.cislo(), EACCES);
    }
    // The write bit comes back, because nothing in the folder could be deleted without it.
    QFile::setPermissions(slozka, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(prectiSoubor(cesta), "puvodni");
}

// Callers tell causes apart by the number; the text names the file and the
// step for people.
TEST(AtomickyZapis, AFinishedFileReplacesItsTargetInOneStep) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("nahrad");
    const QString cil = slozka + "/mix.m4a";
    const QString docasny = slozka + "/mix-docasny.m4a";
    zapisSoubor(cil, "stary");
    zapisSoubor(docasny, "novy");
    EXPECT_EQ(nahradSouborem(docasny, cil), 0);
    EXPECT_EQ(prectiSoubor(cil), "novy");
    EXPECT_FALSE(QFile::exists(docasny));

    // A target that a rename cannot replace stays as it was, and so does the
    // finished file, for the caller to remove; so does a missing source.
    QDir().mkpath(slozka + "/slozka/uvnitr");
    zapisSoubor(docasny, "dalsi");
    EXPECT_NE(nahradSouborem(docasny, slozka + "/slozka"), 0);
    EXPECT_TRUE(QDir(slozka + "/slozka/uvnitr").exists());
    EXPECT_EQ(prectiSoubor(docasny), "dalsi");
    EXPECT_EQ(nahradSouborem(slozka + "/neni", cil), ENOENT);
    EXPECT_EQ(prectiSoubor(cil), "novy");
}

TEST(AtomickyZapis, MissingFolderIsAnErrorWithItsNumber) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("chybi");
    const QString cesta = slozka + "/neni/x.json";
    try {
        zapisAtomicky(cesta, "x");
        FAIL() << "a missing folder must be an error";
    } catch (const ChybaZapisu& e) {
        EXPECT_EQ(e.cislo(), ENOENT);
        // The text starts with the path the caller asked for, then the step that failed, here
        // create.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(cesta + ": create: ")) << e.what();
    }
}

}  // namespace
}  // namespace kvelo
