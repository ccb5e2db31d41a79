/*
 * Checks the log from the single line up to several processes writing at once. The first tests
 * look at the stamp, at control characters and at the rights of new files; the rotation tests then
 * check how a log over its limit moves to numbered names and which files survive. Where processes
 * matter, a helper program is started with the log path in its environment or arguments. The last
 * tests cover the raw append and the lock file that guards rotation.
 */
#include "PomocnyProces.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "core/Cesty.h"
#include "core/Log.h"
#include "core/LogRotace.h"
#include "core/ZamekSouboru.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvelo {
namespace {

using test::prectiSoubor;
using test::zapisSoubor;

// Returns only the permission bits. If stat fails, the test is marked as failed and the zeroed
// struct gives 0, which matches none of the expected modes.
mode_t prava(const QString& cesta) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(cesta).constData(), &st), 0) << cesta.toStdString();
    return st.st_mode & 0777;
}

// Outside texts (file names, a child's error output) end up in log lines:
// none of them may start a line of its own that looks like the program's.
TEST(Log, LineIsStampedAndKeptOnOneLine) {
    // The process number makes the line recognisable among others in the shared log.
    const QString znacka = "radek-" + QString::number(::getpid());
    // Line breaks of each kind, "\r" and U+2028 included, must turn into "⏎", while the tab and
    // the escape character each become a space. The text after the first break looks like a real
    // log line on purpose.
    log(znacka + " první\n2026-12-14 04:40:00 Zpracování 20261214-000000: hotovo\r\t\x1b[2J" +
        QChar(0x2028) + "konec");
    logVyprazdni();
    const QString text = QString::fromUtf8(prectiSoubor(Cesty::logSoubor()));
    // The pattern is anchored at the end of the file, so the line has to be the last one logged.
    const QRegularExpression vzor("(^|\\n)\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d " + znacka +
                                  " první⏎2026-12-14 04:40:00 Zpracování 20261214-000000: "
                                  "hotovo⏎  \\[2J⏎konec\\n$");
    EXPECT_TRUE(vzor.match(text).hasMatch()) << text.toStdString();
}

TEST(Log, FirstLineCreatesAPrivateFolderAndFile) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("logslozka");
    // Two folder levels are missing here, and both must be created with private rights, not just
    // the inner one.
    const QString soubor = slozka + "/stav/kvelo/kvelo.log";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set only in the child's environment, so the log of the test process itself stays where it
    // is.
    env.insert("KVELO_LOG", soubor);
    test::pomocnik({"loguj", "3", "novy"}, env);
    EXPECT_EQ(prectiSoubor(soubor).count('\n'), 3);
    EXPECT_EQ(prava(slozka + "/stav"), 0700u);
    EXPECT_EQ(prava(slozka + "/stav/kvelo"), 0700u);
    EXPECT_EQ(prava(soubor), 0600u);
}

TEST(Log, TheFirstLineOfAProcessRotatesAnOversizedLog) {
    const QString soubor = test::TestovaciDomov::aktualni().novaSlozka("prvni") + "/kvelo.log";
    // One byte over the limit is the smallest size that must rotate.
    zapisSoubor(soubor, QByteArray(LogRotace::maxVelikost + 1, 'o'));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KVELO_LOG", soubor);
    test::pomocnik({"loguj", "1", "po-rotaci"}, env);
    EXPECT_EQ(prectiSoubor(LogRotace::soubor(soubor, 1)).size(), LogRotace::maxVelikost + 1);
    EXPECT_TRUE(prectiSoubor(soubor).contains(" po-rotaci 0 ")) << "a new live file holds the line";
}

