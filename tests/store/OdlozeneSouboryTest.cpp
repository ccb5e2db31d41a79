/*
 * Checks how the store treats files whose content is not on the disk. Two hooks replace the
 * system: a path in one set counts as a placeholder, and download requests end up in a list
 * instead of leaving the process. Listing must describe such a file from the cached header or,
 * failing that, from its name and folder. The remaining tests cover the limits on download
 * requests and what waiting for a file answers.
 */
#include "store/OdlozeneSoubory.h"

#include "store/Sklad.h"

#include "SkladNaDisku.h"
#include "SkladPomocnik.h"

#include <QRegularExpression>

namespace kvelo {
namespace {

using test::u;

// Linux has no evicted files: these tests mark files as placeholders through
// the store's test seam and count download requests through the other one.
class OdlozeneSouboryTest : public test::SkladNaDisku {
protected:
    void SetUp() override {
        SkladNaDisku::SetUp();
        // The hooks look into the members at the time of the call, so a test can turn a saved file
        // into a placeholder, or back, just by changing the set.
        Sklad::nastavTestOdlozeny([this](const QString& url) { return odlozene_.contains(url); });
        Sklad::nastavTestStazeni([this](const QString& url) { stazene_.append(url); });
    }

    // A placeholder file the cache has never seen.
    QString odlozeny(const QString& cesta) {
        const QString url = vKnihovne(cesta);
        // The content has no front matter, so reading it could not yield the values the tests
        // expect.
        test::zapisSoubor(url, "obsah, který se nesmí číst");
        odlozene_.insert(url);
        return url;
    }

    QSet<QString> odlozene_;
    QStringList stazene_;
};

TEST_F(OdlozeneSouboryTest, AFileKnownToTheCacheIsListedWithItsHeaderAndNotDownloaded) {
    const Prepis p = Sklad::uloz(novy(u("Porada"), u("Práce")));
    // Marked only after saving, when the store already knows the header.
    odlozene_.insert(p.url);

    const QList<Prepis> vse = Sklad::nactiVse();

    ASSERT_EQ(vse.size(), 1);
    EXPECT_TRUE(vse[0].odlozeny);
    EXPECT_EQ(vse[0].id, p.id);
    EXPECT_EQ(vse[0].nazev, u("Porada"));
    EXPECT_EQ(vse[0].mluvci, p.mluvci);
    EXPECT_EQ(vse[0].telo, Sklad::zastupnyText);
    EXPECT_TRUE(stazene_.isEmpty());
}

TEST_F(OdlozeneSouboryTest, AnUnknownFileIsDescribedByItsNameAndPlace) {
    const QString url = odlozeny(u("Klient/2026-11-18 1430 Porada o rozpočtu.md"));
    // value(0) gives an empty record when the list is empty, so a failure shows in the checks
    // below instead of a crash.
    const Prepis p = Sklad::nactiVse().value(0);

    EXPECT_TRUE(p.odlozeny);
    EXPECT_EQ(p.nazev, u("Porada o rozpočtu"));
    // The name holds only hours and minutes; the seconds are zero, which gives the stamp 143000 in
    // the id.
    EXPECT_EQ(p.datum, QDateTime(QDate(2026, 11, 18), QTime(14, 30)));
    EXPECT_EQ(p.projekt, u("Klient"));
    EXPECT_EQ(p.zdroj, u("icloud"));
    EXPECT_EQ(p.delka, 0);
    // Nothing was read from the file, so there is no snapshot to compare later changes with.
    EXPECT_FALSE(p.zaklad);
    // The hash has 32 bits and is written without leading zeros, hence one to eight digits.
    EXPECT_TRUE(
        QRegularExpression(u("^20261118-143000-icloud[0-9a-f]{1,8}$")).match(p.id).hasMatch())
        << p.id.toStdString();
    EXPECT_TRUE(Prepis::platneId(p.id));
    EXPECT_EQ(Sklad::zastupny(url, 0, 0).id, p.id);  // the same path, the same id

    const QString kratky = odlozeny(u("Krátký.md"));
    // Without a date in the name the file's time is used, in seconds with a fraction: 1700000000.5
    // becomes 1700000000500 ms.
    const Prepis k = Sklad::zastupny(kratky, 0, 1700000000.5);
    EXPECT_EQ(k.nazev, u("Krátký"));
    EXPECT_EQ(k.projekt, u("Nezařazeno"));
    EXPECT_EQ(k.datum.toMSecsSinceEpoch(), 1700000000500);
    // Month 13 makes the prefix no date, so it stays part of the title.
    EXPECT_EQ(Sklad::zastupny(odlozeny(u("P/2026-13-45 9999 Nedatum.md")), 0, 0).nazev,
              u("2026-13-45 9999 Nedatum"));
}

TEST_F(OdlozeneSouboryTest, TheIdHashesUnicodeScalarsOfThePath) {
    // FNV-1a of the scalars of "/č" differs from that of its UTF-8 bytes.
    quint32 h = 2166136261u;
    // The letter č enters the hash as one value, 0x10D; as UTF-8 it would be two steps, C4 and 8D.
    // Hashing bytes would change the ids.
    for (char32_t c : {U'/', U'č'}) {
        h = (h ^ static_cast<quint32>(c)) * 16777619u;
    }
    const Prepis p = Sklad::zastupny(u("/č"), 0, 0);
    EXPECT_TRUE(p.id.endsWith(u("-icloud") + QString::number(h, 16))) << p.id.toStdString();
}

// The allowance belongs to the process, so a fresh one counts it.
TEST_F(OdlozeneSouboryTest, ListingRequestsAtMostFortyDownloadsPerProcess) {
    // The helper is given 45, more than the allowance, so the 40 it prints is the limit and not
    // the number of files.
    auto proces = test::spustPomocnika({u("zastupne"), u("45")});
    ASSERT_EQ(test::dokonci(*proces), 0);
    EXPECT_EQ(proces->readAllStandardOutput().trimmed(), "40");
}

TEST_F(OdlozeneSouboryTest, ASecondRequestWithinAMinuteReachesNobody) {
    const QString url = odlozeny(u("P/a.md"));
    Sklad::stahni(url);
    // Only the first call reaches the hook.
    Sklad::stahni(url);
    EXPECT_EQ(stazene_, QStringList{url});
}

TEST_F(OdlozeneSouboryTest, WaitingWithNoTimeAnswersAtOnce) {
    const QString url = odlozeny(u("P/a.md"));
    EXPECT_FALSE(Sklad::stahniAPockej(url, 0));
    odlozene_.clear();
    EXPECT_TRUE(Sklad::stahniAPockej(url, 0));
    // A file that does not exist leaves nothing to wait for and also answers true; stavSouboru is
    // what tells the two cases apart.
    EXPECT_TRUE(Sklad::stahniAPockej(vKnihovne(u("P/neni.md")), 0));
    EXPECT_FALSE(Sklad::stavSouboru(vKnihovne(u("P/neni.md"))));
}

}  // namespace
}  // namespace kvelo
