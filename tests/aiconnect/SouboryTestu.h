#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace kvelo::test {

// The permission bits of the file or folder; 0 when it cannot be read.
inline mode_t prava(const QString& cesta) {
    struct stat st {};
    return ::stat(QFile::encodeName(cesta).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Every name in the folder, hidden ones included, sorted.
inline QStringList obsah(const QString& slozka) {
    return QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

}  // namespace kvelo::test
