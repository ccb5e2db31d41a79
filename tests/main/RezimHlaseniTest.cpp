/*
 * Runs the kvelo program with --hlaseni as a process of its own and judges it from outside: by
 * exit code, by standard output and by what then lies on disk. A successful run leaves a folder of
 * three files and a zip beside it; a refused one prints a reason, exits with 1 and must leave
 * existing folders as they were. The environment given to the process decides whether a message
 * file is written as well. Every test starts from a new folder of the test home, so no report of
 * one test is in the way of another.
 */
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "report/Hlaseni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kvelo {
namespace {

using test::Beh;
using test::spustKvelo;

// The separated folders and no sound server: the user's is never asked.
QProcessEnvironment prostredi(const std::optional<QString>& testovaciSlozka) {
    QProcessEnvironment p = test::oddeleneProstredi();
    // No test here puts a socket at this path, so the run finds no sound device; the first test
    // relies on that when it expects "(žádná)" at the end of the summary.
    p.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") +
                                                 test::TestovaciDomov::aktualni().koren() +
                                                 QStringLiteral("/zadny-server"));
    // With a folder, the run writes its message to hlaseni.eml.txt in it and prints an E-mail
    // line; with nullopt the variable is not set here and that line must be missing.
    if (testovaciSlozka) {
        p.insert(QStringLiteral("KVELO_TEST_HLASENI"), *testovaciSlozka);
    }
    return p;
}

// A file that can't be opened reads as an empty string, just like an empty file. Callers therefore
// look for text that has to be there, so that a missing file fails the test.
QString precti(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(RezimHlaseni, BalicekZipATestovaciZprava) {
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("hlaseni"));
    const QString slozka = koren + QStringLiteral("/balicek");
    const QString zprava = koren + QStringLiteral("/zprava");
    // The address is passed with a space on either side, while the summary and the message below
    // are expected to hold it trimmed.
    const Beh beh = spustKvelo(
        {"--hlaseni", slozka, "--popis", "Přepis se nepovedl.", "--email", " a@example.org "},
        prostredi(zprava));
    ASSERT_EQ(beh.kod, 0) << beh.err.toStdString();
    const QStringList radky = QString::fromUtf8(beh.out).split(u'\n');
    // Three files, the zip and the e-mail make five lines; the newline after the last one gives
    // split() a sixth, empty item. The check is an ASSERT because the indexes up to 5 are used
    // below.
    ASSERT_EQ(radky.size(), 6) << beh.out.toStdString();
    const QStringList soubory = {"souhrn.txt", "kvelo.log", "nahravky.json"};
    for (int i = 0; i < soubory.size(); ++i) {
        // The expected size is read from the finished file, as the log and the summary differ from
        // run to run. A souhrn.txt of 812 bytes must be listed as "souhrn.txt", a tab and "812 B".
        EXPECT_EQ(radky[i], soubory[i] + u'\t' +
                                QString::number(QFileInfo(slozka + u'/' + soubory[i]).size()) +
                                QStringLiteral(" B"));
    }
    EXPECT_EQ(radky[3], QStringLiteral("ZIP: ") + slozka + QStringLiteral(".zip"));
    EXPECT_TRUE(QFile::exists(slozka + QStringLiteral(".zip")));
    EXPECT_EQ(radky[4], QStringLiteral("E-mail (jen do souboru): ") + zprava +
                            QStringLiteral("/hlaseni.eml.txt"));
    EXPECT_EQ(radky[5], QString());

    const QString souhrn = precti(slozka + QStringLiteral("/souhrn.txt"));
    EXPECT_TRUE(
        souhrn.contains(QStringLiteral("\n\nPopis:\nPřepis se nepovedl.\n\n"
                                       "E-mail pro odpověď: a@example.org\n\n")))
        << souhrn.toStdString();
    EXPECT_TRUE(souhrn.endsWith(QStringLiteral("\nZvuková zařízení:\n  (žádná)\n")))
        << souhrn.toStdString();

    // The anchors make this the whole message, not a part of it. The parts that vary, the version
    // texts and the attachment's path, are matched as any text within one line, and the path is
    // captured to be compared with the zip's.
    static const QRegularExpression tvar(QStringLiteral(
        "^Komu: podpora@kvelo.cz\nPředmět: Kvelo pro Linux [^\n]+: hlášení problému\n"
        "Příloha: ([^\n]+)\n\nPřepis se nepovedl.\n\nOdpověď prosím na: a@example.org\n"
        "Kvelo [^\n]+\nV\u00A0příloze jsou technické údaje bez názvů schůzek, textu přepisů "
        "a\u00A0zvuku.\n$"));
    const QRegularExpressionMatch shoda = tvar.match(precti(zprava + "/hlaseni.eml.txt"));
    // Stops the test here when nothing matched, since captured(1) would then be empty and the next
    // check would only add a misleading failure.
    ASSERT_TRUE(shoda.hasMatch()) << precti(zprava + "/hlaseni.eml.txt").toStdString();
    EXPECT_EQ(shoda.captured(1), slozka + QStringLiteral(".zip"));
}

