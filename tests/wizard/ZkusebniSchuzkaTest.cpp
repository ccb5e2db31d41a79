/*
 * Checks how a trial recording is judged from its measured levels. Each case feeds the same
 * samples, with or without a played meeting sample, to two functions: one lists the problems
 * found, the other tells which of the two tracks was proved to work. With a played sample, the
 * others are judged inside its window and the user's silence after it. Without one, only the
 * user's track is judged.
 */
#include "wizard/ZkusebniSchuzka.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using ZkusebniSchuzka::Nalez;
using ZkusebniSchuzka::Vzorek;

// The sample plays from 1.5 s for 6 s; its window ends half a second later,
// at 8.0 s.
const PruvodceUkazkaSchuzky ukazka{QStringLiteral("Ahoj"), 1.5, 6.0};

// Others loud through the window, the user silent.
QList<Vzorek> druhaStranaMluvi() {
    // A sample is the time in seconds, the user's level and the others' level. All three times lie
    // inside the window, and the user's 0.0 rules out leakage, so these samples add no finding of
    // their own.
    return {{2.0, 0.0, 0.6}, {4.0, 0.0, 0.6}, {6.0, 0.0, 0.6}};
}

// Takes the first list by value, so appending changes only the copy and the call fits inside the
// table.
QList<Vzorek> s(QList<Vzorek> a, const QList<Vzorek>& b) {
    a += b;
    return a;
}

TEST(ZkusebniSchuzka, FindingsOfTheRecordedLevels) {
    struct Pripad {
        const char* nazev;
        QList<Vzorek> vzorky;
        std::optional<PruvodceUkazkaSchuzky> ukazka;
        QList<Nalez> nalezy;
        // The user's track comes first, the others' second.
        ZkusebniSchuzka::Overeno overeno;
    };
    // The numbers sit close to the limits: 0.29 from the others is still silence, while 0.3 from
    // the microphone is already loud. Leakage needs at least half of the loud samples: 1 of 2
    // counts, 1 of 3 does not. The answer is timed between the samples after the window, so 8.5 to
    // 10.5 gives 2.0 s and is judged, but 8.5 to 10.4 is not.
    const std::vector<Pripad> pripady{
        {"the others silent in the window",
         {{2.0, 0.5, 0.1}, {5.0, 0.5, 0.29}},
         ukazka,
         {Nalez::ostatniMlci},
         {true, false}},
        {"the microphone loud in half of the loud others' samples is leakage",
         {{2.0, 0.3, 0.6}, {3.0, 0.0, 0.6}},
         ukazka,
         {Nalez::prosakovani},
         {true, true}},
        {"in fewer than half it is none",
         {{2.0, 0.3, 0.6}, {3.0, 0.0, 0.6}, {4.0, 0.0, 0.6}},
         ukazka,
         {},
         {true, true}},
        {"stopped before the window tells nothing",
         {{0.5, 0.0, 0.0}, {1.0, 0.0, 0.0}},
         ukazka,
         {},
         {false, false}},
        {"the window's end is included", {{8.0, 0.0, 0.5}}, ukazka, {}, {false, true}},
        {"a silent answer over 2.0 s after the window",
         s(druhaStranaMluvi(), {{8.5, 0.0, 0.0}, {10.5, 0.1, 0.0}}),
         ukazka,
         {Nalez::jaMlci},
         {false, true}},
        {"a silent answer over 1.9 s is too short to judge",
         s(druhaStranaMluvi(), {{8.5, 0.0, 0.0}, {10.4, 0.1, 0.0}}),
         ukazka,
         {},
         {false, true}},
        {"an answer heard",
         s(druhaStranaMluvi(), {{8.5, 0.0, 0.0}, {10.5, 0.7, 0.0}}),
         ukazka,
         {},
         {true, true}},
        {"both findings, the window's first",
         {{2.0, 0.0, 0.0}, {8.5, 0.0, 0.0}, {11.0, 0.0, 0.0}},
         ukazka,
         {Nalez::ostatniMlci, Nalez::jaMlci},
         {false, false}},
        {"without a sample a loud own track is enough",
         {{3.0, 0.5, 0.0}},
         std::nullopt,
         {},
         {true, false}},
        {"without a sample a silent own track",
         {{3.0, 0.1, 0.9}},
         std::nullopt,
         {Nalez::jaMlci},
         {false, false}},
        {"a sample of no length counts as none",
         {{3.0, 0.1, 0.9}},
         PruvodceUkazkaSchuzky{QStringLiteral("x"), 1.5, 0},
         {Nalez::jaMlci},
         {false, false}},
        {"without a sample and without samples", {}, std::nullopt, {}, {false, false}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Lists are compared with their order, so the window's finding has to come before the one
        // about the answer. An empty list alone does not mean success: a recording stopped early
        // has no findings and no proved track.
        EXPECT_EQ(ZkusebniSchuzka::vyhodnot(p.vzorky, p.ukazka), p.nalezy);
        EXPECT_EQ(ZkusebniSchuzka::overeno(p.vzorky, p.ukazka), p.overeno);
    }
}

}  // namespace
}  // namespace kvelo
