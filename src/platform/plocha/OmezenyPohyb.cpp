/*
 * Works out whether less motion is wanted from up to two portal settings, unless nahrad() has set
 * an answer. zadan() reads them through precti(), which tries two portal methods and unwraps the
 * value, and leaves the decision to zHodnot(). A setting that can't be read stays absent, and with
 * both absent the answer is false.
 */
#include "platform/plocha/OmezenyPohyb.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariant>

namespace kvelo::OmezenyPohyb {

namespace {

std::optional<bool>& nahrada() {
    static std::optional<bool> n;
    return n;
}

// A window asks while it comes up; a portal that hangs must not hold it.
constexpr int limitMs = 250;

const QString portal = QStringLiteral("org.freedesktop.portal.Desktop");

// One setting as the portal answers it, with the variants it is wrapped in
// (one by ReadOne, two by the older Read) taken off.
std::optional<QVariant> precti(QDBusConnection& sbernice, const QString& prostor,
                               const QString& klic) {
    for (const QString& metoda : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
        QDBusMessage dotaz = QDBusMessage::createMethodCall(
            portal, QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), metoda);
        dotaz << prostor << klic;
        dotaz.setAutoStartService(false);
        const QDBusMessage odpoved = sbernice.call(dotaz, QDBus::Block, limitMs);
        // An error, such as from a portal without ReadOne, or a timeout moves on to Read. The
        // limit holds for each call, so one setting can take up to 2 × 250 = 500 ms.
        if (odpoved.type() != QDBusMessage::ReplyMessage || odpoved.arguments().isEmpty()) {
            continue;
        }
        QVariant hodnota = odpoved.arguments().constFirst();
        // Read's reply for 1 is a variant holding a variant holding 1, so the loop runs twice; for
        // ReadOne it runs once.
        while (hodnota.canConvert<QDBusVariant>()) {
            hodnota = qvariant_cast<QDBusVariant>(hodnota).variant();
        }
        return hodnota;
    }
    return std::nullopt;
}

}  // namespace

bool zHodnot(std::optional<quint32> omezenyPohyb, std::optional<bool> animace) {
    if (omezenyPohyb) {
        // A present value settles it whatever the animations say: 0 or 2 gives false even when
        // they are off.
        return *omezenyPohyb == 1;
    }
    // An absent optional does not equal false, so no answer here means no request for less motion.
    return animace == false;
}

bool zadan() {
    if (nahrada()) {
        return *nahrada();
    }
    QDBusConnection sbernice = QDBusConnection::sessionBus();
    if (!sbernice.isConnected() || !sbernice.interface() ||
        !sbernice.interface()->isServiceRegistered(portal).value()) {
        return false;
    }
    std::optional<quint32> omezenyPohyb;
    if (const auto v = precti(sbernice, QStringLiteral("org.freedesktop.appearance"),
                              QStringLiteral("reduced-motion"));
        v && v->canConvert<quint32>()) {
        omezenyPohyb = v->value<quint32>();
    }
    std::optional<bool> animace;
    // The second setting is read only when the first gave nothing usable, which spares its calls.
    if (!omezenyPohyb) {
        if (const auto v = precti(sbernice, QStringLiteral("org.gnome.desktop.interface"),
                                  QStringLiteral("enable-animations"));
            v && v->typeId() == QMetaType::Bool) {
            animace = v->toBool();
        }
    }
    return zHodnot(omezenyPohyb, animace);
}

void nahrad(std::optional<bool> odpoved) {
    nahrada() = odpoved;
}

}  // namespace kvelo::OmezenyPohyb
