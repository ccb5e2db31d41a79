#include "store/SkladChyba.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kvelo {
namespace {

// A failed comparison shows texts as text and an error by its message,
// not as the bytes of their characters.
TEST(VypisHodnot, TextsAndErrorsShowAsText) {
    EXPECT_EQ(testing::PrintToString(QStringLiteral("Porada č. 2")), "\"Porada č. 2\"");
    EXPECT_EQ(testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("b")}),
              "[\"a\", \"b\"]");
    EXPECT_EQ(testing::PrintToString(std::optional(QStringLiteral("x"))), "(\"x\")");
    const SkladChyba chyba(SkladChyba::Druh::zapis, QStringLiteral("disk je plný"));
    EXPECT_EQ(testing::PrintToString(chyba), "chyba \"" + std::string(chyba.what()) + "\"");
}

}  // namespace
}  // namespace kvelo
