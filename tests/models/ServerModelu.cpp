#include "ServerModelu.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <stdexcept>

namespace kvelo::test {

ServerModelu::ServerModelu(const QString& slozka) : slozka_(slozka), log_(slozka + "/.pozadavky") {
    proces_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter first: wrappers of other installations can take
    // a second to start.
    QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (python.isEmpty()) {
        python = QStandardPaths::findExecutable("python3");
    }
    proces_.start(python, {QStringLiteral(KVELO_SERVER_MODELU), slozka_, log_});
    if (!proces_.waitForStarted(10'000) || !proces_.waitForReadyRead(10'000)) {
        throw std::runtime_error("server_modelu.py did not start");
    }
    port_ = proces_.readLine().trimmed().toInt();
}

ServerModelu::~ServerModelu() {
    proces_.closeWriteChannel();
    if (!proces_.waitForFinished(5'000)) {
        proces_.kill();
        proces_.waitForFinished();
    }
}

QUrl ServerModelu::url(const QString& soubor, const QString& rezim) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2%3")
                    .arg(port_)
                    .arg(soubor, rezim.isEmpty() ? QString() : "?" + rezim));
}

QList<QJsonObject> ServerModelu::pozadavky() const {
    QFile log(log_);
    QList<QJsonObject> radky;
    if (log.open(QIODevice::ReadOnly)) {
        while (!log.atEnd()) {
            radky.append(QJsonDocument::fromJson(log.readLine()).object());
        }
    }
    return radky;
}

QString vytvorSoubor(const QString& cesta, qint64 velikost, quint32 semeno) {
    QRandomGenerator nahoda(semeno);
    QByteArray data(velikost, Qt::Uninitialized);
    for (qint64 i = 0; i < velikost; ++i) {
        data[i] = char(nahoda.bounded(256));
    }
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        soubor.write(data) != velikost) {
        throw std::runtime_error("cannot write a test file");
    }
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

}  // namespace kvelo::test
