#include "platform/oznameni/Oznameni.h"

#include "Cekani.h"
#include "SoukromaSbernice.h"
#include "TestovaciServerOznameni.h"

#include <QDBusConnection>
#include <QJsonArray>
#include <QObject>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Records the ActionInvoked signals a desktop sends when a notice is clicked.
class Kliknuti final : public QObject {
    Q_OBJECT

public:
    QList<std::pair<quint32, QString>> prijata;

public slots:
    void prijmi(quint32 cislo, const QString& akce) { prijata.append({cislo, akce}); }
};

// The check answers only when a notification server owns the name.
TEST(Oznameni, ServerOdpovidaOnlyWithAServer) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi()) << sbernice.chyba().toStdString();
    EXPECT_FALSE(Oznameni::serverOdpovida());
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    EXPECT_TRUE(Oznameni::serverOdpovida());
}

// A notice posted by a process about to end is taken by the server before
// the call returns, and without a server the caller learns it was not.
TEST(Oznameni, ZverejniAPockejSaysWhetherTheServerTookIt) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi()) << sbernice.chyba().toStdString();
    EXPECT_FALSE(Oznameni::zverejniAPockej(QStringLiteral("Kvelo"), QStringLiteral("Titulek"),
                                           QStringLiteral("Text"), 5000));
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    EXPECT_TRUE(Oznameni::zverejniAPockej(QStringLiteral("Kvelo"), QStringLiteral("Titulek"),
                                          QStringLiteral("Text <b>"), 5000));
    const QList<QJsonObject> z = server.zaznamy();
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0][QStringLiteral("summary")].toString(), QStringLiteral("Titulek"));
    EXPECT_EQ(z[0][QStringLiteral("body")].toString(), QStringLiteral("Text &lt;b&gt;"));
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

    // A click as the desktop reports it.
    Kliknuti kliknuti;
    QDBusConnection posluchac =
        QDBusConnection::connectToBus(sbernice.adresa(), QStringLiteral("test-kliknuti"));
    ASSERT_TRUE(posluchac.connect(QString(), QStringLiteral("/org/freedesktop/Notifications"),
                                  QStringLiteral("org.freedesktop.Notifications"),
                                  QStringLiteral("ActionInvoked"), &kliknuti,
                                  SLOT(prijmi(quint32, QString))));
    EXPECT_TRUE(server.klikni(cislo));
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return !kliknuti.prijata.isEmpty(); }));
    EXPECT_EQ(kliknuti.prijata.value(0), std::make_pair(cislo, QStringLiteral("default")));
    QDBusConnection::disconnectFromBus(QStringLiteral("test-kliknuti"));
}

// A server may report a click on a notice before its answer with the
// notice's number has been read: the click still opens the notice's
// transcript, and a click on someone else's notice opens nothing.
TEST(Oznameni, AClickBeforeTheServerAnswersStillCounts) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi()) << sbernice.chyba().toStdString();
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    QList<std::optional<QString>> kliknuto;
    Oznameni::priKliknuti([&](const std::optional<QString>& id) { kliknuto.append(id); });
    const auto bezPosluchace = qScopeGuard([] { Oznameni::priKliknuti({}); });

    ASSERT_TRUE(server.klikejPredOdpovedi());
    Oznameni::zverejni(QStringLiteral("Kvelo"), QStringLiteral("Přepis hotový"),
                       QStringLiteral("Porada"), QStringLiteral("20261101-090000"));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !kliknuto.isEmpty(); }));
    EXPECT_EQ(kliknuto.value(0), QStringLiteral("20261101-090000"));

    const auto cislo = quint32(server.zaznamy().constLast()[QStringLiteral("id")].toInt());
    EXPECT_TRUE(server.klikni(cislo + 1));
    EXPECT_TRUE(server.klikni(cislo));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return kliknuto.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(kliknuto.size(), 2);
}

// Servers read the body as markup: a meeting's name in it shows as it is and
// loads nothing. The title is plain text to them and goes as it is.
TEST(Oznameni, TheBodyGoesEscaped) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi()) << sbernice.chyba().toStdString();
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();

    const QString text = QStringLiteral("Porada <img src=/dev/zero> & <b>\"výbor\"</b>");
    Oznameni::zverejni(QStringLiteral("Kvelo"), text, text, std::nullopt);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return server.zaznamy().size() == 1; }));
    const QJsonObject z = server.zaznamy().first();
    EXPECT_EQ(z[QStringLiteral("body")].toString(),
              QStringLiteral(
                  "Porada &lt;img src=/dev/zero&gt; &amp; &lt;b&gt;&quot;výbor&quot;&lt;/b&gt;"));
    EXPECT_EQ(z[QStringLiteral("summary")].toString(), text);
}

// Every notice names the application's desktop entry and icon, so the
// desktop groups them and offers their settings; the same warning posted
// again replaces the one before instead of piling up, while other warnings
// and notices of transcripts each stay.
TEST(Oznameni, TheSameWarningReplacesItsPreviousNotice) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi()) << sbernice.chyba().toStdString();
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    const QString titulek = QStringLiteral("Nahrávání má problém");
    const QString k = QStringLiteral("Kvelo");
    const auto posli = [&](const QString& t, const QString& text, const std::optional<QString>& id,
                           qsizetype n) {
        Oznameni::zverejni(k, t, text, id);
        // Each waits for the server's number of the one before.
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return server.zaznamy().size() == n; }));
        QCoreApplication::processEvents();
    };
    posli(titulek, QStringLiteral("Mikrofon ztichl."), std::nullopt, 1);
    posli(titulek, QStringLiteral("Mikrofon ztichl."), std::nullopt, 2);
    posli(titulek, QStringLiteral("Ze zvuku počítače nic nejde."), std::nullopt, 3);
    posli(titulek, QStringLiteral("Mikrofon ztichl."), std::nullopt, 4);
    posli(QStringLiteral("Přepis hotový"), QStringLiteral("Porada"), QStringLiteral("a"), 5);
    posli(QStringLiteral("Přepis hotový"), QStringLiteral("Porada"), QStringLiteral("b"), 6);

    const QList<QJsonObject> z = server.zaznamy();
    const auto nahrazuje = [&](int i) { return z[i][QStringLiteral("replaces_id")].toInt(); };
    const auto cislo = [&](int i) { return z[i][QStringLiteral("id")].toInt(); };
    EXPECT_EQ(nahrazuje(0), 0);
    EXPECT_EQ(nahrazuje(1), cislo(0));
    EXPECT_EQ(nahrazuje(2), 0);
    EXPECT_EQ(nahrazuje(3), cislo(1));
    EXPECT_EQ(nahrazuje(4), 0);
    EXPECT_EQ(nahrazuje(5), 0);
    for (const QJsonObject& o : z) {
        EXPECT_EQ(o[QStringLiteral("hints")][QStringLiteral("desktop-entry")].toString(),
                  QStringLiteral("kvelo"));
        EXPECT_EQ(o[QStringLiteral("app_icon")].toString(), QStringLiteral("kvelo"));
    }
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

#include "OznameniTest.moc"
