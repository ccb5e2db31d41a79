// The guide's real service bundle: what its steps hand to the desktop
// arrives there.

#include "app/pruvodce/SluzbyPruvodceKvelo.h"

#include "ZaznamPlochy.h"
#include "core/Nastaveni.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"
#include "store/Knihovna.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The rules step's "copy the sentence" showed its confirmation while the
// clipboard stayed as it was: the bundle brought no clipboard.
TEST(SluzbyPruvodceKvelo, ACopiedSentenceReachesTheClipboard) {
    zapojOvladac();
    test::ZaznamPlochy plocha;
    const Plocha::Nahrada nahrada(plocha);
    AppStav& app = AppStav::shared();
    const PruvodceSluzby sluzby =
        sluzbyPruvodceKvelo({app.stav(), app.ovladace().nahravani, app.ovladace().zkusebni,
                             Nastaveni::shared(), &Knihovna::shared},
                            std::make_shared<ModelPrepisuPripraven>(), [] { return std::nullopt; });
    ASSERT_TRUE(sluzby.schranka);
    sluzby.schranka(QStringLiteral("Tuhle schůzku nahrávám."));
    EXPECT_EQ(plocha.schranka, QStringLiteral("Tuhle schůzku nahrávám."));
}

}  // namespace
}  // namespace kvelo
