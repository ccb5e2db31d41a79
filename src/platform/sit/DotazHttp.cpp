/*
 * Sends one GET, or a POST when telo_ is set, over its own socket, follows redirects and reports
 * the outcome through hotovo_. pripoj() opens the connection and sends the request, cti() feeds
 * what arrives to cteni_, and naHlavicku() either shows the header to the caller or leaves the
 * next address in dalsi_. A redirect runs pripoj() again with a new socket and reader, while the
 * deadline and the count of redirects cover the whole chain. The first call of skonci() decides
 * the outcome, and hotovo_ is called later from the event loop. Sockets are likewise destroyed
 * only there, never inside their own signals.
 */
#include "platform/sit/DotazHttp.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QSslError>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>

namespace kvelo {
namespace {

// Translates into the codes of QNetworkReply, the same set that the time limits here report with.
// A socket error not listed becomes UnknownNetworkError.
int chybaSite(QAbstractSocket::SocketError chyba) {
    switch (chyba) {
        case QAbstractSocket::ConnectionRefusedError:
            return QNetworkReply::ConnectionRefusedError;
        case QAbstractSocket::RemoteHostClosedError:
            return QNetworkReply::RemoteHostClosedError;
        case QAbstractSocket::HostNotFoundError:
            return QNetworkReply::HostNotFoundError;
        case QAbstractSocket::SocketTimeoutError:
            return QNetworkReply::TimeoutError;
        case QAbstractSocket::SslHandshakeFailedError:
        case QAbstractSocket::SslInternalError:
        case QAbstractSocket::SslInvalidUserDataError:
            return QNetworkReply::SslHandshakeFailedError;
        case QAbstractSocket::ProxyAuthenticationRequiredError:
            return QNetworkReply::ProxyAuthenticationRequiredError;
        case QAbstractSocket::ProxyConnectionRefusedError:
            return QNetworkReply::ProxyConnectionRefusedError;
        case QAbstractSocket::ProxyConnectionClosedError:
            return QNetworkReply::ProxyConnectionClosedError;
        case QAbstractSocket::ProxyConnectionTimeoutError:
            return QNetworkReply::ProxyTimeoutError;
        case QAbstractSocket::ProxyNotFoundError:
            return QNetworkReply::ProxyNotFoundError;
        default:
            return QNetworkReply::UnknownNetworkError;
    }
}

// The statuses that send a GET on to their Location.
bool jePresmerovani(int kod) {
    return kod == 301 || kod == 302 || kod == 303 || kod == 307 || kod == 308;
}

// A scheme as the log may show it: a hostile one is not a page long.
QString schemaProText(const QUrl& adresa) {
    return adresa.scheme().left(16);
}

}  // namespace

DotazHttp::DotazHttp(QUrl url, QList<std::pair<QByteArray, QByteArray>> hlavicky, Obsluha obsluha,
                     int limitTichaMs, QDeadlineTimer konec,
                     std::function<void(const KonecDotazu&)> hotovo, QObject* rodic,
                     std::optional<TeloDotazu> telo)
    : QObject(rodic),
      adresa_(std::move(url)),
      hlavicky_(std::move(hlavicky)),
      obsluha_(std::move(obsluha)),
      limitTichaMs_(limitTichaMs),
      konec_(konec),
      hotovo_(std::move(hotovo)),
      telo_(std::move(telo)) {
    ticho_.setSingleShot(true);
    ticho_.setInterval(limitTichaMs_);
    connect(&ticho_, &QTimer::timeout, this, [this] {
        skonci({QNetworkReply::TimeoutError, QStringLiteral("server mlčí"), {}});
    });
    // The deadline and the caller's wish to stop are polled, so either takes effect up to about 20
    // ms late, and only while the event loop runs.
    hlidac_.setInterval(20);
    connect(&hlidac_, &QTimer::timeout, this, [this] {
        if (konec_.hasExpired()) {
            skonci({QNetworkReply::TimeoutError, QStringLiteral("časový limit dotazu"), {}});
        } else if (obsluha_.zastavit && obsluha_.zastavit()) {
            // Reported with the same default value as a complete answer; the report alone does not
            // tell the two apart.
            skonci({});
        }
    });
}

DotazHttp::~DotazHttp() {
    // Signals are cut before the socket goes, and queued calls bound to this object are dropped
    // with it, so hotovo_ is not called after destruction.
    zavriSpojeni();
}

void DotazHttp::zacni() {
    // Zero or less means no limit on silence. When there is one, it already runs during the name
    // lookup, the connecting and the TLS handshake.
    if (limitTichaMs_ > 0) {
        ticho_.start();
    }
    hlidac_.start();
    pripoj();
}

void DotazHttp::zrus() {
    // Suppresses hotovo_ even when skonci() has already queued its report, while skonceno_ stops a
    // queued redirect from connecting. The socket and the reader stay allocated, so a call from
    // within a data callback does not destroy what is still running.
    zruseno_ = true;
    skonceno_ = true;
    ticho_.stop();
    hlidac_.stop();
    zavriSpojeni();
}

void DotazHttp::pripoj() {
    const bool sifrovane = adresa_.scheme() == QLatin1String("https");
    spojeni_ = sifrovane ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
    // The socket reads no more from the network than this until it has
    // been taken.
    spojeni_->setReadBufferSize(kus);
    // Each connection needs a fresh reader, because the one that read a redirect has ended in
    // hotovo.
    cteni_.emplace([this](const HlavickaHttp& h) { return naHlavicku(h); }, obsluha_.data);
    QTcpSocket* spojeni = spojeni_.get();
    connect(spojeni, &QIODevice::readyRead, this, [this] {
        // Restarted only when running; otherwise the first bytes would switch on a limit that
        // zacni() left off.
        if (ticho_.isActive()) {
            ticho_.start();
        }
        cti();
    });
    connect(spojeni, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError proc) { konecSpojeni(proc); });
    // A close by the server usually raises both errorOccurred and disconnected. Whichever comes
    // second finds the request finished or its signals cut, and does nothing.
    connect(spojeni, &QAbstractSocket::disconnected, this,
            [this] { konecSpojeni(QAbstractSocket::RemoteHostClosedError); });
    const QByteArray text = pozadavek(adresa_, hlavicky_, telo_);
    // Holds the text by value, since it runs long after this method has returned.
    const auto posli = [spojeni, text] { spojeni->write(text); };
    const QString hostitel = adresa_.host(QUrl::FullyEncoded);
    if (sifrovane) {
        auto* tls = static_cast<QSslSocket*>(spojeni);
        // The request waits for encrypted(), which follows a successful handshake; connected()
        // comes earlier, before the server's certificate has been checked.
        connect(tls, &QSslSocket::encrypted, this, posli);
        tls->connectToHostEncrypted(hostitel, quint16(adresa_.port(443)));
    } else {
        connect(spojeni, &QAbstractSocket::connected, this, posli);
        spojeni->connectToHost(hostitel, quint16(adresa_.port(80)));
    }
}

