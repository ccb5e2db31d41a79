#include "core/CasovacHodin.h"

#include "core/Hodiny.h"

#include "Cekani.h"
#include "TestovaciHodiny.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kvelo {
namespace {

// Lets the timer look at the clock a few times (it looks every 2 ms of real
// time under the test clock), to show that it does not fire.
void nechatPodivat() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// The timer counts the installed clock's time: it fires when the clock has
// moved a period on, once however far the clock jumped, and the next firing
// comes a period after that one.
TEST(CasovacHodin, FiresByTheClockAndDoesNotMakeUpMissedPeriods) {
    test::TestovaciHodiny hodiny;
    int pocet = 0;
    const CasovacHodin casovac(1.0, [&pocet] { ++pocet; });
    hodiny.posun(0.5);
    nechatPodivat();
    EXPECT_EQ(pocet, 0);
    hodiny.posun(0.5);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return pocet == 1; }));
    hodiny.posun(5);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return pocet == 2; }));
    hodiny.posun(0.9);
    nechatPodivat();
    EXPECT_EQ(pocet, 2) << "the next firing is a period after the late one";
    hodiny.posun(0.1);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return pocet == 3; }));
}

// By the system's clock the timer repeats without being armed anew at each
// firing, and no firing comes early: the n-th comes n periods after the
// start at the soonest.
TEST(CasovacHodin, RepeatsByTheSystemsClockWithoutFiringEarly) {
    const double perioda = 0.02;
    std::vector<double> casy;
    const double zacatek = Hodiny::monotonni();
    const CasovacHodin casovac(perioda, [&casy] { casy.push_back(Hodiny::monotonni()); });
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return casy.size() >= 5; }));
    for (std::size_t i = 0; i < casy.size(); ++i) {
        EXPECT_GE(casy[i] - zacatek, static_cast<double>(i + 1) * perioda - 1e-3) << i;
    }
}

// A firing may destroy its own timer (a recording that stops in its tick).
TEST(CasovacHodin, AFiringMayDestroyItsOwnTimer) {
    test::TestovaciHodiny hodiny;
    int pocet = 0;
    std::unique_ptr<CasovacHodin> casovac;
    casovac = std::make_unique<CasovacHodin>(0.1, [&] {
        ++pocet;
        casovac.reset();
    });
    hodiny.posun(0.1);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !casovac; }));
    hodiny.posun(1);
    nechatPodivat();
    EXPECT_EQ(pocet, 1);
}

}  // namespace
}  // namespace kvelo
