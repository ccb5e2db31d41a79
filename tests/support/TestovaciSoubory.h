#pragma once

#include <QByteArray>
#include <QString>

namespace kvelo::test {

// The file's bytes, or nothing when it cannot be read (tests that need to
// tell a missing file from an empty one ask QFile::exists).
QByteArray prectiSoubor(const QString& cesta);

// Writes a file the way another program would: in place, with any missing
// folders created. A write that does not succeed fails the running test; the
// result lets a caller stop there with ASSERT_TRUE.
bool zapisSoubor(const QString& cesta, const QByteArray& obsah);

// A file of exactly `bajtu` zero bytes, for code that looks only at sizes.
bool zapisSouborVelikosti(const QString& cesta, qint64 bajtu);

// Where renders of views go: the folder KVELO_NAHLEDY names when it is set,
// else `jinak`; created when missing.
QString slozkaNahledu(const QString& jinak);

}  // namespace kvelo::test
