#pragma once

#include "SoukromaSbernice.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantList>

namespace kvelo::test {

// The test notification server (kvelo_test_oznameni) on a private bus: it
// owns org.freedesktop.Notifications, records every Notify (each as an
// object with "id", "app_name", "summary", "body", "actions", "hints", …)
// and, asked by klikni(), emits ActionInvoked as a desktop does when the
// user clicks a notification. Stopped with the test.
class TestovaciServerOznameni {
public:
    explicit TestovaciServerOznameni(const SoukromaSbernice& sbernice);
    ~TestovaciServerOznameni();

    TestovaciServerOznameni(const TestovaciServerOznameni&) = delete;
    TestovaciServerOznameni& operator=(const TestovaciServerOznameni&) = delete;

    // Whether it owns the name; when not, chyba() says why.
    bool bezi() const { return bezi_; }
    const QString& chyba() const { return chyba_; }

    // Every Notify so far, in order.
    QList<QJsonObject> zaznamy() const;
    // Emits ActionInvoked(cislo, akce); true when the server took the call.
    bool klikni(quint32 cislo, const QString& akce = QStringLiteral("default"));
    // From now on the server clicks each new notice itself, before it
    // answers with the notice's number; true when it took the call.
    bool klikejPredOdpovedi();

private:
    bool ovladej(const QString& metoda, const QVariantList& argumenty);

    const SoukromaSbernice& sbernice_;
    QTemporaryDir slozka_;
    QProcess proces_;
    bool bezi_ = false;
    QString chyba_;
};

}  // namespace kvelo::test
