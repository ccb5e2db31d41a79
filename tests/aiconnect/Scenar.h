#pragma once

#include "aiconnect/PASpravce.h"
#include "nahrady/PANahradniProstredi.h"

#include "SouboryTestu.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace kvelo::test {

// One scenario of the AI connection: a substitute machine with its fake home
// and a manager on it; the home is removed at the end.
class Scenar : public ::testing::Test {
protected:
    ~Scenar() override { p.uklid(); }

    QByteArray bajty(const QString& relativni) const {
        QFile f(p.cesta(relativni));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void zapisBajty(const QByteArray& data, const QString& relativni) const {
        QDir().mkpath(QFileInfo(p.cesta(relativni)).absolutePath());
        QFile f(p.cesta(relativni));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    QString zalohy(PAKlientID klient) const {
        return QDir(p.slozkaZaloh()).filePath(textKlienta(klient));
    }

    PANahradniProstredi p;
    PASpravce spravce{p};
};

}  // namespace kvelo::test
