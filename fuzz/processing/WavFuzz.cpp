// Feeds arbitrary bytes, as a file, to the reader of the pipeline's WAV data
// chunk and to everything that walks samples through it: the window
// loudness, composing a track, and shortening in place. Besides not
// crashing, an accepted data chunk lies inside the file, a level is a finite
// number of dBFS no louder than full scale, and a composed or shortened
// file is itself a WAV the reader accepts.

#include "processing/ZpHlasitostMic.h"
#include "processing/ZpPrevod.h"

#include "Over.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <unistd.h>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using namespace kvelo;

QString soubor(const char* nazev) {
    return QDir::tempPath() + QStringLiteral("/kvelo-fuzz-wav-%1-").arg(::getpid()) + nazev;
}

void zapis(const QString& cesta, const QByteArray& data) {
    QFile f(cesta);
    over(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bajty(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString wav = soubor("vstup.wav");
    zapis(wav, bajty);

    const auto blok = ZpHlasitostMic::blokDat(wav);
    if (blok) {
        over(blok->second >= 0);
        over(static_cast<qint64>(blok->first) + blok->second <= static_cast<qint64>(size));
    }

    const ZpHlasitostMic mic({{0, wav}, {1.5, wav}});
    for (const auto& [od, konec] : {std::pair{0.0, 0.5}, {0.2, 100.0}, {-1.0, 1.0}, {1.6, 1.7}}) {
        if (const auto uroven = mic.uroven(od, konec)) {
            over(std::isfinite(*uroven) && *uroven <= 0.0 && *uroven >= -91.0);
        }
    }

    const QString osa = soubor("osa.wav");
    if (const auto delka = zpSlozWav({{0, 0.3, 0}, {1, 0.2, 0.1}}, {wav, wav}, osa)) {
        over(*delka > 0);
        over(ZpHlasitostMic::blokDat(osa).has_value());
    }
    QFile::remove(osa);

    if (zpZkratWav(wav, 0.01)) {
        const auto zkraceny = ZpHlasitostMic::blokDat(wav);
        over(zkraceny && zkraceny->second == 320);
    }
    QFile::remove(wav);
    return 0;
}
