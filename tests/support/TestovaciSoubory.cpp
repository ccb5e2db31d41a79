/*
 * Reads and writes whole files for tests. Both writers open through otevriProZapis(), which
 * creates the folders and empties an existing file, and they report a failure to gtest themselves
 * besides returning false. Reading reports nothing.
 */
#include "TestovaciSoubory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kvelo::test {

namespace {

// Opens `cesta` for writing from the start, its folders made first; a failure
// is reported with the reason.
bool otevriProZapis(QFile& soubor) {
    // The result is not checked: a folder that could not be made shows as a failed open just
    // below.
    QDir().mkpath(QFileInfo(soubor.fileName()).absolutePath());
    if (!soubor.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot open " << soubor.fileName().toStdString()
                      << " for writing: " << soubor.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace

QByteArray prectiSoubor(const QString& cesta) {
    QFile soubor(cesta);
    return soubor.open(QIODevice::ReadOnly) ? soubor.readAll() : QByteArray();
}

bool zapisSoubor(const QString& cesta, const QByteArray& obsah) {
    QFile soubor(cesta);
    if (!otevriProZapis(soubor)) {
        return false;
    }
    // QFile buffers writes, so an error such as a full disk may appear only at flush().
    if (soubor.write(obsah) != obsah.size() || !soubor.flush()) {
        ADD_FAILURE() << "cannot write " << cesta.toStdString() << ": "
                      << soubor.errorString().toStdString();
        return false;
    }
    return true;
}

bool zapisSouborVelikosti(const QString& cesta, qint64 bajtu) {
    QFile soubor(cesta);
    if (!otevriProZapis(soubor)) {
        return false;
    }
    // The file is empty after opening, so resizing only extends it, and the added bytes read as
    // zeros.
    if (!soubor.resize(bajtu)) {
        ADD_FAILURE() << "cannot make " << cesta.toStdString() << " " << bajtu
                      << " bytes long: " << soubor.errorString().toStdString();
        return false;
    }
    return true;
}

QString slozkaNahledu(const QString& jinak) {
    // A variable that is set but empty counts as unset.
    const QString slozka = qEnvironmentVariableIsEmpty("KVELO_NAHLEDY")
                               ? jinak
                               : qEnvironmentVariable("KVELO_NAHLEDY");
    QDir().mkpath(slozka);
    return slozka;
}

}  // namespace kvelo::test
