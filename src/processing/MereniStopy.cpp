/*
 * Measures how much sound a track holds by cutting it into 0.1 s frames and comparing each frame's
 * root mean square with a threshold. zpZmerStopu sorts the pieces by offset, reads them in blocks
 * and feeds them to pridej, which accumulates the peak, the sample count and the spans in one
 * Vysledek. nejdelsiTicho and zvukPo then work from those spans alone, without the audio.
 */
#include "processing/MereniStopy.h"

#include "processing/ZpHlasitostMic.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kvelo::MereniStopy {

bool Vysledek::bezSignalu() const {
    return vzorku == 0 || spicka < spickaBezSignalu;
}

void pridej(Vysledek& v, const char* vzorky, qint64 bajtu, double offset) {
    const qint64 ramcu = bajtu / (2 * ramec);
    for (qint64 k = 0; k < ramcu; ++k) {
        const char* r = vzorky + k * 2 * ramec;
        int spicka = 0;
        // 1600 squares of up to 32768² add up to about 1.7e12, too much for 32 bits.
        std::int64_t soucet = 0;
        for (int i = 0; i < ramec; ++i) {
            const int x = qFromLittleEndian<qint16>(r + 2 * i);
            spicka = std::max(spicka, std::abs(x));
            soucet += static_cast<std::int64_t>(x) * x;
        }
        v.spicka = std::max(v.spicka, spicka);
        v.vzorku += ramec;
        if (std::sqrt(static_cast<double>(soucet) / ramec) < prahRMS) {
            continue;
        }
        v.sekundSeZvukem += 0.1;
        const double t = offset + static_cast<double>(k) * 0.1;
        // The tolerance of half a frame absorbs rounding in the times. Sound in frames 0 and 1
        // gives one span 0–0.2; sound in frames 0 and 2 gives two.
        if (!v.useky.isEmpty() && t - v.useky.last().konec < 0.05) {
            v.useky.last().konec = t + 0.1;
        } else {
            v.useky.append({t, t + 0.1});
        }
    }
}

std::optional<Usek> nejdelsiTicho(const Vysledek& v, double delka) {
    if (v.useky.isEmpty()) {
        return std::nullopt;
    }
    QList<Usek> useky = v.useky;
    std::stable_sort(useky.begin(), useky.end(),
                     [](const Usek& a, const Usek& b) { return a.od < b.od; });
    Usek nejdelsi{0, 0};
    double kurzor = 0;
    for (const Usek& u : useky) {
        // Spans 2–3 and 10–11 with a delka of 15 leave gaps of 2, 7 and 4 s, so 3–10 wins.
        if (u.od - kurzor > nejdelsi.konec - nejdelsi.od) {
            nejdelsi = {kurzor, u.od};
        }
        kurzor = std::max(kurzor, u.konec);
    }
    if (delka - kurzor > nejdelsi.konec - nejdelsi.od) {
        nejdelsi = {kurzor, delka};
    }
    if (nejdelsi.od < nejdelsi.konec) {
        return nejdelsi;
    }
    return std::nullopt;
}

double zvukPo(const Vysledek& v, double limit) {
    double sekund = 0;
    for (const Usek& u : v.useky) {
        // A span 8–12 with limit 10 adds 2 s; one that ends before the limit would come out
        // negative and adds 0.
        sekund += std::max(0.0, u.konec - std::max(limit, u.od));
    }
    return sekund;
}

}  // namespace kvelo::MereniStopy

namespace kvelo {

MereniStopy::Vysledek zpZmerStopu(const QList<QPair<double, QString>>& kusy) {
    QList<QPair<double, QString>> poradi = kusy;
    std::stable_sort(poradi.begin(), poradi.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // 600 whole frames of 3200 bytes, so a full read leaves no partial frame for pridej to drop
    // inside a piece.
    constexpr qint64 blok = qint64{MereniStopy::ramec} * 1200;  // 60 s of samples
    MereniStopy::Vysledek vysledek;
    QByteArray data;
    for (const auto& [offset, wav] : poradi) {
        const auto chunk = ZpHlasitostMic::blokDat(wav);
        if (!chunk) {
            continue;
        }
        QFile soubor(wav);
        if (!soubor.open(QIODevice::ReadOnly) || !soubor.seek(static_cast<qint64>(chunk->first))) {
            continue;
        }
        qint64 precteno = 0;
        while (precteno < chunk->second) {
            data.resize(std::min(blok, chunk->second - precteno));
            const qint64 n = soubor.read(data.data(), data.size());
            if (n <= 0) {
                break;
            }
            MereniStopy::pridej(vysledek, data.constData(), n,
                                offset + static_cast<double>(precteno) / 32000);
            precteno += n;
        }
    }
    return vysledek;
}

}  // namespace kvelo
