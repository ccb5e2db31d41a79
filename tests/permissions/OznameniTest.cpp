#include "platform/oznameni/Oznameni.h"

#include "Cekani.h"
#include "SoukromaSbernice.h"
#include "TestovaciServerOznameni.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The check answers only when a notification server owns the name.
TEST(Oznameni, ServerOdpovidaOnlyWithAServer) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi()) << sbernice.chyba().toStdString();
    EXPECT_FALSE(Oznameni::serverOdpovida());
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    EXPECT_TRUE(Oznameni::serverOdpovida());
}

// A notice reaches the server with its title, text, the default action and
// the transcript it opens; the number the server gave it leads back to
// that transcript.
TEST(Oznameni, ZverejniPostsToTheServer) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi()) << sbernice.chyba().toStdString();
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();

    Oznameni::zverejni(QStringLiteral("Kvelo"), QStringLiteral("Přepis hotový"),
                       QStringLiteral("Porada, 3 min"), QStringLiteral("20261101-090000"));
    Oznameni::zverejni(QStringLiteral("Kvelo"), QStringLiteral("Bez přepisu"), QString(),
                       std::nullopt);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return server.zaznamy().size() == 2; }));
    const QList<QJsonObject> z = server.zaznamy();
    EXPECT_EQ(z[0][QStringLiteral("summary")].toString(), QStringLiteral("Přepis hotový"));
    EXPECT_EQ(z[0][QStringLiteral("body")].toString(), QStringLiteral("Porada, 3 min"));
    EXPECT_EQ(z[0][QStringLiteral("app_name")].toString(), QStringLiteral("Kvelo"));
    EXPECT_EQ(z[0][QStringLiteral("actions")].toArray().first().toString(),
              QStringLiteral("default"));
    EXPECT_EQ(z[0][QStringLiteral("hints")][QStringLiteral("x-kvelo-id")].toString(),
              QStringLiteral("20261101-090000"));
    EXPECT_FALSE(z[1][QStringLiteral("hints")].toObject().contains(QStringLiteral("x-kvelo-id")));

    const auto cislo = quint32(z[0][QStringLiteral("id")].toInt());
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return Oznameni::idPrepisu(cislo).has_value(); }));
    EXPECT_EQ(Oznameni::idPrepisu(cislo), QStringLiteral("20261101-090000"));
    EXPECT_EQ(Oznameni::idPrepisu(quint32(z[1][QStringLiteral("id")].toInt())), std::nullopt);
    EXPECT_TRUE(server.klikni(cislo));
}

// Without a bus, or with a bus and no server, a notice is dropped quietly.
TEST(Oznameni, NoBusNoServerNoFailure) {
    {
        test::SoukromaSbernice sbernice;
        ASSERT_TRUE(sbernice.bezi());
        Oznameni::zverejni(QStringLiteral("Kvelo"), QStringLiteral("T"), QStringLiteral("X"),
                           QStringLiteral("id"));
        QCoreApplication::processEvents();
    }
    const QByteArray puvodni = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kvelo/bus");
    EXPECT_FALSE(Oznameni::serverOdpovida());
    Oznameni::zverejni(QStringLiteral("Kvelo"), QStringLiteral("T"), QStringLiteral("X"),
                       std::nullopt);
    qputenv("DBUS_SESSION_BUS_ADDRESS", puvodni);
}

}  // namespace
}  // namespace kvelo