// Two processes log at the same time, enough to pass the rotation size more
// than once: every line of both arrives whole and exactly once, and at most
// five log files exist.
TEST(Log, LinesOfTwoProcessesAtOnceAreNeitherLostNorTorn) {
    const QString soubor = test::TestovaciDomov::aktualni().novaSlozka("dva") + "/kvelo.log";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KVELO_LOG", soubor);
    const int pocet = 8000;  // 2 × 8000 lines of about 150 bytes: 2.4 MB
    // Both helpers are started before either is waited for; otherwise they would run one after the
    // other and never compete.
    auto a = test::spustPomocnika({"loguj", QString::number(pocet), "A"}, env);
    auto b = test::spustPomocnika({"loguj", QString::number(pocet), "B"}, env);
    test::dokonci(*a);
    test::dokonci(*b);

    const QStringList soubory = LogRotace::soubory(soubor);
    EXPECT_GE(soubory.size(), 2) << "the log was rotated";
    // The exact count of 120 x and both anchors catch a line that was cut or mixed with another.
    const QRegularExpression vzor(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ([AB]) (\\d+) x{120}$");
    QSet<QString> videne;
    for (const QString& cesta : soubory) {
        for (const QByteArray& radek : prectiSoubor(cesta).split('\n')) {
            // Splitting after the final line break leaves an empty piece that is not a line.
            if (radek.isEmpty()) {
                continue;
            }
            const auto shoda = vzor.match(QString::fromUtf8(radek));
            ASSERT_TRUE(shoda.hasMatch()) << "torn line: " << radek.toStdString();
            // Letter and number together, such as "A17", identify one line of one process.
            const QString klic = shoda.captured(1) + shoda.captured(2);
            EXPECT_FALSE(videne.contains(klic)) << "twice: " << klic.toStdString();
            videne.insert(klic);
        }
    }
    // Lines in a file dropped by rotation would be missing here, so the total has to fit into the
    // files that are kept.
    EXPECT_EQ(videne.size(), 2 * pocet);
    EXPECT_LE(QDir(QFileInfo(soubor).path()).entryList({"kvelo*.log"}, QDir::Files).size(), 5);
}

// The number goes before the last extension of the file name, or at the end if there is none; a
// dot in a folder name does not count. Zero and negative numbers mean the live file.
TEST(LogRotace, NamesOfRotatedFiles) {
    EXPECT_EQ(LogRotace::soubor("/a/kvelo.log", 2), "/a/kvelo.2.log");
    EXPECT_EQ(LogRotace::soubor("/a/kvelo.log", 0), "/a/kvelo.log");
    EXPECT_EQ(LogRotace::soubor("/a/kvelo.log", -1), "/a/kvelo.log");
    EXPECT_EQ(LogRotace::soubor("/a/denik", 3), "/a/denik.3");
    EXPECT_EQ(LogRotace::soubor("/a.b/x.y.log", 1), "/a.b/x.y.1.log");
}

class Rotace : public ::testing::Test {
protected:
    void SetUp() override {
        slozka = test::TestovaciDomov::aktualni().novaSlozka("rotace");
        zivy = slozka + "/kvelo.log";
    }
    // The log files that exist, each mapped to its content.
    QMap<QString, QByteArray> stav() const {
        QMap<QString, QByteArray> s;
        // The pattern skips the lock file, whose name starts with a dot, and the filter skips
        // folders.
        for (const QString& nazev : QDir(slozka).entryList({"kvelo*"}, QDir::Files)) {
            s.insert(nazev, prectiSoubor(slozka + "/" + nazev));
        }
        return s;
    }
    QString slozka;
    QString zivy;
};

// The limit itself is still allowed: 100 bytes stay, 101 move. Rotation leaves no live file
// behind, and a missing file is not rotated even with limit 0.
TEST_F(Rotace, OnlyAFileLargerThanTheLimitIsRotated) {
    zapisSoubor(zivy, QByteArray(100, 'x'));
    EXPECT_FALSE(LogRotace::otocPokudTreba(zivy, 100));
    EXPECT_EQ(stav().keys(), QStringList{"kvelo.log"});
    zapisSoubor(zivy, QByteArray(101, 'x'));
    EXPECT_TRUE(LogRotace::otocPokudTreba(zivy, 100));
    EXPECT_EQ(stav().keys(), QStringList{"kvelo.1.log"});
    EXPECT_FALSE(LogRotace::otocPokudTreba(slozka + "/chybi.log", 0));
}

TEST_F(Rotace, ShiftsEveryPredecessorAndDropsTheOldest) {
    zapisSoubor(zivy, "zivy-nadlimit");
    for (int n = 1; n <= 4; ++n) {
        // Each file holds its own old number, so the contents show afterwards which one moved
        // where.
        zapisSoubor(LogRotace::soubor(zivy, n), QByteArray::number(n));
    }
    EXPECT_TRUE(LogRotace::otocPokudTreba(zivy, 5));
    const QMap<QString, QByteArray> ocekavane{{"kvelo.1.log", "zivy-nadlimit"},
                                              {"kvelo.2.log", "1"},
                                              {"kvelo.3.log", "2"},
                                              {"kvelo.4.log", "3"}};
    EXPECT_EQ(stav(), ocekavane);
}

TEST_F(Rotace, GapsInTheNumbersAreSkipped) {
    zapisSoubor(zivy, "zivy-nadlimit");
    zapisSoubor(LogRotace::soubor(zivy, 2), "dva");
    EXPECT_TRUE(LogRotace::otocPokudTreba(zivy, 5));
    const QMap<QString, QByteArray> ocekavane{{"kvelo.1.log", "zivy-nadlimit"},
                                              {"kvelo.3.log", "dva"}};
    EXPECT_EQ(stav(), ocekavane);
    // Only files that exist are listed, lowest number first; the live one is absent because it has
    // just been moved.
    EXPECT_EQ(LogRotace::soubory(zivy),
              (QStringList{LogRotace::soubor(zivy, 1), LogRotace::soubor(zivy, 3)}));
}

TEST_F(Rotace, WithOneFileTheOversizedLogIsDeleted) {
    zapisSoubor(zivy, "zivy-nadlimit");
    // The count includes the live file, so 1 leaves no numbered place to move it to.
    EXPECT_TRUE(LogRotace::otocPokudTreba(zivy, 5, 1));
    EXPECT_TRUE(stav().isEmpty());
}

TEST_F(Rotace, ANumberedFileInTheWayIsNeverReplaced) {
    // A predecessor that cannot be moved up (here: a folder in its place)
    // must not be overwritten by the live file.
    zapisSoubor(zivy, "zivy-nadlimit");
    zapisSoubor(LogRotace::soubor(zivy, 1), "jedna");
    QDir(slozka).mkdir("kvelo.2.log");
    ASSERT_TRUE(QFile::exists(slozka + "/kvelo.2.log"));
    // With three files in all, number 2 is the last place. The folder there blocks file 1, which
    // in turn blocks the live file, so the call reports false and both keep their content.
    EXPECT_FALSE(LogRotace::otocPokudTreba(zivy, 5, 3));
    EXPECT_EQ(prectiSoubor(LogRotace::soubor(zivy, 1)), "jedna");
    EXPECT_EQ(prectiSoubor(zivy), "zivy-nadlimit");
}

TEST_F(Rotace, TwoProcessesPassingTheSizeTestRotateOnce) {
    zapisSoubor(zivy, QByteArray(5000, 'x'));
    auto a = test::spustPomocnika({"otoc", zivy, "100"});
    auto b = test::spustPomocnika({"otoc", zivy, "100"});
    // Each helper prints its number of rotations. The one that comes second must find the live
    // file already gone; a second shift would move the log on to number 2.
    const int rotaci = test::dokonci(*a).trimmed().toInt() + test::dokonci(*b).trimmed().toInt();
    EXPECT_EQ(rotaci, 1);
    EXPECT_EQ(stav().keys(), QStringList{"kvelo.1.log"});
    EXPECT_EQ(prava(ZamekSouboru::soubor(zivy)), 0600u);
}

TEST(LogPripis, AppendsToWritableAndRefusesReadOnly) {
    const QString soubor = test::TestovaciDomov::aktualni().novaSlozka("pripis") + "/x.log";
    zapisSoubor(soubor, "prvni\n");
    const int jenCteni = ::open(QFile::encodeName(soubor).constData(), O_RDONLY);
    EXPECT_FALSE(logPripis(jenCteni, "ne\n"));
    ::close(jenCteni);
    // Opened without O_APPEND, so the position starts at 0. The text must still land at the end,
    // or it would overwrite "prvni".
    const int zapisovatelny = ::open(QFile::encodeName(soubor).constData(), O_WRONLY);
    EXPECT_TRUE(logPripis(zapisovatelny, "druhy\n"));
    ::close(zapisovatelny);
    EXPECT_EQ(prectiSoubor(soubor), "prvni\ndruhy\n");
}

TEST(ZamekSouboru, LockFileBesideTheGuardedFile) {
    EXPECT_EQ(ZamekSouboru::soubor("/a/b/kvelo.log"), "/a/b/.kvelo.log.zamek");
    // Counts the warning in the whole log, so the checks below compare counts instead of looking
    // for a single line.
    const auto zminek = [] {
        return test::TestovaciLog::cely().count(
            "Zámek: soubor .x.zamek nejde otevřít (No such file or directory), pokračuje se bez "
            "zámku");
    };
    // The folder does not exist, so no lock can be taken; the body's result must come through all
    // the same.
    EXPECT_EQ(ZamekSouboru::s("/neexistuje/slozka/x", [] { return 7; }), 7)
        << "without a lock file the body still runs";
    const qsizetype poprve = zminek();
    EXPECT_GE(poprve, 1) << "running unlocked is logged";
    ZamekSouboru::s("/neexistuje/slozka/x", [] {});
    EXPECT_EQ(zminek(), poprve) << "and only once";
}

}  // namespace
}  // namespace kvelo
