#include "platform/oznameni/Oznameni.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace kvelo::Oznameni {

bool posli(const QString& titulek, const QString& text, double limit) {
    QDBusConnection sbernice = QDBusConnection::sessionBus();
    if (!sbernice.isConnected()) {
        return false;
    }
    QDBusMessage zprava = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Application name, no notification to replace, no icon, summary, body,
    // no actions, no hints, the server's own display time.
    zprava << QStringLiteral("Kvelo") << 0U << QString() << titulek << text << QStringList()
           << QVariantMap() << -1;
    const QDBusMessage odpoved =
        sbernice.call(zprava, QDBus::Block, static_cast<int>(limit * 1000));
    return odpoved.type() == QDBusMessage::ReplyMessage;
}

}  // namespace kvelo::Oznameni
