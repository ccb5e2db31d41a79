#include "platform/instance/JedinaInstance.h"

#include "core/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace kvelo {

namespace {

// The bus name goes when its owner's connection closes, however the process
// ended, so a crashed copy never blocks the next start.
class InstanceNaSbernici final : public JedinaInstance {
public:
    InstanceNaSbernici(QDBusConnection sbernice, QString nazev)
        : sbernice_(std::move(sbernice)), nazev_(std::move(nazev)) {}

    bool zaber() override {
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> odpoved =
            sbernice_.interface()->registerService(nazev_,
                                                   QDBusConnectionInterface::DontQueueService,
                                                   QDBusConnectionInterface::DontAllowReplacement);
        if (!odpoved.isValid()) {
            log(QStringLiteral("Jméno ") + nazev_ +
                QStringLiteral(" na sběrnici sezení nejde zabrat (") + odpoved.error().message() +
                QStringLiteral("), běžím bez kontroly jediné instance"));
            return true;
        }
        return odpoved.value() == QDBusConnectionInterface::ServiceRegistered;
    }

private:
    QDBusConnection sbernice_;
    QString nazev_;
};

// QLockFile tells a lock left by a process that no longer runs from a live
// one by the process identifier it wrote.
class InstanceSeZamkem final : public JedinaInstance {
public:
    explicit InstanceSeZamkem(const QString& soubor) : zamek_(soubor) {
        // A running copy holds the lock for days: only a dead owner makes it
        // stale, never its age.
        zamek_.setStaleLockTime(0);
    }

    bool zaber() override {
        if (zamek_.isLocked() || zamek_.tryLock(0)) {
            return true;
        }
        if (zamek_.error() == QLockFile::LockFailedError) {
            return false;
        }
        log(
            QStringLiteral("Zámek jediné instance nejde založit, běžím bez kontroly jediné "
                           "instance"));
        return true;
    }

private:
    QLockFile zamek_;
};

}  // namespace

std::unique_ptr<JedinaInstance> otevriJedinouInstanci(const QString& identifikator) {
    QDBusConnection sbernice = QDBusConnection::sessionBus();
    if (sbernice.isConnected() && sbernice.interface() != nullptr) {
        return std::make_unique<InstanceNaSbernici>(sbernice, identifikator);
    }
    const QString slozka = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return std::make_unique<InstanceSeZamkem>(
        QDir(slozka).filePath(identifikator + QStringLiteral(".lock")));
}

}  // namespace kvelo
