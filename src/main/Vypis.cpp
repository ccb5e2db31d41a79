#include "main/Vypis.h"

#include <unistd.h>
#include <cerrno>

namespace kvelo {

namespace {

void zapis(int fd, const QString& text) {
    const QByteArray data = text.toUtf8() + '\n';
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
