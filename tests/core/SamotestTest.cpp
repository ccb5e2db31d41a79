/*
 * Checks how failed checks are collected and how values are printed as text. The first test counts
 * how often a message is built; the second compares printed numbers, lists and optionals with
 * exact texts, so a change in spacing, quotes or digits fails it.
 */
#include "core/Samotest.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(Samotest, KontrolaStaviZpravuJenPriSelhani) {
    Kontroly k;
    int sestaveno = 0;
    // Counts its own calls, which tells a message built and thrown away from one never built.
    const auto zprava = [&] {
        ++sestaveno;
        return QStringLiteral("hodnota 5");
    };
    k.over(true, zprava);
    EXPECT_EQ(sestaveno, 0);
    k.over(false, QStringLiteral("první"));
    k.over(false, zprava);
    k.over(true, QStringLiteral("nikdy"));
    EXPECT_EQ(sestaveno, 1);
    // Failures stand in the order of the calls, whether the message came as text or from a
    // callable; passed checks leave no entry.
    EXPECT_EQ(k.selhani(), (QStringList{QStringLiteral("první"), QStringLiteral("hodnota 5")}));
}

TEST(Samotest, TiskHodnot) {
    const struct {
        double cislo;
        const char* text;
    } cisla[] = {{6, "6.0"},
                 {0.42, "0.42"},
                 {3725, "3725.0"},
                 {-2, "-2.0"},
                 {0.1 + 0.2, "0.30000000000000004"}};
    // Whole numbers keep ".0", and 0.1 + 0.2 needs all 17 digits to differ from 0.3.
    for (const auto& c : cisla) {
        EXPECT_EQ(SamotestHodnota::cislo(c.cislo), QString::fromUtf8(c.text));
    }
    // A single-precision value in its own shortest form, not the double it
    // widens to.
    const struct {
        float cislo;
        const char* text;
    } cislaFloat[] = {{0.35355338F, "0.35355338"}, {10.0F, "10.0"}, {0.1F, "0.1"}};
    // 0.1F widens to about 0.10000000149, so printing it as a double could not give "0.1".
    for (const auto& c : cislaFloat) {
        EXPECT_EQ(SamotestHodnota::cisloFloat(c.cislo), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(SamotestHodnota::seznam({}), QStringLiteral("[]"));
    EXPECT_EQ(SamotestHodnota::seznam({QStringLiteral("Já"), QStringLiteral("Ostatní")}),
              QStringLiteral("[\"Já\", \"Ostatní\"]"));
    EXPECT_EQ(SamotestHodnota::seznamCisel({}), QStringLiteral("[]"));
    EXPECT_EQ(SamotestHodnota::seznamCisel({81.5, 90}), QStringLiteral("[81.5, 90.0]"));
    EXPECT_EQ(SamotestHodnota::volitelny(QStringLiteral("x")), QStringLiteral("Optional(\"x\")"));
    EXPECT_EQ(SamotestHodnota::volitelny(std::nullopt), QStringLiteral("nil"));
    EXPECT_EQ(SamotestHodnota::volitelnySeznam(QStringList{QStringLiteral("a")}),
              QStringLiteral("Optional([\"a\"])"));
    EXPECT_EQ(SamotestHodnota::volitelnySeznam(std::nullopt), QStringLiteral("nil"));
}

}  // namespace
}  // namespace kvelo
