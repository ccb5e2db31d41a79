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
#include <QPointer>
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

// The warnings whose server's number is still on its way: the same warning
// posted meanwhile waits for it, so that it replaces that notice instead of
// showing beside it.
QHash<QString, QPointer<QDBusPendingCallWatcher>>& cekajiciVarovani() {
    static QHash<QString, QPointer<QDBusPendingCallWatcher>> mapa;
    return mapa;
}

// The application's desktop entry (kvelo.desktop) and its icon in the icon
// theme: the desktop groups the notices under the application and offers
// its settings for them.
const QString polozkaPlochy = QStringLiteral("kvelo");
const QString ikona = QStringLiteral("kvelo");

// Receives ActionInvoked; numbers of notifications this process did not post
// are someone else's. A server may deliver the click on a notice before this
// process has read the notice's number from the server's answer: while
// answers are outstanding, a click on an unknown number waits for them.
class Posluchac final : public QObject {
    Q_OBJECT

public:
    std::function<void(const std::optional<QString>&)> klik;

    void odeslano() { ++bezOdpovedi_; }

    void odpovezeno(std::optional<quint32> cislo) {
        --bezOdpovedi_;
        if (cislo && cekajici_.removeAll(*cislo) > 0) {
            doruc(*cislo);
        }
        if (bezOdpovedi_ == 0) {
            cekajici_.clear();
        }
    }

public slots:
    void akce(quint32 cislo, const QString& akce) {
        if (akce != QStringLiteral("default")) {
            return;
        }
        if (nasaCisla().contains(cislo)) {
            doruc(cislo);
        } else if (bezOdpovedi_ > 0) {
            cekajici_.append(cislo);
        }
    }

private:
    void doruc(quint32 cislo) {
        if (klik) {
            klik(idPrepisu(cislo));
        }
    }

    int bezOdpovedi_ = 0;
    QList<quint32> cekajici_;
};

Posluchac& posluchac() {
    static Posluchac* p = [] {
        auto* novy = new Posluchac;
        if (QCoreApplication::instance()) {
            novy->setParent(QCoreApplication::instance());
        }
        return novy;
    }();
    return *p;
}

// Hints every notice carries, with the transcript a click opens, if any.
QVariantMap napovedy(const std::optional<QString>& id) {
    QVariantMap n;
    n.insert(QStringLiteral("desktop-entry"), polozkaPlochy);
    if (id) {
        n.insert(QStringLiteral("x-kvelo-id"), *id);
    }
    return n;
}

// The call that posts a notice. The "default" action is what a click on the
// notice invokes. The body is markup to the servers (they render it or strip
// the tags), and it can hold a meeting's or a transcript's name: it goes out
// escaped, so that the name shows as it is and a tag in it loads nothing.
QDBusMessage notify(const QString& aplikace, quint32 nahrazuje, const QString& titulek,
                    const QString& text, const std::optional<QString>& id) {
    QDBusMessage zprava =
        QDBusMessage::createMethodCall(sluzba, cesta, sluzba, QStringLiteral("Notify"));
    zprava << aplikace << nahrazuje << ikona << titulek << text.toHtmlEscaped()
           << QStringList{QStringLiteral("default"), QString()} << napovedy(id) << qint32(-1);
    return zprava;
}

}  // namespace

bool zverejniAPockej(const QString& aplikace, const QString& titulek, const QString& text,
                     int limitMs) {
    const QDBusConnection spojeni = sbernice();
    if (!spojeni.isConnected()) {
        return false;
    }
    return spojeni.call(notify(aplikace, 0, titulek, text, std::nullopt), QDBus::Block, limitMs)
               .type() == QDBusMessage::ReplyMessage;
}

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
    QDBusConnection spojeni = sbernice();
    if (!spojeni.isConnected()) {
        return;
    }
    // A notice of a transcript stands for itself; a warning replaces its
    // own earlier notice instead of piling up.
    const QString klic = id ? QString() : titulek + QLatin1Char('\n') + text;
    if (QDBusPendingCallWatcher* ceka = klic.isEmpty() ? nullptr : cekajiciVarovani().value(klic)) {
        QObject::connect(
            ceka, &QDBusPendingCallWatcher::finished, QCoreApplication::instance(),
            [aplikace, titulek, text, id] { zverejni(aplikace, titulek, text, id); },
            Qt::QueuedConnection);
        return;
    }
    const QDBusMessage zprava =
        notify(aplikace, klic.isEmpty() ? 0 : varovani().value(klic, 0), titulek, text, id);
    // Clicks come back on the bus the notice goes to; a hook already there
    // is not added twice. Without an application there is no one to tell.
    Posluchac* const p = QCoreApplication::instance() ? &posluchac() : nullptr;
    if (p) {
        spojeni.connect(sluzba, cesta, sluzba, QStringLiteral("ActionInvoked"), p,
                        SLOT(akce(quint32, QString)));
        p->odeslano();
    }
    const QDBusPendingCall volani = spojeni.asyncCall(zprava);
    if (!p) {
        return;
    }
    auto* hlidac = new QDBusPendingCallWatcher(volani, QCoreApplication::instance());
    if (!klic.isEmpty()) {
        cekajiciVarovani().insert(klic, hlidac);
    }
    QObject::connect(hlidac, &QDBusPendingCallWatcher::finished, hlidac,
                     [id, klic](QDBusPendingCallWatcher* h) {
                         const QDBusPendingReply<quint32> odpoved = *h;
                         std::optional<quint32> cislo;
                         if (odpoved.isValid()) {
                             cislo = odpoved.value();
                             if (id) {
                                 prepisy().insert(*cislo, *id);
                             }
                             if (!klic.isEmpty()) {
                                 varovani().insert(klic, *cislo);
                             }
                             nasaCisla().insert(*cislo);
                         }
                         if (!klic.isEmpty()) {
                             cekajiciVarovani().remove(klic);
                         }
                         posluchac().odpovezeno(cislo);
                         h->deleteLater();
                     });
}

void priKliknuti(std::function<void(const std::optional<QString>& id)> klik) {
    posluchac().klik = std::move(klik);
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
