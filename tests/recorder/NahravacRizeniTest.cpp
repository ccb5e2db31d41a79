/*
 * Drives the control queue with a hand-moved clock: posun() makes delayed tasks due, dobehni()
 * lets them finish, and only then are the results read.
 */
#include "recorder/NahravacRizeni.h"

#include "TestovaciHodiny.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace kvelo {
namespace {

TEST(NahravacRizeni, DelayedTasksRunByTheClockInOrderAndCancelledOnesNever) {
    test::TestovaciHodiny hodiny;
    NahravacRizeni r(QStringLiteral("test"));
    std::vector<int> poradi;  // written on the control queue only
    // Queued out of order on purpose, so the result shows sorting by due time and not by
    // insertion.
    r.po(1.5, [&] { poradi.push_back(15); });
    const auto zruseny = r.po(0.5, [&] { poradi.push_back(5); });
    r.po(0.3, [&] { poradi.push_back(3); });
    r.po(0, [&] { poradi.push_back(0); });
    r.zrus(zruseny);

    r.dobehni();
    // The vector has no lock, so it is read on the queue that writes it.
    r.fronta().sync([&] { EXPECT_EQ(poradi, std::vector<int>({0})); });
    hodiny.posun(1.0);
    r.dobehni();
    r.fronta().sync([&] { EXPECT_EQ(poradi, std::vector<int>({0, 3})); });
    hodiny.posun(0.5);
    r.dobehni();
    r.fronta().sync([&] { EXPECT_EQ(poradi, std::vector<int>({0, 3, 15})); });
    EXPECT_EQ(r.cekajicich(), 0u);
}

TEST(NahravacRizeni, TheWatchdogTicksEveryTwoSecondsUntilStopped) {
    test::TestovaciHodiny hodiny;
    NahravacRizeni r(QStringLiteral("test"));
    // Atomic because the test thread reads it while the queue increments it.
    std::atomic<int> ticku{0};
    r.fronta().sync([&] {
        r.aktivni = true;
        r.spustHlidace([&] { ++ticku; });
    });
    hodiny.posun(1.9);
    r.dobehni();
    EXPECT_EQ(ticku, 0);
    // Separate steps of 2 seconds, each crossing one tick: the clock passes 2, 4 and 6 at 3.9, 5.9
    // and 7.9.
    for (int i = 0; i < 3; ++i) {
        hodiny.posun(2.0);
        r.dobehni();
    }
    EXPECT_EQ(ticku, 3);

    r.fronta().sync([&] {
        // Adding 100 would set a leftover task apart from a leftover tick; zastav() has to cancel
        // both.
        r.naplanovano = r.po(1.0, [&] { ticku += 100; });
        r.urgentni = true;
        r.zastav();
        EXPECT_FALSE(r.aktivni);
        EXPECT_FALSE(r.urgentni);
    });
    hodiny.posun(10);
    r.dobehni();
    EXPECT_EQ(ticku, 3);
    EXPECT_EQ(r.cekajicich(), 0u);
}

}  // namespace
}  // namespace kvelo
