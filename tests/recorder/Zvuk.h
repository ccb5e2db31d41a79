#pragma once

#include "core/Cesty.h"
#include "core/Log.h"
#include "recorder/BufferPcm.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>

namespace kvelo::test {

inline FormatZvuku mono48() {
    return {48000, 1, DruhVzorku::float32, false};
}

// A float buffer whose sample of frame k, channel l is vzorek(k, l).
inline BufferPcm buffer(const FormatZvuku& format, std::int64_t snimku,
                        const std::function<float(std::int64_t, int)>& vzorek) {
    BufferPcm b = *BufferPcm::novy(format, snimku);
    b.nastavDelku(snimku);
    for (std::size_t i = 0; i < b.bloky().size(); ++i) {
        float* z = b.plovouci(i);
        const int c = format.kanalyBloku();
        for (std::int64_t k = 0; k < snimku; ++k) {
            for (int l = 0; l < c; ++l) {
                z[k * c + l] = vzorek(k, format.prokladany ? l : static_cast<int>(i));
            }
        }
    }
    return b;
}

inline BufferPcm konstantni(const FormatZvuku& format, std::int64_t snimku, float hodnota) {
    return buffer(format, snimku, [hodnota](std::int64_t, int) { return hodnota; });
}

// The whole log as written so far.
inline QString logText() {
    logVyprazdni();
    QFile f(Cesty::logSoubor());
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// Log lines written after a mark taken with logText().size().
inline QString logOd(qsizetype znacka) {
    return logText().mid(znacka);
}

}  // namespace kvelo::test
