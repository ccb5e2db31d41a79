#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvelo::bench {

inline void ffmpegem(const QStringList& argumenty) {
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg",
                 QStringList{"-nostdin", "-loglevel", "error", "-y"} + argumenty);
    ffmpeg.waitForFinished(-1);
}

// One track of a call as the recorder leaves it: pink noise standing in for
// speech while `kdyMluvi` (an ffmpeg expression of t) holds, digital silence
// otherwise, `sekund` long at 48 kHz. The extension of `cesta` picks the
// container (".wav", ".caf").
inline QString stopaHovoru(const QString& cesta, int sekund, const char* kdyMluvi) {
    ffmpegem({"-f", "lavfi", "-i", QString("anoisesrc=c=pink:r=48000:a=0.2:d=%1").arg(sekund),
              "-af", QString("volume=volume=0:enable='not(%1)'").arg(kdyMluvi), "-c:a", "pcm_s16le",
              cesta});
    return cesta;
}

// One track of a call with real speech in it: espeak-ng reading everyday
// Czech sentences (voice `hlas`, so that the two sides differ) while
// `kdyMluvi` holds, over the noise of a room that never stops (pink, about
// -40 dBFS), `sekund` long at 48 kHz. What an encoder or a level meter does
// with this is what it does with a call; tones and digital silence cost it
// far less.
inline QString stopaReciSeSumem(const QString& cesta, int sekund, const char* kdyMluvi,
                                const QString& hlas = QStringLiteral("cs")) {
    const QString rec = cesta + ".rec.wav";
    QProcess espeak;
    espeak.start("espeak-ng",
                 {"-v", hlas, "-s", "165", "-w", rec,
                  "Dobrý den, tak jak jsme se bavili minule, zítra v deset dorazí technik a "
                  "podívá se na kameru. Pošli mi prosím ještě dneska fakturu k projektu, termín "
                  "výroby se kvůli zpoždění součástek posouvá. Marketing chystá kampaň, schůzka "
                  "bude ve čtvrtek. Jasně, to dává smysl, ozvu se odpoledne."});
    espeak.waitForFinished(-1);
    ffmpegem({"-stream_loop", "-1", "-i", rec, "-f", "lavfi", "-i",
              QString("anoisesrc=c=pink:r=48000:a=0.01:d=%1:seed=%2")
                  .arg(sekund)
                  .arg(qHash(hlas) % 1000),
              "-filter_complex",
              QString("[0:a]aresample=48000,atrim=0:%1,volume=volume=0:enable='not(%2)'[r];"
                      "[r][1:a]amix=inputs=2:normalize=0:duration=shortest[m]")
                  .arg(sekund)
                  .arg(kdyMluvi),
              "-map", "[m]", "-c:a", "pcm_s16le", cesta});
    QFile::remove(rec);
    return cesta;
}

}  // namespace kvelo::bench
