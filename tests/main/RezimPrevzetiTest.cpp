/*
 * Runs "kvelo --prevezmi-iphone" against transcripts laid in a made-up phone folder and checks the
 * printed counts, the exit code and the files that reach the library's iPhone folder. The fixture
 * creates the folders and the environment before each test; a test then fills the phone folder,
 * may spoil the library or the environment, and starts the process. Since every run is a new
 * process, whatever a second one knows about the first comes from disk.
 */
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "store/Prepis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kvelo {
namespace {

using test::Beh;
using test::prectiSoubor;
using test::zapisSoubor;

// The literals hold Czech letters and no-break spaces, so they are decoded explicitly as UTF-8.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// "kvelo --prevezmi-iphone" as a separate process, on a library, a container
// and a log of the test's own.
class RezimPrevzeti : public ::testing::Test {
protected:
    void SetUp() override {
        const test::TestovaciDomov& domov = test::TestovaciDomov::aktualni();
        knihovna_ = domov.novaSlozka(u("knihovna"));
        kontejner_ = domov.novaSlozka(u("kontejner"));
        telefon_ = kontejner_ + u("/Documents/iPhone");
        QDir().mkpath(telefon_);
        prostredi_ = test::oddeleneProstredi();
        prostredi_.insert(u("KVELO_KNIHOVNA"), knihovna_);
        prostredi_.insert(u("KVELO_LOG"), domov.log());
        // The variable names the container, not the phone's folder: the program has to find
        // Documents/iPhone in it by itself.
        prostredi_.insert(u("KVELO_TEST_ICLOUD"), kontejner_);
    }

    Beh prevezmi() const { return test::spustKvelo({u("--prevezmi-iphone")}, prostredi_); }

    // Writes a transcript in the program's own Markdown form and returns its exact bytes, so a
    // test can compare the library's copy byte for byte. The file name and the id are independent,
    // which lets two files carry one id; the date inside is the same for all.
    QByteArray naTelefonu(const QString& jmeno, const QString& id, const QString& nazev) const {
        Prepis p;
        p.id = id;
        p.nazev = nazev;
        p.datum = QDateTime(QDate(2026, 11, 18), QTime(14, 30));
        p.zdroj = u("iphone");
        p.telo = u("**[00:00:01] Já:** Dobrý den.");
        const QByteArray bajty = p.markdown().toUtf8();
        zapisSoubor(telefon_ + QLatin1Char('/') + jmeno, bajty);
        return bajty;
    }

