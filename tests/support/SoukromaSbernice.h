#pragma once

#include "Uklid.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace kvelo::test {

// A private session bus for one test: a dbus-daemon started as the test's
// child in a temporary folder, stopped with it. While it runs,
// DBUS_SESSION_BUS_ADDRESS of this process names it, so the code under test
// reaches it as it would the user's bus, and prostredi() gives the same to
// child programs. It never touches the user's bus.
class SoukromaSbernice {
public:
    SoukromaSbernice();
    ~SoukromaSbernice();

    SoukromaSbernice(const SoukromaSbernice&) = delete;
    SoukromaSbernice& operator=(const SoukromaSbernice&) = delete;

    // Whether the bus runs; when not, chyba() says why.
    bool bezi() const { return !adresa_.isEmpty(); }
    const QString& chyba() const { return chyba_; }
    const QString& adresa() const { return adresa_; }
    QProcessEnvironment prostredi() const;
    // A file of that name in the bus's temporary folder, which goes with it.
    QString soubor(const QString& nazev) const;

    // The process that owns the bus name now; 0 when none does.
    qint64 vlastnik(const QString& nazev) const;

private:
    // The address as it was before; put back after the daemon ended.
    ZalohaPromenne puvodniAdresa_{"DBUS_SESSION_BUS_ADDRESS"};
    QTemporaryDir slozka_;
    QProcess demon_;
    QString adresa_;
    QString chyba_;
};

// Starts a test service program on `sbernice` with `argumenty` and waits
// until it prints "pripraven" (it owns its name then). True when it did;
// otherwise `chyba` says why, naming the program by `nazev`.
bool spustSluzbu(QProcess& proces, const SoukromaSbernice& sbernice, const QString& program,
                 const QStringList& argumenty, const QString& nazev, QString& chyba);

}  // namespace kvelo::test
