#include "platform/energie/ZamkySpanku.h"

#include "TestovaciDomov.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Without a system bus the list cannot be read, which is not the same as an
// empty list: detection must know it decides without WebRTC information.
TEST(ZamkySpanku, BezSystemoveSberniceNejdouPrecist) {
    const QString adresa = QStringLiteral("unix:path=") +
                           test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("sbernice")) +
                           QStringLiteral("/neni");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", adresa.toLocal8Bit());
    EXPECT_EQ(otevriZamkySpanku()->seznam(), std::nullopt);
}

}  // namespace
}  // namespace kvelo
