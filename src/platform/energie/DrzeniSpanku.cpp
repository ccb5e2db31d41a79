#include "platform/energie/DrzeniSpanku.h"

#include "core/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

namespace kvelo {

namespace {

// Logind's answer comes at once; a bus that hangs must not hold the start
// of a recording for long.
constexpr int limitZabraniMs = 1000;

QStringList& zaznamenane() {
    static QStringList zamky;
    return zamky;
}

class ZamekLogind final : public DrzeniSpanku {
public:
    explicit ZamekLogind(QDBusUnixFileDescriptor deskriptor) : deskriptor_(std::move(deskriptor)) {}

private:
    // Closing the last copy of the descriptor releases the inhibitor.
    QDBusUnixFileDescriptor deskriptor_;
};

class Zaznam final : public DrzeniSpanku {
public:
    explicit Zaznam(QString proc) : proc_(std::move(proc)) { zaznamenane().append(proc_); }
    ~Zaznam() override { zaznamenane().removeOne(proc_); }

private:
    QString proc_;
};

class Nic final : public DrzeniSpanku {};

}  // namespace

std::unique_ptr<DrzeniSpanku> zabranSpanku(const QString& kdo, const QString& proc, bool skutecne) {
    if (!skutecne) {
        log(QStringLiteral("Spánek: testovací běh, logind se neptám, zámek „") + proc +
            QStringLiteral("“ jen zaznamenávám"));
        return std::make_unique<Zaznam>(proc);
    }
    QDBusConnection sbernice = QDBusConnection::systemBus();
    if (sbernice.isConnected()) {
        QDBusMessage dotaz = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
        dotaz << QStringLiteral("sleep:idle") << kdo << proc << QStringLiteral("block");
        const QDBusMessage odpoved = sbernice.call(dotaz, QDBus::Block, limitZabraniMs);
        if (odpoved.type() == QDBusMessage::ReplyMessage && !odpoved.arguments().isEmpty()) {
            const auto deskriptor =
                odpoved.arguments().constFirst().value<QDBusUnixFileDescriptor>();
            if (deskriptor.isValid()) {
                return std::make_unique<ZamekLogind>(deskriptor);
            }
        }
        log(QStringLiteral("Spánek: logind zámek „") + proc + QStringLiteral("“ nedal: ") +
            odpoved.errorMessage());
    } else {
        log(QStringLiteral("Spánek: systémová sběrnice není, počítač může během nahrávání usnout"));
    }
    return std::make_unique<Nic>();
}

QStringList drzeneZamkySpanku() {
    return zaznamenane();
}

}  // namespace kvelo
