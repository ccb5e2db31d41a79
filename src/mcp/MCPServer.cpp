#include "mcp/MCPServer.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Log.h"
#include "core/LogCisteni.h"
#include "core/Unicode.h"
#include "core/VychoziSlozka.h"
#include "mcp/KompaktniJson.h"
#include "mcp/MCPIndex.h"
#include "mcp/MCPJadro.h"
#include "store/Sklad.h"

#include <QtGlobal>

#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kvelo::MCPServer {

namespace {

// Reads standard input in blocks and hands out whole lines, so that a line of
// any length arrives in one piece, the scan for its end never starts over and
// a burst of short lines is not shifted through the buffer once per line.
class Radky {
public:
    // The next line without its line feed; nothing at the end of input. A
    // last line without a line feed still counts.
    std::optional<QByteArray> dalsi() {
        while (true) {
            const qsizetype konec = buffer_.indexOf('\n', hledatOd_);
            if (konec >= 0) {
                QByteArray radek = buffer_.mid(zacatek_, konec - zacatek_);
                zacatek_ = hledatOd_ = konec + 1;
                return radek;
            }
            buffer_.remove(0, zacatek_);
            zacatek_ = 0;
            hledatOd_ = buffer_.size();
            if (konecVstupu_) {
                if (buffer_.isEmpty()) {
                    return std::nullopt;
                }
                return std::exchange(buffer_, {});
            }
            nacti();
        }
    }

private:
    void nacti() {
        char blok[65536];
        while (true) {
            const ssize_t n = ::read(STDIN_FILENO, blok, sizeof blok);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                konecVstupu_ = true;
                return;
            }
            buffer_.append(blok, n);
            return;
        }
    }

    QByteArray buffer_;
    qsizetype zacatek_ = 0;
    qsizetype hledatOd_ = 0;
    bool konecVstupu_ = false;
};

// Every local date the index decodes asks the C library about the time
// zone, and without TZ the C library checks /etc/localtime on disk again at
// each such call, under its lock: ten thousand checks in a row before a new
// server's first listing. TZ naming that same file has it read once, and Qt
// takes ":/etc/localtime" for the system's zone as well. A server lives for
// one AI session, so a zone changed meanwhile is seen by the next one.
void zonaJednou() {
    if (qEnvironmentVariableIsSet("TZ")) {
        return;
    }
    qputenv("TZ", ":/etc/localtime");
    ::tzset();
}

[[noreturn]] void skonci(const QString& duvod) {
    MCPIndex::dockej();
    log(duvod);
    std::exit(0);
}

}  // namespace

void spust() {
    // A client that goes away closes our standard output; writing then has to
    // fail with an error we can log instead of ending the process silently.
    std::signal(SIGPIPE, SIG_IGN);
    zonaJednou();
    Cesty::priprav(true);
    const QString knihovna = Cesty::prepisy();
    log(QStringLiteral("MCP: start, knihovna ") +
        LogCisteni::ocisti(knihovna, Cesty::home(), std::nullopt, true));
    // The index the previous server left is read while the client introduces
    // itself: the first tool call comes after "initialize" at the earliest.
    MCPIndex::nactiPredem(knihovna);

    MCPJadro jadro;
    Radky vstup;
    while (const std::optional<QByteArray> radek = vstup.dalsi()) {
        const QString text = Unicode::zUtf8(*radek).trimmed();
        if (text.isEmpty()) {
            continue;
        }
        const std::optional<QJsonValue> odpoved = jadro.zpracujRadek(text);
        if (!odpoved) {
            continue;
        }
        if (const int chyba =
                zapisVse(STDOUT_FILENO, MCPJadro::zapisOdpoved(*odpoved, text) + '\n')) {
            skonci(QStringLiteral("MCP: zápis na stdout selhal (%1), končím")
                       .arg(QString::fromLocal8Bit(std::strerror(chyba))));
        }
        MCPIndex::uklidPoOdpovedi();
    }
    // The client has gone and waits for nothing: the next server starts
    // from what this one has read, and what a save killed midway left in
    // the library is cleared now rather than before the first answer.
    MCPIndex::uloz();
    Sklad::uklidPoPadu(Cesty::prepisy());
    skonci(QStringLiteral("MCP: stdin uzavřen, končím"));
}

MCPData::Rozdeleni rozdelKnihovnu(const QList<Prepis>& prepisy, const QSet<QString>& duverne,
                                  const QString& koren) {
    return MCPData::rozdel(prepisy, duverne, MCPData::vyresenaCesta(koren));
}

}  // namespace kvelo::MCPServer
