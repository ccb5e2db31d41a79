#pragma once

#include <QProcess>
#include <QString>

namespace kvelo::bench {

// One track of a call as the recorder leaves it: pink noise standing in for
// speech while `kdyMluvi` (an ffmpeg expression of t) holds, digital silence
// otherwise, `sekund` long at 48 kHz. The extension of `cesta` picks the
// container (".wav", ".caf").
inline QString stopaHovoru(const QString& cesta, int sekund, const char* kdyMluvi) {
    QProcess ffmpeg;
    ffmpeg.start(
        "/usr/bin/ffmpeg",
        {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
         QString("anoisesrc=c=pink:r=48000:a=0.2:d=%1").arg(sekund), "-af",
         QString("volume=volume=0:enable='not(%1)'").arg(kdyMluvi), "-c:a", "pcm_s16le", cesta});
    ffmpeg.waitForFinished(-1);
    return cesta;
}

}  // namespace kvelo::bench
