#include "TestovaciHodiny.h"
#include "core/Hodiny.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

namespace kvelo {
namespace {

// A clock installed inside another puts the outer one back when it goes, and
// a worker thread reads the same installed clock as the test.
TEST(Hodiny, ReadingsComeFromTheInstalledClockUntilItGoes) {
    const QDateTime vnejsi(QDate(2026, 3, 1), QTime(8, 0));
    const QDateTime vnitrni(QDate(2027, 7, 9), QTime(23, 30));
    test::TestovaciHodiny a(vnejsi);
    {
        test::TestovaciHodiny b(vnitrni);
        b.posun(5);
        EXPECT_EQ(std::async(std::launch::async, [] { return Hodiny::ted(); }).get(),
                  vnitrni.addSecs(5));
    }
    EXPECT_EQ(Hodiny::ted(), vnejsi);
    EXPECT_EQ(Hodiny::tedUtc(), vnejsi.toUTC());
    EXPECT_EQ(Hodiny::tedUtc().timeSpec(), Qt::UTC);
}

// The system's clock in UTC is the same instant as its local reading.
TEST(Hodiny, TheSystemClockInUtcIsTheLocalTimesInstant) {
    const QDateTime pred = Hodiny::ted();
    const QDateTime utc = Hodiny::tedUtc();
    const QDateTime po = Hodiny::ted();
    EXPECT_EQ(utc.timeSpec(), Qt::UTC);
    EXPECT_LE(pred, utc);
    EXPECT_LE(utc, po);
}

// Sleep moves the wall clock and the sleep-counting clock, never the
// monotonic one: the difference between the two tells that the computer
// slept.
// A worker thread keeps reading the clock while tests' clocks come and go:
// none may be read once it is being destroyed (the sanitizers tell).
TEST(Hodiny, AClockThatGoesIsNoLongerRead) {
    std::atomic<bool> konec = false;
    std::thread ctenar([&] {
        while (!konec) {
            Hodiny::monotonni();
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const auto hodiny = std::make_unique<test::TestovaciHodiny>();
        hodiny->posun(1);
    }
    konec = true;
    ctenar.join();
}

TEST(Hodiny, SleepAdvancesOnlyTheClocksThatCountIt) {
    test::TestovaciHodiny hodiny;
    const QDateTime ted = Hodiny::ted();
    const double monotonni = Hodiny::monotonni();
    const double vcetneSpanku = Hodiny::vcetneSpanku();
    hodiny.posun(10);
    hodiny.spi(3600);
    EXPECT_EQ(Hodiny::ted(), ted.addSecs(3610));
    EXPECT_DOUBLE_EQ(Hodiny::monotonni() - monotonni, 10);
    EXPECT_DOUBLE_EQ(Hodiny::vcetneSpanku() - vcetneSpanku, 3610);
}

// A wait never blocks for a negative span, and under a test clock it blocks
// only briefly so that the waiter sees the test's advances.
TEST(Hodiny, LongestWait) {
    EXPECT_EQ(Hodiny::nejdelsiCekani(-3), 0);
    EXPECT_EQ(Hodiny::nejdelsiCekani(2.5), 2.5);
    const test::TestovaciHodiny hodiny;
    EXPECT_LT(Hodiny::nejdelsiCekani(600), 0.1);
    EXPECT_EQ(Hodiny::nejdelsiCekani(-3), 0);
}

}  // namespace
}  // namespace kvelo
