/*
 * Drives a list of records kept in one JSON file through its add, remove and attempt-counting
 * calls, comparing both the records read back and the raw bytes on disk. Helpers build a standard
 * record and read or overwrite the file directly. The tests share one path, so the fixture deletes
 * that file before and after each of them.
 */
#include "naming/ZpNepojmenovane.h"

#include "TestovaciSoubory.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

ZpNepojmenovany zaznam(const QString& id, int pokusu = 1) {
    return {id,
            "Schůzka 14:30 (Zoom)",
            "Nezařazeno",
            false,
            QDateTime(QDate(2026, 11, 18), QTime(13, 30), QTimeZone::utc()),
            pokusu,
            "důvod"};
}

QByteArray obsah() {
    return test::prectiSoubor(ZpNepojmenovane::soubor());
}

void zapisSurove(const QByteArray& bajty) {
    test::zapisSoubor(ZpNepojmenovane::soubor(), bajty);
}

class ZpNepojmenovaneTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(ZpNepojmenovane::soubor()); }
    void TearDown() override { QFile::remove(ZpNepojmenovane::soubor()); }
};

// The whole text is compared, so key order, two-space indentation, the space before a colon and
// the absent final newline are all fixed here.
TEST_F(ZpNepojmenovaneTest, WritesSortedPrettyJsonWithUtcDates) {
    ZpNepojmenovane::pridej(zaznam("20261118-143000"));
    EXPECT_EQ(obsah(),
              "[\n  {\n    \"duvod\" : \"důvod\",\n    \"id\" : \"20261118-143000\",\n"
              "    \"nazev\" : \"Schůzka 14:30 (Zoom)\",\n    \"pokusu\" : 1,\n"
              "    \"pridano\" : \"2026-11-18T13:30:00Z\",\n    \"projekt\" : \"Nezařazeno\",\n"
              "    \"zamcenyProjekt\" : false\n  }\n]");
    EXPECT_EQ(ZpNepojmenovane::nacti(), QList{zaznam("20261118-143000")});
}

TEST_F(ZpNepojmenovaneTest, AddReplacesRemoveDeletesAttemptCounts) {
    ZpNepojmenovane::pridej(zaznam("a"));
    ZpNepojmenovane::pridej(zaznam("b"));
    // Adding a known id drops the old record and appends the new one: a, b becomes b, a with 5
    // attempts.
    ZpNepojmenovane::pridej(zaznam("a", 5));
    EXPECT_EQ(ZpNepojmenovane::nacti(), (QList{zaznam("b"), zaznam("a", 5)}));

    // Counting an attempt raises 1 to 2 and replaces the reason, while b keeps its place at the
    // front.
    ZpNepojmenovane::zaznamenejPokus("b", "jiný");
    auto druhy = zaznam("b", 2);
    druhy.duvod = "jiný";
    EXPECT_EQ(ZpNepojmenovane::nacti().first(), druhy);

    const QByteArray pred = obsah();
    ZpNepojmenovane::odeber("neni");
    ZpNepojmenovane::zaznamenejPokus("neni", "x");
    EXPECT_EQ(obsah(), pred);

    ZpNepojmenovane::odeber("a");
    ZpNepojmenovane::odeber("b");
    EXPECT_FALSE(QFile::exists(ZpNepojmenovane::soubor())) << "an empty list is no file";
}

TEST_F(ZpNepojmenovaneTest, DamagedFileReadsAsEmptyAndIsReplaced) {
    // Missing fields, a wrong top-level type, a number as a record, invalid UTF-8 and an
    // unparsable date must each yield an empty list.
    for (const QByteArray& poskozeny :
         {QByteArray("[{\"id\":\"x\"}]"), QByteArray("{}"), QByteArray("[1]"),
          QByteArray("\xff\xfe"),
          QByteArray("[{\"id\":\"x\",\"nazev\":\"n\",\"projekt\":\"p\","
                     "\"zamcenyProjekt\":false,\"pridano\":\"vcera\","
                     "\"pokusu\":1,\"duvod\":\"d\"}]")}) {
        SCOPED_TRACE(poskozeny.toStdString());
        zapisSurove(poskozeny);
        EXPECT_TRUE(ZpNepojmenovane::nacti().isEmpty());
        ZpNepojmenovane::pridej(zaznam("a"));
        EXPECT_EQ(ZpNepojmenovane::nacti(), QList{zaznam("a")});
    }
}

}  // namespace
}  // namespace kvelo
