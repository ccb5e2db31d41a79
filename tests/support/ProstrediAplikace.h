#pragma once

#include "TestovaciSoubory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>

// The surroundings of the kvelo program that a test starts on its own X
// server and session bus.
namespace kvelo::test {

// Speech models present as files of the catalogue's sizes in `podpora`, so
// nothing is downloaded: the value of KVELO_TEST_MODELY.
inline QString pritomneModely(const QString& podpora) {
    QDir().mkpath(podpora + QStringLiteral("/modely"));
    QJsonArray seznam;
    for (const char* id : {"large-v3-turbo-q5_0", "silero-v5.1.2"}) {
        const QString soubor = QString::fromLatin1(id) + QStringLiteral(".bin");
        zapisSoubor(podpora + QStringLiteral("/modely/") + soubor, QByteArray(1000, '\0'));
        seznam.append(QJsonObject{{"id", id},
                                  {"soubor", soubor},
                                  {"url", "http://127.0.0.1:9/" + soubor},
                                  {"velikost", 1000},
                                  {"sha256", QString(64, QLatin1Char('0'))}});
    }
    return QString::fromUtf8(QJsonDocument(seznam).toJson(QJsonDocument::Compact));
}

// Under load LeakSanitizer's stop-the-world tracer crashes now and then
// while the whole application exits ("Tracer caught signal 11"), which ends
// the run with its own fatal error and no leak report. The whole
// application runs without leak detection; every test program still checks
// its own process for leaks.
inline void bezHledaniUniku(QProcessEnvironment& p) {
    const QString asan = p.value(QStringLiteral("ASAN_OPTIONS"));
    p.insert(QStringLiteral("ASAN_OPTIONS"),
             asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) +
                 QStringLiteral("detect_leaks=0"));
}

// `zaklad` (the X server's and the bus's environment) without the
// caller's Wayland, Qt platform and KVELO_ settings, with every folder of
// the program below `koren` (the support folder is `koren`/podpora), the
// settings domain `domena` and the models present.
inline QProcessEnvironment prostrediAplikace(QProcessEnvironment p, const QString& koren,
                                             const QString& domena) {
    const QString podpora = koren + QStringLiteral("/podpora");
    QDir().mkpath(podpora);
    QDir().mkpath(koren + QStringLiteral("/run"));
    QFile::setPermissions(koren + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    p.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const QString& k : p.keys()) {
        if (k.startsWith(QStringLiteral("KVELO_"))) {
            p.remove(k);
        }
    }
    p.insert(QStringLiteral("HOME"), koren + QStringLiteral("/domov"));
    p.insert(QStringLiteral("XDG_CONFIG_HOME"), koren + QStringLiteral("/config"));
    p.insert(QStringLiteral("XDG_DATA_HOME"), koren + QStringLiteral("/data"));
    p.insert(QStringLiteral("XDG_RUNTIME_DIR"), koren + QStringLiteral("/run"));
    p.insert(QStringLiteral("KVELO_NASTAVENI"), domena);
    p.insert(QStringLiteral("KVELO_PODPORA"), podpora);
    p.insert(QStringLiteral("KVELO_KNIHOVNA"), koren + QStringLiteral("/prepisy"));
    p.insert(QStringLiteral("KVELO_TEST_MODELY"), pritomneModely(podpora));
    bezHledaniUniku(p);
    return p;
}

}  // namespace kvelo::test
