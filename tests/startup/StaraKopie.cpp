// Stands in for a copy of the earlier edition: owns the bus name given as
// the first argument and runs until it is ended; with "ignoruj" it ignores a
// polite request to end.
#include <QCoreApplication>
#include <QDBusConnection>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication aplikace(argc, argv);
    if (argc < 2 || !QDBusConnection::sessionBus().registerService(QString::fromUtf8(argv[1]))) {
        return 1;
    }
    if (argc > 2 && std::strcmp(argv[2], "ignoruj") == 0) {
        std::signal(SIGTERM, SIG_IGN);
    }
    std::puts("ok");
    std::fflush(stdout);
    return aplikace.exec();
}
