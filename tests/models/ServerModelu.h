#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace kvelo::test {

// The loopback HTTP server of server_modelu.py, serving the files of one
// folder with Range support and the fault modes named in its address. It
// ends with the object, or by itself when the test process is gone.
class ServerModelu {
public:
    // Over https when `certifikat` names a PEM file with the certificate
    // and its key.
    explicit ServerModelu(const QString& slozka, const QString& certifikat = {});
    ~ServerModelu();

    // The address of `soubor` with a fault mode ("kody=2", "preruseni=1000").
    QUrl url(const QString& soubor, const QString& rezim = {}) const;

    // Every request so far: "cesta", "range" and "accept-encoding" (null
    // when the header was absent).
    QList<QJsonObject> pozadavky() const;

    // The loopback port it listens on, for a redirect to this server.
    int port() const { return port_; }

    // The folder it serves, for writing files to it.
    QString slozka() const { return slozka_; }

private:
    QString slozka_;
    QString log_;
    QProcess proces_;
    int port_ = 0;
    bool https_ = false;
};

// A file of `velikost` pseudo-random bytes in `slozka`; answers its SHA-256.
QString vytvorSoubor(const QString& cesta, qint64 velikost, quint32 semeno = 1);

}  // namespace kvelo::test
