/*
 * Checks that Paralelne::pro calls the function once for each index below the count, zero
 * included, and that an exception from one piece reaches the caller after the others have stopped.
 */
#include "core/Paralelne.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace kvelo {
namespace {

TEST(Paralelne, EveryPieceRunsExactlyOnceWhateverTheCount) {
    for (const std::size_t pocet : {0u, 1u, 7u, 8u, 9u, 1000u}) {
        SCOPED_TRACE(pocet);
        // Atomic counters, because pieces may run on several threads at once.
        std::vector<std::atomic<int>> behy(pocet);
        Paralelne::pro(pocet, [&](std::size_t i) { ++behy[i]; });
        for (std::size_t i = 0; i < pocet; ++i) {
            EXPECT_EQ(behy[i].load(), 1) << i;
        }
    }
}

TEST(Paralelne, FirstFailureComesBackAfterEveryThreadStopped) {
    std::atomic<int> bezi{0};
    EXPECT_THROW(Paralelne::pro(1000,
                                [&](std::size_t i) {
                                    ++bezi;
                                    // The count goes down before the throw too; otherwise the
                                    // final check would find 1.
                                    if (i == 100) {
                                        --bezi;
                                        throw std::runtime_error("kus 100");
                                    }
                                    --bezi;
                                }),
                 std::runtime_error);
    // Nothing still runs once the call has returned.
    EXPECT_EQ(bezi.load(), 0);
}

}  // namespace
}  // namespace kvelo
