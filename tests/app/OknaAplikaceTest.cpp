#include "app/AppStav.h"
#include "app/OknaAplikace.h"
#include "app/ZapojOvladac.h"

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

}  // namespace
}  // namespace kvelo
