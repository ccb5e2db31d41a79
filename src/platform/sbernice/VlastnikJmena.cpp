#include "platform/sbernice/VlastnikJmena.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace kvelo {

std::optional<VlastnikJmena> vlastnikJmena(const QString& jmeno) {
    QDBusConnection sbernice = QDBusConnection::sessionBus();
    if (!sbernice.isConnected()) {
        return std::nullopt;
    }
    QDBusConnectionInterface* rozhrani = sbernice.interface();
    const QDBusReply<QString> unikatni = rozhrani->serviceOwner(jmeno);
    if (!unikatni.isValid() || unikatni.value().isEmpty()) {
        return std::nullopt;
    }
    // Asked by the unique name, so both answers are about the same
    // connection even when the well-known name changes hands meanwhile.
    const QDBusReply<uint> uid = rozhrani->serviceUid(unikatni.value());
    const QDBusReply<uint> pid = rozhrani->servicePid(unikatni.value());
    if (!uid.isValid() || !pid.isValid() || pid.value() == 0) {
        return std::nullopt;
    }
    return VlastnikJmena{unikatni.value(), uid.value(), static_cast<qint32>(pid.value())};
}

}  // namespace kvelo
