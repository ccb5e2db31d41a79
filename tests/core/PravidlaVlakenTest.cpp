#include "core/Hak.h"
#include "core/PravidlaVlaken.h"
#include "core/SeriovaFronta.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

namespace kvelo {
namespace {

void jenHlavni() {
    KVELO_JEN_HLAVNI_VLAKNO();
}

void mimoHlavni() {
    KVELO_MIMO_HLAVNI_VLAKNO();
}

void naVlakne(const std::function<void()>& ukol) {
    std::async(std::launch::async, ukol).get();
}

// A broken rule stops a test build at once, naming the rule and the function.
TEST(PravidlaVlaken, BrokenRulesStopTheProcessAndNameTheFunction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SeriovaFronta fronta(QStringLiteral("com.kvelo.mac.test.pravidla"));
    const auto naFronte = [&fronta] { KVELO_JEN_NA_FRONTE(fronta); };

    jenHlavni();
    naVlakne(mimoHlavni);
    fronta.sync(naFronte);

    EXPECT_DEATH(naVlakne(jenHlavni), "Thread rule broken \\(main thread only\\): .*jenHlavni");
    EXPECT_DEATH(mimoHlavni(), "Thread rule broken \\(never on the main thread\\): .*mimoHlavni");
    EXPECT_DEATH(naFronte(), "Thread rule broken \\(on its queue only\\)");
}

// Installing a callback while another thread runs the one installed before
// leaves the running one whole.
TEST(Hak, ReplacingWhileItRunsKeepsTheRunningCopy) {
    Hak<std::string()> hak;
    EXPECT_FALSE(hak);
    EXPECT_THROW(hak(), std::bad_function_call);

    std::promise<void> bezi;
    std::promise<void> pust;
    auto pustena = pust.get_future().share();
    hak = [text = std::string(64, 'a'), &bezi, pustena] {
        bezi.set_value();
        pustena.wait();
        return text;
    };
    auto vysledek = std::async(std::launch::async, [&hak] { return hak(); });
    bezi.get_future().wait();
    hak = [] { return std::string("b"); };
    pust.set_value();
    EXPECT_EQ(vysledek.get(), std::string(64, 'a'));
    EXPECT_EQ(hak(), "b");
}

}  // namespace
}  // namespace kvelo
