/*
 * Exercises reading, atomic replacement and backup of configuration files on real files in a
 * temporary folder. A write is given the content that was read earlier, or no value when there was
 * no file, and goes through only while the disk still holds exactly that. Failures come as
 * PASouborChyba, whose kind tells a refused read, a refused target, a change made meanwhile and a
 * failed write apart. A configuration file is written through its link, while new files and
 * backups leave the target of a link at their name untouched.
 */
#include "aiconnect/PASoubory.h"

#include "SouboryTestu.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

class PASouboryTest : public ::testing::Test {
protected:
    QString c(const QString& relativni) const { return slozka.filePath(relativni); }
    QTemporaryDir slozka;
};

// Runs the action and gives back only the kind of its error. When nothing is thrown the failure is
// recorded first, so the value returned after it cannot make a test pass, not even one that
// expects zapis.
PASouborChyba::Druh druhChyby(const std::function<void()>& akce) {
    try {
        akce();
    } catch (const PASouborChyba& chyba) {
        return chyba.druh;
    }
    ADD_FAILURE() << "no PASouborChyba";
    return PASouborChyba::Druh::zapis;
}

TEST_F(PASouboryTest, ReadsWithinTheLimitAndRefusesWhatIsNoFile) {
    // No file, and no folder to hold it, are an ordinary answer and not an error: a client may
    // simply have no configuration yet.
    EXPECT_EQ(PASoubory::cti(c(QStringLiteral("chybi.json"))), std::nullopt);
    EXPECT_EQ(PASoubory::cti(c(QStringLiteral("chybi/a/b.json"))), std::nullopt);

    ASSERT_TRUE(test::zapisSoubor(c(QStringLiteral("deset")), "0123456789"));
    // The limit is inclusive: ten bytes are refused at 5 and read whole at 10.
    EXPECT_EQ(druhChyby([&] { PASoubory::cti(c(QStringLiteral("deset")), 5); }),
              PASouborChyba::Druh::prilisVelky);
    EXPECT_EQ(PASoubory::cti(c(QStringLiteral("deset")), 10), QByteArray("0123456789"));

    ASSERT_TRUE(QDir().mkpath(c(QStringLiteral("slozka"))));
    // Caught by hand because the detail text is compared here as well, which druhChyby drops.
    try {
        PASoubory::cti(c(QStringLiteral("slozka")));
        ADD_FAILURE();
    } catch (const PASouborChyba& chyba) {
        EXPECT_EQ(chyba,
                  PASouborChyba(PASouborChyba::Druh::nejdePrecist, QStringLiteral("je to složka")));
    }
    // A pipe in the file's place would block the read until a writer came.
    ASSERT_EQ(::mkfifo(QFile::encodeName(c(QStringLiteral("roura"))).constData(), 0600), 0);
    EXPECT_EQ(druhChyby([&] { PASoubory::cti(c(QStringLiteral("roura"))); }),
              PASouborChyba::Druh::nejdePrecist);

    ASSERT_TRUE(QFile::link(c(QStringLiteral("deset")), c(QStringLiteral("odkaz"))));
    EXPECT_EQ(PASoubory::cti(c(QStringLiteral("odkaz"))), QByteArray("0123456789"));
}

TEST_F(PASouboryTest, WritesANewFileAndThroughALinkIntoItsTarget) {
    const QString novy = c(QStringLiteral("nova/slozka/mcp.json"));
    PASoubory::zapisAtomicky("{}", novy, std::nullopt);
    EXPECT_EQ(test::prectiSoubor(novy), "{}");
    EXPECT_EQ(test::prava(novy), 0644u);

    const QString cil = c(QStringLiteral("jinde/config.toml"));
    ASSERT_TRUE(test::zapisSoubor(cil, "stare"));
    // 0600 differs from the 0644 of a new file, so the check below shows that the target's own
    // mode was carried over.
    ASSERT_TRUE(QFile::setPermissions(cil, QFile::ReadOwner | QFile::WriteOwner));
    const QString odkaz = c(QStringLiteral("config.toml"));
    ASSERT_TRUE(QFile::link(cil, odkaz));
    PASoubory::zapisAtomicky("nove", odkaz, QByteArray("stare"));
    EXPECT_TRUE(QFileInfo(odkaz).isSymLink());
    EXPECT_EQ(test::prectiSoubor(cil), "nove");
    EXPECT_EQ(test::prava(cil), 0600u);
    EXPECT_EQ(test::obsah(c(QStringLiteral("jinde"))), QStringList{QStringLiteral("config.toml")});
}

