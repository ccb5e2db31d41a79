/*
 * Runs the notification server as a child process and talks to it in two ways. The child gets the
 * path of a file in slozka_, and zaznamy() reads its records back from there as one JSON object
 * per line. Commands go the other way over D-Bus, through ovladej(), to a control object of the
 * same service.
 */
#include "TestovaciServerOznameni.h"

#include "Uklid.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QJsonDocument>

namespace kvelo::test {

TestovaciServerOznameni::TestovaciServerOznameni(const SoukromaSbernice& sbernice)
    : sbernice_(sbernice) {
    // A desktop's one server never gives a number twice; the servers one
    // test program starts one after another number apart as well, since
    // the notices' records in the program outlive each server.
    static quint32 prvniCislo = 1;
    // The first server numbers from 1, the second from 100001, so their numbers stay apart up to
    // 100000 notices each.
    const quint32 prvni = prvniCislo;
    prvniCislo += 100000;
    bezi_ = spustSluzbu(proces_, sbernice, QStringLiteral(KVELO_TEST_OZNAMENI_PROGRAM),
                        {slozka_.filePath(QStringLiteral("oznameni.jsonl")), QString::number(prvni)},
                        QStringLiteral("kvelo_test_oznameni"), chyba_);
}

TestovaciServerOznameni::~TestovaciServerOznameni() {
    ukonciProces(proces_);
}

// Reads the whole file anew on each call; a file that cannot be opened yet gives an empty list.
QList<QJsonObject> TestovaciServerOznameni::zaznamy() const {
    QList<QJsonObject> vysledek;
    QFile soubor(slozka_.filePath(QStringLiteral("oznameni.jsonl")));
    if (!soubor.open(QIODevice::ReadOnly)) {
        return vysledek;
    }
    for (const QByteArray& radek : soubor.readAll().split('\n')) {
        // The newline after the last record leaves an empty piece behind split().
        if (!radek.isEmpty()) {
            vysledek.append(QJsonDocument::fromJson(radek).object());
        }
    }
    return vysledek;
}

bool TestovaciServerOznameni::klikni(quint32 cislo, const QString& akce) {
    return ovladej(QStringLiteral("Klikni"), {cislo, akce});
}

bool TestovaciServerOznameni::klikejPredOdpovedi() {
    return ovladej(QStringLiteral("KlikejPredOdpovedi"), {});
}

bool TestovaciServerOznameni::ovladej(const QString& metoda, const QVariantList& argumenty) {
    const QString jmeno = QStringLiteral("kvelo-test-ovladani");
    QDBusConnection spojeni = QDBusConnection::connectToBus(sbernice_.adresa(), jmeno);
    QDBusMessage volani = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/kvelo/test"),
        QStringLiteral("com.kvelo.TestOznameni"), metoda);
    volani.setArguments(argumenty);
    // Blocks until the answer; an error reply or a failed connection gives false.
    const bool prijato = spojeni.call(volani).type() == QDBusMessage::ReplyMessage;
    QDBusConnection::disconnectFromBus(jmeno);
    return prijato;
}

}  // namespace kvelo::test
