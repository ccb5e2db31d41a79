#pragma once

#include "transcription/ZpUsek.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

// Small pieces the audio and processing suites share: writing WAV bytes by
// hand, reading texts out of segments and looking into ffmpeg arguments.
namespace kvelo::SamotestPomoc {

// The lowest `bajtu` bytes of `hodnota`, lowest first.
inline void pridejLE(QByteArray& b, quint32 hodnota, int bajtu) {
    for (int i = 0; i < bajtu; ++i) {
        b.append(char((hodnota >> (8 * i)) & 0xFF));
    }
}

inline void pridejVzorek(QByteArray& b, qint16 vzorek) {
    pridejLE(b, static_cast<quint16>(vzorek), 2);
}

// The texts of the segments in order; with `jen`, of that track only.
inline QStringList texty(const std::vector<ZpUsek>& useky,
                         std::optional<Stopa> jen = std::nullopt) {
    QStringList vysledek;
    for (const ZpUsek& u : useky) {
        if (!jen || u.stopa == *jen) {
            vysledek.append(u.text);
        }
    }
    return vysledek;
}

// Whether one argument holds every one of `casti` and not `bez`.
inline bool maArgument(const QStringList& argumenty, const QStringList& casti,
                       const QString& bez = {}) {
    return std::any_of(argumenty.begin(), argumenty.end(), [&](const QString& a) {
        return std::all_of(casti.begin(), casti.end(),
                           [&](const QString& c) { return a.contains(c); }) &&
               (bez.isEmpty() || !a.contains(bez));
    });
}

}  // namespace kvelo::SamotestPomoc