// A redirect is not the answer yet: its connection ends and the next
// request goes to where it points.
bool DotazHttp::naHlavicku(const HlavickaHttp& hlavicka) {
    const std::optional<QByteArray> kam = hlavicka.hodnota("Location");
    // A redirect status without a Location is handed to the caller as an ordinary answer.
    if (!jePresmerovani(hlavicka.kod) || !kam) {
        return obsluha_.hlavicka(hlavicka);
    }
    // A relative Location is completed from the current address: `/b` keeps the scheme, host and
    // port.
    const QUrl cil = adresa_.resolved(QUrl(QString::fromUtf8(*kam)));
    // The checks run in order and the first reason found is kept. A request with a body is refused
    // whatever its target, so its data is not sent a second time.
    std::optional<QString> proc = telo_ ? QStringLiteral("přesměrování dotazu s tělem odmítnuto")
                                        : procNepresmerovat(adresa_, cil);
    if (!proc && obsluha_.povolenaAdresa && !obsluha_.povolenaAdresa(cil)) {
        proc = QStringLiteral("přesměrování na nepovolenou adresu odmítnuto");
    }
    // presmerovano_ counts the redirects already followed, so at equality the allowed number is
    // used up and this one would exceed it.
    if (!proc && presmerovano_ == nejvicePresmerovani) {
        proc = QStringLiteral("víc než %1 přesměrování").arg(nejvicePresmerovani);
    }
    if (proc) {
        // Passes through pridej() into the catch in cti(), which ends the request with it.
        throw ChybaHttp(ChybaHttp::Druh::presmerovani, *proc);
    }
    dalsi_ = cil;
    // False stops the reader before the redirect's body. It looks like a refusal by the caller,
    // and cti() tells the two apart by dalsi_.
    return false;
}

