#include "platform/energie/ZamkySpanku.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QList>

namespace kvelo {

namespace {

// ListInhibitors answers a(ssssuu): what, who, why, mode, uid, pid.
struct Inhibitor {
    QString co, kdo, proc, rezim;
    quint32 uid = 0;
    quint32 pid = 0;
};

const QDBusArgument& operator>>(const QDBusArgument& a, Inhibitor& i) {
    a.beginStructure();
    a >> i.co >> i.kdo >> i.proc >> i.rezim >> i.uid >> i.pid;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const Inhibitor& i) {
    a.beginStructure();
    a << i.co << i.kdo << i.proc << i.rezim << i.uid << i.pid;
    a.endStructure();
    return a;
}

}  // namespace
}  // namespace kvelo

Q_DECLARE_METATYPE(kvelo::Inhibitor)

namespace kvelo {

namespace {

// The query runs on the detection queue every 1.5 s while a call may be
// going on, so a bus that does not answer must not hold it up for long.
constexpr int limitSeznamuMs = 500;

class SeznamZamkuLogind final : public ZamkySpanku {
public:
    std::optional<std::vector<ZamekSpanku>> seznam() override {
        static const bool zaregistrovano = [] {
            qDBusRegisterMetaType<Inhibitor>();
            qDBusRegisterMetaType<QList<Inhibitor>>();
            return true;
        }();
        static_cast<void>(zaregistrovano);
        QDBusConnection sbernice = QDBusConnection::systemBus();
        if (!sbernice.isConnected()) {
            return std::nullopt;
        }
        const QDBusMessage dotaz = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"));
        const QDBusMessage odpoved = sbernice.call(dotaz, QDBus::Block, limitSeznamuMs);
        if (odpoved.type() != QDBusMessage::ReplyMessage || odpoved.arguments().size() != 1 ||
            !odpoved.arguments().first().canConvert<QDBusArgument>()) {
            return std::nullopt;
        }
        const QDBusArgument argument = odpoved.arguments().first().value<QDBusArgument>();
        if (argument.currentSignature() != QLatin1String("a(ssssuu)")) {
            return std::nullopt;
        }
        QList<Inhibitor> inhibitory;
        argument >> inhibitory;
        std::vector<ZamekSpanku> vysledek;
        vysledek.reserve(static_cast<size_t>(inhibitory.size()));
        for (const Inhibitor& i : inhibitory) {
            vysledek.push_back({static_cast<qint32>(i.pid), i.kdo, i.proc});
        }
        return vysledek;
    }
};

}  // namespace

std::unique_ptr<ZamkySpanku> otevriZamkySpanku() {
    return std::make_unique<SeznamZamkuLogind>();
}

}  // namespace kvelo
