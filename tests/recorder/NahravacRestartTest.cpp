/*
 * Checks the restart decisions as plain functions: numbers and flags go in, a decision or a delay
 * comes out, and no state is carried from one call to the next. Most values sit right at a limit,
 * to show on which side equality falls.
 */
#include "recorder/NahravacRestart.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using namespace NahravacRestart;

TEST(NahravacRestartTest, HandoverRules) {
    EXPECT_TRUE(predat(false, false, 0));
    EXPECT_TRUE(predat(true, true, 0));
    // With the first flag set and the second not, the handover waits for 0.3 seconds, and exactly
    // 0.3 is enough.
    EXPECT_FALSE(predat(true, false, 0.29));
    EXPECT_TRUE(predat(true, false, 0.3));

    for (const auto& [chybi, dorovnat] :
         {std::pair{-5.0, true}, {0.0, true}, {30.0, true}, {30.01, false}}) {
        EXPECT_EQ(dorovnatDoPredani(chybi), dorovnat) << chybi;
    }

    struct Pripad {
        std::optional<double> navazny;
        double hodiny, delka;
        bool spalo;
        double pozice;
    };
    // The allowed distance from the clock is 0.5 s plus 0.05 % of the chain. For 1000 s that is
    // 1.0 s, so 10.8 against 10.0 is kept; for 5 s it is 0.5025 s and the clock wins.
    const Pripad pripady[] = {
        {10.12, 10.0, 5, false, 10.12},        // within 0.5 s
        {10.8, 10.0, 5, false, 10.0},          // too far on a short chain
        {10.8, 10.0, 1'000, false, 10.8},      // a long chain allows 0.05 % more
        {10.12, 10.0, 5, true, 10.0},          // sleep: the clock decides
        {std::nullopt, 10.0, 5, false, 10.0},  // nothing to continue
        {-0.2, 0.1, -3, false, 0.0},           // not below 0; a negative chain counts as 0
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.navazny.value_or(-1) * 1000 + p.delka);
        EXPECT_DOUBLE_EQ(offset(p.navazny, p.hodiny, p.delka, p.spalo), p.pozice);
    }

    // Logs the first failure and then each thousandth, so a write that keeps failing does not
    // flood the log.
    for (const auto& [poradi, logovat] : {std::pair{1, true},
                                          {2, false},
                                          {999, false},
                                          {1000, true},
                                          {2000, true},
                                          {2001, false}}) {
        EXPECT_EQ(logovatSelhaniZapisu(poradi), logovat) << poradi;
    }
}

TEST(NahravacRestartTest, RestartRules) {
    EXPECT_TRUE(vynechat(false, true, false));
    EXPECT_FALSE(vynechat(true, true, false));
    EXPECT_FALSE(vynechat(false, false, false));
    EXPECT_FALSE(vynechat(false, true, true));

    // A 1.5 s request does not replace a pending urgent one; the reverse does.
    EXPECT_FALSE(odlozit(true, false));
    EXPECT_TRUE(odlozit(false, true));
    EXPECT_TRUE(odlozit(true, true));

    // Either flag drops the wait to zero.
    EXPECT_EQ(odklad(1.5, false, false), 1.5);
    EXPECT_EQ(odklad(1.5, true, false), 0);
    EXPECT_EQ(odklad(1.5, false, true), 0);

    EXPECT_TRUE(mikrofonPresEngine(true, 0, true, 0));
    EXPECT_TRUE(mikrofonPresEngine(false, 3, true, 0));
    // Two failures of each kind do not add up to the limit of three.
    EXPECT_FALSE(mikrofonPresEngine(false, 2, false, 2));
    EXPECT_TRUE(mikrofonPresEngine(false, 0, false, 3));
    // The last counter is ignored while the third argument is true, unlike the second counter,
    // which decides either way.
    EXPECT_FALSE(mikrofonPresEngine(false, 0, true, 3));

    // A different target is tried from 2.0 seconds on. No target means no attempt, while having no
    // current device does not prevent one.
    EXPECT_TRUE(micZkusitCil(1, 2, 2.0));
    EXPECT_FALSE(micZkusitCil(1, 2, 1.9));
    EXPECT_FALSE(micZkusitCil(2, 2, 5));
    EXPECT_FALSE(micZkusitCil(1, std::nullopt, 5));
    EXPECT_TRUE(micZkusitCil(std::nullopt, 2, 5));

    EXPECT_TRUE(setritCekajici(true, true, 0.9));
    // The limit of 1.0 is exclusive, and both flags are required.
    EXPECT_FALSE(setritCekajici(true, true, 1.0));
    EXPECT_FALSE(setritCekajici(true, false, 0.1));
    EXPECT_FALSE(setritCekajici(false, true, 0.1));

    struct Pokus {
        int selhani;
        bool neniCoZkouset;
        double odstup;
        std::optional<double> rychle;
        bool hlasit;
    };
    // The first two failures get a quick attempt after 0.5 and 1.0 seconds; from the third on the
    // user is told instead. With nothing to try, the first failure is already reported and the
    // spacing grows to 15.
    const Pokus pokusy[] = {
        {0, false, 2, std::nullopt, false}, {1, false, 2, 0.5, false},
        {2, false, 2, 1.0, false},          {3, false, 2, std::nullopt, true},
        {7, false, 5, std::nullopt, true},  {1, true, 15, std::nullopt, true},
    };
    for (const Pokus& p : pokusy) {
        SCOPED_TRACE(p.selhani * 10 + p.neniCoZkouset);
        EXPECT_EQ(odstupPokusuSystemu(p.selhani, p.neniCoZkouset), p.odstup);
        EXPECT_EQ(rychlyPokusSystemu(p.selhani, p.neniCoZkouset), p.rychle);
        EXPECT_EQ(hlasitSelhaniSystemu(p.selhani, p.neniCoZkouset), p.hlasit);
    }
}

}  // namespace
}  // namespace kvelo
