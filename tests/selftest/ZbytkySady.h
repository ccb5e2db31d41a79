#pragma once

#include "KonecProcesu.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

namespace kvelo::test {

// What a self-test suite left behind: the entries of the temporary folder
// it was given, and the "sleep" processes of its fake programs that still
// run.
struct ZbytkySady {
    QStringList soubory;
    QStringList sleepy;
};

// Runs a suite with a temporary folder of its own and with this process as
// the subreaper of its descendants, so that a "sleep" whose fake program
// ended without it still answers to this process and is found here.
// Collects the ended ones, so that no zombie stays behind.
inline ZbytkySady spustSadu(const std::function<void()>& sada) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const QString docasna = TestovaciDomov::aktualni().novaSlozka(QStringLiteral("tmp"));
    const QByteArray puvodni = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(docasna));
    sada();
    if (puvodni.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", puvodni);
    }

    ZbytkySady zbytky;
    QDirIterator polozky(docasna,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (polozky.hasNext()) {
        zbytky.soubory.append(polozky.next().mid(docasna.size() + 1));
    }
    for (const pid_t pid : detiProcesu(::getpid())) {
        if (prectiSoubor(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() != "sleep") {
            continue;
        }
        // A "sleep" killed with its group a moment ago needs a moment to end;
        // one that was left runs on for its 30 s.
        for (int i = 0; i < 400 && !procesSkoncil(pid); ++i) {
            ::usleep(5000);
        }
        if (procesSkoncil(pid)) {
            ::waitpid(pid, nullptr, WNOHANG);
        } else {
            zbytky.sleepy.append(QString::number(pid));
        }
    }
    return zbytky;
}

}  // namespace kvelo::test
