/*
 * Checks the Czech date labels, the distance in days and the plural forms of counts. The current
 * time is passed in as an argument, so the results do not depend on the day the tests run.
 */
#include "library/KNDatum.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

// "·" stands for the no-break space in the expected texts.
QString nbsp(const char* text) {
    return u(text).replace(QChar(0x00B7), QChar(0x00A0));
}

TEST(KNDatum, TheBuiltInChecksPass) {
    // The self-test returns a list, so a failure here prints its entries.
    EXPECT_EQ(KNDatum::samotest(), QStringList());
}

TEST(KNDatum, RelativeTextsAndDaysBackAgainstAFixedNow) {
    struct Pripad {
        QDateTime ted;
        QDateTime datum;
        const char* text;
        int dnyZpet;
    };
    const QDateTime streda(QDate(2026, 11, 18), QTime(14, 0));
    const QDateTime noveRok(QDate(2027, 1, 2), QTime(10, 0));
    // Days are counted by the calendar, not by hours: 23:30 seen from 0:10 is yesterday after only
    // 40 minutes. The weekday is shown from 2 to 6 days back, and day 7 has the date alone. The
    // year appears for older dates of another year, so on 2 January 31 December has none but 25
    // December does. Tomorrow gives -1 and a plain date.
    const Pripad pripady[] = {
        {streda, QDateTime(QDate(2026, 11, 18), QTime(9, 5)), "Dnes·9:05", 0},
        {streda, QDateTime(QDate(2026, 11, 18), QTime(15, 0)), "Dnes·15:00", 0},
        {QDateTime(QDate(2026, 11, 18), QTime(0, 10)),
         QDateTime(QDate(2026, 11, 17), QTime(23, 30)), "Včera·23:30", 1},
        {streda, QDateTime(QDate(2026, 11, 16), QTime(8, 0)), "Po·16.·11.", 2},
        {streda, QDateTime(QDate(2026, 11, 12), QTime(8, 15)), "Čt·12.·11.", 6},
        {streda, QDateTime(QDate(2026, 11, 11), QTime(16, 0)), "11.·11.", 7},
        {streda, QDateTime(QDate(2026, 11, 19), QTime(9, 0)), "19.·11.", -1},
        {streda, QDateTime(QDate(2025, 11, 12), QTime(10, 0)), "12.·11.·2025", 371},
        {noveRok, QDateTime(QDate(2026, 12, 31), QTime(18, 0)), "Čt·31.·12.", 2},
        {noveRok, QDateTime(QDate(2026, 12, 25), QTime(18, 0)), "25.·12.·2026", 8},
        {noveRok, QDateTime(QDate(2027, 1, 3), QTime(8, 0)), "3.·1.", -1},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.datum.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(KNDatum::relativni(p.datum, p.ted), nbsp(p.text));
        EXPECT_EQ(KNDatum::dnyZpet(p.datum, p.ted), p.dnyZpet);
    }
    // An invalid date counts as 99 days back, beyond the range of the labels for recent days.
    EXPECT_EQ(KNDatum::dnyZpet(QDateTime(), streda), 99);
}

TEST(KNDatum, CzechPluralFormsWithGroupedDigits) {
    struct Pripad {
        qint64 pocet;
        const char* text;
    };
    // The first form is for 1 alone, the second for 2 to 4, the third for the rest, including 0,
    // -1 and 21. Thousands are split by a no-break space as well.
    const Pripad pripady[] = {
        {1, "1·přepis"},    {2, "2·přepisy"},        {4, "4·přepisy"},
        {5, "5·přepisů"},   {21, "21·přepisů"},      {0, "0·přepisů"},
        {-1, "-1·přepisů"}, {1234, "1·234·přepisů"}, {1000000, "1·000·000·přepisů"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.pocet);
        EXPECT_EQ(knSklon(p.pocet, u("přepis"), u("přepisy"), u("přepisů")), nbsp(p.text));
    }
}

}  // namespace
}  // namespace kvelo
