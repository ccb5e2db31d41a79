#include "app/OvladacListy.h"

#include "Cekani.h"
#include "ZaznamOken.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace kvelo {
namespace {

// Starting Kvelo again brings back the popover unless the library was asked
// for; the library does not open over the open guide, which stays in front.
TEST(OvladacListy, ASecondStartOpensThePopoverOrTheLibraryButNotOverTheGuide) {
    struct Pripad {
        bool knihovna;
        bool pruvodce;
        int popovery;
        QStringList okna;
    };
    const Pripad pripady[] = {
        {false, false, 1, {}},
        {false, true, 1, {}},
        {true, false, 0, {QStringLiteral("knihovna")}},
        {true, true, 0, {}},
    };
    for (const Pripad& p : pripady) {
        test::ZaznamOken okna;
        okna.pruvodce = p.pruvodce;
        int popovery = 0;
        OvladacListy lista([&popovery](bool) { ++popovery; });
        lista.znovuSpusteno(p.knihovna);
        EXPECT_EQ(popovery, p.popovery) << p.knihovna << p.pruvodce;
        EXPECT_EQ(okna.zaznam, p.okna) << p.knihovna << p.pruvodce;
    }
}

// Without a tray item the popover is the only way in: it opens by itself
// once the launch sequence has run, not during it, and leaves the keyboard
// to the guide that opened in it; with a tray item it waits for the click.
TEST(OvladacListy, WithoutATrayItemThePopoverOpensAfterTheLaunch) {
    for (const bool pruvodce : {false, true}) {
        test::ZaznamOken okna;
        okna.pruvodce = pruvodce;
        std::vector<bool> popovery;
        OvladacListy bezListy([&popovery](bool aktivovat) { popovery.push_back(aktivovat); });
        bezListy.priStartu(false);
        EXPECT_TRUE(popovery.empty());
        EXPECT_TRUE(test::dockejSUdalostmi([&popovery] { return popovery.size() == 1; }));
        EXPECT_EQ(popovery, std::vector<bool>{!pruvodce}) << pruvodce;
    }

    int sListou = 0;
    OvladacListy lista([&sListou](bool) { ++sListou; });
    lista.priStartu(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(sListou, 0);
}

}  // namespace
}  // namespace kvelo
