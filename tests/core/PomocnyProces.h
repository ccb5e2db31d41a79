/*
 * Starts the program that KVELO_POMOCNIK names, waits for it and turns its output into a map. A
 * test that only needs the output calls pomocnik, which chains the start and the wait; one that
 * must signal the helper while it runs calls spustPomocnika and keeps the pointer. Failures are
 * recorded with EXPECT, so the calling test goes on after them.
 */
#pragma once

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace kvelo::test {

// Starts the core tests' helper program as a separate process.
inline std::unique_ptr<QProcess> spustPomocnika(
    const QStringList& argumenty,
    const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment()) {
    auto proces = std::make_unique<QProcess>();
    proces->setProcessEnvironment(prostredi);
    proces->start(QStringLiteral(KVELO_POMOCNIK), argumenty);
    EXPECT_TRUE(proces->waitForStarted(30000)) << proces->errorString().toStdString();
    return proces;
}

// Waits for it and gives its standard output.
inline QByteArray dokonci(QProcess& proces) {
    EXPECT_TRUE(proces.waitForFinished(120000));
    EXPECT_EQ(proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces.exitCode(), 0) << proces.readAllStandardError().toStdString();
    return proces.readAllStandardOutput();
}

inline QByteArray pomocnik(
    const QStringList& argumenty,
    const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment()) {
    // The temporary pointer lives until this full expression ends, so the process still exists
    // while dokonci reads from it.
    return dokonci(*spustPomocnika(argumenty, prostredi));
}

// The helper's "key=value" lines.
inline QMap<QString, QString> hodnoty(const QByteArray& vystup) {
    QMap<QString, QString> mapa;
    for (const QByteArray& radek : vystup.split('\n')) {
        const qsizetype rovnitko = radek.indexOf('=');
        // Skips lines without "=" (-1) or with an empty key (0). Only the first "=" splits:
        // "a=b=c" gives "a" and "b=c". A repeated key keeps its last value.
        if (rovnitko > 0) {
            mapa.insert(QString::fromUtf8(radek.left(rovnitko)),
                        QString::fromUtf8(radek.mid(rovnitko + 1)));
        }
    }
    return mapa;
}

}  // namespace kvelo::test
