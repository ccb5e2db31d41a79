#include "core/Log.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/LogRotace.h"
#include "core/SeriovaFronta.h"
#include "core/SoukromaSlozka.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace kvelo {

namespace {

// The size is measured with a process's first line and then every 200th, so
// that a rotation by another process costs nothing on the ordinary line.
constexpr qint64 kontrolaKazdych = 200;

struct Stav {
    SeriovaFronta fronta{QStringLiteral("com.kvelo.mac.log")};
    QString soubor = Cesty::logSoubor();
    qint64 pocitadlo = 0;  // lines handed to the file; touched only on `fronta`
};

// Created on first use and never destroyed: lines may still be logged while
// static objects are being torn down. The exit handler empties the queue
// while everything it needs is still alive.
Stav& stav() {
    static Stav* const s = [] {
        auto* novy = new Stav;
        std::atexit(logVyprazdni);
        return novy;
    }();
    return *s;
}

// Texts from outside (file names, a child's error output, a server's
// answer) reach log lines, so one entry is always one physical line: a line
// break shows as "⏎", any other control character as a space, and nothing
// can pass for a line of its own.
QString naJedenRadek(const QString& text) {
    QString vysledek;
    vysledek.reserve(text.size());
    for (const QChar z : text) {
        if (z == QLatin1Char('\n') || z == QLatin1Char('\r') || z == QChar(0x2028) ||
            z == QChar(0x2029) || z == QChar(0x85)) {
            vysledek += QChar(0x23CE);
        } else if (z.category() == QChar::Other_Control) {
            vysledek += QLatin1Char(' ');
        } else {
            vysledek += z;
        }
    }
    return vysledek;
}

QByteArray radek(const QString& text) {
    const auto ted = static_cast<std::time_t>(Hodiny::ted().toSecsSinceEpoch());
    std::tm mistni{};
    ::localtime_r(&ted, &mistni);
    char razitko[32];
    const size_t delka = std::strftime(razitko, sizeof razitko, "%Y-%m-%d %H:%M:%S ", &mistni);
    QByteArray bajty(razitko, static_cast<qsizetype>(delka));
    bajty += naJedenRadek(text).toUtf8();
    bajty += '\n';
    return bajty;
}

// Opens the log for appending. O_APPEND makes every write land at the end of
// the file even when another process appends at the same time; a file that
// is missing is created exclusively, so one that another process created a
// moment ago is appended to, never replaced.
int otevri(const QString& soubor) {
    const QByteArray cesta = QFile::encodeName(soubor);
    const int priznaky = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(cesta.constData(), priznaky);
    if (fd >= 0 || errno != ENOENT) {
        return fd;
    }
    vytvorSoukromouSlozku(QFileInfo(soubor).absolutePath());
    fd = ::open(cesta.constData(), priznaky | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST) {
        fd = ::open(cesta.constData(), priznaky);
    }
    return fd;
}

void zapis(Stav& s, const QByteArray& bajty) {
    if (s.pocitadlo % kontrolaKazdych == 0) {
        LogRotace::otocPokudTreba(s.soubor);
    }
    ++s.pocitadlo;
    const int fd = otevri(s.soubor);
    if (fd >= 0) {
        logPripis(fd, bajty);
        ::close(fd);
    }
}

}  // namespace

void log(const QString& text) {
    Stav& s = stav();
    s.fronta.async([&s, bajty = radek(text)] { zapis(s, bajty); });
}

void logVyprazdni() {
    stav().fronta.sync([] {});
}

bool logPripis(int fd, const QByteArray& data) {
    if (::lseek(fd, 0, SEEK_END) < 0) {
        return false;
    }
    // One write per line: with O_APPEND the kernel puts it whole at the end,
    // so lines of two processes never tear into each other.
    return zapisVse(fd, data) == 0;
}

}  // namespace kvelo
