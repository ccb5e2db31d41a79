/*
 * Starts kvelo as a child process, feeds it input and collects its exit code and output, and
 * builds the environments for such runs. The fuller environment extends the client one, and
 * callers may add variables before passing it on.
 */
#include "SpustKvelo.h"

#include "TestovaciDomov.h"

#include <QProcess>

#include <stdexcept>

namespace kvelo::test {

Beh spustKvelo(const QStringList& argumenty, const QProcessEnvironment& prostredi,
               const QByteArray& vstup, int limitMs, const QString& slozka) {
    QProcess proces;
    proces.setProcessEnvironment(prostredi);
    proces.setWorkingDirectory(slozka);
    proces.start(QStringLiteral(KVELO_PROGRAM), argumenty);
    if (!proces.waitForStarted()) {
        throw std::runtime_error("kvelo did not start");
    }
    proces.write(vstup);
    // A child that reads its input to the end would otherwise wait until the limit.
    proces.closeWriteChannel();
    if (!proces.waitForFinished(limitMs)) {
        proces.kill();
        throw std::runtime_error("kvelo did not finish");
    }
    // After a crash Qt's exit code is the signal's number, so signal 9 would pass for exit code 9;
    // -1 keeps them apart.
    return {proces.exitStatus() == QProcess::NormalExit ? proces.exitCode() : -1,
            proces.readAllStandardOutput(), proces.readAllStandardError()};
}

QProcessEnvironment prostrediKlienta() {
    const QProcessEnvironment vse = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment p;
    for (const char* promenna : {"LOGNAME", "PATH", "SHELL", "TERM", "USER"}) {
        // A variable the test lacks stays unset, not empty.
        if (vse.contains(QLatin1String(promenna))) {
            p.insert(QLatin1String(promenna), vse.value(QLatin1String(promenna)));
        }
    }
    p.insert(QStringLiteral("HOME"), TestovaciDomov::aktualni().domov());
    return p;
}

QProcessEnvironment oddeleneProstredi() {
    QProcessEnvironment p = prostrediKlienta();
    const QProcessEnvironment vse = QProcessEnvironment::systemEnvironment();
    for (const char* promenna : {"KVELO_NASTAVENI", "KVELO_PODPORA", "KVELO_KNIHOVNA"}) {
        p.insert(QLatin1String(promenna), vse.value(QLatin1String(promenna)));
    }
    return p;
}

}  // namespace kvelo::test
