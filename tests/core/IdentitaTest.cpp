/*
 * Checks how the program decides whether it is the production build and where its data home lies.
 * The pure functions get identifiers as arguments; the overloads without arguments answer for the
 * running test build. The last test steers the home through an environment variable, which it
 * removes before its final check.
 */
#include "TestovaciDomov.h"
#include "core/Cesty.h"
#include "core/Identita.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvelo {
namespace {

TEST(Identita, ProductionIdentifierIsTheTrimmedInformationValue) {
    const struct {
        // No value stands for a missing entry; like a blank one it falls back to the built-in
        // identifier.
        std::optional<QString> hodnota;
        QString ocekavane;
    } pripady[] = {
        {std::nullopt, "com.kvelo.mac"},
        {"", "com.kvelo.mac"},
        {" \t  ", "com.kvelo.mac"},
        {"  com.kvelo.mac\t ", "com.kvelo.mac"},
        {"com.example.jiny", "com.example.jiny"},
        // Only spaces and tabs are trimmed: a line break is part of the value.
        {"com.kvelo.mac\n", "com.kvelo.mac\n"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.hodnota.value_or("(none)").toStdString());
        EXPECT_EQ(Identita::produkcniIDZ(p.hodnota), p.ocekavane);
    }
    EXPECT_EQ(Identita::produkcniID(), "com.kvelo.mac");
}

TEST(Identita, ProductionMeansExactlyTheProductionIdentifier) {
    const QString produkcni = "com.kvelo.mac";
    EXPECT_TRUE(Identita::jeOstra(QString("com.kvelo.mac"), produkcni));
    EXPECT_FALSE(Identita::jeOstra(std::nullopt, produkcni));
    // The comparison is exact: a longer identifier with the same beginning fails, and so does
    // different letter case below.
    EXPECT_FALSE(Identita::jeOstra(QString("com.kvelo.mac.test"), produkcni));
    EXPECT_FALSE(Identita::jeOstra(QString("COM.KVELO.MAC"), produkcni));
    // The tests run the test build, which is never production.
    EXPECT_FALSE(Identita::jeOstra());
    EXPECT_FALSE(Identita::ostryProvoz());
}

TEST(Identita, TestHomeMovesTheDataHomeOnlyWhenNotEmpty) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("domov");
    ::setenv("KVELO_TEST_DOMOV", (slozka + "/").toUtf8().constData(), 1);
    // The variable was set with a trailing slash, which must be gone, or joined paths would hold
    // two.
    EXPECT_EQ(Identita::domov(), slozka);
    EXPECT_EQ(Cesty::vychoziPrepisy(), slozka + "/Documents/Kvelo");
    ::setenv("KVELO_TEST_DOMOV", "", 1);
    // An empty variable counts as unset.
    EXPECT_EQ(Identita::domov(), Cesty::home());
    ::unsetenv("KVELO_TEST_DOMOV");
    EXPECT_EQ(Identita::domov(), test::TestovaciDomov::aktualni().domov());
}

}  // namespace
}  // namespace kvelo
