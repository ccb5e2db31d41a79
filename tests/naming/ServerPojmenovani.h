#pragma once

#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

namespace kvelo::test {

// The limit of a request the service answers: an answer, a redirect included,
// comes at once, but on a loaded machine the request and the service's start
// may take seconds.
inline constexpr double limitOdpovedi = 60;

// The loopback naming service of server_pojmenovani.py with a scenario.
class ServerPojmenovani {
public:
    explicit ServerPojmenovani(const QJsonArray& odpovedi) {
        const QString slozka = TestovaciDomov::aktualni().novaSlozka("server-pojmenovani");
        const QString scenar = slozka + "/scenar.json";
        zaznam_ = slozka + "/pozadavky.jsonl";
        zapisSoubor(scenar, QJsonDocument(odpovedi).toJson());
        proces_.start("python3", {KVELO_SERVER_POJMENOVANI, scenar, zaznam_});
        proces_.waitForReadyRead(static_cast<int>(limitOdpovedi * 1000));
        port_ = proces_.readLine().trimmed().toInt();
        EXPECT_GT(port_, 0) << "the naming service did not start";
    }
    ~ServerPojmenovani() {
        proces_.kill();
        proces_.waitForFinished();
    }

    QUrl zaklad() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port_)); }

    QList<QJsonObject> pozadavky() const { return zaznamy(QStringLiteral("path")); }

    // The ends of the hostile answers so far: what the service sent and
    // whether the client hung up.
    QList<QJsonObject> konceNepratelskych() const { return zaznamy(QStringLiteral("odeslano")); }

private:
    QList<QJsonObject> zaznamy(const QString& klic) const {
        QList<QJsonObject> vysledek;
        for (const QByteArray& radek : prectiSoubor(zaznam_).split('\n')) {
            const QJsonObject zaznam = QJsonDocument::fromJson(radek).object();
            if (zaznam.contains(klic)) {
                vysledek.append(zaznam);
            }
        }
        return vysledek;
    }

    QProcess proces_;
    QString zaznam_;
    int port_ = 0;
};

}  // namespace kvelo::test
