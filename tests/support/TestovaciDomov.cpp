/*
 * Redirects the process environment into a fresh temporary tree. The constructor creates the
 * folders, sets the variables and finally publishes the object through a file-level pointer, which
 * aktualni() hands out. The path methods build on koren(), so the tree and the variables agree.
 * Code that reads the environment must run after the constructor.
 */
#include "TestovaciDomov.h"

#include <QDir>
#include <QUuid>

#include <cstdlib>
#include <stdexcept>

namespace kvelo::test {

namespace {

// Not owned: it is usable only while the object that main() holds is alive.
const TestovaciDomov* gAktualni = nullptr;

// Replaces an inherited value too, since the last setenv argument is 1.
void nastav(const char* promenna, const QString& hodnota) {
    ::setenv(promenna, QFile::encodeName(hodnota).constData(), 1);
}

}  // namespace

TestovaciDomov::TestovaciDomov()
    : slozka_(QDir::tempPath() + QStringLiteral("/kvelo-test-XXXXXX")) {
    // QTemporaryDir reports a failed creation only through isValid(), it does not throw.
    if (!slozka_.isValid()) {
        throw std::runtime_error("temporary home cannot be created");
    }
    for (const char* podslozka : {"home", "home/Documents", "podpora", "knihovna", "config", "data",
                                  "state", "cache", "runtime"}) {
        QDir(koren()).mkpath(QString::fromLatin1(podslozka));
    }
    // The XDG base directory rules ask for a runtime folder that only its owner can access, mode
    // 0700.
    QFile::setPermissions(koren() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    nastav("HOME", domov());
    nastav("XDG_CONFIG_HOME", koren() + QStringLiteral("/config"));
    nastav("XDG_DATA_HOME", koren() + QStringLiteral("/data"));
    nastav("XDG_STATE_HOME", koren() + QStringLiteral("/state"));
    nastav("XDG_CACHE_HOME", koren() + QStringLiteral("/cache"));
    nastav("XDG_RUNTIME_DIR", koren() + QStringLiteral("/runtime"));
    nastav("XDG_DOCUMENTS_DIR", domov() + QStringLiteral("/Documents"));
    // A new UUID in each run keeps the settings of test programs running side by side apart.
    nastav("KVELO_NASTAVENI", QStringLiteral("com.kvelo.mac.test.") +
                                  QUuid::createUuid().toString(QUuid::WithoutBraces));
    nastav("KVELO_PODPORA", podpora());
    nastav("KVELO_KNIHOVNA", knihovna());
    nastav("KVELO_LOG", log());
    // No test reaches the user's session bus: those that need one start
    // their own (SoukromaSbernice.h).
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("KVELO_MIGRACE_Z");
    ::unsetenv("KVELO_TEST_DOMOV");
    ::unsetenv("KVELO_TEST_ICLOUD");
    // Comes last, so a constructor that threw leaves the pointer null.
    gAktualni = this;
}

const TestovaciDomov& TestovaciDomov::aktualni() {
    if (gAktualni == nullptr) {
        throw std::logic_error("the temporary home is made by the test program's main()");
    }
    return *gAktualni;
}

QString TestovaciDomov::domov() const {
    return koren() + QStringLiteral("/home");
}
QString TestovaciDomov::podpora() const {
    return koren() + QStringLiteral("/podpora");
}
QString TestovaciDomov::knihovna() const {
    return koren() + QStringLiteral("/knihovna");
}
QString TestovaciDomov::log() const {
    return podpora() + QStringLiteral("/kvelo.log");
}

// The UUID makes repeated names distinct: two calls with "a" give two folders "testy/a-" plus 32
// hex digits each.
QString TestovaciDomov::novaSlozka(const QString& nazev) const {
    const QString cesta = koren() + QStringLiteral("/testy/") + nazev + QLatin1Char('-') +
                          QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(cesta);
    return cesta;
}

}  // namespace kvelo::test
