/*
 * Sends one HTTP GET over its own socket and hands the answer on piece by piece. probehni runs the
 * socket in a local event loop, writes the text built by pozadavek and feeds what it reads to
 * CteniOdpovediHttp::pridej. That parser is a state machine over stav_: status line, fields, then
 * a body delimited by length, by chunks or by the end of the connection. What it needs from
 * earlier pieces stays in its members, so a piece may break off anywhere. A malformed answer is
 * thrown as ChybaModelu, while network failures come back as QNetworkReply error numbers.
 */
#include "models/DotazHttp.h"

#include "models/ChybaModelu.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

namespace kvelo {
namespace {

[[noreturn]] void poskozena(const QString& text) {
    throw ChybaModelu::necekanaOdpoved(text);
}

bool jeCislice(char znak) {
    return znak >= '0' && znak <= '9';
}

// The characters of a field name (a token).
bool jeZnakNazvu(char znak) {
    if ((znak >= 'a' && znak <= 'z') || (znak >= 'A' && znak <= 'Z') || jeCislice(znak)) {
        return true;
    }
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(znak);
}

// A number of decimal or hexadecimal digits only; none for anything else,
// an empty text or an overflow.
std::optional<qint64> cislo(QByteArrayView text, int zaklad) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    qint64 hodnota = 0;
    for (const char znak : text) {
        // Setting bit 0x20 turns 'A' to 'F' into 'a' to 'f'. The digit test uses the unchanged
        // character, because the same bit would also turn control characters such as 0x10 into
        // digits.
        const char mala = char(znak | 0x20);
        const int cislice = jeCislice(znak)                              ? znak - '0'
                            : zaklad == 16 && mala >= 'a' && mala <= 'f' ? mala - 'a' + 10
                                                                         : -1;
        if (cislice < 0) {
            return std::nullopt;
        }
        // Tested before the multiplication, since signed overflow is undefined. In base 16 the
        // text "1A" gives 1, then 1 * 16 + 10 = 26.
        if (hodnota > (std::numeric_limits<qint64>::max() - cislice) / zaklad) {
            return std::nullopt;
        }
        hodnota = hodnota * zaklad + cislice;
    }
    return hodnota;
}

// The values of every field of that name, split at commas and trimmed.
QList<QByteArray> hodnoty(const HlavickaHttp& hlavicka, QByteArrayView nazev) {
    QList<QByteArray> vsechny;
    for (const auto& [jmeno, hodnota] : hlavicka.pole) {
        if (QByteArrayView(jmeno).compare(nazev, Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (const QByteArray& cast : hodnota.split(',')) {
            vsechny.append(bezOkrajovychMezer(QByteArrayView(cast)).toByteArray());
        }
    }
    return vsechny;
}

// Translates socket errors into the numbering of QNetworkReply, so that probehni reports all its
// failures in one set of codes. Errors without a counterpart here become UnknownNetworkError.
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

}  // namespace

// Gives the first field of that name with its value whole, not split at commas as hodnoty does.
// The comparison ignores case, as field names in HTTP do.
std::optional<QByteArray> HlavickaHttp::hodnota(QByteArrayView nazev) const {
    for (const auto& [jmeno, hodnota] : pole) {
        if (QByteArrayView(jmeno).compare(nazev, Qt::CaseInsensitive) == 0) {
            return hodnota;
        }
    }
    return std::nullopt;
}

CteniOdpovediHttp::CteniOdpovediHttp(std::function<bool(const HlavickaHttp&)> hlavicka,
                                     std::function<bool(QByteArrayView)> data)
    : naHlavicku_(std::move(hlavicka)), naData_(std::move(data)) {}

std::optional<QByteArray> CteniOdpovediHttp::radek(QByteArrayView& bajty, qsizetype limit,
                                                   const char* co) {
    const qsizetype konec = bajty.indexOf('\n');
    const qsizetype delka = konec < 0 ? bajty.size() : konec + 1;
    if (radek_.size() + delka > limit) {
        poskozena(QString::fromUtf8(co) + QStringLiteral(" delší než ") + QString::number(limit) +
                  QStringLiteral(" B"));
    }
    radek_.append(bajty.first(delka));
    bajty = bajty.sliced(delka);
    if (konec < 0) {
        return std::nullopt;
    }
    // radek_ has to be empty again here, or the next line would start with this one.
    QByteArray hotovy = std::exchange(radek_, {});
    hotovy.chop(1);
    // The carriage return is optional, so a line ended by a bare line feed is accepted too.
    if (hotovy.endsWith('\r')) {
        hotovy.chop(1);
    }
    return hotovy;
}

void CteniOdpovediHttp::spocitejRadek(qsizetype delka) {
    // The two bytes stand for the line end that radek() cut off: "HTTP/1.1 200 OK" counts as 15 +
    // 2 = 17. Empty lines count as well.
    bajtuBloku_ += delka + 2;
    if (bajtuBloku_ > nejvetsiHlavicka) {
        poskozena(QStringLiteral("hlavička odpovědi delší než ") +
                  QString::number(nejvetsiHlavicka) + QStringLiteral(" B"));
    }
}

void CteniOdpovediHttp::poleHlavicky(const QByteArray& radek) {
    if (++poliBloku_ > nejvicePoli) {
        poskozena(QStringLiteral("hlavička odpovědi má víc než ") + QString::number(nejvicePoli) +
                  QStringLiteral(" polí"));
    }
    const qsizetype dvojtecka = radek.indexOf(':');
    // Without a colon the index is -1; it becomes 0, the name is empty and the line is refused
    // below. A blank before the colon or at the start of the line is refused too, as it is no
    // token character.
    const QByteArrayView nazev = QByteArrayView(radek).first(std::max<qsizetype>(dvojtecka, 0));
    if (nazev.isEmpty() || !std::all_of(nazev.begin(), nazev.end(), jeZnakNazvu)) {
        poskozena(QString::fromUtf8("poškozený řádek hlavičky"));
    }
    // Fields after the last chunk are checked and counted like the others but not stored, because
    // the header has already been handed over.
    if (stav_ == Stav::pole) {
        hlavicka_.pole.append(
            {nazev.toByteArray(),
             bezOkrajovychMezer(QByteArrayView(radek).sliced(dvojtecka + 1)).toByteArray()});
    }
}

// Called at the empty line that ends the fields. It decides how the body is delimited, hands the
// header over and picks the next state; false means that nothing more is to be read.
bool CteniOdpovediHttp::hlavickaHotova() {
    if (hlavicka_.kod >= 100 && hlavicka_.kod < 200 && hlavicka_.kod != 101) {
        // An interim answer: the final one follows, within the same limits.
        hlavicka_ = {};
        // bajtuBloku_ keeps its value, so a long run of interim answers still ends at the size
        // limit.
        poliBloku_ = 0;
        stav_ = Stav::stavovyRadek;
        return true;
    }
    // Transfer-Encoding takes precedence: when it is present, Content-Length is not looked at and
    // delka stays empty. Any coding other than chunked is refused, since nothing here could decode
    // it.
    const QList<QByteArray> kodovani = hodnoty(hlavicka_, "Transfer-Encoding");
    bool poKusech = false;
    if (!kodovani.isEmpty()) {
        for (const QByteArray& jedno : kodovani) {
            if (jedno.compare("chunked", Qt::CaseInsensitive) != 0) {
                poskozena("Transfer-Encoding " + QString::fromLatin1(jedno));
            }
        }
        poKusech = true;
    } else if (const QList<QByteArray> delky = hodnoty(hlavicka_, "Content-Length");
               !delky.isEmpty()) {
        hlavicka_.delka = cislo(delky.first(), 10);
        // Repeated lengths must be the same text: "5, 5" is accepted, while "5, 6" and "5, 05" are
        // refused.
        if (!hlavicka_.delka || delky.count(delky.first()) != delky.size()) {
            poskozena(QString::fromUtf8("poškozená délka obsahu"));
        }
    }
    // The receiver sees the header, with delka already filled in, before any byte of the body, and
    // can decline the body by returning false.
    if (!naHlavicku_(hlavicka_)) {
        stav_ = Stav::hotovo;
        return false;
    }
    // These answers carry no body whatever their fields say, so this test has to come before the
    // chunked one. Waiting for a body here would last until the connection ended.
    if (hlavicka_.kod == 204 || hlavicka_.kod == 304 || hlavicka_.delka == 0) {
        stav_ = Stav::hotovo;
    } else if (poKusech) {
        stav_ = Stav::velikostUseku;
    } else if (hlavicka_.delka) {
        zbyva_ = *hlavicka_.delka;
        stav_ = Stav::telo;
    } else {
        // With neither chunks nor a length, only the end of the connection marks the end of the
        // body.
        stav_ = Stav::teloDoKonce;
    }
    return stav_ != Stav::hotovo;
}

// Hands over at most nejvic bytes without copying them; the view given to naData_ points into the
// caller's piece. bajty and zbyva_ are moved on before the call, so they are right even when the
// receiver stops the reading.
bool CteniOdpovediHttp::predejData(QByteArrayView& bajty, qint64 nejvic) {
    const QByteArrayView kus = bajty.first(std::min<qint64>(nejvic, bajty.size()));
    bajty = bajty.sliced(kus.size());
    zbyva_ -= kus.size();
    if (!naData_(kus)) {
        stav_ = Stav::hotovo;
        return false;
    }
    return true;
}

// Consumes the piece in as many steps as it holds parts of the answer, and returns false once
// nothing more is wanted. Bytes behind the end of the answer are left unread.
bool CteniOdpovediHttp::pridej(QByteArrayView bajty) {
    while (!bajty.isEmpty() && stav_ != Stav::hotovo) {
        switch (stav_) {
            case Stav::stavovyRadek: {
                const auto radek = this->radek(bajty, nejdelsiRadek, "stavový řádek");
                if (!radek) {
                    // An unfinished line has used up the whole piece, so leaving the switch also
                    // ends the loop.
                    break;
                }
                spocitejRadek(radek->size());
                // "HTTP/1.1 200 OK": the version, a blank, three digits and
                // an optional reason after a blank.
                const bool spravny = radek->size() >= 12 && radek->startsWith("HTTP/1.") &&
                                     jeCislice(radek->at(7)) && radek->at(8) == ' ' &&
                                     jeCislice(radek->at(9)) && jeCislice(radek->at(10)) &&
                                     jeCislice(radek->at(11)) &&
                                     (radek->size() == 12 || radek->at(12) == ' ');
                if (!spravny) {
                    poskozena(QString::fromUtf8("stavový řádek není HTTP"));
                }
                hlavicka_.kod = radek->mid(9, 3).toInt();
                stav_ = Stav::pole;
                break;
            }
            case Stav::pole:
            case Stav::koncovaPole: {
                const auto radek = this->radek(bajty, nejdelsiRadek, "řádek hlavičky");
                if (!radek) {
                    break;
                }
                spocitejRadek(radek->size());
                if (!radek->isEmpty()) {
                    poleHlavicky(*radek);
                } else if (stav_ == Stav::koncovaPole) {
                    stav_ = Stav::hotovo;
                } else if (!hlavickaHotova()) {
                    // The state is hotovo already, either because the receiver declined or because
                    // the answer has no body.
                    return false;
                }
                break;
            }
            case Stav::telo:
            case Stav::usek:
                if (!predejData(bajty, zbyva_)) {
                    return false;
                }
                // A counted body ends here, whereas a chunk must still be followed by its line
                // end. Neither state is entered with zbyva_ at 0, as an empty body and a zero
                // chunk are handled elsewhere.
                if (zbyva_ == 0) {
                    stav_ = stav_ == Stav::telo ? Stav::hotovo : Stav::konecUseku;
                }
                break;
            case Stav::teloDoKonce:
                if (!predejData(bajty, bajty.size())) {
                    return false;
                }
                break;
            case Stav::velikostUseku: {
                const auto radek = this->radek(bajty, nejdelsiRadekUseku, "řádek velikosti úseku");
                if (!radek) {
                    break;
                }
                // The size in hexadecimal; extensions after a semicolon
                // are ignored.
                const qsizetype strednik = radek->indexOf(';');
                // "1a;x=1" gives 26. A missing size or a sign is refused by cislo.
                const auto velikost = cislo(bezOkrajovychMezer(QByteArrayView(*radek).first(
                                                strednik < 0 ? radek->size() : strednik)),
                                            16);
                if (!velikost) {
                    poskozena(QString::fromUtf8("poškozená velikost úseku"));
                }
                zbyva_ = *velikost;
                // A chunk of size zero is the last one. The fields that may follow get counters of
                // their own, so a large header does not use up their limits.
                if (zbyva_ == 0) {
                    bajtuBloku_ = 0;
                    poliBloku_ = 0;
                    stav_ = Stav::koncovaPole;
                } else {
                    stav_ = Stav::usek;
                }
                break;
            }
            case Stav::konecUseku:
                // Nothing but the line end may follow a chunk's data.
                if (bajty.front() == '\r' && radek_.isEmpty()) {
                    radek_.append('\r');
                } else if (bajty.front() == '\n') {
                    radek_.clear();
                    stav_ = Stav::velikostUseku;
                } else {
                    poskozena(QString::fromUtf8("za úsekem chybí konec řádku"));
                }
                bajty = bajty.sliced(1);
                break;
            case Stav::hotovo:
                break;
        }
    }
    return stav_ != Stav::hotovo;
}

// Builds the complete text of the request, which has no body. The target keeps the path and the
// query but neither the host nor the fragment.
QByteArray DotazHttp::pozadavek(const QUrl& url,
                                const QList<std::pair<QByteArray, QByteArray>>& hlavicky) {
    QByteArray cesta =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    // An empty path still needs a slash: a bare host asks for "/", and "?a=1" becomes "/?a=1".
    if (!cesta.startsWith('/')) {
        cesta.prepend('/');
    }
    QByteArray hostitel = url.host(QUrl::FullyEncoded).toLatin1();
    // Only an IPv6 address has a colon here. Its brackets, which QUrl::host leaves out, keep it
    // apart from a port.
    if (hostitel.contains(':')) {
        hostitel = '[' + hostitel + ']';
    }
    const int vychozi = url.scheme() == QLatin1String("https") ? 443 : 80;
    // The port is named only when it differs from the scheme's own, so https on 8443 adds ":8443"
    // and on 443 adds nothing.
    if (url.port(vychozi) != vychozi) {
        hostitel += ':' + QByteArray::number(url.port());
    }
    // The agent Qt's network access named: some hosts refuse a request
    // without one.
    QByteArray text =
        "GET " + cesta + " HTTP/1.1\r\nHost: " + hostitel + "\r\nUser-Agent: Mozilla/5.0\r\n";
    for (const auto& [nazev, hodnota] : hlavicky) {
        text += nazev + ": " + hodnota + "\r\n";
    }
    // One answer per connection: its end is the end of the answer's
    // bytes, and nothing of it is kept for another request.
    text += "Connection: close\r\n\r\n";
    return text;
}

// Blocks the calling thread until the answer is complete, a receiver declines, an error or time
// limit strikes, or zastavit asks for an end. NoError therefore also stands for a declined or
// stopped request, not only for a whole answer. Exceptions from the parser and the receivers leave
// through this method.
int DotazHttp::probehni(const QUrl& url, const QList<std::pair<QByteArray, QByteArray>>& hlavicky,
                        const Obsluha& obsluha, int limitTichaMs, QDeadlineTimer konec) {
    const bool sifrovane = url.scheme() == QLatin1String("https");
    // The loop first: on a worker thread it brings the event dispatcher
    // that the socket's notifiers and timers need.
    QEventLoop smycka;
    std::unique_ptr<QTcpSocket> spojeni =
        sifrovane ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
    // The socket reads no more from the network than this until it has
    // been taken.
    spojeni->setReadBufferSize(kus);
    CteniOdpovediHttp cteni(obsluha.hlavicka, obsluha.data);
    std::exception_ptr vyjimka;
    int chyba = QNetworkReply::NoError;
    bool skonceno = false;
    // Only the first reason counts; later signals, such as the disconnection after an error, do
    // not change the result.
    const auto skonci = [&](int kod) {
        if (!skonceno) {
            skonceno = true;
            chyba = kod;
            smycka.quit();
        }
    };
    const auto cti = [&] {
        try {
            while (!skonceno && spojeni->bytesAvailable() > 0) {
                const QByteArray bajty = spojeni->read(kus);
                if (!cteni.pridej(bajty)) {
                    skonci(QNetworkReply::NoError);
                }
            }
        } catch (...) {
            // An exception must not pass through Qt's event loop, so it is kept here and thrown
            // again after the loop has ended.
            vyjimka = std::current_exception();
            skonci(QNetworkReply::NoError);
        }
    };
    QTimer ticho;
    ticho.setSingleShot(true);
    ticho.setInterval(limitTichaMs);
    QObject::connect(&ticho, &QTimer::timeout, &smycka,
                     [&] { skonci(QNetworkReply::TimeoutError); });
    QObject::connect(spojeni.get(), &QIODevice::readyRead, &smycka, [&] {
        // Each arrival of data restarts the silence limit. When no limit was set the timer is not
        // running, and starting it here would bring one in.
        if (ticho.isActive()) {
            ticho.start();
        }
        cti();
    });
    const auto konecSpojeni = [&](QAbstractSocket::SocketError proc) {
        // Bytes still in the buffer are parsed first, as they may complete the answer. After that
        // a closed connection is a success only if the parser accepts it as the end; otherwise the
        // body was cut short.
        cti();
        if (proc == QAbstractSocket::RemoteHostClosedError && cteni.konciSeSpojenim()) {
            skonci(QNetworkReply::NoError);
        } else {
            skonci(chybaSite(proc));
        }
    };
    QObject::connect(spojeni.get(), &QAbstractSocket::errorOccurred, &smycka, konecSpojeni);
    QObject::connect(spojeni.get(), &QAbstractSocket::disconnected, &smycka,
                     [&] { konecSpojeni(QAbstractSocket::RemoteHostClosedError); });
    const QByteArray text = pozadavek(url, hlavicky);
    const auto posli = [&] { spojeni->write(text); };
    const QString hostitel = url.host(QUrl::FullyEncoded);
    if (sifrovane) {
        auto* tls = static_cast<QSslSocket*>(spojeni.get());
        // The request is written after the handshake has finished, not as soon as the connection
        // stands.
        QObject::connect(tls, &QSslSocket::encrypted, &smycka, posli);
        tls->connectToHostEncrypted(hostitel, quint16(url.port(443)));
    } else {
        QObject::connect(spojeni.get(), &QAbstractSocket::connected, &smycka, posli);
        spojeni->connectToHost(hostitel, quint16(url.port(80)));
    }
    // Looks at the overall deadline and the stop request every 20 ms. Unlike ticho it is not put
    // off by arriving data, so a slow but steady answer ends at the deadline too.
    QTimer hlidac;
    hlidac.setInterval(20);
    QObject::connect(&hlidac, &QTimer::timeout, &smycka, [&] {
        if (konec.hasExpired()) {
            skonci(QNetworkReply::TimeoutError);
        } else if (obsluha.zastavit()) {
            skonci(QNetworkReply::NoError);
        }
    });
    // No limit at all without a time.
    if (limitTichaMs > 0) {
        ticho.start();
    }
    hlidac.start();
    // The connection may already have failed during the calls above. A quit() before exec() has no
    // effect, so the loop would then wait for an end that skonci no longer signals.
    if (!skonceno) {
        smycka.exec();
    }
    // Closed at once, whatever the server still sends; the socket and its
    // buffers go with the pointer.
    QObject::disconnect(spojeni.get(), nullptr, &smycka, nullptr);
    // abort() can itself emit disconnected; with the handlers removed first, it does not start
    // another round of reading.
    spojeni->abort();
    spojeni.reset();
    if (vyjimka) {
        std::rethrow_exception(vyjimka);
    }
    return chyba;
}

}  // namespace kvelo
