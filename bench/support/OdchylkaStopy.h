#pragma once

#include "recorder/CafCteni.h"

#include "CasProcesoru.h"

#include <QString>

#include <time.h>

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace kvelo::bench {

// Seconds of audio in a segment file as it grows (its data chunk says "to
// the end of the file" while it is written); 0 before the file exists.
inline double sekundZvuku(const QString& soubor) {
    const std::optional<CafCteni> caf = CafCteni::otevri(soubor);
    return caf && caf->frekvence() > 0 ? static_cast<double>(caf->snimku()) / caf->frekvence() : 0;
}

// The pause before the next reading of a track's length (see below). For
// one thread at a time.
inline std::chrono::microseconds pauzaPredCtenim() {
    static std::minstd_rand los(20);
    return std::chrono::microseconds(100'000 + std::uniform_int_distribution<>(0, 50'000)(los));
}

// How fast a track's recorded length strays from wall time while it is
// recorded, in ms per minute (positive: the track grows faster).
//
// A capture stream delivers in fragments (50-100 ms) and the server hands them
// on with some jitter, so a single reading of the length lags the wall time
// by anything from 0 to more than a fragment: two readings 50 s apart could
// show ±120 ms/min from that alone, and a fit through all readings still
// wanders by ±20 ms/min with the slow beat between deliveries and readings.
// So the length is read often (every 100-150 ms, at irregular steps so that
// the readings don't lock onto the rhythm of the deliveries), each 5-s bin
// keeps its reading that lags least (one taken right after a delivery: the
// upper envelope), and the drift is the least-squares slope of those. A step
// inside the span (a burst, a lost or doubled buffer, a filled gap) still
// counts, spread over the span.
class OdchylkaStopy {
public:
    // `zed`: seconds since the recording started; `zvuk`: seconds of audio
    // in the track then.
    void pridej(double zed, double zvuk) { vzorky_.emplace_back(zed, zvuk); }

    static constexpr double sirkaKose = 5.0;

    // Over the readings with od <= zed < po; absent with fewer than two bins.
    std::optional<double> msZaMinutu(double od, double po) const {
        std::map<long, std::pair<double, double>> kose;  // bin → (zed, zvuk - zed) of its best
        for (const auto& [zed, zvuk] : vzorky_) {
            if (zed < od || zed >= po) {
                continue;
            }
            const long kos = std::lround(std::floor((zed - od) / sirkaKose));
            const auto it = kose.find(kos);
            if (it == kose.end() || zvuk - zed > it->second.second) {
                kose[kos] = {zed, zvuk - zed};
            }
        }
        if (kose.size() < 2) {
            return std::nullopt;
        }
        double sx = 0;
        double sy = 0;
        for (const auto& [kos, b] : kose) {
            sx += b.first;
            sy += b.second;
        }
        const double n = static_cast<double>(kose.size());
        double sxy = 0;
        double sxx = 0;
        for (const auto& [kos, b] : kose) {
            sxy += (b.first - sx / n) * (b.second - sy / n);
            sxx += (b.first - sx / n) * (b.first - sx / n);
        }
        return sxx > 0 ? sxy / sxx * 60 * 1000 : std::optional<double>();
    }

private:
    std::vector<std::pair<double, double>> vzorky_;
};

}  // namespace kvelo::bench
