#pragma once

#include "platform/sit/CteniOdpovediHttp.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QTcpSocket;

namespace kvelo {

// How one request ended.
struct KonecDotazu {
    // QNetworkReply::NoError once the answer is complete or a callback
    // stopped it; else the network error (a time limit gives TimeoutError).
    int chyba = 0;
    // With a network error, what the connection said about it: for a
    // refused TLS handshake the certificate's faults. It never holds the
    // address, so it may go to the log.
    QString duvod;
    // A damaged answer or a refused redirect (ChybaHttp), or whatever a
    // callback threw.
    std::exception_ptr vyjimka;
};

// The body of a request: a request with one is a POST.
struct TeloDotazu {
    QByteArray typ;  // its Content-Type
    QByteArray data;
};

// One GET, or a POST with a body, on a connection of its own. A redirect of
// a GET is followed with a request of its own, the same headers included, on
// a new connection, at most nejvicePresmerovani times, only where
// procNepresmerovat and the caller's own rule allow; a POST's is never
// followed, since it would carry the body wherever the server points. It
// ends when the final answer is complete, a callback stops it, `zastavit`
// (asked every 20 ms) says so, no byte comes for `limitTichaMs` (0: no such
// limit), `konec` passes, the connection fails or the owner calls zrus. The
// connection is closed and every buffer freed as it ends, whatever the
// server still sends. Https verifies the server's certificate and name. Runs
// on its thread's event loop; `hotovo` comes once, from that loop, after the
// connection was closed.
class DotazHttp : public QObject {
public:
    struct Obsluha {
        // The final answer's header; whether its body is wanted.
        std::function<bool(const HlavickaHttp&)> hlavicka;
        // The body as it comes; whether to go on.
        std::function<bool(QByteArrayView)> data;
        // Optional: true ends the request as done.
        std::function<bool()> zastavit;
        // Optional: the caller's own rule for where a redirect may lead.
        std::function<bool(const QUrl&)> povolenaAdresa;
    };

    DotazHttp(QUrl url, QList<std::pair<QByteArray, QByteArray>> hlavicky, Obsluha obsluha,
              int limitTichaMs, QDeadlineTimer konec,
              std::function<void(const KonecDotazu&)> hotovo, QObject* rodic = nullptr,
              std::optional<TeloDotazu> telo = std::nullopt);
    // Closes the connection; `hotovo` never comes after.
    ~DotazHttp() override;

    DotazHttp(const DotazHttp&) = delete;
    DotazHttp& operator=(const DotazHttp&) = delete;

    void zacni();
    // Closes the connection at once; `hotovo` does not come.
    void zrus();

    // The whole request on the calling thread, with an event loop of its
    // own; returns when it has ended.
    static KonecDotazu probehni(const QUrl& url,
                                const QList<std::pair<QByteArray, QByteArray>>& hlavicky,
                                const Obsluha& obsluha, int limitTichaMs, QDeadlineTimer konec,
                                const std::optional<TeloDotazu>& telo = std::nullopt);

    // The request's bytes, headers in the given order after Host, then the
    // body's type and length, then the body.
    static QByteArray pozadavek(const QUrl& url,
                                const QList<std::pair<QByteArray, QByteArray>>& hlavicky,
                                const std::optional<TeloDotazu>& telo = std::nullopt);

    // Why a redirect from `z` to `kam` is not followed, without the
    // address; none when it is: only to a valid http or https address with a
    // host, and never from https back to http.
    static std::optional<QString> procNepresmerovat(const QUrl& z, const QUrl& kam);

    // Redirects followed in one request at most.
    static constexpr int nejvicePresmerovani = 10;

    // The most read from the connection at once, and held by the socket.
    static constexpr qint64 kus = 256 * 1024;

private:
    void pripoj();
    bool naHlavicku(const HlavickaHttp& hlavicka);
    // Reads what the connection holds; true while it stays the request's
    // connection (not ended, not left for a redirect).
    bool cti();
    void konecSpojeni(int chybaSocketu);
    void zavriSpojeni();
    void skonci(KonecDotazu konec);

    QUrl adresa_;
    const QList<std::pair<QByteArray, QByteArray>> hlavicky_;
    const Obsluha obsluha_;
    const int limitTichaMs_;
    const QDeadlineTimer konec_;
    const std::function<void(const KonecDotazu&)> hotovo_;
    const std::optional<TeloDotazu> telo_;
    std::unique_ptr<QTcpSocket> spojeni_;
    std::optional<CteniOdpovediHttp> cteni_;
    std::optional<QUrl> dalsi_;  // where the current answer redirects to
    int presmerovano_ = 0;
    QTimer ticho_;
    QTimer hlidac_;
    bool skonceno_ = false;
    bool zruseno_ = false;
};

}  // namespace kvelo
