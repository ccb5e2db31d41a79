#include "mcp/SlozenyText.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(SlozenyText, SkladaVelikostDiakritikuASirku) {
    const struct {
        const char* text;
        const char* slozeny;
    } pripady[] = {
        {"ZAŘÍZENÍ", "zarizeni"},
        {"zarizeni", "zarizeni"},
        {"Zaříze\xCC\x81ni", "zarizeni"},  // a diacritic written after its letter
        {"Ｋｌｉｅｎｔ　１", "klient 1"},  // full-width letters, space and digit
        {"Straße STRASSE", "strasse strasse"},
        {"İstanbul", "istanbul"},
        {"„Úvod“ – 😀", "„uvod“ – 😀"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(sloz(QString::fromUtf8(p.text)), QString::fromUtf8(p.slozeny));
        EXPECT_EQ(SlozenyText(QString::fromUtf8(p.text)).text(), QString::fromUtf8(p.slozeny));
    }
}

TEST(SlozenyText, PuvodniUsekPokryvaCeleZnaky) {
    // "Cafe" + a combining acute, "ß" folding to "ss", and a character
    // outside the basic plane.
    const SlozenyText t(QStringLiteral("Cafe\u0301 Maß 😀x"));
    ASSERT_EQ(t.text(), QStringLiteral("cafe mass 😀x"));
    EXPECT_EQ(t.puvodni(0, 4), (Rozsah{0, 5}));
    EXPECT_EQ(t.puvodni(6, 8), (Rozsah{7, 2}));  // "as" ends inside "ß": all of it
    EXPECT_EQ(t.puvodni(8, 9), (Rozsah{8, 1}));  // the second "s" alone
    EXPECT_EQ(t.puvodni(10, 13), (Rozsah{10, 3}));
}

}  // namespace
}  // namespace kvelo
