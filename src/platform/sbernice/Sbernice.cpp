/*
 * Gives a session bus connection named after its purpose and the bus address, so a later call with
 * the same two shares it while it is connected.
 */
#include "platform/sbernice/Sbernice.h"

#include <QFileInfo>

namespace kvelo {

QDBusConnection relacniSbernice(const QString& ucel) {
    QString adresa = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (adresa.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"))) {
            adresa = QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
        }
    }
    const QString jmeno = ucel + QLatin1Char(' ') + adresa;
    QDBusConnection spojeni(jmeno);
    if (spojeni.isConnected() || adresa.isEmpty()) {
        return spojeni;
    }
    // connectToBus would hand back a dead connection still registered under this name, so the name
    // is freed first.
    QDBusConnection::disconnectFromBus(jmeno);
    return QDBusConnection::connectToBus(adresa, jmeno);
}

}  // namespace kvelo