    QString knihovna_;
    QString kontejner_;
    QString telefon_;
    // Passed on when prevezmi() is called, so a test can still change it after SetUp().
    QProcessEnvironment prostredi_;
};

TEST_F(RezimPrevzeti, TakesOverOnceAndSaysWhat) {
    const QByteArray schuzka = naTelefonu(u("2026-11-18 1430 Schůzka s dodavatelem.md"),
                                          u("20261118-143012"), u("Schůzka s dodavatelem"));
    const QByteArray poznamka = naTelefonu(u("2026-11-18 1500 Poznámka v autě.md"),
                                           u("20261118-150000"), u("Poznámka v autě"));
    // A recording beside its transcript is neither counted nor copied: the counts below speak of
    // two new items and the library ends up with two files.
    zapisSoubor(telefon_ + u("/2026-11-18 1430 Schůzka s dodavatelem.m4a"), "audio");

    const Beh prvni = prevezmi();
    EXPECT_EQ(prvni.kod, 0);
    EXPECT_EQ(QString::fromUtf8(prvni.out),
              u("nové: 2, změněné: 0, čeká na stažení: 0, konfliktní kopie: 0, nečitelné: 0, "
                "chyby zápisu: 0\n"
                "oznámení: Přepisy z\u00A0iPhonu. Z\u00A0iPhonu přišly 2 přepisy. Najdeš je "
                "v\u00A0knihovně "
                "v\u00A0projektu iPhone.\n"));
    EXPECT_EQ(prectiSoubor(knihovna_ + u("/iPhone/2026-11-18 1430 Schůzka s dodavatelem.md")),
              schuzka);
    EXPECT_EQ(prectiSoubor(knihovna_ + u("/iPhone/2026-11-18 1500 Poznámka v autě.md")), poznamka);
    EXPECT_EQ(QDir(knihovna_ + u("/iPhone")).entryList(QDir::Files).size(), 2);

    const QString zaznamy = test::TestovaciDomov::aktualni().podpora() + u("/iphone-prevzate.json");
    const QByteArray obsah = prectiSoubor(zaznamy);
    // The records are JSON on a single line, with an entry for each transcript under its id; the
    // next check depends on that compact form without spaces.
    EXPECT_EQ(obsah.count('\n'), 0);
    EXPECT_TRUE(obsah.contains(R"("20261118-143012":{"kopie":")"));
    struct stat pred {};
    ::stat(QFile::encodeName(zaznamy).constData(), &pred);

    // Nothing on the phone has changed, so all counts are 0 and the notification line is missing
    // as well.
    const Beh druhy = prevezmi();
    EXPECT_EQ(druhy.kod, 0);
    EXPECT_EQ(QString::fromUtf8(druhy.out),
              u("nové: 0, změněné: 0, čeká na stažení: 0, konfliktní kopie: 0, nečitelné: 0, "
                "chyby zápisu: 0\n"));
    struct stat po {};
    ::stat(QFile::encodeName(zaznamy).constData(), &po);
    // A run with nothing new must not write the records again. A file replaced by renaming would
    // show up with another inode, one written in place with another time.
    EXPECT_EQ(po.st_ino, pred.st_ino);
    EXPECT_EQ(po.st_mtim.tv_nsec, pred.st_mtim.tv_nsec);
}

TEST_F(RezimPrevzeti, CountsWhatItCannotTakeAndFailsOnAWrite) {
    // Both files carry one id, so one is the transcript to take over and the other counts as a
    // conflicting copy.
    naTelefonu(u("Porada.md"), u("20261118-160000"), u("Porada"));
    naTelefonu(u("Porada 2.md"), u("20261118-160000"), u("Porada"));
    // The name has the form iCloud gives to a file that is not downloaded yet, so it counts as
    // waiting. The empty file and the one without a header after it make up the two unreadable
    // ones.
    zapisSoubor(telefon_ + u("/.Jinde.md.icloud"), "plist");
    zapisSoubor(telefon_ + u("/prazdny.md"), "");
    zapisSoubor(telefon_ + u("/bez hlavicky.md"), "# Nadpis\n");
    // A regular file holds the name of the project folder, so the one transcript that could be
    // taken over can't be written and nothing counts as new.
    zapisSoubor(knihovna_ + u("/iPhone"), "v cestě");
    const test::TestovaciLog log;

    const Beh beh = prevezmi();
    // The failed write is what makes the exit code 1: in the test with the links two files are
    // unreadable too, and the run still ends with 0.
    EXPECT_EQ(beh.kod, 1);
    EXPECT_EQ(QString::fromUtf8(beh.out),
              u("nové: 0, změněné: 0, čeká na stažení: 1, konfliktní kopie: 1, nečitelné: 2, "
                "chyby zápisu: 1\n"));
    // The reason in parentheses is the system's own text.
    EXPECT_TRUE(log.nove().contains(u("iPhone: přepis 20261118-160000 nejde zapsat do knihovny (")))
        << log.nove().toStdString();
}

// Links to a device without end and to a pipe without a writer, in the
// phone's folder and in the library, neither stop nor hold up the run.
TEST_F(RezimPrevzeti, LinksToADeviceAndAPipeEndNothing) {
    const QByteArray porada =
        naTelefonu(u("2026-11-18 1430 Porada.md"), u("20261118-143000"), u("Porada"));
    const QString roura = test::TestovaciDomov::aktualni().novaSlozka(u("roura")) + u("/roura");
    ASSERT_EQ(::mkfifo(QFile::encodeName(roura).constData(), 0600), 0);
    QDir().mkpath(knihovna_ + u("/Tým"));
    // The links end in .md so that they pass for transcripts. Of the four, the two in the phone's
    // folder are counted as unreadable, while those in the library don't appear in the counts.
    for (const QString& slozka : {telefon_, knihovna_ + u("/Tým")}) {
        ASSERT_TRUE(QFile::link(u("/dev/zero"), slozka + u("/nula.md")));
        ASSERT_TRUE(QFile::link(roura, slozka + u("/roura.md")));
    }

    const Beh beh = prevezmi();
    EXPECT_EQ(beh.kod, 0) << beh.err.toStdString();
    // Only the beginning is compared, because a notification about the new transcript may follow
    // the counts.
    EXPECT_TRUE(QString::fromUtf8(beh.out).startsWith(
        u("nové: 1, změněné: 0, čeká na stažení: 0, konfliktní kopie: 0, nečitelné: 2, "
          "chyby zápisu: 0\n")))
        << beh.out.toStdString();
    EXPECT_EQ(prectiSoubor(knihovna_ + u("/iPhone/2026-11-18 1430 Porada.md")), porada);
}

// A phone file's title and name are another program's: the title reaches
// the terminal without a character that acts on it, and the file lands in
// the library without the invisible characters MCP's rename refuses.
TEST_F(RezimPrevzeti, PrintsNothingThatControlsATerminalAndCleansNames) {
    // The title's literal is broken after \x9b on purpose: a hexadecimal escape takes every hex
    // digit that follows, so the "31" would otherwise become part of it.
    zapisSoubor(telefon_ + QString::fromUtf16(u"/Bez data \x1b]0;title\x07 \u202eRTL\u200b.md"),
                "---\nid: 20261118-143000\nnazev: \x1b]0;ukradeno\x07\x1b[2J\xe2\x80\xaeRTL"
                "\xc2\x9b"
                "31m\n---\n\n# x\n\n**[00:00:01] J\xc3\xa1:** Dobr\xc3\xbd den.\n");

    const Beh beh = prevezmi();
    EXPECT_EQ(beh.kod, 0) << beh.err.toStdString();
    // In the title each control or direction character becomes a space: the escape before "]0;",
    // the bell and the second escape before "[2J", hence two spaces there, then U+202E before
    // "RTL" and U+009B before "31m".
    EXPECT_EQ(QString::fromUtf8(beh.out),
              u("nové: 1, změněné: 0, čeká na stažení: 0, konfliktní kopie: 0, nečitelné: 0, "
                "chyby zápisu: 0\n"
                "oznámení: Přepis z\u00A0iPhonu. „ ]0;ukradeno  [2J RTL 31m“ je v\u00A0knihovně v\u00A0projektu "
                "iPhone.\n"))
        << beh.out.toStdString();
    // The file name is cleaned differently from the title: no doubled space remains around the
    // removed characters, and the zero-width space before ".md" leaves nothing behind.
    EXPECT_EQ(QDir(knihovna_ + u("/iPhone")).entryList(QDir::Files),
              QStringList{u("Bez data ]0;title RTL.md")});
}

TEST_F(RezimPrevzeti, WithoutAContainerTakesNothing) {
    // The transcript still lies in the phone's folder, but the run is no longer told where that
    // is. This counts as nothing to do and not as a failure, so the exit code is 0 and no project
    // folder is created.
    prostredi_.remove(u("KVELO_TEST_ICLOUD"));
    naTelefonu(u("Porada.md"), u("20261118-170000"), u("Porada"));
    const Beh beh = prevezmi();
    EXPECT_EQ(beh.kod, 0);
    EXPECT_EQ(QString::fromUtf8(beh.out),
              u("Složka přepisů z iPhonu není dostupná, nic se nepřebírá.\n"));
    EXPECT_FALSE(QFileInfo::exists(knihovna_ + u("/iPhone")));
}

}  // namespace
}  // namespace kvelo
