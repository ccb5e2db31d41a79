#include "app/OvladacAktualizaci.h"

#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The check by hand is offered only by a build that takes updates: a test
// or development build never starts one from the popover or the menu.
TEST(OvladacAktualizaci, TheCheckByHandStartsOnlyInABuildThatTakesUpdates) {
    zapojOvladac();
    AppStav& app = AppStav::shared();
    OvladacUkonceni& ukonceni = app.ovladace().ukonceni;
    EXPECT_FALSE(OvladacAktualizaci(app.stav(), ukonceni).lzeZkontrolovat());
    EXPECT_FALSE(OvladacAktualizaci(app.stav(), ukonceni, [] { return false; }).lzeZkontrolovat());
    EXPECT_TRUE(OvladacAktualizaci(app.stav(), ukonceni, [] { return true; }).lzeZkontrolovat());
}

}  // namespace
}  // namespace kvelo
