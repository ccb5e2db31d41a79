#pragma once

#include "core/Cesty.h"
#include "core/Log.h"
#include "recorder/BufferPcm.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <span>
#include <vector>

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

// White noise of amplitude 0.3 whose frame k is the same in every stream
// that records it: two sources of one device.
inline float sum(std::int64_t k) {
    std::uint32_t x = static_cast<std::uint32_t>(k) * 2654435761U + 12345U;
    x ^= x >> 15;
    x *= 2246822519U;
    x ^= x >> 13;
    return (static_cast<float>(x & 0xffff) / 65536.0F - 0.5F) * 0.6F;
}

inline BufferPcm konstantni(const FormatZvuku& format, std::int64_t snimku, float hodnota) {
    return buffer(format, snimku, [hodnota](std::int64_t, int) { return hodnota; });
}

// A segment file as written: the rate and channels of its header and its
// interleaved 16-bit samples; empty when it can't be read.
struct SouborCaf {
    double frekvence = 0;
    int kanaly = 0;
    std::vector<std::int16_t> vzorky;

    double sekund() const {
        return kanaly > 0 && frekvence > 0 ? static_cast<double>(vzorky.size()) / kanaly / frekvence
                                           : 0;
    }
};

inline SouborCaf nactiCaf(const QString& cesta) {
    constexpr qsizetype hlavicka = 68;
    SouborCaf caf;
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        return caf;
    }
    const QByteArray data = f.readAll();
    if (data.size() < hlavicka) {
        return caf;
    }
    const auto cislo = [&](int od, int bajtu) {
        std::uint64_t h = 0;
        for (int i = 0; i < bajtu; ++i) {
            h = h << 8 | static_cast<std::uint8_t>(data[od + i]);
        }
        return h;
    };
    caf.frekvence = std::bit_cast<double>(cislo(20, 8));
    caf.kanaly = static_cast<int>(cislo(44, 4));
    caf.vzorky.resize(static_cast<std::size_t>((data.size() - hlavicka) / 2));
    std::memcpy(caf.vzorky.data(), data.constData() + hlavicka, caf.vzorky.size() * 2);
    return caf;
}

// The first channel of a segment file, scaled to ±1.
inline std::vector<float> prvniKanal(const SouborCaf& caf) {
    std::vector<float> v;
    for (std::size_t i = 0; caf.kanaly > 0 && i < caf.vzorky.size();
         i += static_cast<std::size_t>(caf.kanaly)) {
        v.push_back(static_cast<float>(caf.vzorky[i]) / 32768.0F);
    }
    return v;
}

// The amplitude of one frequency in samples taken at a rate (Goertzel): a
// sine of amplitude A gives A, a missing tone about 0.
inline double amplitudaTonu(std::span<const float> vzorky, double hz, double frekvence) {
    if (vzorky.empty() || frekvence <= 0) {
        return 0;
    }
    const double k = 2 * std::cos(2 * std::numbers::pi * hz / frekvence);
    double s1 = 0;
    double s2 = 0;
    for (float x : vzorky) {
        const double s0 = x + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double vykon = s1 * s1 + s2 * s2 - k * s1 * s2;
    return 2 * std::sqrt(std::max(vykon, 0.0)) / static_cast<double>(vzorky.size());
}

// The strongest amplitude of a frequency over consecutive quarter seconds: a
// tone that a loaded server delivered late or with gaps still shows, and one
// that never came does not.
inline double nejsilnejsiCtvrtsekunda(std::span<const float> vzorky, double hz, double frekvence) {
    const auto okno = static_cast<std::size_t>(frekvence / 4);
    double nejvic = 0;
    for (std::size_t od = 0; okno > 0 && od + okno <= vzorky.size(); od += okno) {
        nejvic = std::max(nejvic, amplitudaTonu(vzorky.subspan(od, okno), hz, frekvence));
    }
    return nejvic;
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