// Feeds the reader until the socket's buffer is empty. True means that the answer still needs
// bytes from this connection; false means that the request has ended or moved on to a redirect,
// and konecSpojeni() must then leave it alone.
bool DotazHttp::cti() {
    try {
        // skonceno_ is tested on every pass because a callback may have called zrus() meanwhile.
        while (!skonceno_ && spojeni_->bytesAvailable() > 0) {
            const QByteArray bajty = spojeni_->read(kus);
            if (cteni_->pridej(bajty)) {
                continue;
            }
            if (!dalsi_) {
                skonci({});
                return false;
            }
            // The next request starts from the event loop, once this
            // connection's signal has returned.
            zavriSpojeni();
            ++presmerovano_;
            // The new address becomes the base for the next Location and for its scheme check, so
            // once a chain has reached https it cannot go back to http.
            adresa_ = *std::exchange(dalsi_, std::nullopt);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // zrus() or a time limit may have ended the request while this call was
                    // queued.
                    if (!skonceno_) {
                        spojeni_.reset();
                        pripoj();
                    }
                },
                Qt::QueuedConnection);
            return false;
        }
    } catch (...) {
        // Catches what the caller's callbacks throw as well as ChybaHttp: an exception must not
        // pass through Qt's signal delivery, so it travels in the report instead.
        skonci({QNetworkReply::NoError, {}, std::current_exception()});
    }
    return !skonceno_;
}

void DotazHttp::konecSpojeni(int chybaSocketu) {
    // What arrived before the end is read first: it may complete the
    // answer or redirect it.
    if (skonceno_ || !cti()) {
        return;
    }
    const auto proc = static_cast<QAbstractSocket::SocketError>(chybaSocketu);
    // The server's close is a proper end only for a body without a length or chunks. If 100 bytes
    // were announced and 60 came, the close is reported as an error.
    if (proc == QAbstractSocket::RemoteHostClosedError && cteni_->konciSeSpojenim()) {
        skonci({});
        return;
    }
    QString duvod = spojeni_->errorString();
    if (proc == QAbstractSocket::SslHandshakeFailedError) {
        QStringList vady;
        // The cast holds because only a QSslSocket reports a failed handshake, and pripoj() makes
        // one for https.
        for (const QSslError& vada :
             static_cast<QSslSocket*>(spojeni_.get())->sslHandshakeErrors()) {
            vady.append(vada.errorString());
        }
        duvod =
            QStringLiteral("TLS: ") + (vady.isEmpty() ? duvod : vady.join(QStringLiteral("; ")));
    }
    skonci({chybaSite(proc), duvod, {}});
}

void DotazHttp::zavriSpojeni() {
    if (spojeni_) {
        // Must precede abort(), which emits disconnected() at once and would lead back into
        // konecSpojeni().
        QObject::disconnect(spojeni_.get(), nullptr, this, nullptr);
        spojeni_->abort();
    }
}

void DotazHttp::skonci(KonecDotazu konec) {
    if (skonceno_) {
        return;
    }
    skonceno_ = true;
    ticho_.stop();
    hlidac_.stop();
    // Closed at once, whatever the server still sends; the socket and its
    // buffers go once this connection's signal has returned.
    zavriSpojeni();
    QMetaObject::invokeMethod(
        this,
        [this, konec = std::move(konec)] {
            spojeni_.reset();
            cteni_.reset();
            // Read when the queued call runs, not when it was queued, so a zrus() in between still
            // silences the report.
            if (!zruseno_) {
                hotovo_(konec);
            }
        },
        Qt::QueuedConnection);
}

