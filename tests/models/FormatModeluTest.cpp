/*
 * Checks how a number of seconds left becomes Czech text.
 */
#include "models/FormatModelu.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(FormatModelu, TimeLeftRoundsUpToWholeMinutes) {
    // From a minute up, a started minute counts whole: 3601 s is 61 minutes, so 1 h 1 min, and
    // 3599 s becomes a plain 1 h.
    const std::pair<double, const char*> pripady[] = {
        {0.0, "méně než minuta"},
        {59.9, "méně než minuta"},
        {60.0, "1\u00A0min"},
        {61.0, "2\u00A0min"},
        {3599.0, "1\u00A0h"},
        {3600.0, "1\u00A0h"},
        {3601.0, "1\u00A0h 1\u00A0min"},
        {7500.0, "2\u00A0h 5\u00A0min"},
    };
    for (const auto& [sekundy, text] : pripady) {
        SCOPED_TRACE(sekundy);
        EXPECT_EQ(FormatModelu::cas(sekundy), QString::fromUtf8(text));
    }
}

}  // namespace
}  // namespace kvelo
