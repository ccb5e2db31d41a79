// A test program that crashes while its servers run: it starts a private
// sound server, a session bus with a test service on it and an X server,
// prints the process of each as "pid <number>", and aborts. Whoever reads its
// output sees the output end as soon as it has aborted, and none of the
// servers outlives it.
#include "KonecProcesu.h"
#include "SoukromaSbernice.h"
#include "SoukromyXServer.h"
#include "SoukromyZvukovyServer.h"
#include "TestovaciServerOznameni.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication aplikace(argc, argv);
    using namespace kvelo::test;
    SoukromyZvukovyServer zvuk(SoukromyZvukovyServer::Druh::pulseaudio);
    SoukromaSbernice sbernice;
    TestovaciServerOznameni oznameni(sbernice);
    SoukromyXServer x;
    if (!zvuk.bezi() || !sbernice.bezi() || !oznameni.bezi() || !x.bezi()) {
        std::fprintf(stderr, "a server did not start: %s %s %s\n", qPrintable(zvuk.chyba()),
                     qPrintable(sbernice.chyba()), qPrintable(x.chyba()));
        return 2;
    }
    // The servers are this process's children; their own children end
    // with them.
    for (const pid_t pid : detiProcesu(::getpid())) {
        std::printf("pid %d\n", static_cast<int>(pid));
    }
    std::fflush(stdout);
    std::abort();
}
