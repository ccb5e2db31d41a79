#include "KonecProcesu.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>

#include <chrono>
#include <thread>

namespace kvelo::test {

bool procesSkoncil(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    // The short name in parentheses may itself hold ") ", so the state
    // follows the last one.
    const QByteArray radek = stat.readAll();
    const qsizetype zavorka = radek.lastIndexOf(") ");
    return zavorka < 0 || radek.mid(zavorka + 2, 1) == "Z";
}

bool dockejKonceProcesu(pid_t pid) {
    const QDeadlineTimer limit(20000);
    while (!procesSkoncil(pid)) {
        if (limit.hasExpired()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace kvelo::test
