// A StatusNotifierWatcher for tests: owns org.kde.StatusNotifierWatcher on
// the session bus that DBUS_SESSION_BUS_ADDRESS names, says a host is
// present (so tray icons register as status notifier items), and appends the
// service of every item that registers, one a line, to the file given as its
// argument, and the name of every signal of the items' interface it hears,
// one a line, to that file's name with ".signaly" added, as a panel that
// rereads an item on each would. Prints "pripraven" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QObject>
#include <QStringList>

#include <cstdio>

namespace {

class Sledovac final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ polozky)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostJe)
    Q_PROPERTY(int ProtocolVersion READ verze)

public:
    Sledovac(QFile& soubor, QFile& signaly) : soubor_(soubor), signaly_(signaly) {}

    QStringList polozky() const { return polozky_; }
    bool hostJe() const { return true; }
    int verze() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& sluzba) {
        // An item may give its object path instead of a service name: then
        // the service is the caller.
        QString plna = sluzba;
        if (sluzba.startsWith(QLatin1Char('/'))) {
            plna = message().service() + sluzba;
        } else if (calledFromDBus()) {
            plna = sluzba + QStringLiteral("/StatusNotifierItem");
        }
        polozky_.append(plna);
        const QString cesta = plna.mid(plna.indexOf(QLatin1Char('/')));
        for (const char* signal : {"NewIcon", "NewToolTip", "NewTitle", "NewStatus"}) {
            QDBusConnection::sessionBus().connect(
                message().service(), cesta, QStringLiteral("org.kde.StatusNotifierItem"),
                QString::fromLatin1(signal), this, SLOT(signalPolozky(QDBusMessage)));
        }
        soubor_.write(plna.toUtf8() + '\n');
        soubor_.flush();
        emit StatusNotifierItemRegistered(plna);
    }
    void RegisterStatusNotifierHost(const QString&) {}
    void signalPolozky(const QDBusMessage& zprava) {
        signaly_.write(zprava.member().toUtf8() + '\n');
        signaly_.flush();
    }

signals:
    void StatusNotifierItemRegistered(const QString& sluzba);
    void StatusNotifierItemUnregistered(const QString& sluzba);
    void StatusNotifierHostRegistered();

private:
    QFile& soubor_;
    QFile& signaly_;
    QStringList polozky_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication aplikace(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Použití: kvelo_test_sni <soubor registrací>\n");
        return 2;
    }
    QFile soubor(QString::fromLocal8Bit(argv[1]));
    if (!soubor.open(QIODevice::Append | QIODevice::WriteOnly)) {
        std::fprintf(stderr, "kvelo_test_sni: nelze otevřít %s\n", argv[1]);
        return 1;
    }
    QFile signaly(soubor.fileName() + QStringLiteral(".signaly"));
    if (!signaly.open(QIODevice::Append | QIODevice::WriteOnly)) {
        std::fprintf(stderr, "kvelo_test_sni: nelze otevřít %s.signaly\n", argv[1]);
        return 1;
    }
    QDBusConnection sbernice = QDBusConnection::sessionBus();
    Sledovac sledovac(soubor, signaly);
    if (!sbernice.isConnected() ||
        !sbernice.registerObject(QStringLiteral("/StatusNotifierWatcher"), &sledovac,
                                 QDBusConnection::ExportAllSlots |
                                     QDBusConnection::ExportAllSignals |
                                     QDBusConnection::ExportAllProperties) ||
        !sbernice.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "kvelo_test_sni: sběrnice nepřijala sledovač\n");
        return 1;
    }
    std::printf("pripraven\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "main.moc"
