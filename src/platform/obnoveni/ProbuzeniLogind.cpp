/*
 * Relays logind's sleep signal from the system bus as uspani() and obnoveno(). The caller gets an
 * object only once the subscription has succeeded.
 */
#include "platform/obnoveni/ZdrojObnoveni.h"

#include <QDBusConnection>

namespace kvelo {
namespace {

// Receives logind's PrepareForSleep: true before the sleep, false when it is
// over.
class ProbuzeniLogind final : public ZdrojObnoveni {
    Q_OBJECT

public slots:
    void pripravaNaSpanek(bool usina) {
        if (usina) {
            emit uspani();
        } else {
            emit obnoveno();
        }
    }
};

}  // namespace

std::unique_ptr<ZdrojObnoveni> probuzeniLogind() {
    QDBusConnection sbernice = QDBusConnection::systemBus();
    if (!sbernice.isConnected()) {
        return nullptr;
    }
    auto zdroj = std::make_unique<ProbuzeniLogind>();
    // The slot is looked up by its string at run time, so its name and bool parameter must stay in
    // step with the declaration above.
    if (!sbernice.connect(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
            zdroj.get(), SLOT(pripravaNaSpanek(bool)))) {
        return nullptr;
    }
    return zdroj;
}

}  // namespace kvelo

#include "ProbuzeniLogind.moc"