TEST(RezimHlaseni, BezTestovaciSlozkyJenBalicek) {
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("hlaseni")) + "/b";
    // A description of nothing but white space counts as none, and --email is left out altogether;
    // the summary must name both as not given instead of leaving gaps.
    const Beh beh = spustKvelo({"--hlaseni", slozka, "--popis", " \n "}, prostredi(std::nullopt));
    EXPECT_EQ(beh.kod, 0);
    EXPECT_TRUE(beh.out.endsWith("ZIP: " + slozka.toUtf8() + ".zip\n")) << beh.out.toStdString();
    // Concerns standard output only: the summary file still has its own line about the reply
    // address, checked next.
    EXPECT_FALSE(beh.out.contains("E-mail"));
    EXPECT_TRUE(precti(slozka + QStringLiteral("/souhrn.txt"))
                    .contains(QStringLiteral("Popis:\n(bez popisu)\n\nE-mail pro odpověď: "
                                             "(neuveden)\n")));
}

TEST(RezimHlaseni, NezapisatelnaSlozkaKonciJednickou) {
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("hlaseni"));
    // A regular file stands where a parent folder would be needed. Creating a folder under it
    // fails whatever the permissions are, so the test also holds for a user whom permissions don't
    // stop, such as root.
    QFile soubor(koren + QStringLiteral("/soubor"));
    ASSERT_TRUE(soubor.open(QIODevice::WriteOnly));
    soubor.close();
    const Beh beh =
        spustKvelo({"--hlaseni", koren + QStringLiteral("/soubor/b")}, prostredi(std::nullopt));
    EXPECT_EQ(beh.kod, 1);
    EXPECT_TRUE(beh.out.startsWith("Hlášení se nepodařilo sestavit: ")) << beh.out.toStdString();
    // The reason is printed to standard output, where the list of files would otherwise be, so a
    // failed run must not name a zip there as well.
    EXPECT_FALSE(beh.out.contains("ZIP:"));
}

// A folder holding only a folder "pady" with a user's files, and a zip whose
// entries all lie under <name>/pady/, are no earlier report: each is left as
// it was, and no report is built over it.
TEST(RezimHlaseni, SlozkuAZipSCizimiPadyNeprepise) {
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("hlaseni"));
    const QString slozka = koren + QStringLiteral("/D");
    ASSERT_TRUE(QDir().mkpath(slozka + QStringLiteral("/pady/fotky")));
    ASSERT_TRUE(test::zapisSoubor(slozka + QStringLiteral("/pady/diplomka.docx"), "x\n"));
    const QString zip = koren + QStringLiteral("/E.zip");
    // The packed folder is itself called E, like the target used below, so the entries carry the
    // name a report at that target would have. What is left to tell the zip from a report is its
    // content.
    const QString jinde = koren + QStringLiteral("/jinde/E");
    ASSERT_TRUE(test::zapisSoubor(jinde + QStringLiteral("/pady/diplomka.docx"), "x\n"));
    ASSERT_TRUE(Hlaseni::zabal(jinde, zip));
    const QByteArray zipPred = test::prectiSoubor(zip);

    // The first target is an existing folder without a zip; the second has a zip beside it but no
    // folder, so either obstacle has to stop the run by itself.
    for (const QString& cil : {slozka, koren + QStringLiteral("/E")}) {
        SCOPED_TRACE(cil.toStdString());
        const Beh beh = spustKvelo({"--hlaseni", cil}, prostredi(std::nullopt));
        EXPECT_EQ(beh.kod, 1);
        EXPECT_TRUE(beh.out.startsWith("Hlášení se nepodařilo sestavit: "))
            << beh.out.toStdString();
    }
    // Hidden entries are listed too, so a temporary file left behind by the refused run would
    // show.
    EXPECT_EQ(QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"pady"});
    EXPECT_EQ(test::prectiSoubor(slozka + QStringLiteral("/pady/diplomka.docx")), "x\n");
    EXPECT_TRUE(QFileInfo(slozka + QStringLiteral("/pady/fotky")).isDir());
    EXPECT_EQ(test::prectiSoubor(zip), zipPred);
    // The refusal because of the zip must not leave a half-made folder behind.
    EXPECT_FALSE(QFileInfo::exists(koren + QStringLiteral("/E")));
}

