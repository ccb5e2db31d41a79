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

// The longest request line read: the largest request a client really sends
// (a tool call with its arguments, a client's description of itself) is a
// few kilobytes, and a line beyond this is neither held nor parsed.
constexpr qsizetype nejdelsiRadek = 4 << 20;

// One line of standard input, or the mark of a line longer than
// `nejdelsiRadek`, which was read past and dropped.
struct Radek {
    QByteArray text;
    bool prilisDlouhy = false;
};

// Reads standard input in blocks and hands out whole lines, so that the scan
// for a line's end never starts over and a burst of short lines is not
// shifted through the buffer once per line. A line past the limit is dropped
// block by block as it arrives, so that its length costs no memory.
class Radky {
public:
    // The next line without its line feed; nothing at the end of input. A
    // last line without a line feed still counts.
    std::optional<Radek> dalsi() {
        while (true) {
            const qsizetype konec = buffer_.indexOf('\n', hledatOd_);
            if (konec >= 0) {
                Radek radek;
                radek.prilisDlouhy = zahazuje_ || konec - zacatek_ > nejdelsiRadek;
                if (!radek.prilisDlouhy) {
                    radek.text = buffer_.mid(zacatek_, konec - zacatek_);
                }
                zahazuje_ = false;
                zacatek_ = hledatOd_ = konec + 1;
                return radek;
            }
            buffer_.remove(0, zacatek_);
            zacatek_ = 0;
            if (buffer_.size() > nejdelsiRadek) {
                zahazuje_ = true;
                buffer_.clear();
            }
            hledatOd_ = buffer_.size();
            if (konecVstupu_) {
                if (zahazuje_) {
                    zahazuje_ = false;
                    return Radek{{}, true};
                }
                if (buffer_.isEmpty()) {
                    return std::nullopt;
                }
                return Radek{std::exchange(buffer_, {}), false};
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
    // The line being read is past the limit: its bytes are dropped up to
    // its line feed.
    bool zahazuje_ = false;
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
    const auto naVystup = [](const QByteArray& kus) {
        if (const int chyba = zapisVse(STDOUT_FILENO, kus)) {
            skonci(QStringLiteral("MCP: zápis na stdout selhal (%1), končím")
                       .arg(QString::fromLocal8Bit(std::strerror(chyba))));
        }
    };
    while (const std::optional<Radek> radek = vstup.dalsi()) {
        const QString text =
            radek->prilisDlouhy ? QString() : Unicode::zUtf8(radek->text).trimmed();
        if (!radek->prilisDlouhy && text.isEmpty()) {
            continue;
        }
        // A batch's replies leave one by one as they are made.
        MCPJadro::Zapis zapis(text, naVystup, "\n");
        if (radek->prilisDlouhy) {
            log(QStringLiteral("MCP: požadavek delší než 4 MB zahozen"));
            zapis.pridej(MCPJadro::chyba(std::nullopt, -32600,
                                         QStringLiteral("Invalid Request: message is longer than 4 MB")),
                         false);
        } else {
            jadro.zpracujRadek(text, [&zapis](const QJsonObject& odpoved, bool davka) {
                zapis.pridej(odpoved, davka);
            });
        }
        zapis.dokonci();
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
