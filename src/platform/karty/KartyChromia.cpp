#include "platform/karty/KartyChromia.h"

#include "platform/karty/TextKaret.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

namespace kvelo {

namespace {

// A list of a few thousand tabs fits easily; more is not a browser.
constexpr qsizetype nejvetsiOdpoved = 8 * 1024 * 1024;

std::optional<QByteArray> stahniSeznam(quint16 port, QDeadlineTimer limit) {
    QTcpSocket spojeni;
    spojeni.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!spojeni.waitForConnected(static_cast<int>(limit.remainingTime()))) {
        return std::nullopt;
    }
    // The browser accepts only an address or "localhost" as the host, which
    // keeps web pages from reaching the endpoint by a name of their own.
    spojeni.write(QByteArray("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:") +
                  QByteArray::number(port) +
                  "\r\nAccept: application/json\r\nConnection: close\r\n\r\n");
    QByteArray odpoved;
    while (spojeni.state() == QAbstractSocket::ConnectedState || spojeni.bytesAvailable() > 0) {
        if (spojeni.bytesAvailable() == 0 &&
            (limit.hasExpired() ||
             !spojeni.waitForReadyRead(static_cast<int>(limit.remainingTime())))) {
            break;
        }
        odpoved += spojeni.readAll();
        if (odpoved.size() > nejvetsiOdpoved) {
            return std::nullopt;
        }
    }
    const qsizetype konecHlavicky = odpoved.indexOf("\r\n\r\n");
    if (konecHlavicky < 0 ||
        (!odpoved.startsWith("HTTP/1.1 200") && !odpoved.startsWith("HTTP/1.0 200"))) {
        return std::nullopt;
    }
    const QByteArray hlavicka = odpoved.left(konecHlavicky).toLower();
    QByteArray telo = odpoved.mid(konecHlavicky + 4);
    // The endpoint answers with a length and without chunks; a body cut short
    // by the time limit is not parsed as if it were whole.
    const qsizetype delka = hlavicka.indexOf("\r\ncontent-length:");
    if (delka >= 0) {
        bool ok = false;
        const qsizetype konecRadku = hlavicka.indexOf("\r\n", delka + 2);
        const qsizetype ocekavano =
            hlavicka.mid(delka + 17, konecRadku < 0 ? -1 : konecRadku - delka - 17)
                .trimmed()
                .toLongLong(&ok);
        if (!ok || telo.size() < ocekavano) {
            return std::nullopt;
        }
        telo.truncate(ocekavano);
    }
    return telo;
}

}  // namespace

std::optional<QString> kartyZSeznamuDevTools(const QByteArray& json) {
    const QJsonDocument dokument = QJsonDocument::fromJson(json);
    if (!dokument.isArray()) {
        return std::nullopt;
    }
    TextKaret text;
    QList<QPair<QString, QString>> stranky;
    for (const QJsonValue& cil : dokument.array()) {
        const QJsonObject o = cil.toObject();
        if (o.value(QLatin1String("type")).toString() != QLatin1String("page")) {
            continue;
        }
        stranky.append(
            {o.value(QLatin1String("url")).toString(), o.value(QLatin1String("title")).toString()});
    }
    if (stranky.isEmpty()) {
        return text.text();
    }
    text.aktivni(stranky.first().first, stranky.first().second);
    for (const auto& [url, titulek] : stranky) {
        text.karta(url, titulek);
    }
    return text.text();
}

std::optional<quint16> portDevTools(const QByteArray& soubor) {
    const qsizetype konec = soubor.indexOf('\n');
    const QByteArray radek = (konec < 0 ? soubor : soubor.left(konec)).trimmed();
    bool ok = false;
    const uint port = radek.toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        return std::nullopt;
    }
    return static_cast<quint16>(port);
}

std::optional<QString> kartyChromia(const QStringList& slozkyProfilu, int limitMs) {
    const QDeadlineTimer limit(limitMs);
    for (const QString& slozka : slozkyProfilu) {
        QFile soubor(slozka + QStringLiteral("/DevToolsActivePort"));
        if (!soubor.open(QIODevice::ReadOnly)) {
            continue;
        }
        const std::optional<quint16> port = portDevTools(soubor.read(256));
        if (!port || limit.hasExpired()) {
            continue;
        }
        if (const std::optional<QByteArray> telo = stahniSeznam(*port, limit)) {
            return kartyZSeznamuDevTools(*telo);
        }
    }
    return std::nullopt;
}

}  // namespace kvelo
