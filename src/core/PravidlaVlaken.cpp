/*
 * Compares the calling thread with the application object's thread and, outside the production
 * build, ends the process when a caller reports a broken rule.
 */
#include "core/PravidlaVlaken.h"

#include "core/Identita.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace kvelo::PravidlaVlaken {

bool muzeHlavni() {
    const QCoreApplication* aplikace = QCoreApplication::instance();
    return aplikace == nullptr || QThread::currentThread() == aplikace->thread();
}

bool muzeMimoHlavni() {
    const QCoreApplication* aplikace = QCoreApplication::instance();
    // Not the negation of muzeHlavni: without an application object both are true.
    return aplikace == nullptr || QThread::currentThread() != aplikace->thread();
}

void poruseno(const char* pravidlo, const char* kde) {
    if (Identita::jeOstra()) {
        return;
    }
    std::fprintf(stderr, "Thread rule broken (%s): %s\n", pravidlo, kde);
    // abort() need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace kvelo::PravidlaVlaken
