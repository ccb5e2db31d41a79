#include "detection/CteniKaret.h"

#include "Nahradni.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::NahradniProhlizece;

const QString chromeId = QStringLiteral("com.google.Chrome");

TEST(CteniKaret, StavyProhlizecu) {
    NahradniProhlizece prohlizece;
    const QString firefoxId = QStringLiteral("org.mozilla.firefox");
    EXPECT_EQ(CteniKaret::stav(chromeId, true, prohlizece), PruvodceProhlizec::Stav::nebezi);
    // A browser that is not running is reported without an attempt to read it.
    EXPECT_EQ(prohlizece.cteni, 0);
    prohlizece.bezici = {chromeId, firefoxId};
    EXPECT_EQ(CteniKaret::stav(chromeId, false, prohlizece), PruvodceProhlizec::Stav::nezjisteno);
    // Even an empty reply counts as permission; having no reply left the state undetermined.
    prohlizece.odpovedi[chromeId] = QString();
    EXPECT_EQ(CteniKaret::stav(chromeId, false, prohlizece), PruvodceProhlizec::Stav::povoleno);
    EXPECT_EQ(CteniKaret::stav(chromeId, false, prohlizece), PruvodceProhlizec::Stav::povoleno);
    // Taking the permission uses it up, though two successful checks came before.
    EXPECT_TRUE(CteniKaret::vezmiPovolene(chromeId));
    EXPECT_FALSE(CteniKaret::vezmiPovolene(chromeId));

    std::vector<QString> nainstalovane;
    for (const DetekceAplikace& a : CteniKaret::nainstalovane(prohlizece)) {
        nainstalovane.push_back(a.bundleID);
    }
    EXPECT_EQ(nainstalovane, (std::vector<QString>{chromeId, firefoxId}));
}

}  // namespace
}  // namespace kvelo
