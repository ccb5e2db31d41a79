/*
 * Feeds hand-picked times and flags straight into the recorder's watchdog objects, with no device,
 * thread or real clock behind them. The objects keep counters and the time of the last sign
 * between calls, so the expectations within one test are a sequence and cannot be reordered.
 */
#include "recorder/NahravacHlidace.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using S = NahravacHlidaniSpanku;

TEST(NahravacHlidaceTest, DeadMicrophoneAndIOProcCounters) {
    NahravacMrtvyMic m;
    using V = NahravacMrtvyMic::Vysledek;
    // Restarts flagged true count in a row: the second raises the first flag, the third raises
    // both, the fourth only the first again. A false starts over at 0.
    EXPECT_EQ(m.restart(true), (V{false, false}));
    EXPECT_EQ(m.restart(true), (V{true, false}));
    EXPECT_EQ(m.restart(true), (V{true, true}));
    EXPECT_EQ(m.restart(true), (V{true, false}));
    EXPECT_EQ(m.restart(false), (V{false, false}));
    EXPECT_EQ(m.poSobe, 0);

    NahravacSelhaniIOProc s;
    s.selhalo();
    s.selhalo();
    EXPECT_TRUE(s.aktivni(5, false));
    EXPECT_EQ(s.poSobe, 2);  // an engine source does not clear the IOProc failures
    // The number 5 was already reported, so it gives false, while the new number 6 gives true.
    EXPECT_FALSE(s.aktivni(5, true));
    EXPECT_TRUE(s.aktivni(6, true));
    EXPECT_EQ(s.poSobe, 0);
}

TEST(NahravacHlidaceTest, TheSleepGateStaysQuietForFourSecondsAfterTheLastSign) {
    S s;
    EXPECT_TRUE(s.hlidat(100, 0, std::nullopt));
    // The second argument jumps from 0 to 60 while the clock moves by 2. That sign at 102 keeps
    // the gate shut until 102 + 4 = 106, so 105.9 still fails.
    EXPECT_FALSE(s.hlidat(102, 60, std::nullopt));  // slept a minute
    EXPECT_TRUE(s.bylPozastaven);
    EXPECT_FALSE(s.hlidat(105.9, 60, std::nullopt));
    EXPECT_TRUE(s.hlidat(106, 60, std::nullopt));
    EXPECT_TRUE(s.hlidat(106.5, 60.15, std::nullopt));
    EXPECT_TRUE(s.hlidat(107, 60.3, std::nullopt));  // 0.15 s steps are no sleep
    s.uspano = true;
    EXPECT_FALSE(s.hlidat(108, 60.3, std::nullopt));
    // Waking clears the flags but does not open the gate. The last sign was the call at 108, so it
    // opens at 112.
    s.probuzeno();
    EXPECT_FALSE(s.bylPozastaven);
    EXPECT_FALSE(s.hlidat(111.9, 60.3, std::nullopt));
    EXPECT_TRUE(s.hlidat(112, 60.3, std::nullopt));
}

TEST(NahravacHlidaceTest, PowerCapabilitiesDecideThePause) {
    struct Pripad {
        bool uspano;
        std::optional<std::uint32_t> schopnosti;
        bool pauza;
    };
    // Without capabilities the sleep flag decides. With them, grafika rules a pause out, zvuk
    // without grafika leaves it to the flag, and cpu alone pauses even when the flag is false.
    const Pripad pripady[] = {
        {false, std::nullopt, false},
        {true, std::nullopt, true},
        {true, S::cpu | S::grafika, false},
        {true, S::cpu | S::zvuk, true},
        {false, S::cpu | S::zvuk, false},
        {false, S::cpu, true},
        {true, S::zvuk, true},
        {false, S::grafika, false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.schopnosti.value_or(99) * 10 + p.uspano);
        EXPECT_EQ(S::pozastavit(p.uspano, p.schopnosti), p.pauza);
        // A fresh gate for each row, because a pause in one row would keep a shared gate shut for
        // the next.
        S s;
        s.uspano = p.uspano;
        EXPECT_EQ(s.hlidat(100, 0, p.schopnosti), !p.pauza);
    }
}

TEST(NahravacHlidaceTest, ZeroSignalEscalation) {
    using A = NahravacNulyMic::Akce;
    NahravacNulyMic n;
    EXPECT_EQ(n.krok(true, false, 29, false), A::nic);
    EXPECT_EQ(n.krok(true, false, 30, false), A::restart);
    EXPECT_EQ(n.krok(true, false, 30, false), A::upozornit);
    EXPECT_EQ(n.krok(true, false, 60, false), A::nic);  // warned once
    EXPECT_EQ(n.krok(true, true, 0, false), A::nic);    // sound resets
    EXPECT_EQ(n.krok(true, false, 30, false), A::restart);
    n.vynuluj();
    // The reset matters here: from a fresh state 100 seconds would ask for a restart, so only the
    // muted flag explains the nic.
    EXPECT_EQ(n.krok(true, false, 100, true), A::nic);  // a muted input never counts
    EXPECT_EQ(n.krok(false, false, 100, false), A::nic);

    NahravacHlidaniNul h;
    int ohlaseni = 0;
    // Twenty steps of 2 make 40 seconds of zeros, yet just one step may return true.
    for (int i = 0; i < 20; ++i) {
        ohlaseni += h.krok(2, true, true, true);
    }
    EXPECT_EQ(ohlaseni, 1);
    EXPECT_FALSE(h.krok(2, false, false, true));  // no data: nothing changes
    EXPECT_TRUE(h.ohlaseno);
    EXPECT_FALSE(h.krok(2, true, false, true));  // sound: reset
    EXPECT_FALSE(h.ohlaseno);
    EXPECT_FALSE(h.krok(40, true, true, false));  // nothing plays: no count
    // A negative step must not push the count below zero.
    EXPECT_FALSE(h.krok(-5, true, true, true));
    EXPECT_EQ(h.nuly, 0);
}

}  // namespace
}  // namespace kvelo
