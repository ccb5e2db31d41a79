#include "main/Vypis.h"

#include "core/Unicode.h"

#include <unistd.h>
#include <cerrno>

namespace kvelo {

namespace {

// Names and titles in a mode's output come from files anyone may have
// written: none of their characters may act on the terminal.
void zapis(int fd, const QString& text) {
    const QByteArray data = Unicode::bezpecneProTerminal(text).toUtf8() + '\n';
    qsizetype zapsano = 0;
    while (zapsano < data.size()) {
        const ssize_t n =
            ::write(fd, data.constData() + zapsano, static_cast<size_t>(data.size() - zapsano));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        zapsano += n;
    }
}

}  // namespace

void vypis(const QString& text) {
    zapis(STDOUT_FILENO, text);
}

void vypisChybu(const QString& text) {
    zapis(STDERR_FILENO, text);
}

}  // namespace kvelo
