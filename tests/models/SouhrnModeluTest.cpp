/*
 * Checks the arithmetic of download progress and how the states of several models merge into one
 * summary. The summary takes the models in list order and a map of states by id, adds up the bytes
 * and picks a single phase by precedence. The two models here have 1000 and 500 bytes, hence the
 * total of 1500 throughout the table.
 */
#include "models/SouhrnModelu.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using F = SouhrnModelu::Faze::Druh;

const ModelWhisper prvni{"a", "a.bin", QUrl("https://x/a"), 1000, QString(64, 'a')};
const ModelWhisper druhy{"b", "b.bin", QUrl("https://x/b"), 500, QString(64, 'b')};

// The share is held between 0 and 1, and a total of zero or less gives 0 instead of a division. An
// estimate needs a speed above 1.0: 4 of 10 bytes at 2.0 leaves 6 / 2 = 3 s, and a download past
// its total leaves 0, not a negative time.
TEST(PrubehStahovani, ShareAndTimeLeftStayInRange) {
    EXPECT_EQ((PrubehStahovani{10, 0, 5.0}.podil()), 0.0);
    EXPECT_EQ((PrubehStahovani{10, -1, 5.0}.podil()), 0.0);
    EXPECT_EQ((PrubehStahovani{20, 10, 5.0}.podil()), 1.0);
    EXPECT_EQ((PrubehStahovani{5, 10, {}}.podil()), 0.5);
    EXPECT_FALSE((PrubehStahovani{5, 10, 1.0}.zbyva()));
    EXPECT_FALSE((PrubehStahovani{5, 10, {}}.zbyva()));
    EXPECT_EQ((PrubehStahovani{20, 10, 2.0}.zbyva()), 0.0);
    EXPECT_EQ((PrubehStahovani{4, 10, 2.0}.zbyva()), 3.0);
}

TEST(SouhrnModelu, PhaseFollowsPrecedence) {
    // Two different errors, so that the table can tell which model's error was chosen.
    const ChybaModelu chybaA = ChybaModelu::server(404);
    const ChybaModelu chybaB = ChybaModelu::bezPripojeni();
    struct Pripad {
        const char* nazev;
        StavyModelu stavy;
        SouhrnModelu cekany;
    };
    // A model being verified or ready counts with its full size, others with the bytes they have:
    // 7 + 500 = 507, and 100 + 30 = 130 for a download beside a failed one. A model without an
    // entry in the map makes the phase `zjistuje`, not `chybi`.
    const Pripad pripady[] = {
        {"downloading beats an error, speed of the downloading one",
         {{"a", StavModelu::stahuje({100, 1000, 42.0})}, {"b", StavModelu::chybou(chybaB, 30)}},
         {{F::stahuje, {}}, 130, 1500, 42.0}},
        {"verifying beats error and pause",
         {{"a", StavModelu::chybou(chybaA, 7)}, {"b", StavModelu::overuje()}},
         {{F::overuje, {}}, 507, 1500, {}}},
        {"error beats pause",
         {{"a", StavModelu::pozastaveno(10, 1000)}, {"b", StavModelu::chybou(chybaB, 0)}},
         {{F::chyba, chybaB}, 10, 1500, {}}},
        {"the earlier error is shown",
         {{"a", StavModelu::chybou(chybaA, 0)}, {"b", StavModelu::chybou(chybaB, 0)}},
         {{F::chyba, chybaA}, 0, 1500, {}}},
        {"paused",
         {{"a", StavModelu::pozastaveno(10, 1000)}, {"b", StavModelu::pripraven("/b")}},
         {{F::pozastaveno, {}}, 510, 1500, {}}},
        {"ready and unknown",
         {{"a", StavModelu::pripraven("/a")}},
         {{F::zjistuje, {}}, 1000, 1500, {}}},
        {"ready and missing",
         {{"a", StavModelu::pripraven("/a")}, {"b", StavModelu::chybi()}},
         {{F::chybi, {}}, 1000, 1500, {}}},
        {"all ready",
         {{"a", StavModelu::pripraven("/a")}, {"b", StavModelu::pripraven("/b")}},
         {{F::pripraven, {}}, 1500, 1500, {}}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(SouhrnModelu::z({prvni, druhy}, p.stavy), p.cekany);
    }
}

// With nothing to prepare the phase is ready, yet the share is 0.0 because the total is zero;
// readiness must be read from the phase, not from the share.
TEST(SouhrnModelu, EmptyListIsReady) {
    const SouhrnModelu souhrn = SouhrnModelu::z({}, {});
    EXPECT_EQ(souhrn.faze.druh, F::pripraven);
    EXPECT_EQ(souhrn.stazeno, 0);
    EXPECT_EQ(souhrn.celkem, 0);
    EXPECT_EQ(souhrn.podil(), 0.0);
}

}  // namespace
}  // namespace kvelo
