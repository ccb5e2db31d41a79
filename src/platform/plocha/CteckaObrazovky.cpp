/*
 * Answers whether a screen reader is on by a blocking property read over the session bus, unless
 * nahrad() has set an answer. bezi() looks at that answer first, then checks that the service has
 * an owner, and only then asks it; a failure on the way ends as false.
 */
#include "platform/plocha/CteckaObrazovky.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace kvelo::CteckaObrazovky {

namespace {

std::optional<bool>& nahrada() {
    static std::optional<bool> n;
    return n;
}

// A panel asks while it comes up; a bus that hangs must not hold it.
constexpr int limitMs = 250;

}  // namespace

bool bezi() {
    if (nahrada()) {
        return *nahrada();
    }
    QDBusConnection sbernice = QDBusConnection::sessionBus();
    const QString sluzba = QStringLiteral("org.a11y.Bus");
    if (!sbernice.isConnected() || !sbernice.interface() ||
        !sbernice.interface()->isServiceRegistered(sluzba).value()) {
        return false;
    }
    QDBusMessage dotaz = QDBusMessage::createMethodCall(
        sluzba, QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    dotaz << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
    // The owner can vanish between the check above and this call; without the flag the bus could
    // then start the service.
    dotaz.setAutoStartService(false);
    const QDBusReply<QDBusVariant> odpoved = sbernice.call(dotaz, QDBus::Block, limitMs);
    return odpoved.isValid() && odpoved.value().variant().toBool();
}

void nahrad(std::optional<bool> odpoved) {
    nahrada() = odpoved;
}

}  // namespace kvelo::CteckaObrazovky
