#include "transcription/ZpCasy.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Three stretches of speech; the recogniser heard them without the pauses.
const std::vector<ZpVadUsek> tabulka = {
    {0.0, 0.77, 0.0, 0.77},
    {6.98, 13.05, 6.48, 12.55},
    {19.97, 20.54, 12.75, 13.32},
};

TEST(ZpMapujCas, MapsCompressedTimesBackThroughTheTable) {
    const struct {
        double t;
        double cas;
    } pripady[] = {
        {12.78, 20.00},               // inside the third stretch
        {6.52, 7.02},                 // inside the second
        {12.65, 19.87},               // exactly between two stretches goes to the later one
        {12.58, 13.08},               // nearer the end of the second
        {12.70, 19.92},               // nearer the start of the third
        {14.32, 21.54},               // after the last stretch
        {0.0, 0.0},     {-1.0, 0.0},  // before the first stretch, never below zero
        {0.5, 0.5},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.t);
        EXPECT_NEAR(zpMapujCas(p.t, tabulka), p.cas, 1e-9);
    }
}

TEST(ZpMapujCas, StretchesThatDoNotStartAtZero) {
    const std::vector<ZpVadUsek> posunuta = {{10.0, 12.0, 2.0, 4.0}, {20.0, 21.0, 4.5, 5.5}};
    EXPECT_DOUBLE_EQ(zpMapujCas(1.0, posunuta), 9.0);  // before the first stretch
    EXPECT_DOUBLE_EQ(zpMapujCas(3.0, posunuta), 11.0);
    EXPECT_DOUBLE_EQ(zpMapujCas(4.1, posunuta), 12.1);
    EXPECT_DOUBLE_EQ(zpMapujCas(4.4, posunuta), 19.9);
    EXPECT_DOUBLE_EQ(zpMapujCas(7.0, std::vector<ZpVadUsek>{}), 7.0);
}

TEST(ZpCasy, AnEmptyTableCountsAsALostOne) {
    EXPECT_EQ(ZpCasy::podleTabulky({}).druh, ZpCasy::Druh::bezTabulky);
    EXPECT_EQ(ZpCasy::podleTabulky(tabulka).druh, ZpCasy::Druh::tabulka);
}

}  // namespace
}  // namespace kvelo
