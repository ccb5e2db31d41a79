/*
 * Runs a Python HTTP server as a child process for the tests and makes the files it serves. The
 * constructor blocks until the child prints its port, so an address can be asked for as soon as
 * the object exists. Requests come back through a log file that the child is given by path, and
 * the destructor ends the child by closing its input.
 */
#include "ServerModelu.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <stdexcept>
#include <vector>

namespace kvelo::test {

ServerModelu::ServerModelu(const QString& slozka, const QString& certifikat)
    : slozka_(slozka), log_(slozka + "/.pozadavky"), https_(!certifikat.isEmpty()) {
    // Errors of the server go straight to the test's output; its standard output stays separate
    // for reading the port.
    proces_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter first: wrappers of other installations can take
    // a second to start.
    QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (python.isEmpty()) {
        python = QStandardPaths::findExecutable("python3");
    }
    QStringList argumenty{QStringLiteral(KVELO_SERVER_MODELU), slozka_, log_};
    if (https_) {
        argumenty.append(certifikat);
    }
    proces_.start(python, argumenty);
    // The first output means that the port is known; without it the constructor throws instead of
    // leaving port 0.
    if (!proces_.waitForStarted(10'000) || !proces_.waitForReadyRead(10'000)) {
        throw std::runtime_error("server_modelu.py did not start");
    }
    port_ = proces_.readLine().trimmed().toInt();
}

ServerModelu::~ServerModelu() {
    // The end of input asks the server to finish; it is killed if it has not done so in 5 s.
    proces_.closeWriteChannel();
    if (!proces_.waitForFinished(5'000)) {
        proces_.kill();
        proces_.waitForFinished();
    }
}

QUrl ServerModelu::url(const QString& soubor, const QString& rezim) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/%3%4")
                    .arg(QLatin1String(https_ ? "https" : "http"))
                    .arg(port_)
                    .arg(soubor, rezim.isEmpty() ? QString() : "?" + rezim));
}

// Reads the log anew on each call, one JSON object per line. A log that cannot be opened gives an
// empty list.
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

// The same seed and size give the same bytes, and so the same digest.
QString vytvorSoubor(const QString& cesta, qint64 velikost, quint32 semeno) {
    QRandomGenerator nahoda(semeno);
    QCryptographicHash otisk(QCryptographicHash::Sha256);
    QFile soubor(cesta);
    if (!soubor.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error("cannot write a test file");
    }
    // In blocks, so that files of a real model's size need little memory.
    std::vector<quint32> blok(1 << 20);
    for (qint64 zbyva = velikost; zbyva > 0;) {
        nahoda.fillRange(blok.data(), qsizetype(blok.size()));
        // A block is 2^20 numbers of 4 bytes, 4 MiB; the last one is cut to what remains.
        const qint64 delka = std::min<qint64>(zbyva, qint64(blok.size() * sizeof(quint32)));
        const char* data = reinterpret_cast<const char*>(blok.data());
        if (soubor.write(data, delka) != delka) {
            throw std::runtime_error("cannot write a test file");
        }
        otisk.addData(QByteArrayView(data, delka));
        zbyva -= delka;
    }
    return QString::fromLatin1(otisk.result().toHex());
}

}  // namespace kvelo::test
