// Feeds Firefox's session-file reader. Inputs that begin with a zero byte go
// in unchanged (damaged headers, sizes and LZ4 blocks); the others are taken
// as the session's JSON and packed the way Firefox packs it, so the fuzzer
// also explores the JSON side. Whatever it reads must be well-formed tab text.

#include "platform/karty/KartyFirefoxu.h"

#include "RadkyKaret.h"

#include <lz4.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvelo;
    const QByteArray vstup(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray soubor;
    if (!vstup.isEmpty() && vstup[0] == '\0') {
        soubor = vstup.mid(1);
    } else {
        soubor = QByteArray("mozLz40", 8);
        const quint32 n = static_cast<quint32>(vstup.size());
        for (int i = 0; i < 4; ++i) {
            soubor.append(static_cast<char>((n >> (8 * i)) & 0xFF));
        }
        QByteArray blok(LZ4_compressBound(static_cast<int>(vstup.size())), Qt::Uninitialized);
        const int delka =
            LZ4_compress_default(vstup.constData(), blok.data(), static_cast<int>(vstup.size()),
                                 static_cast<int>(blok.size()));
        soubor += blok.left(delka);
    }
    if (const std::optional<QString> text = kartyZRelaceFirefoxu(soubor)) {
        overRadkyKaret(*text);
    }
    return 0;
}
