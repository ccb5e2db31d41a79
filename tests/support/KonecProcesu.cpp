#include "KonecProcesu.h"

#include "Cekani.h"
#include "TestovaciSoubory.h"

#include <QByteArray>
#include <QDir>
#include <QList>

#include <csignal>

namespace kvelo::test {

namespace {

// The fields of /proc/<pid>/stat after the short name, from the state on;
// empty when the process is gone.
QList<QByteArray> stat(pid_t pid) {
    // The short name in parentheses may itself hold ") ", so the fields
    // follow the last one.
    const QByteArray radek = prectiSoubor(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype zavorka = radek.lastIndexOf(") ");
    return zavorka < 0 ? QList<QByteArray>{} : radek.mid(zavorka + 2).split(' ');
}

pid_t bezicPid(const QProcess& proces) {
    return proces.state() == QProcess::NotRunning ? 0 : static_cast<pid_t>(proces.processId());
}

}  // namespace

bool procesSkoncil(pid_t pid) {
    const QList<QByteArray> pole = stat(pid);
    return pole.isEmpty() || pole[0] == "Z";
}

bool dockejKonceProcesu(pid_t pid) {
    return dockej([pid] { return procesSkoncil(pid); });
}

void posliSignal(const QProcess& proces, int signal) {
    if (const pid_t pid = bezicPid(proces); pid > 0) {
        ::kill(pid, signal);
    }
}

void posliSignalSkupine(const QProcess& proces, int signal) {
    if (const pid_t pid = bezicPid(proces); pid > 0) {
        ::kill(-pid, signal);
    }
}

std::vector<pid_t> detiProcesu(pid_t rodic) {
    std::vector<pid_t> deti;
    for (const QString& nazev : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool cislo = false;
        const auto pid = static_cast<pid_t>(nazev.toInt(&cislo));
        const QList<QByteArray> pole = cislo ? stat(pid) : QList<QByteArray>{};
        if (pole.size() > 1 && pole[1].toLongLong() == rodic) {
            deti.push_back(pid);
        }
    }
    return deti;
}

}  // namespace kvelo::test
