#include "app/Rizeni.h"
#include "main/AppDelegate.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

constexpr std::uint32_t kod(const char (&c)[5]) {
    return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
           (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

// The X11 session's end gives the reasons of a log-out, which the quit rule
// counts as the system's.
TEST(AppDelegate, KonecSezeniJeOdhlaseni) {
    const struct {
        bool smiSeZeptat;
        std::uint32_t duvod;
    } pripady[] = {{true, kod("logo")}, {false, kod("rlgo")}};
    for (const auto& p : pripady) {
        EXPECT_EQ(duvodKonceSezeni(p.smiSeZeptat), p.duvod) << p.smiSeZeptat;
        EXPECT_TRUE(Rizeni::ukonceniSystemem(duvodKonceSezeni(p.smiSeZeptat)));
    }
}

}  // namespace
}  // namespace kvelo
