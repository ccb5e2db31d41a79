#include "app/OknaAplikace.h"
#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"

#include "ZaznamOken.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kvelo {
namespace {

// A program entry that starts the controller without installing the
// windows fails at that start, naming the call it forgot.
TEST(OknaAplikace, StartingTheControllerWithoutWindowsNamesTheMissingCall) {
    zapojOvladac();
    OknaAplikace* predtim = nainstalujOkna(nullptr);
    try {
        AppStav::shared().spust();
        ADD_FAILURE() << "the start went on without windows";
    } catch (const std::logic_error& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(QStringLiteral("AppStav::spust")) &&
                    text.contains(QStringLiteral("kvelo::nainstalujOkna()")))
            << e.what();
    }
    nainstalujOkna(predtim);
}

// Whether the guide is open, the controllers ask the windows: a run without
// windows has no guide and goes on instead of failing.
TEST(OknaAplikace, TheGuideIsOpenOnlyWhenTheWindowsSaySo) {
    OknaAplikace* predtim = nainstalujOkna(nullptr);
    EXPECT_FALSE(pruvodceOtevreny());
    nainstalujOkna(predtim);
    test::ZaznamOken okna;
    EXPECT_FALSE(pruvodceOtevreny());
    okna.pruvodce = true;
    EXPECT_TRUE(pruvodceOtevreny());
}

}  // namespace
}  // namespace kvelo