// A configuration kept in a folder of dotfiles and linked into place: its
// file is made where the link points and the link stays. A link into a
// folder that does not exist, or a file made read-only, is refused and left
// as it was.
TEST_F(PASouboryTest, ADanglingLinkGetsItsTargetAndReadOnlyFilesAreRefused) {
    ASSERT_TRUE(QDir().mkpath(c(QStringLiteral("dotfiles/cursor"))));
    ASSERT_TRUE(QDir().mkpath(c(QStringLiteral(".cursor"))));
    const QString odkaz = c(QStringLiteral(".cursor/mcp.json"));
    // The link's text counts from .cursor, so it leads to dotfiles/cursor, which exists while the
    // file in it does not.
    ASSERT_TRUE(QFile::link(QStringLiteral("../dotfiles/cursor/mcp.json"), odkaz));
    PASoubory::zapisAtomicky("{}", odkaz, std::nullopt);
    EXPECT_TRUE(QFileInfo(odkaz).isSymLink());
    EXPECT_EQ(test::prectiSoubor(c(QStringLiteral("dotfiles/cursor/mcp.json"))), "{}");
    EXPECT_EQ(test::obsah(c(QStringLiteral(".cursor"))), QStringList{QStringLiteral("mcp.json")});

    const QString doNiceho = c(QStringLiteral(".cursor/jiny.json"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../chybi/jiny.json"), doNiceho));
    const QString kruh = c(QStringLiteral(".cursor/kruh.json"));
    ASSERT_TRUE(QFile::link(QStringLiteral("kruh.json"), kruh));
    const QString jenProCteni = c(QStringLiteral("ro.json"));
    ASSERT_TRUE(test::zapisSoubor(jenProCteni, "jejich"));
    // Replacing a file by a rename needs write permission on its folder only, so the file itself
    // has to be looked at, or 0444 would not stop the write.
    ASSERT_EQ(::chmod(QFile::encodeName(jenProCteni).constData(), 0444), 0);
    for (const QString& cesta : {doNiceho, kruh, jenProCteni}) {
        SCOPED_TRACE(cesta.toStdString());
        // What was really read is handed to the write, so that the refusal below comes from the
        // target and not from a mismatch of contents, which would be reported as zmenenoMezitim.
        std::optional<QByteArray> puvodni;
        try {
            puvodni = PASoubory::cti(cesta);
        } catch (const PASouborChyba&) {
            // A circle of links cannot be read either.
        }
        EXPECT_EQ(druhChyby([&] { PASoubory::cilZapisu(cesta); }),
                  PASouborChyba::Druh::nejdeZapsat);
        EXPECT_EQ(druhChyby([&] { PASoubory::zapisAtomicky("nase", cesta, puvodni); }),
                  PASouborChyba::Druh::nejdeZapsat);
    }
    EXPECT_TRUE(QFileInfo(doNiceho).isSymLink());
    // Missing folders are made for a plain path, but not for the place a link points to.
    EXPECT_FALSE(QFileInfo::exists(c(QStringLiteral("chybi"))));
    EXPECT_TRUE(QFileInfo(kruh).isSymLink());
    EXPECT_EQ(test::prectiSoubor(jenProCteni), "jejich");
    EXPECT_EQ(test::prava(jenProCteni), 0444u);
}

// Another program that writes the file in the last moment before Kvelo's
// replaces it, however it writes: in place, by renaming its own file over
// it, by removing it, or by making one where none was. Its change is kept
// and reported, and no temporary file remains; with no such program the
// write goes through.
TEST_F(PASouboryTest, AChangeRightBeforeTheReplacementIsKept) {
    // No value in puvodni means that the file does not exist at the start, in ocekavany that it
    // does not exist at the end.
    struct Pripad {
        const char* nazev;
        std::optional<QByteArray> puvodni;
        std::function<void(const QString& cil)> jinyProgram;
        std::optional<QByteArray> ocekavany;
    };
    const auto vMiste = [](const QString& cil) {
        QFile f(cil);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        f.write("jejich");
    };
    // The rename uses up jejich.tmp, so the listing at the end of a pass shows only what the write
    // left behind.
    const auto prejmenovanim = [this](const QString& cil) {
        ASSERT_TRUE(test::zapisSoubor(c(QStringLiteral("jejich.tmp")), "jejich"));
        ASSERT_EQ(::rename(QFile::encodeName(c(QStringLiteral("jejich.tmp"))).constData(),
                           QFile::encodeName(cil).constData()),
                  0);
    };
    const std::vector<Pripad> pripady{
        {"in place", QByteArray("puvodni"), vMiste, QByteArray("jejich")},
        {"renamed over it", QByteArray("puvodni"), prejmenovanim, QByteArray("jejich")},
        {"removed", QByteArray("puvodni"), [](const QString& cil) { QFile::remove(cil); },
         std::nullopt},
        {"made where none was", std::nullopt, prejmenovanim, QByteArray("jejich")},
        {"nobody", QByteArray("puvodni"), [](const QString&) {}, QByteArray("nase")},
        {"nobody, a new file", std::nullopt, [](const QString&) {}, QByteArray("nase")},
    };
    // The hook belongs to the class and outlives the test. Clearing it in a destructor also covers
    // an ASSERT that returns early; otherwise a later write would call a lambda that holds a
    // fixture already destroyed.
    struct Hak {
        ~Hak() { PASoubory::nastavPredNahrazenim({}); }
    } const uklid;
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString soubor = c(QStringLiteral("config.toml"));
        QFile::remove(soubor);
        if (p.puvodni) {
            ASSERT_TRUE(test::zapisSoubor(soubor, *p.puvodni));
        }
        PASoubory::nastavPredNahrazenim(p.jinyProgram);
        // Only our own bytes at the end mean that the write went through; an expected "jejich" and
        // an expected absence both mean a reported change.
        if (p.ocekavany == QByteArray("nase")) {
            EXPECT_NO_THROW(PASoubory::zapisAtomicky("nase", soubor, p.puvodni));
        } else {
            EXPECT_EQ(druhChyby([&] { PASoubory::zapisAtomicky("nase", soubor, p.puvodni); }),
                      PASouborChyba::Druh::zmenenoMezitim);
        }
        EXPECT_EQ(PASoubory::cti(soubor), p.ocekavany);
        const QStringList zbyva = test::obsah(slozka.path());
        EXPECT_EQ(zbyva, p.ocekavany ? QStringList{QStringLiteral("config.toml")} : QStringList())
            << zbyva.join(u' ').toStdString();
    }
}

TEST_F(PASouboryTest, NeverOverwritesAChangeMadeMeanwhile) {
    const QString soubor = c(QStringLiteral("mcp.json"));
    ASSERT_TRUE(test::zapisSoubor(soubor, "jejich"));
    EXPECT_EQ(druhChyby([&] { PASoubory::zapisAtomicky("nase", soubor, QByteArray("puvodni")); }),
              PASouborChyba::Druh::zmenenoMezitim);
    // No value claims that there was no file, so finding one is a change too.
    EXPECT_EQ(druhChyby([&] { PASoubory::zapisAtomicky("nase", soubor, std::nullopt); }),
              PASouborChyba::Druh::zmenenoMezitim);
    EXPECT_EQ(test::prectiSoubor(soubor), "jejich");
    EXPECT_EQ(test::obsah(slozka.path()), QStringList{QStringLiteral("mcp.json")});
}

TEST_F(PASouboryTest, NewFilesFollowNoLinkPlantedAtTheirName) {
    const QString obet = c(QStringLiteral("obet"));
    ASSERT_TRUE(test::zapisSoubor(obet, "nedotknuto"));
    ASSERT_TRUE(QFile::link(obet, c(QStringLiteral(".mcp.json.kvelo-X.tmp"))));
    const int d = ::open(QFile::encodeName(slozka.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(d, 0);
    // vytvorNovy reports through the returned error number. A link counts as an existing name,
    // even for a new file; following it would have put the new bytes into obet.
    EXPECT_EQ(PASoubory::vytvorNovy(d, ".mcp.json.kvelo-X.tmp", "utocnik", 0644), EEXIST);
    ::close(d);
    EXPECT_EQ(test::prectiSoubor(obet), "nedotknuto");
}

TEST_F(PASouboryTest, BackupsArePrivateAndReplaceALinkAtTheirName) {
    // A fixed time makes the backup's name known before the call, so a link can be put there. At
    // 11:06:40 in a UTC zone the name ends in -110640-000-mcp.json.
    const QDateTime ted = QDateTime::fromSecsSinceEpoch(1'795'000'000);
    const QString koren = c(QStringLiteral("zalohy-ai"));
    const QString klient = QDir(koren).filePath(QStringLiteral("cursor"));
    ASSERT_TRUE(QDir().mkpath(klient));
    // The four hex digits are owner, user, group and others, so this is 0755 and zalohuj has to
    // tighten a folder that exists already.
    ASSERT_TRUE(QFile::setPermissions(klient, QFileDevice::Permissions(0x7755)));
    const QString nazev =
        QLocale::c().toString(ted.toLocalTime(), QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
        QStringLiteral("-mcp.json");
    const QString obet = c(QStringLiteral("obet"));
    ASSERT_TRUE(test::zapisSoubor(obet, "nedotknuto"));
    ASSERT_TRUE(QFile::link(obet, QDir(klient).filePath(nazev)));

    // mcp.json is not made here: its name and the bytes passed in are enough for the backup.
    const QString zaloha = PASoubory::zalohuj(c(QStringLiteral("mcp.json")), "puvodni",
                                              QStringLiteral("cursor"), koren, ted);
    EXPECT_EQ(zaloha, QDir(klient).filePath(nazev));
    EXPECT_FALSE(QFileInfo(zaloha).isSymLink());
    EXPECT_EQ(test::prectiSoubor(zaloha), "puvodni");
    EXPECT_EQ(test::prectiSoubor(obet), "nedotknuto");
    EXPECT_EQ(test::prava(zaloha), 0600u);
    EXPECT_EQ(test::prava(klient), 0700u) << "whatever the folder had";
}

TEST_F(PASouboryTest, ABackupFolderReplacedByALinkIsRefused) {
    const QString koren = c(QStringLiteral("zalohy-ai"));
    const QString cizi = c(QStringLiteral("cizi"));
    ASSERT_TRUE(QDir().mkpath(cizi));
    ASSERT_TRUE(QDir().mkpath(koren));
    ASSERT_TRUE(QFile::link(cizi, QDir(koren).filePath(QStringLiteral("cursor"))));
    // A configuration may be a link, the client's backup folder may not: the backup would land
    // wherever the link points.
    EXPECT_EQ(druhChyby([&] {
                  PASoubory::zalohuj(c(QStringLiteral("mcp.json")), "x", QStringLiteral("cursor"),
                                     koren, QDateTime::currentDateTime());
              }),
              PASouborChyba::Druh::zapis);
    EXPECT_TRUE(test::obsah(cizi).isEmpty());
}

}  // namespace
}  // namespace kvelo
