#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace kvelo::test {

// Starts the store tests' helper program as a separate process, by default
// with the test's environment (its transcripts and support folders). A
// launcher (a program and its arguments) runs the helper in its place, for
// what must change in the process before the helper starts.
inline std::unique_ptr<QProcess> spustPomocnika(
    const QStringList& argumenty,
    const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment(),
    const QStringList& spoustec = {}) {
    auto proces = std::make_unique<QProcess>();
    proces->setProcessEnvironment(prostredi);
    QStringList prikaz = spoustec;
    prikaz << QStringLiteral(KVELO_SKLAD_POMOCNIK) << argumenty;
    proces->start(prikaz.takeFirst(), prikaz);
    EXPECT_TRUE(proces->waitForStarted(30000)) << proces->errorString().toStdString();
    return proces;
}

// Waits for it; its exit code, or -1 when it did not end normally.
inline int dokonci(QProcess& proces) {
    if (!proces.waitForFinished(120000) || proces.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return proces.exitCode();
}

}  // namespace kvelo::test
