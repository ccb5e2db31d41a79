#include "platform/sezeni/VypnutiSystemu.h"

#include <QDBusConnection>

namespace kvelo {

bool VypnutiSystemu::pripoj() {
    QDBusConnection sbernice = QDBusConnection::systemBus();
    return sbernice.isConnected() &&
           sbernice.connect(
               QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
               QStringLiteral("org.freedesktop.login1.Manager"),
               QStringLiteral("PrepareForShutdown"), this, SLOT(pripravaNaVypnuti(bool)));
}

void VypnutiSystemu::pripravaNaVypnuti(bool zacina) {
    // False follows only when a shut-down was cancelled; nothing to undo.
    if (zacina) {
        emit vypina();
    }
}

}  // namespace kvelo
