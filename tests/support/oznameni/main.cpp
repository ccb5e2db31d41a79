// A notification server for tests: owns org.freedesktop.Notifications on the
// session bus that DBUS_SESSION_BUS_ADDRESS names, writes every Notify as one
// JSON line into the file given as its first argument, numbers the notices
// from its second, and emits ActionInvoked when a test calls Klikni on
// /kvelo/test (interface com.kvelo.TestOznameni). After KlikejPredOdpovedi
// it clicks every new notice itself, before it answers the Notify call, as
// a server may.
// Prints "pripraven" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

#include <cstdio>

namespace {

// The path and interface are those of the notification service, so a client takes the click as the
// server's own. The number goes out as given, not compared with the notices handed out.
void posliKliknuti(quint32 cislo, const QString& akce) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
    signal << cislo << akce;
    QDBusConnection::sessionBus().send(signal);
}

class Server final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    Server(QFile& soubor, quint32 prvni) : soubor_(soubor), dalsi_(prvni) {}

public slots:
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

    quint32 Notify(const QString& aplikace, quint32 nahrazuje, const QString& ikona,
                   const QString& titulek, const QString& text, const QStringList& akce,
                   const QVariantMap& napovedy, int limit) {
        // Started with 7, the notices get 7, 8, 9 and so on.
        const quint32 cislo = dalsi_++;
        QJsonObject napovedyJson;
        for (auto i = napovedy.cbegin(); i != napovedy.cend(); ++i) {
            napovedyJson.insert(i.key(), QJsonValue::fromVariant(i.value()));
        }
        // The numbers are widened to qint64, which holds every quint32; QJsonValue has no
        // constructor for unsigned integers.
        const QJsonObject zaznam{
            {QStringLiteral("id"), qint64(cislo)},
            {QStringLiteral("app_name"), aplikace},
            {QStringLiteral("replaces_id"), qint64(nahrazuje)},
            {QStringLiteral("app_icon"), ikona},
            {QStringLiteral("summary"), titulek},
            {QStringLiteral("body"), text},
            {QStringLiteral("actions"), QJsonArray::fromStringList(akce)},
            {QStringLiteral("hints"), napovedyJson},
            {QStringLiteral("expire_timeout"), limit},
        };
        // Compact JSON contains no line breaks, so the added one ends exactly one record. The
        // flush lets a test in another process read the record by the time its Notify call is
        // answered.
        soubor_.write(QJsonDocument(zaznam).toJson(QJsonDocument::Compact) + '\n');
        soubor_.flush();
        // The signal leaves before the return value does, so the client hears of a click on a
        // number it has not been told yet.
        if (klikatPredOdpovedi) {
            posliKliknuti(cislo, QStringLiteral("default"));
        }
        return cislo;
    }

    void CloseNotification(quint32) {}

    // QtDBus sends the return value first and the reference parameters after it, so the reply is
    // four strings: name, vendor, version, protocol version.
    QString GetServerInformation(QString& vyrobce, QString& verze, QString& verzeProtokolu) {
        vyrobce = QStringLiteral("Kvelo");
        verze = QStringLiteral("1");
        verzeProtokolu = QStringLiteral("1.2");
        return QStringLiteral("kvelo-test-oznameni");
    }

public:
    // Outside the slots section, so it is not exported on the bus; Ovladani turns it on and
    // nothing turns it off again.
    bool klikatPredOdpovedi = false;

private:
    // Owned by main, where it is declared before the server and so outlives it.
    QFile& soubor_;
    quint32 dalsi_;
};

// The test's own controls, kept on a separate object and interface so that the notification
// interface offers only its usual methods.
class Ovladani final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.kvelo.TestOznameni")

public:
    explicit Ovladani(Server& server) : server_(server) {}

public slots:
    void Klikni(quint32 cislo, const QString& akce) { posliKliknuti(cislo, akce); }
    void KlikejPredOdpovedi() { server_.klikatPredOdpovedi = true; }

private:
    Server& server_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication aplikace(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Použití: kvelo_test_oznameni <soubor záznamů> <první číslo>\n");
        return 2;
    }
    QFile soubor(QString::fromLocal8Bit(argv[1]));
    // Appending keeps the records of an earlier run with the same file.
    if (!soubor.open(QIODevice::Append | QIODevice::WriteOnly)) {
        std::fprintf(stderr, "kvelo_test_oznameni: nelze otevřít %s\n", argv[1]);
        return 1;
    }
    QDBusConnection sbernice = QDBusConnection::sessionBus();
    Server server(soubor, QByteArray(argv[2]).toUInt());
    Ovladani ovladani(server);
    // The name is claimed last: a client that sees it on the bus finds both objects already there.
    // Each step runs only if the one before succeeded, and registerService fails when another
    // process owns the name.
    if (!sbernice.isConnected() ||
        !sbernice.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                 QDBusConnection::ExportAllSlots) ||
        !sbernice.registerObject(QStringLiteral("/kvelo/test"), &ovladani,
                                 QDBusConnection::ExportAllSlots) ||
        !sbernice.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "kvelo_test_oznameni: sběrnice nepřijala server\n");
        return 1;
    }
    // Output to a pipe is buffered, so without the flush the waiting test would not see the line
    // while exec() runs.
    std::printf("pripraven\n");
    std::fflush(stdout);
    return aplikace.exec();
}

#include "main.moc"
