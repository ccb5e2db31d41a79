/*
 * Checks which rows and flags an AI access check gets from the journal files, the project list and
 * a fixed sample. The journal tests give PAKontrola::precti() a path in a folder of their own; the
 * first fills it through DenikAI and compares each row's time with that of a record built again
 * for the same minute. The sample needs no journal and gets its titles from a callback.
 */
#include "app/ai/PAKontrola.h"

#include "core/Cesty.h"
#include "mcp/DenikAI.h"

#include "TestovaciDomov.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

const QDateTime zacatek(QDate(2026, 11, 18), QTime(9, 0), QTimeZone::utc());

ZaznamPristupu zaznam(int minuta, const QString& vysledek = QStringLiteral("ok")) {
    return DenikAI::zaznam(QStringLiteral("claude-ai"), QStringLiteral("get_transcript"),
                           {QStringLiteral("20261118-143000")}, vysledek,
                           zacatek.addSecs(60 * minuta));
}

// Writes the bytes as they are, so the caller supplies the newline. A failed ASSERT_TRUE leaves
// only this helper and the test goes on.
void pripis(const QString& cesta, const QByteArray& data) {
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(data);
}

// Six records in the journal with a damaged line among them and five in its
// rotated file: the eight newest, newest first, the refused one marked.
TEST(PAKontrola, TheEightNewestRecordsOfTheJournalAndItsRotatedFileNewestFirst) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("denik"));
    const QString denik = slozka + QStringLiteral("/ai-pristupy.jsonl");
    for (int i = 0; i < 5; ++i) {
        DenikAI::zapis(zaznam(i), DenikAI::starsi(denik));
    }
    for (int i = 5; i < 11; ++i) {
        DenikAI::zapis(zaznam(i, i == 9 ? QStringLiteral("duverny") : QStringLiteral("ok")), denik);
        if (i == 7) {
            // The JSON breaks off inside a key, but the newline ends the line, so the record of
            // minute 8 starts on a line of its own and stays readable.
            pripis(denik, "{\"cas\": \"2026-11-18T09:07:30Z\", \"klient\n");
        }
    }

    const PAKontrola k =
        PAKontrola::precti({{QStringLiteral("20261118-143000"), QStringLiteral("Rozpočet")}},
                           {QStringLiteral("Personální")}, denik);
    ASSERT_EQ(k.radky.size(), PAKontrola::pocetRadku);
    // Minutes 10 to 5 come from the journal and fill rows 0 to 5; 4 and 3 come from the rotated
    // file, and 2 to 0 no longer fit. The refused minute 9 is therefore row 1.
    const std::vector<int> minuty{10, 9, 8, 7, 6, 5, 4, 3};
    for (int i = 0; i < k.radky.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(k.radky[i].id, i);
        EXPECT_EQ(k.radky[i].kdy, DenikAI::kdy(zaznam(minuty[size_t(i)])));
        EXPECT_EQ(k.radky[i].odmitnuto, i == 1);
    }
    EXPECT_EQ(k.radky[1].veta,
              QStringLiteral("Claude chtěl přepis z důvěrného projektu. Kvelo ho nevydalo."));
    EXPECT_TRUE(k.radky[0].veta.contains(QStringLiteral("Rozpočet")));
    EXPECT_EQ(k.duverne, QStringList{QStringLiteral("Personální")});
    EXPECT_FALSE(k.nahled);
}

TEST(PAKontrola, AMissingJournalGivesNoRowsAndADamagedProjectListHidesEverything) {
    const QString denik = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("prazdny")) +
                          QStringLiteral("/ai-pristupy.jsonl");
    QFile::remove(Cesty::projektyJSON());
    const PAKontrola cista = PAKontrola::precti({}, {}, denik);
    EXPECT_TRUE(cista.radky.isEmpty());
    EXPECT_FALSE(cista.necitelne);

    {
        // The block closes the file, so its buffered bytes are on disk before precti() reads them.
        QFile f(Cesty::projektyJSON());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[{\"nazev\": \"Rozpo");
    }
    EXPECT_TRUE(PAKontrola::precti({}, {}, denik).necitelne);
    QFile::remove(Cesty::projektyJSON());
}

TEST(PAKontrola, TheSampleIsAFixedPreviewOfFourAccessesWithOneRefused) {
    const PAKontrola k = PAKontrola::ukazka([](const QString& id) -> std::optional<QString> {
        if (id == QStringLiteral("20261118-143000")) {
            return QStringLiteral("Porada k\u00A0rozpočtu");
        }
        return std::nullopt;
    });
    EXPECT_TRUE(k.nahled);
    ASSERT_EQ(k.radky.size(), 4);
    EXPECT_EQ(k.duverne.size(), 1);
    EXPECT_FALSE(k.necitelne);
    for (const PAKontrola::Radek& r : k.radky) {
        EXPECT_EQ(r.odmitnuto, r.id == 2);
        EXPECT_FALSE(r.kdy.isEmpty());
    }
    EXPECT_TRUE(k.radky[0].veta.contains(QStringLiteral("Porada k\u00A0rozpočtu")));
}

}  // namespace
}  // namespace kvelo
