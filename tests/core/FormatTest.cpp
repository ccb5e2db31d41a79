/*
 * Checks the texts that Format makes of sizes, shares, durations and dates, and the reading back
 * of its date forms. The first two tests compare tables of inputs with exact texts, sizes and
 * shares under three default locales in turn. The date tests share a fixture that switches the
 * process's time zone through TZ and puts the old one back. Locale and zone are both process-wide,
 * so whatever changes them has to restore them for the tests that follow.
 */
#include "core/Format.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace kvelo {
namespace {

// The renders and many desktops run under LANG=C.UTF-8, whose default locale
// writes "574.9 MB"; sizes and shares stay Czech there and under any other.
TEST(Format, SizesAndSharesAreCzechWhateverTheLocale) {
    // The tables are typed with plain spaces for readability; each is swapped for this no-break
    // space before comparing, so a plain space in the output fails.
    const QString nbsp(QChar(0x00A0));
    for (const QLocale& vychozi :
         {QLocale::c(), QLocale(QLocale::English), QLocale(QLocale::Czech)}) {
        QLocale::setDefault(vychozi);
        SCOPED_TRACE(vychozi.name().toStdString());
        // Units step by 1000, and rounding can carry into the next one: 999'999 bytes would round
        // to 1000 kB and becomes "1 MB". A zero decimal is dropped, so 147.95 MB gives "148 MB",
        // while GB keeps up to two decimals.
        const std::pair<qint64, const char*> velikosti[] = {
            {-1, "0 bajtů"},
            {0, "0 bajtů"},
            {1, "1 bajt"},
            {3, "3 bajty"},
            {999, "999 bajtů"},
            {885'098, "885 kB"},
            {999'999, "1 MB"},
            {574'041'195, "574 MB"},
            {574'926'293, "574,9 MB"},
            {312'400'000, "312,4 MB"},
            {147'951'465, "148 MB"},
            {1'500'000'000, "1,5 GB"},
            {1'234'000'000, "1,23 GB"},
        };
        for (const auto& [bajty, text] : velikosti) {
            SCOPED_TRACE(bajty);
            EXPECT_EQ(Format::velikost(bajty), QString::fromUtf8(text).replace(u' ', nbsp));
        }
        // Half a percent rounds up (0.005 gives "1 %", 0.004 gives "0 %"), and a share that is not
        // a number reads as zero.
        const std::pair<double, const char*> podily[] = {
            {0.0, "0 %"},    {0.004, "0 %"}, {0.005, "1 %"},
            {0.574, "57 %"}, {1.0, "100 %"}, {std::numeric_limits<double>::quiet_NaN(), "0 %"},
        };
        for (const auto& [podil, text] : podily) {
            SCOPED_TRACE(podil);
            EXPECT_EQ(Format::procenta(podil), QString::fromUtf8(text).replace(u' ', nbsp));
        }
    }
    QLocale::setDefault(QLocale::system());
}

// delka rounds to whole seconds before it picks its units, so 59.5 becomes "1 min" and 3599.5 "1 h
// 0 min"; stopky and casovaZnacka cut the fraction off and still show 59 seconds. Negative input
// stays in plain seconds in delka, rounded away from zero at the half, while the other two stop at
// zero.
TEST(Format, RoundingEdgesOfTheDurations) {
    const struct {
        double sekundy;
        const char* delka;
        const char* stopky;
        const char* casovaZnacka;
    } pripady[] = {
        {0, "0 s", "0:00", "00:00:00"},
        {59.4, "59 s", "0:59", "00:00:59"},
        {59.5, "1 min", "0:59", "00:00:59"},
        {59.9, "1 min", "0:59", "00:00:59"},
        {119.9, "2 min", "1:59", "00:01:59"},
        {3599.4, "59 min", "59:59", "00:59:59"},
        {3599.5, "1 h 0 min", "59:59", "00:59:59"},
        {3599.99, "1 h 0 min", "59:59", "00:59:59"},
        {3600, "1 h 0 min", "1:00:00", "01:00:00"},
        {3661.7, "1 h 1 min", "1:01:01", "01:01:01"},
        {3959, "1 h 5 min", "1:05:59", "01:05:59"},
        {360000, "100 h 0 min", "100:00:00", "100:00:00"},
        {-0.4, "0 s", "0:00", "00:00:00"},
        {-0.5, "-1 s", "0:00", "00:00:00"},
        {-1, "-1 s", "0:00", "00:00:00"},
        {-3, "-3 s", "0:00", "00:00:00"},
        {-5, "-5 s", "0:00", "00:00:00"},
        {-3700, "-3700 s", "0:00", "00:00:00"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.sekundy);
        EXPECT_EQ(Format::delka(p.sekundy), p.delka);
        EXPECT_EQ(Format::stopky(p.sekundy), p.stopky);
        EXPECT_EQ(Format::casovaZnacka(p.sekundy), p.casovaZnacka);
    }
}

class VPasmu : public ::testing::Test {
protected:
    void nastavPasmo(const char* pasmo) {
        ::setenv("TZ", pasmo, 1);
        ::tzset();
    }
    // A TZ that was not set has to be removed again: an empty value would mean UTC, not the
    // system's zone.
    void TearDown() override {
        if (puvodni_) {
            ::setenv("TZ", puvodni_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Read while the fixture is constructed, before a test can call nastavPasmo, and copied
    // because setenv may invalidate the pointer from getenv.
    std::optional<std::string> puvodni_ =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(VPasmu, DatesInTheLocalZone) {
    const QDateTime datum = QDateTime::fromString("2026-11-18T13:30:05.750Z", Qt::ISODateWithMs);
    // The POSIX sign is reversed: CET-1 lies one hour east of UTC, and it has no summer time.
    nastavPasmo("CET-1");
    // The 750 milliseconds are cut off, not rounded up to second 06.
    EXPECT_EQ(Format::iso(datum), "2026-11-18T14:30:05+01:00");
    EXPECT_EQ(Format::idSeance(datum), "20261118-143005");
    EXPECT_EQ(Format::souborDatum(datum), "2026-11-18 1430");
    EXPECT_EQ(Format::datumCesky(datum), "18. 11. 2026 14:30");
    EXPECT_EQ(Format::datumCesky(QDateTime::fromString("2026-02-01T08:05:00Z", Qt::ISODate)),
              "1. 2. 2026 9:05");
    EXPECT_EQ(Format::datumCesky(QDateTime()), "");
    // 13:30 UTC less five hours is 8:30, which is 9:30 in this zone.
    EXPECT_EQ(Format::cas(datum.addSecs(-5 * 3600)), "9:30");
    nastavPasmo("UTC0");
    EXPECT_EQ(Format::iso(datum), "2026-11-18T13:30:05Z");
}

TEST_F(VPasmu, IsoDatesSurviveWritingAndReadingToTheSecond) {
    // Prague's local mean time before 1891 is +00:57:44: an offset with
    // seconds, which the ISO text cannot hold.
    nastavPasmo("Europe/Prague");
    for (const char* text : {"0001-01-01T00:00:00Z", "1850-06-01T12:00:00Z", "1891-10-01T00:00:00Z",
                             "2026-01-15T08:30:05Z", "2026-07-15T08:30:05Z"}) {
        SCOPED_TRACE(text);
        const QDateTime datum = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
        const QString iso = Format::iso(datum);
        const auto zpet = Format::zIso(iso);
        ASSERT_TRUE(zpet) << iso.toStdString();
        EXPECT_EQ(zpet->toSecsSinceEpoch(), datum.toSecsSinceEpoch()) << iso.toStdString();
        // Writing the value read back must give the same text, so the offset survives too.
        EXPECT_EQ(Format::iso(*zpet), iso);
    }
}

TEST_F(VPasmu, ReadingTheFixedForms) {
    nastavPasmo("CET-1");
    const auto iso = Format::zIso("2026-11-18T14:30:05+01:00");
    ASSERT_TRUE(iso);
    EXPECT_EQ(iso->toSecsSinceEpoch(),
              QDateTime::fromString("2026-11-18T13:30:05Z", Qt::ISODate).toSecsSinceEpoch());
    EXPECT_TRUE(Format::zIso("2026-11-18T13:30:05Z"));
    EXPECT_FALSE(Format::zIso("2026-11-18T14:30:05")) << "a date without a zone is ambiguous";
    EXPECT_FALSE(Format::zIso("18. 11. 2026"));

    const auto id = Format::zIdSeance("20261118-143005");
    ASSERT_TRUE(id);
    EXPECT_EQ(Format::idSeance(*id), "20261118-143005");
    // The date part is one digit short here; the next line has the right length but month 13.
    EXPECT_FALSE(Format::zIdSeance("2026111-143005"));
    EXPECT_FALSE(Format::zIdSeance("20261318-143005"));
    const auto soubor = Format::zSouboruDatum("2026-11-18 1430");
    ASSERT_TRUE(soubor);
    EXPECT_EQ(Format::souborDatum(*soubor), "2026-11-18 1430");
}

}  // namespace
}  // namespace kvelo
