#include "TestovaciServerOznameni.h"

#include "Uklid.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QJsonDocument>

namespace kvelo::test {

TestovaciServerOznameni::TestovaciServerOznameni(const SoukromaSbernice& sbernice)
    : sbernice_(sbernice) {
    bezi_ = spustSluzbu(proces_, sbernice, QStringLiteral(KVELO_TEST_OZNAMENI_PROGRAM),
                        {slozka_.filePath(QStringLiteral("oznameni.jsonl"))},
                        QStringLiteral("kvelo_test_oznameni"), chyba_);
}

TestovaciServerOznameni::~TestovaciServerOznameni() {
    ukonciProces(proces_);
}

QList<QJsonObject> TestovaciServerOznameni::zaznamy() const {
    QList<QJsonObject> vysledek;
    QFile soubor(slozka_.filePath(QStringLiteral("oznameni.jsonl")));
    if (!soubor.open(QIODevice::ReadOnly)) {
        return vysledek;
    }
    for (const QByteArray& radek : soubor.readAll().split('\n')) {
        if (!radek.isEmpty()) {
            vysledek.append(QJsonDocument::fromJson(radek).object());
        }
    }
    return vysledek;
}

bool TestovaciServerOznameni::klikni(quint32 cislo, const QString& akce) {
    const QString jmeno = QStringLiteral("kvelo-test-klik");
    QDBusConnection spojeni = QDBusConnection::connectToBus(sbernice_.adresa(), jmeno);
    QDBusMessage volani = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/kvelo/test"),
        QStringLiteral("com.kvelo.TestOznameni"), QStringLiteral("Klikni"));
    volani << cislo << akce;
    const bool prijato = spojeni.call(volani).type() == QDBusMessage::ReplyMessage;
    QDBusConnection::disconnectFromBus(jmeno);
    return prijato;
}

}  // namespace kvelo::test
