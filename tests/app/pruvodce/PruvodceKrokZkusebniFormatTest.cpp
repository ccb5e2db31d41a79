/*
 * Pins down how the formatting functions turn seconds, fractions, byte counts and dates into short
 * Czech text. The fixture makes Czech the default locale for a test and puts the former one back
 * afterwards. Functions that take a single double share one table of function, input and expected
 * text, while sizes and dates have tests of their own. Dates are compared with a fixed moment
 * passed in, not with the clock.
 */
#include "app/pruvodce/PruvodceKrokZkusebniFormat.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>
#include <vector>

namespace kvelo {
namespace {

namespace F = PruvodceKrokZkusebniFormat;

// The sizes read as the Czech locale writes them, whatever the machine's.
class CeskyFormat : public ::testing::Test {
protected:
    CeskyFormat() { QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia)); }
    ~CeskyFormat() override { QLocale::setDefault(puvodni_); }

private:
    // Members are initialised before the constructor's body runs, so this default-constructed
    // locale holds the default from before the switch to Czech.
    QLocale puvodni_;
};

struct Pripad {
    QString (*format)(double);
    // Seconds, except in the percentage rows, where it is a fraction: 0.425 is 42.5 % and reads as
    // 43 %.
    double sekundy;
    QString text;
};

TEST_F(CeskyFormat, SecondsReadAsStopwatchMarkAndLength) {
    // Converting either value to an integer is undefined in C++, so the functions must turn them
    // into zero first, as they do with negative input.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double nekonecno = std::numeric_limits<double>::infinity();
    const std::vector<Pripad> pripady{
        // The stopwatch truncates and keeps counting minutes past an hour.
        {F::stopky, 0, "0:00"},
        {F::stopky, 7.9, "0:07"},
        {F::stopky, 75.9, "1:15"},
        {F::stopky, -3, "0:00"},
        {F::stopky, 3599.99, "59:59"},
        {F::stopky, 3600, "60:00"},
        {F::stopky, nan, "0:00"},
        // The mark rounds down and lets the hours grow past two digits.
        {F::znacka, 4.9, "00:00:04"},
        {F::znacka, 3725, "01:02:05"},
        {F::znacka, 360000, "100:00:00"},
        {F::znacka, -1, "00:00:00"},
        {F::znacka, nekonecno, "00:00:00"},
        // The length rounds to seconds first and drops the rest of a minute.
        {F::delka, 0, "0\u00A0s"},
        {F::delka, 42.4, "42\u00A0s"},
        {F::delka, 59.4, "59\u00A0s"},
        {F::delka, 59.5, "1\u00A0min"},
        {F::delka, 60, "1\u00A0min"},
        {F::delka, 119, "1\u00A0min"},
        {F::delka, 150, "2\u00A0min"},
        {F::delka, 3600, "60\u00A0min"},
        {F::delka, -2, "0\u00A0s"},
        {F::delka, nan, "0\u00A0s"},
        // Progress rounds halves up.
        {F::procenta, 0.424, "42\u00A0%"},
        {F::procenta, 0.425, "43\u00A0%"},
        {F::procenta, 0, "0\u00A0%"},
        {F::procenta, 1, "100\u00A0%"},
    };
    for (const Pripad& p : pripady) {
        // Several rows expect the same text, such as "0:00" for 0, -3 and not-a-number, so the
        // input is needed to tell which one failed.
        SCOPED_TRACE(p.text.toStdString() + " from " + std::to_string(p.sekundy));
        EXPECT_EQ(p.format(p.sekundy), p.text);
    }
}

// Units are powers of 1000: 1,500,000,000 bytes are 1,5 GB with a decimal comma. Counted by 1024,
// the first size would read about 143 and not 150.
TEST_F(CeskyFormat, SizesAreDecimalFileSizesInCzech) {
    EXPECT_EQ(F::velikost(150'000'000), QStringLiteral("150\u00A0MB"));
    EXPECT_EQ(F::velikost(600'000'000), QStringLiteral("600\u00A0MB"));
    EXPECT_EQ(F::velikost(1'500'000'000), QStringLiteral("1,5\u00A0GB"));
}

TEST_F(CeskyFormat, TodayNamesTheDayAndOtherDaysShowDayAndMonthWithoutYear) {
    // What counts is the calendar date, not the time passed: 0:05 is almost sixteen hours earlier
    // and still today, while the same day and month in 2025 is not.
    const QDateTime ted(QDate(2026, 12, 15), QTime(16, 0));
    const std::vector<std::pair<QDateTime, QString>> pripady{
        {QDateTime(QDate(2026, 12, 15), QTime(14, 30)), "Dnes 14:30"},
        {QDateTime(QDate(2026, 12, 15), QTime(0, 5)), "Dnes 0:05"},
        {QDateTime(QDate(2026, 12, 14), QTime(14, 30)), "14. 12. 14:30"},
        {QDateTime(QDate(2025, 12, 15), QTime(9, 7)), "15. 12. 9:07"},
        {QDateTime(QDate(2027, 1, 3), QTime(23, 59)), "3. 1. 23:59"},
    };
    for (const auto& [datum, text] : pripady) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(F::datum(datum, ted), text);
    }
}

}  // namespace
}  // namespace kvelo