// Blocks the calling thread in a nested event loop until the report comes; the callbacks of
// `obsluha` run on that same thread. A failure is returned in the result and not thrown, including
// an exception caught in cti().
KonecDotazu DotazHttp::probehni(const QUrl& url,
                                const QList<std::pair<QByteArray, QByteArray>>& hlavicky,
                                const Obsluha& obsluha, int limitTichaMs, QDeadlineTimer konec,
                                const std::optional<TeloDotazu>& telo) {
    // The loop first: on a worker thread it brings the event dispatcher
    // that the socket's notifiers and timers need.
    QEventLoop smycka;
    std::optional<KonecDotazu> vysledek;
    // Declared after the loop and the result, and so destroyed before them: its callback refers to
    // both.
    DotazHttp dotaz(
        url, hlavicky, obsluha, limitTichaMs, konec,
        [&](const KonecDotazu& k) {
            vysledek = k;
            smycka.quit();
        },
        nullptr, telo);
    dotaz.zacni();
    // Something else may make exec() return early, so only a stored result ends the wait.
    while (!vysledek) {
        smycka.exec();
    }
    return *vysledek;
}

QByteArray DotazHttp::pozadavek(const QUrl& url,
                                const QList<std::pair<QByteArray, QByteArray>>& hlavicky,
                                const std::optional<TeloDotazu>& telo) {
    QByteArray cesta =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    // An address with no path still needs one in the request line: `?a=1` becomes `/?a=1`.
    if (!cesta.startsWith('/')) {
        cesta.prepend('/');
    }
    QByteArray hostitel = url.host(QUrl::FullyEncoded).toLatin1();
    // A colon in the host means an IPv6 literal, which QUrl gives without brackets: `::1` is sent
    // as `[::1]`, so that a port can follow it.
    if (hostitel.contains(':')) {
        hostitel = '[' + hostitel + ']';
    }
    const int vychozi = url.scheme() == QLatin1String("https") ? 443 : 80;
    // Only a port other than the scheme's own is named: 8443 is added, while 443 written out for
    // https is not. Inside the branch the address has an explicit port, so port() cannot be -1.
    if (url.port(vychozi) != vychozi) {
        hostitel += ':' + QByteArray::number(url.port());
    }
    // The agent Qt's network access named: some hosts refuse a request
    // without one.
    QByteArray text = (telo ? "POST " : "GET ") + cesta + " HTTP/1.1\r\nHost: " + hostitel +
                      "\r\nUser-Agent: Mozilla/5.0\r\n";
    // These are added to the fields above and replace none: a User-Agent among them would be sent
    // as a second one.
    for (const auto& [nazev, hodnota] : hlavicky) {
        text += nazev + ": " + hodnota + "\r\n";
    }
    if (telo) {
        text += "Content-Type: " + telo->typ +
                "\r\nContent-Length: " + QByteArray::number(telo->data.size()) + "\r\n";
    }
    // One answer per connection: its end is the end of the answer's
    // bytes, and nothing of it is kept for another request.
    text += "Connection: close\r\n\r\n";
    if (telo) {
        text += telo->data;
    }
    return text;
}

// Returns why the step from `z` to `kam` is refused, or nothing when it may be followed. The
// caller's own check of the address comes separately, in naHlavicku().
std::optional<QString> DotazHttp::procNepresmerovat(const QUrl& z, const QUrl& kam) {
    if (!kam.isValid()) {
        // Qt's reason comes first; the address it quotes after it stays out.
        return QStringLiteral("přesměrování na neplatnou adresu odmítnuto (") +
               kam.errorString().section(QStringLiteral("; "), 0, 0).left(200) + QLatin1Char(')');
    }
    const bool https = kam.scheme() == QLatin1String("https");
    const bool http = kam.scheme() == QLatin1String("http");
    // https may be reached from anywhere, http only from an address that is not https, and other
    // schemes not at all: http to https passes, https to http does not.
    if (!https && !(http && z.scheme() != QLatin1String("https"))) {
        return QStringLiteral("přesměrování z ") + schemaProText(z) + QStringLiteral(" na ") +
               schemaProText(kam) + QStringLiteral(" odmítnuto");
    }
    if (kam.host().isEmpty()) {
        return QStringLiteral("přesměrování na adresu bez hostitele odmítnuto");
    }
    return std::nullopt;
}

}  // namespace kvelo
