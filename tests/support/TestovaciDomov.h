#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kvelo::test {

// A private home for one test program: HOME, the XDG folders and every KVELO_
// folder variable point into a fresh temporary folder before any code under
// test reads them, so no test can touch real data. Created once by main().
class TestovaciDomov {
public:
    TestovaciDomov();

    static const TestovaciDomov& aktualni();

    QString koren() const { return slozka_.path(); }
    QString domov() const;     // HOME
    QString podpora() const;   // KVELO_PODPORA
    QString knihovna() const;  // KVELO_KNIHOVNA
    QString log() const;       // KVELO_LOG

    // A fresh, empty folder inside the temporary home for one test.
    QString novaSlozka(const QString& nazev) const;

private:
    QTemporaryDir slozka_;
};

}  // namespace kvelo::test
