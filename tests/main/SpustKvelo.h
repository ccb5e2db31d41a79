#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

namespace kvelo::test {

// One finished run of the kvelo program.
struct Beh {
    int kod = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built kvelo with the arguments and exactly this environment, in
// the folder `slozka` (the test's own when empty), feeding `vstup` on
// standard input and then closing it; throws when it has not ended within
// `limitMs`.
Beh spustKvelo(const QStringList& argumenty, const QProcessEnvironment& prostredi,
               const QByteArray& vstup = {}, int limitMs = 300000,
               const QString& slozka = {});

// What an AI client passes to a server it starts: HOME (the temporary home),
// LOGNAME, PATH, SHELL, TERM and USER, nothing else.
QProcessEnvironment prostrediKlienta();

// The same plus the three folder redirections of the test program, so a test
// build may run and shares the settings, support folder and library with the
// test.
QProcessEnvironment oddeleneProstredi();

}  // namespace kvelo::test