// "DIR/", as a shell completes a folder's name, names the folder DIR: the zip
// lies beside it with its entries under "DIR/", and a second run replaces
// that report as any other.
TEST(RezimHlaseni, SlozkaSLomitkemNaKonci) {
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("hlaseni"));
    const QString slozka = koren + QStringLiteral("/DIR");
    // All three spellings mean the same folder, so the first pass creates the report and the next
    // two replace it. The relative ones are resolved against koren, the working directory given to
    // the process.
    for (const QString& cil : {QStringLiteral("DIR/"), QStringLiteral("./DIR//"), slozka + u'/'}) {
        SCOPED_TRACE(cil.toStdString());
        const Beh beh = spustKvelo({"--hlaseni", cil}, prostredi(std::nullopt), {}, 300000, koren);
        EXPECT_EQ(beh.kod, 0) << beh.out.toStdString();
        EXPECT_TRUE(beh.out.endsWith("ZIP: " + slozka.toUtf8() + ".zip\n")) << beh.out.toStdString();
        EXPECT_TRUE(Hlaseni::jeArchivBalicku(slozka + QStringLiteral(".zip"), QStringLiteral("DIR")));
        // If ".zip" were simply appended to "DIR/", the archive would become the hidden file
        // DIR/.zip. Listing hidden entries here, and the parent folder below, catches that.
        EXPECT_EQ(QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                         QDir::Name),
                  (QStringList{"kvelo.log", "nahravky.json", "souhrn.txt"}));
        EXPECT_EQ(QDir(koren).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name),
                  (QStringList{"DIR", "DIR.zip"}));
    }
}

// The folder the report runs in, and every folder that holds it, is never
// the package's: removed and written again, it would leave the shell in a
// deleted folder. Each is refused as a folder that is no report, and stays
// as it was, here an empty folder and a folder holding only an empty
// "pady", which an earlier report could have left.
TEST(RezimHlaseni, AktualniSlozkuAniJejiNadrazenouNeodstrani) {
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("hlaseni"));
    const QString nad = koren + QStringLiteral("/nad");
    const QString aktualni = nad + QStringLiteral("/pady");
    ASSERT_TRUE(QDir().mkpath(aktualni));
    // Tells a folder that was kept from one removed and created again under the same name, which a
    // listing can't show. A failed stat gives 0, so a folder that has vanished differs from the
    // recorded number too.
    const auto inode = [](const QString& cesta) {
        struct stat s {};
        return ::stat(QFile::encodeName(cesta).constData(), &s) == 0 ? s.st_ino : ino_t(0);
    };
    const ino_t inodeNad = inode(nad);
    const ino_t inodeAktualni = inode(aktualni);
    // The argument as typed and the path the refusal must name, which is absolute and without
    // dots. From nad/pady, "../pady/.." goes up to nad, down to pady and up again, so nad is
    // expected.
    const struct {
        QString cil;
        QString vypsana;
    } pripady[] = {
        {QStringLiteral("."), aktualni},
        {QStringLiteral("./"), aktualni},
        {aktualni + u'/', aktualni},
        {QStringLiteral(".."), nad},
        {QStringLiteral("../pady/.."), nad},
        {nad, nad},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.cil.toStdString());
        const Beh beh =
            spustKvelo({"--hlaseni", p.cil}, prostredi(std::nullopt), {}, 300000, aktualni);
        EXPECT_EQ(beh.kod, 1);
        // The whole output is compared, so nothing may be printed before or after the refusal.
        EXPECT_EQ(QString::fromUtf8(beh.out),
                  QStringLiteral("Hlášení se nepodařilo sestavit: ") + p.vypsana +
                      QStringLiteral(" je aktuální složka nebo ji obsahuje, hlášení do ní "
                                     "nezapisuji\n"));
        EXPECT_EQ(inode(nad), inodeNad);
        EXPECT_EQ(inode(aktualni), inodeAktualni);
        EXPECT_EQ(QDir(aktualni).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_EQ(QDir(nad).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"pady"});
        // A zip of the refused report would lie beside nad, so its parent is checked as well.
        EXPECT_EQ(QDir(koren).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"nad"});
    }
}

}  // namespace
}  // namespace kvelo
