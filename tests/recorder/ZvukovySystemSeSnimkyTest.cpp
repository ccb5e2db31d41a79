#include "platform/zvuk/ZvukovySystemSeSnimky.h"

#include "SimulovanyZvukovySystem.h"

#include <gtest/gtest.h>

#include <thread>

namespace kvelo {
namespace {

using test::SimulovanyZvukovySystem;

class ZvukovySystemSeSnimkyTest : public ::testing::Test {
protected:
    ZvukovySystemSeSnimkyTest() {
        mic = server->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("mik")));
        vystup = server->pridej(SimulovanyZvukovySystem::vystup(QStringLiteral("vystup")));
        server->nastavVychozi(mic, vystup);
    }

    std::shared_ptr<SimulovanyZvukovySystem> server = std::make_shared<SimulovanyZvukovySystem>();
    ZvukovySystemSeSnimky zvuk{server};
    quint32 mic = 0;
    quint32 vystup = 0;
};

// A hold answers every question from one read of the devices and one of the
// streams, as the server was at the first question; outside the hold and on
// other threads the server is asked as it is now.
TEST_F(ZvukovySystemSeSnimkyTest, AHoldAnswersFromOneReadOfTheServer) {
    const int pred = server->pocetDotazu();
    {
        const ZvukovySystemSeSnimky::Snimek snimek(zvuk);
        EXPECT_EQ(zvuk.vychoziVstup(), mic);
        server->nastavVychozi(std::nullopt, vystup);
        server->nastavCiziPrehravani(true);
        server->odeber(mic);
        EXPECT_EQ(zvuk.proudy()->size(), 1U);
        server->nastavCiziPrehravani(false);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(zvuk.vychoziVstup(), mic);
            EXPECT_EQ(zvuk.vychoziVystup(), vystup);
            EXPECT_TRUE(zvuk.pristroj(mic).has_value());
            EXPECT_EQ(zvuk.pristroje()->size(), 2U);
            EXPECT_EQ(zvuk.stavPristroju()->vychoziVstup, mic);
            EXPECT_EQ(zvuk.proudy()->size(), 1U);
        }
        EXPECT_EQ(server->pocetDotazu() - pred, 2);
        {
            const ZvukovySystemSeSnimky::Snimek vnitrni(zvuk);
            EXPECT_EQ(zvuk.vychoziVstup(), mic) << "a nested hold answers from the outer one";
        }
        EXPECT_EQ(server->pocetDotazu() - pred, 2);
        std::thread([&] {
            EXPECT_EQ(zvuk.vychoziVstup(), std::nullopt) << "another thread saw the hold";
        }).join();
    }
    EXPECT_EQ(zvuk.vychoziVstup(), std::nullopt);
    EXPECT_FALSE(zvuk.pristroj(mic).has_value());
    EXPECT_TRUE(zvuk.proudy()->empty());
}

// What the holding thread changes on the server itself is seen at once, and
// a server that did not answer stays unanswered for the rest of the hold.
TEST_F(ZvukovySystemSeSnimkyTest, AStartedStreamReadsTheServerAnewAndAFailedReadHolds) {
    {
        const ZvukovySystemSeSnimky::Snimek snimek(zvuk);
        EXPECT_EQ(zvuk.vychoziVstup(), mic);
        const quint32 druhy = server->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("b")));
        server->nastavVychozi(druhy, vystup);
        EXPECT_EQ(zvuk.vychoziVstup(), mic);
        const StartZaznamu start = zvuk.zaznamenej({}, [](const DataZaznamu&) {});
        ASSERT_TRUE(start.zaznam);
        EXPECT_EQ(start.zaznam->zarizeni(), druhy);
        EXPECT_EQ(zvuk.vychoziVstup(), druhy);
    }
    const ZvukovySystemSeSnimky::Snimek snimek(zvuk);
    server->nedostupny(true);
    EXPECT_EQ(zvuk.pristroje(), std::nullopt);
    const int pred = server->pocetDotazu();
    server->nedostupny(false);
    EXPECT_EQ(zvuk.vychoziVystup(), std::nullopt);
    EXPECT_FALSE(zvuk.pristroj(vystup).has_value());
    EXPECT_EQ(server->pocetDotazu(), pred);
}

}  // namespace
}  // namespace kvelo
