// The guide's real service bundle: what its steps hand to the desktop
// arrives there.

#include "app/pruvodce/SluzbyPruvodceKvelo.h"

#include "ZaznamPlochy.h"
#include "app/AppStav.h"
#include "app/ZapojOvladac.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The rules step's "copy the sentence" showed its confirmation while the
// clipboard stayed as it was: the bundle brought no clipboard.
TEST(SluzbyPruvodceKvelo, ACopiedSentenceReachesTheClipboard) {
    zapojOvladac();
    test::ZaznamPlochy plocha;
    const Plocha::Nahrada nahrada(plocha);
    const PruvodceSluzby sluzby = sluzbyPruvodceKvelo(
        AppStav::shared(), std::make_shared<ModelPrepisuPripraven>(), [] { return std::nullopt; });
    ASSERT_TRUE(sluzby.schranka);
    sluzby.schranka(QStringLiteral("Tuhle schůzku nahrávám."));
    EXPECT_EQ(plocha.schranka, QStringLiteral("Tuhle schůzku nahrávám."));
}

}  // namespace
}  // namespace kvelo
