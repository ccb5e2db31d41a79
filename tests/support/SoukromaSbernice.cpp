/*
 * Runs a dbus-daemon as a child process and makes its address the session bus of this process. The
 * constructor reports through state: adresa_ is filled only once the daemon has printed its
 * address, otherwise chyba_ holds the reason and bezi() stays false. vlastnik() and spustSluzbu()
 * ask bezi() before they use the bus. spustSluzbu() starts a service in the environment of that
 * bus and takes its first output line as the sign that it is ready.
 */
#include "SoukromaSbernice.h"

#include "Cekani.h"
#include "KonecSTestem.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kvelo::test {

SoukromaSbernice::SoukromaSbernice() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty() || !slozka_.isValid()) {
        chyba_ = program.isEmpty() ? QStringLiteral("dbus-daemon není nainstalovaný")
                                   : QStringLiteral("nelze vytvořit dočasnou složku");
        return;
    }
    // Its complaints about limits a test may not raise are noise; they are
    // shown only when it does not start.
    demon_.setProcessChannelMode(QProcess::SeparateChannels);
    skonciSTestem(demon_);
    demon_.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                           QStringLiteral("--address=unix:path=") + slozka_.filePath("bus")});
    // The daemon prints its address once it listens.
    const bool vypsal = dockej([&] {
        // Waiting in slices of 50 ms lets QProcess take in output and notice an exit. An exit ends
        // the wait as well, so a true result does not yet mean that there is an address;
        // canReadLine() is asked again below.
        demon_.waitForReadyRead(50);
        return demon_.canReadLine() || demon_.state() == QProcess::NotRunning;
    });
    if (!vypsal || !demon_.canReadLine()) {
        chyba_ = QStringLiteral("dbus-daemon nevypsal adresu: ") +
                 QString::fromLocal8Bit(demon_.readAllStandardError());
        return;
    }
    // This is the only place that fills adresa_, and bezi() rests on it. The line break must go,
    // because the text is used as an address as it stands.
    adresa_ = QString::fromLocal8Bit(demon_.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", adresa_.toLocal8Bit());
}

SoukromaSbernice::~SoukromaSbernice() {
    // The daemon ends here, before the members are destroyed, so its folder outlives it, and
    // puvodniAdresa_, declared first, goes last.
    ukonciProces(demon_);
}

qint64 SoukromaSbernice::vlastnik(const QString& nazev) const {
    if (!bezi()) {
        return 0;
    }
    // A named connection to adresa_ is used because QDBusConnection::sessionBus() is kept for the
    // whole process. Qt hands out an existing connection when a name is reused, so it is dropped
    // again after the question.
    const QString jmeno = QStringLiteral("kvelo-test-vlastnik");
    const QDBusConnection spojeni = QDBusConnection::connectToBus(adresa_, jmeno);
    const QDBusReply<uint> pid = spojeni.interface()->servicePid(nazev);
    QDBusConnection::disconnectFromBus(jmeno);
    // An error reply, as for a name that nobody owns, becomes 0.
    return pid.isValid() ? pid.value() : 0;
}

QString SoukromaSbernice::soubor(const QString& nazev) const {
    return slozka_.filePath(nazev);
}

QProcessEnvironment SoukromaSbernice::prostredi() const {
    QProcessEnvironment p = QProcessEnvironment::systemEnvironment();
    p.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), adresa_);
    return p;
}

bool spustSluzbu(QProcess& proces, const SoukromaSbernice& sbernice, const QString& program,
                 const QStringList& argumenty, const QString& nazev, QString& chyba) {
    if (!sbernice.bezi()) {
        chyba = QStringLiteral("sběrnice neběží: ") + sbernice.chyba();
        return false;
    }
    proces.setProcessEnvironment(sbernice.prostredi());
    // Its complaints are read only when it does not answer.
    const QString chyby = sbernice.soubor(QFileInfo(program).fileName() + QStringLiteral(".log"));
    proces.setStandardErrorFile(chyby);
    skonciSTestem(proces);
    proces.start(program, argumenty);
    const bool odpovedel = dockej([&] {
        proces.waitForReadyRead(50);
        return proces.canReadLine() || proces.state() == QProcess::NotRunning;
    });
    // Only the first line counts: any other text there is a failure, even if "pripraven" would
    // follow.
    if (odpovedel && proces.canReadLine() && proces.readLine().trimmed() == "pripraven") {
        return true;
    }
    QFile f(chyby);
    // The message carries at most the last 2000 bytes of the log, or none of it when the file
    // cannot be opened.
    chyba = nazev + QStringLiteral(" nepřevzal jméno na sběrnici: ") +
            QString::fromLocal8Bit(f.open(QIODevice::ReadOnly) ? f.readAll().right(2000) : "");
    return false;
}

}  // namespace kvelo::test
