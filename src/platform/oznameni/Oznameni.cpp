#include "platform/oznameni/Oznameni.h"

#include "platform/sbernice/Sbernice.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

namespace kvelo::Oznameni {

namespace {

const QString sluzba = QStringLiteral("org.freedesktop.Notifications");
const QString cesta = QStringLiteral("/org/freedesktop/Notifications");

// The server's answer to a check; a bus that hangs must not hold the
// checking thread for long.
constexpr int limitDotazuMs = 3000;

QDBusConnection sbernice() {
    return relacniSbernice(QStringLiteral("kvelo-oznameni"));
}

QSet<quint32>& nasaCisla() {
    static QSet<quint32> cisla;
    return cisla;
}

QHash<quint32, QString>& prepisy() {
    static QHash<quint32, QString> mapa;
    return mapa;
}

// The server's number of the last notice of each warning (its title and
// text), so that the same warning posted again replaces it.
QHash<QString, quint32>& varovani() {
    static QHash<QString, quint32> mapa;
    return mapa;
}

// The application's desktop entry (kvelo.desktop) and its icon in the icon
// theme: the desktop groups the notices under the application and offers
// its settings for them.
const QString polozkaPlochy = QStringLiteral("kvelo");
const QString ikona = QStringLiteral("kvelo");

}  // namespace

bool serverOdpovida() {
    const QDBusConnection spojeni = sbernice();
    if (!spojeni.isConnected()) {
        return false;
    }
    // An activatable server counts as well: the first notification starts it.
    const QDBusMessage dotaz = QDBusMessage::createMethodCall(
        sluzba, cesta, sluzba, QStringLiteral("GetServerInformation"));
    const QDBusMessage odpoved = spojeni.call(dotaz, QDBus::Block, limitDotazuMs);
    return odpoved.type() == QDBusMessage::ReplyMessage;
}

void zverejni(const QString& aplikace, const QString& titulek, const QString& text,
              const std::optional<QString>& id) {
    const QDBusConnection spojeni = sbernice();
    if (!spojeni.isConnected()) {
        return;
    }
    QVariantMap napovedy;
    napovedy.insert(QStringLiteral("desktop-entry"), polozkaPlochy);
    if (id) {
        napovedy.insert(QStringLiteral("x-kvelo-id"), *id);
    }
    // A notice of a transcript stands for itself; a warning replaces its
    // own earlier notice instead of piling up.
    const QString klic = id ? QString() : titulek + QLatin1Char('\n') + text;
    const quint32 nahrazuje = klic.isEmpty() ? 0 : varovani().value(klic, 0);
    QDBusMessage zprava =
        QDBusMessage::createMethodCall(sluzba, cesta, sluzba, QStringLiteral("Notify"));
    // The "default" action is what a click on the notice invokes. The body
    // is markup to the servers (they render it or strip the tags), and it
    // can hold a meeting's or a transcript's name: it goes out escaped, so
    // that the name shows as it is and a tag in it loads nothing.
    zprava << aplikace << nahrazuje << ikona << titulek << text.toHtmlEscaped()
           << QStringList{QStringLiteral("default"), QString()} << napovedy << qint32(-1);
    const QDBusPendingCall volani = spojeni.asyncCall(zprava);
    if (!QCoreApplication::instance()) {
        return;
    }
    auto* hlidac = new QDBusPendingCallWatcher(volani, QCoreApplication::instance());
    QObject::connect(hlidac, &QDBusPendingCallWatcher::finished, hlidac,
                     [id, klic](QDBusPendingCallWatcher* h) {
                         const QDBusPendingReply<quint32> odpoved = *h;
                         if (odpoved.isValid()) {
                             if (id) {
                                 prepisy().insert(odpoved.value(), *id);
                             }
                             if (!klic.isEmpty()) {
                                 varovani().insert(klic, odpoved.value());
                             }
                             nasaCisla().insert(odpoved.value());
                         }
                         h->deleteLater();
                     });
}

namespace {

// Receives ActionInvoked; numbers of notifications this process did not post
// are someone else's.
class Posluchac final : public QObject {
    Q_OBJECT

public:
    std::function<void(const std::optional<QString>&)> klik;

public slots:
    void akce(quint32 cislo, const QString& akce) {
        if (akce != QStringLiteral("default") || !nasaCisla().contains(cislo) || !klik) {
            return;
        }
        klik(idPrepisu(cislo));
    }
};

Posluchac*& posluchac() {
    static Posluchac* p = nullptr;
    return p;
}

}  // namespace

void priKliknuti(std::function<void(const std::optional<QString>& id)> klik) {
    if (!posluchac()) {
        posluchac() = new Posluchac;
        if (QCoreApplication::instance()) {
            posluchac()->setParent(QCoreApplication::instance());
        }
        sbernice().connect(sluzba, cesta, sluzba, QStringLiteral("ActionInvoked"), posluchac(),
                           SLOT(akce(quint32, QString)));
    }
    posluchac()->klik = std::move(klik);
}

std::optional<QString> idPrepisu(quint32 cislo) {
    const auto i = prepisy().constFind(cislo);
    if (i == prepisy().cend()) {
        return std::nullopt;
    }
    return *i;
}

}  // namespace kvelo::Oznameni

#include "Oznameni.moc"
