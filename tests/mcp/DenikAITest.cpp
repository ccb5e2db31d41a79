/*
 * Checks the journal of AI accesses from building a record to reading it back, mostly through real
 * files. DenikAI::zaznam cleans the raw values, DenikAI::zapis appends the result as one JSON line
 * and, when a size limit would be passed, moves the current file aside to the path given by
 * DenikAI::starsi. DenikAI::posledni returns records newest first and goes on into the older file
 * when the current one has too few. The same path is also written from many threads at once, and
 * some cases use paths that cannot be opened or rotated.
 */
#include "mcp/DenikAI.h"

#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>
#include <vector>

namespace kvelo {
namespace {

// A fixed instant in UTC with whole seconds, so the expected "cas" texts depend on neither the
// clock nor the local zone.
const QDateTime okamzik = QDateTime::fromSecsSinceEpoch(1795000000, QTimeZone::utc());

class DenikAITest : public ::testing::Test {
protected:
    // Evaluated anew for each test, because gtest builds a fresh fixture object every time. The
    // folder must start empty: some tests compare the whole file or count the files in the folder.
    QString cesta =
        test::TestovaciDomov::aktualni().novaSlozka("denik") + QStringLiteral("/ai-pristupy.jsonl");

    // Records differ for i from 0 to 59: i = 7 gives the id 20261118-143007 and the time
    // 11:06:47Z. Written as a line, one with a single-digit count takes 131 bytes, which the
    // limits in the rotation tests rely on.
    static ZaznamPristupu zaznam(int i) {
        return DenikAI::zaznam(QStringLiteral("claude-ai"), QStringLiteral("get_transcript"),
                               {QStringLiteral("20261118-1430%1").arg(i % 60, 2, 10, QChar(u'0'))},
                               QStringLiteral("ok"), okamzik.addSecs(i));
    }
};

// The direction override and the newline vanish from the client name, the repeated id is kept
// once, and the two texts that are not ids are dropped, so the count is 1 and not 4.
TEST_F(DenikAITest, ZaznamCistiJmenoANechavaJenPlatnaId) {
    const ZaznamPristupu z =
        DenikAI::zaznam(QStringLiteral("claude-ai\u202e\n"), QStringLiteral("get_transcript"),
                        {QStringLiteral("20261118-143000"), QStringLiteral("20261118-143000"),
                         QStringLiteral("../../etc"), QStringLiteral("Porada s klientem")},
                        QStringLiteral("ok"), okamzik);
    EXPECT_EQ(z, (ZaznamPristupu{QStringLiteral("2026-11-18T11:06:40Z"),
                                 QStringLiteral("claude-ai"),
                                 QStringLiteral("get_transcript"),
                                 {QStringLiteral("20261118-143000")},
                                 1,
                                 QStringLiteral("ok")}));
    // The time is stored as text, so this proves that the text parses back to the same instant.
    EXPECT_EQ(z.datum(), okamzik);

    QStringList mnoho;
    for (int i = 0; i < 45; ++i) {
        mnoho << QStringLiteral("20261118-1430%1").arg(i, 2, 10, QChar(u'0'));
    }
    // The count is taken before the list of ids is cut: 45 distinct ids leave the first 20 in the
    // record but pocet stays 45. The tool name is cut from 70 to 60 characters.
    const ZaznamPristupu velky =
        DenikAI::zaznam(std::nullopt, QString(70, u'n'), mnoho, QStringLiteral("ok"), okamzik);
    EXPECT_EQ(velky.ids, mnoho.mid(0, 20));
    EXPECT_EQ(velky.pocet, 45);
    EXPECT_EQ(velky.nastroj, QString(60, u'n'));
    EXPECT_EQ(velky.klient, std::nullopt);
}

// A name with nothing visible left counts as no name at all, and a tab inside a name becomes a
// space. The limit is 60 characters, not bytes: 60 times "č" is 120 bytes in UTF-8 and still fits.
TEST_F(DenikAITest, CisteJmeno) {
    const std::pair<std::optional<QString>, std::optional<QString>> pripady[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral(" \t\n\u200b "), std::nullopt},
        {QStringLiteral("Claude\tDesktop"), QStringLiteral("Claude Desktop")},
        {QString(61, u'č'), QString(60, u'č')},
    };
    for (const auto& [jmeno, ocekavane] : pripady) {
        SCOPED_TRACE(jmeno.value_or("–").toStdString());
        EXPECT_EQ(DenikAI::cisteJmeno(jmeno), ocekavane);
    }
}

// Compares the bytes exactly: keys in alphabetical order, a newline after every record, "klient"
// left out when there is no name, but an empty "ids" still written.
TEST_F(DenikAITest, RadekMaSerazeneKliceANicNavic) {
    DenikAI::zapis(
        DenikAI::zaznam(QStringLiteral("claude-ai"), QStringLiteral("get_transcript"),
                        {QStringLiteral("20261118-143000")}, QStringLiteral("ok"), okamzik),
        cesta);
    DenikAI::zapis(DenikAI::zaznam(std::nullopt, QStringLiteral("prompt:kvelo-ukoly"), {},
                                   QStringLiteral("ok"), okamzik),
                   cesta);
    EXPECT_EQ(
        test::prectiSoubor(cesta),
        QByteArray(R"({"cas":"2026-11-18T11:06:40Z","ids":["20261118-143000"],)"
                   R"("klient":"claude-ai","nastroj":"get_transcript","pocet":1,"vysledek":"ok"})"
                   "\n"
                   R"({"cas":"2026-11-18T11:06:40Z","ids":[],"nastroj":"prompt:kvelo-ukoly",)"
                   R"("pocet":0,"vysledek":"ok"})"
                   "\n"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(cesta).constData(), &info), 0);
    // The mask drops the file type bits, leaving only the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A missing folder is created private to the user.
    const QString slozka = QFileInfo(cesta).path() + QStringLiteral("/nova");
    DenikAI::zapis(zaznam(1), slozka + QStringLiteral("/ai-pristupy.jsonl"));
    ASSERT_EQ(::stat(QFile::encodeName(slozka).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(DenikAITest, CteniPreskociPoskozeneRadkyANejnovejsiJePrvni) {
    DenikAI::zapis(zaznam(1), cesta);
    DenikAI::zapis(zaznam(2), cesta);
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Four damaged lines follow the good ones: an array, an object with an unreadable time and a
    // fractional count, an object without "cas", and a line cut off without its newline. None may
    // hide the two valid records before them.
    f.write(
        "[1]\n{\"cas\":\"x\",\"ids\":[],\"nastroj\":\"t\",\"pocet\":1.5,\"vysledek\":\"ok\"}\n");
    f.write("{\"ids\":[],\"nastroj\":\"t\",\"pocet\":1,\"vysledek\":\"ok\"}\n{nedopsany radek");
    f.close();
    EXPECT_EQ(DenikAI::posledni(10, cesta), (QList<ZaznamPristupu>{zaznam(2), zaznam(1)}));
    EXPECT_TRUE(DenikAI::posledni(10, cesta + QStringLiteral(".neni")).isEmpty());
}

TEST_F(DenikAITest, ZapisyZMnohaVlakenZustanouCeleRadky) {
    std::vector<std::thread> vlakna;
    for (int i = 0; i < 40; ++i) {
        // The limit is far above the roughly 5 kB written here, so no rotation can move lines out
        // of the file that is counted below.
        vlakna.emplace_back([this, i] { DenikAI::zapis(zaznam(i), cesta, 1000000); });
    }
    for (std::thread& v : vlakna) {
        v.join();
    }
    const QList<QByteArray> radky = test::prectiSoubor(cesta).split('\n');
    // Forty lines each ending in a newline split into 41 pieces, the last one empty. Lines torn or
    // merged by concurrent writes would change this number or fail to parse in the reading below.
    ASSERT_EQ(radky.size(), 41);
    EXPECT_TRUE(radky.last().isEmpty());
    EXPECT_EQ(DenikAI::posledni(100, cesta).size(), 40);
}

// At 131 bytes a line, 15 lines (1965 bytes) fit under 2000, so 60 writes rotate several times and
// the oldest records are lost.
TEST_F(DenikAITest, RotaceDrziObaSouboryPodLimitem) {
    for (int i = 0; i < 60; ++i) {
        DenikAI::zapis(zaznam(i), cesta, 2000);
    }
    const QString starsi = DenikAI::starsi(cesta);
    EXPECT_EQ(QFileInfo(starsi).fileName(), QStringLiteral("ai-pristupy.1.jsonl"));
    EXPECT_LE(QFileInfo(cesta).size(), 2000);
    EXPECT_LE(QFileInfo(starsi).size(), 2000);
    EXPECT_GT(QFileInfo(starsi).size(), 0);
    EXPECT_EQ(DenikAI::posledni(3, cesta),
              (QList<ZaznamPristupu>{zaznam(59), zaznam(58), zaznam(57)}));
    const qsizetype vAktualnim = test::prectiSoubor(cesta).count('\n');
    const QList<ZaznamPristupu> ctyricet = DenikAI::posledni(40, cesta);
    // More records than the current file has lines can only come from the older file, so this
    // shows that reading crosses over to it.
    EXPECT_GT(ctyricet.size(), vAktualnim);
    EXPECT_EQ(ctyricet.first(), zaznam(59));
    // Only two files ever exist.
    EXPECT_EQ(QDir(QFileInfo(cesta).path()).entryList(QDir::Files).size(), 2);
}

// Every line is longer than the limit of 50 bytes. The first is written all the same, and the
// second pushes it into the older file instead of joining it.
TEST_F(DenikAITest, RadekDelsiNezLimitStojiSamVNovemSouboru) {
    DenikAI::zapis(zaznam(1), cesta, 50);
    DenikAI::zapis(zaznam(2), cesta, 50);
    EXPECT_EQ(DenikAI::posledni(1, cesta), QList<ZaznamPristupu>{zaznam(2)});
    EXPECT_EQ(DenikAI::posledni(1, DenikAI::starsi(cesta)), QList<ZaznamPristupu>{zaznam(1)});
}

// A journal that cannot be rotated (a folder stands where the older file
// goes) keeps every line in the current file, and the failure is logged.
TEST_F(DenikAITest, NeotocitelnyDenikPiseDalAZaloguje) {
    // The inner folder keeps the obstacle from being empty, so it cannot be replaced by a rename
    // or removed as an empty folder.
    QDir().mkpath(DenikAI::starsi(cesta) + QStringLiteral("/obsah"));
    for (int i = 0; i < 3; ++i) {
        DenikAI::zapis(zaznam(i), cesta, 50);
    }
    EXPECT_EQ(DenikAI::posledni(5, cesta),
              (QList<ZaznamPristupu>{zaznam(2), zaznam(1), zaznam(0)}));
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        QStringLiteral("Deník AI: rotace selhala, zapisuje se dál do stejného souboru")));
}

TEST_F(DenikAITest, NeotevritelnySouborSeJenZaloguje) {
    const QString slozka = QFileInfo(cesta).path() + QStringLiteral("/je-slozkou.jsonl");
    QDir().mkpath(slozka);
    // A folder stands at the journal's own path, so opening it for writing fails. The call must
    // still return normally, since an exception would fail the test.
    DenikAI::zapis(zaznam(1), slozka);
    EXPECT_TRUE(DenikAI::posledni(1, slozka).isEmpty());
}

}  // namespace
}  // namespace kvelo
