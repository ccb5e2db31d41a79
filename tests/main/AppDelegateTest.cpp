#include "OdpovediDialogu.h"
#include "TestovaciLog.h"

#include "app/AppStav.h"
#include "app/Rizeni.h"
#include "app/ZapojOvladac.h"
#include "main/AppDelegate.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

constexpr std::uint32_t kod(const char (&c)[5]) {
    return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
           (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

// Quitting while recording asks: Return stops, Escape goes on recording,
// and going on cancels the quit. The system's shut-down
// asks nothing and stops the recording; without a recording nothing is
// asked.
TEST(AppDelegate, OtazkaPriUkonceniBehemNahravani) {
    zapojOvladac();
    ZverejnenyStav& stav = AppStav::shared().stav();
    test::OdpovediDialogu dialogy;
    dialogy.odpoved = 1;
    const Dialogy::Nahrada nahrada(dialogy);
    AppDelegate delegat;
    Seance seance;
    seance.id = QStringLiteral("20250102-100000");
    stav.setSeance(seance);
    const test::TestovaciLog log;

    EXPECT_FALSE(delegat.ukoncit());
    ASSERT_EQ(dialogy.otazky.size(), 1);
    const test::OdpovediDialogu::Dotaz& dotaz = dialogy.otazky[0];
    EXPECT_EQ(dotaz.titulek, QStringLiteral("Probíhá nahrávání. Zastavit a\u00A0ukončit?"));
    EXPECT_EQ(dotaz.tlacitka, QStringList({QStringLiteral("Zastavit a\u00A0ukončit"),
                                           QStringLiteral("Nahrávat dál")}));
    EXPECT_TRUE(dotaz.varovani);
    EXPECT_EQ(dotaz.vychozi, 0);
    EXPECT_EQ(dotaz.zruseni, 1);
    EXPECT_FALSE(log.nove().contains(QStringLiteral("Ukončení během nahrávání")));

    EXPECT_TRUE(delegat.ukoncit(kod("shut")));
    EXPECT_EQ(dialogy.otazky.size(), 1);
    EXPECT_TRUE(
        log.nove().contains(QStringLiteral("Ukončení během nahrávání: zastavuji a ukládám")));

    stav.setSeance(std::nullopt);
    EXPECT_TRUE(delegat.ukoncit());
    EXPECT_EQ(dialogy.otazky.size(), 1);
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
