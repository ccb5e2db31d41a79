#pragma once

#include <QByteArray>

#include <lz4.h>

namespace kvelo::test {

// A session-restore file as Firefox writes it: "mozLz40\0", the size, one
// LZ4 block of the JSON.
inline QByteArray jsonlz4(const QByteArray& json) {
    QByteArray vysledek("mozLz40", 8);
    const auto n = static_cast<quint32>(json.size());
    for (int i = 0; i < 4; ++i) {
        vysledek.append(static_cast<char>((n >> (8 * i)) & 0xFF));
    }
    QByteArray blok(LZ4_compressBound(static_cast<int>(json.size())), Qt::Uninitialized);
    const int delka =
        LZ4_compress_default(json.constData(), blok.data(), static_cast<int>(json.size()),
                             static_cast<int>(blok.size()));
    return vysledek + blok.left(delka);
}

}  // namespace kvelo::test
