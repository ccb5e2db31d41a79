#include "detection/DetekceSkripty.h"

#include "detection/CteniKaret.h"

#include "Cekani.h"
#include "LogTestu.h"
#include "Nahradni.h"
#include "TestovaciHodiny.h"

#include <gtest/gtest.h>

#include <future>

namespace kvelo {
namespace {

using test::NahradniProhlizece;

const QString chromeId = QStringLiteral("com.google.Chrome");

DetekceAplikace aplikace(const char* id) {
    return *DetekceKatalog::najdi(QString::fromUtf8(id));
}

TEST(DetekceSkripty, PrecteKartyAZakazeProhlizecKteryNeodpovedel) {
    NahradniProhlizece prohlizece;
    DetekceSkripty skripty(prohlizece);

    EXPECT_EQ(skripty.karty(aplikace("us.zoom.xos")), std::nullopt);
    EXPECT_EQ(skripty.karty(aplikace("com.google.Chrome")), std::nullopt);
    EXPECT_EQ(prohlizece.cteni, 0) << "neběžící prohlížeč se nečte";

    prohlizece.bezici = {chromeId};
    prohlizece.odpovedi[chromeId] =
        QStringLiteral("A\thttps://meet.google.com/abc-defg-hij\tMeet\n");
    EXPECT_EQ(skripty.karty(aplikace("com.google.Chrome")), prohlizece.odpovedi[chromeId]);

    // No answer bars the browser, silently, until it is found readable again.
    prohlizece.odpovedi[chromeId] = std::nullopt;
    EXPECT_EQ(skripty.karty(aplikace("com.google.Chrome")), std::nullopt);
    prohlizece.odpovedi[chromeId] = QStringLiteral("A\thttps://a.example/\tA\n");
    EXPECT_EQ(skripty.karty(aplikace("com.google.Chrome")), std::nullopt);
    EXPECT_EQ(prohlizece.cteni, 2);

    EXPECT_EQ(CteniKaret::stav(chromeId, false, prohlizece), PruvodceProhlizec::Stav::povoleno);
    EXPECT_EQ(skripty.karty(aplikace("com.google.Chrome")), prohlizece.odpovedi[chromeId]);
    EXPECT_FALSE(CteniKaret::vezmiPovolene(chromeId));
}

// The log line names how the tabs were read, Firefox's session file or a
// Chromium-family browser's DevTools endpoint.
TEST(DetekceSkripty, ChybaSeZalogujeAProhlizecZakaze) {
    const std::pair<const char*, const char*> pripady[] = {
        {"com.google.Chrome",
         "Detekce: čtení karet prohlížeče Google Chrome přes DevTools selhalo (0 prohlížeč "
         "neodpovídá), už ho nezkouším"},
        {"org.mozilla.firefox",
         "Detekce: čtení karet prohlížeče Firefox ze souboru relace selhalo (0 prohlížeč "
         "neodpovídá), už ho nezkouším"},
    };
    for (const auto& [id, radek] : pripady) {
        SCOPED_TRACE(id);
        NahradniProhlizece prohlizece;
        DetekceSkripty skripty(prohlizece);
        prohlizece.bezici = {QString::fromUtf8(id)};
        prohlizece.selze = {QString::fromUtf8(id)};
        const test::LogTestu log;
        EXPECT_EQ(skripty.karty(aplikace(id)), std::nullopt);
        const QString nove = log.novy();
        EXPECT_TRUE(nove.contains(QString::fromUtf8(radek))) << nove.toStdString();
        EXPECT_FALSE(nove.contains(QStringLiteral("AppleScript")));
        prohlizece.selze.clear();
        EXPECT_EQ(skripty.karty(aplikace(id)), std::nullopt);
        EXPECT_EQ(prohlizece.cteni, 1);
    }
}

// A browser that does not answer keeps the caller 2 s at most; meanwhile no
// other reading starts; a reading that never ends is given up after the hard
// limit.
TEST(DetekceSkripty, CasovyLimitAJednoCteniNaraz) {
    test::TestovaciHodiny hodiny;
    const test::LogTestu log;
    // Outlives the test: the stuck reading still runs in it after the runner
    // has gone.
    static NahradniProhlizece& prohlizece = *new NahradniProhlizece;
    const QString firefoxId = QStringLiteral("org.mozilla.firefox");
    prohlizece.bezici = {chromeId, firefoxId};
    prohlizece.visi = {chromeId};
    prohlizece.odpovedi[firefoxId] = QStringLiteral("A\thttps://b.example/\tB\n");
    {
        DetekceSkripty skripty(prohlizece);
        auto cekani = std::async(std::launch::async,
                                 [&] { return skripty.karty(aplikace("com.google.Chrome")); });
        ASSERT_TRUE(test::dockej([&] {
            std::lock_guard z(prohlizece.zamek);
            return prohlizece.cteni == 1;
        }));
        EXPECT_EQ(cekani.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        hodiny.posun(1.9);
        EXPECT_EQ(cekani.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        hodiny.posun(0.1);
        EXPECT_EQ(cekani.get(), std::nullopt);
        EXPECT_TRUE(log.novy().contains(QStringLiteral(
            "Detekce: čtení karet prohlížeče Google Chrome přes DevTools neskončilo do 2 s, beru "
            "výchozí popis")));

        EXPECT_EQ(skripty.karty(aplikace("org.mozilla.firefox")), std::nullopt);

        hodiny.posun(DetekceSkripty::tvrdyLimit);
        EXPECT_EQ(skripty.karty(aplikace("org.mozilla.firefox")), prohlizece.odpovedi[firefoxId]);
        EXPECT_EQ(skripty.karty(aplikace("com.google.Chrome")), std::nullopt);
        EXPECT_EQ(prohlizece.cteni, 2);
    }
    // The runner is gone; the stuck reading ends later without harm.
    prohlizece.pust(chromeId);
}

}  // namespace
}  // namespace kvelo
