#include "platform/instance/JedinaInstance.h"

#include "core/Cesty.h"
#include "core/Log.h"
#include "core/SoukromaSlozka.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

namespace kvelo {

namespace {

const QString cestaZadosti = QStringLiteral("/com/kvelo/Aplikace");
const QString rozhraniZadosti = QStringLiteral("com.kvelo.Aplikace");
// A copy that is ending no longer answers; the start then waits for it.
constexpr int limitOdpovediMs = 3000;

// What the running copy answers on the bus to a second start.
class Zadosti final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.kvelo.Aplikace")

public:
    explicit Zadosti(std::function<void(const QString&)> ukaz) : ukaz_(std::move(ukaz)) {}

public slots:
    void Ukaz(const QString& co) {
        // The reply goes first: a window opened inside the call would keep
        // the second start waiting.
        QTimer::singleShot(0, this, [this, co] { ukaz_(co); });
    }

private:
    std::function<void(const QString&)> ukaz_;
};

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

    QString popis() const override {
        QString text = QStringLiteral("jméno ") + nazev_ + QStringLiteral(" na sběrnici sezení");
        const QDBusReply<uint> pid = sbernice_.interface()->servicePid(nazev_);
        if (pid.isValid()) {
            text += QStringLiteral(", drží ho pid %1").arg(pid.value());
        }
        return text;
    }

    bool ukazDrzitele(const QString& co) override {
        QDBusMessage volani = QDBusMessage::createMethodCall(nazev_, cestaZadosti, rozhraniZadosti,
                                                             QStringLiteral("Ukaz"));
        volani << co;
        return sbernice_.call(volani, QDBus::Block, limitOdpovediMs).type() ==
               QDBusMessage::ReplyMessage;
    }

    void prijimejZadosti(std::function<void(const QString&)> ukaz) override {
        zadosti_ = std::make_unique<Zadosti>(std::move(ukaz));
        if (!sbernice_.registerObject(cestaZadosti, zadosti_.get(),
                                      QDBusConnection::ExportAllSlots)) {
            log(QStringLiteral("Sběrnice sezení nepřijala objekt pro další starty (") +
                sbernice_.lastError().message() + QStringLiteral("), druhý start Kvelo neukáže"));
            return;
        }
        // An ending copy answers no more: a start then waits for it to go
        // and takes its place.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         zadosti_.get(), [this] { sbernice_.unregisterObject(cestaZadosti); });
    }

    ~InstanceNaSbernici() override {
        if (zadosti_) {
            sbernice_.unregisterObject(cestaZadosti);
        }
    }

private:
    QDBusConnection sbernice_;
    QString nazev_;
    std::unique_ptr<Zadosti> zadosti_;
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

    QString popis() const override {
        QString text = QStringLiteral("zámek ") + zamek_.fileName();
        qint64 pid = 0;
        if (zamek_.getLockInfo(&pid, nullptr, nullptr)) {
            text += QStringLiteral(", drží ho pid %1").arg(pid);
        }
        return text;
    }

    bool ukazDrzitele(const QString&) override { return false; }
    void prijimejZadosti(std::function<void(const QString&)>) override {}

private:
    QLockFile zamek_;
};

// The runtime folder, whose owner and mode Qt has checked, else the support
// folder, which is the user's own. Never the current folder: in a shared one
// another user could plant the lock and stop every start.
QString slozkaZamku() {
    const QString behova = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (QDir::isAbsolutePath(behova)) {
        return behova;
    }
    const QString podpora = Cesty::podpora();
    log(QStringLiteral("Běhová složka není k použití, zámek jediné instance bude ve složce ") +
        podpora);
    vytvorSoukromouSlozku(podpora);
    return podpora;
}

}  // namespace

std::unique_ptr<JedinaInstance> otevriJedinouInstanci(const QString& identifikator) {
    QDBusConnection sbernice = QDBusConnection::sessionBus();
    if (sbernice.isConnected() && sbernice.interface() != nullptr) {
        return std::make_unique<InstanceNaSbernici>(sbernice, identifikator);
    }
    return std::make_unique<InstanceSeZamkem>(slozkaZamku() + u'/' + identifikator +
                                              QStringLiteral(".lock"));
}

}  // namespace kvelo

#include "JedinaInstance.moc"
