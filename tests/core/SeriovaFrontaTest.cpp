#include "core/SeriovaFronta.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace kvelo {
namespace {

TEST(SeriovaFronta, TasksRunInOrderOneAtATimeOnItsOwnThread) {
    SeriovaFronta fronta("com.kvelo.mac.test");
    std::vector<int> poradi;
    bool vzdyNaFronte = true;
    for (int i = 0; i < 1000; ++i) {
        fronta.async([&, i] {
            poradi.push_back(i);
            vzdyNaFronte = vzdyNaFronte && fronta.jeNaFronte();
        });
    }
    fronta.sync([] {});
    ASSERT_EQ(poradi.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(poradi[i], i);
    }
    EXPECT_TRUE(vzdyNaFronte);
    EXPECT_FALSE(fronta.jeNaFronte());
}

TEST(SeriovaFronta, WaitingOnItsOwnQueueIsRefusedAndErrorsReachTheCaller) {
    SeriovaFronta fronta("com.kvelo.mac.test");
    bool odmitnuto = false;
    fronta.sync([&] {
        try {
            fronta.sync([] {});
        } catch (const std::logic_error&) {
            odmitnuto = true;
        }
    });
    EXPECT_TRUE(odmitnuto);
    EXPECT_THROW(fronta.sync([] { throw std::runtime_error("x"); }), std::runtime_error);
}

TEST(SeriovaFronta, DestructionRunsWhatIsQueued) {
    int hotovo = 0;
    {
        SeriovaFronta fronta("com.kvelo.mac.test");
        for (int i = 0; i < 100; ++i) {
            fronta.async([&] { ++hotovo; });
        }
    }
    EXPECT_EQ(hotovo, 100);
}

TEST(SeriovaFronta, ResultsReachTheMainThread) {
    SeriovaFronta fronta("com.kvelo.mac.test");
    QThread* vlakno = nullptr;
    fronta.sync(
        [&] { SeriovaFronta::naHlavnimVlakne([&] { vlakno = QThread::currentThread(); }); });
    EXPECT_EQ(vlakno, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(vlakno, QCoreApplication::instance()->thread());
}

}  // namespace
}  // namespace kvelo
