#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <optional>

namespace kvelo {

// The size in bytes of the item itself (for a folder, its entry, not its
// contents); nothing when it cannot be read.
std::optional<std::int64_t> zpVelikost(const QString& cesta);

// Where the samples of a pipeline WAV lie, and how loud a microphone track
// was in a window of the recording's timeline.
class ZpHlasitostMic {
public:
    struct Soubor {
        double offset = 0;       // start of the piece on the timeline, s
        std::uint64_t data = 0;  // byte offset of the first sample
        qint64 vzorku = 0;       // number of samples
        QString url;
    };

    // The byte offset of the first sample and the byte length of the data
    // chunk of a 16 kHz mono 16-bit PCM WAV; nothing for any other file. A
    // data size of 0 or 0xFFFFFFFF (a header never finished) or one past the
    // end of the file stands for "up to the end of the file". Reads at most
    // the first 8,192 bytes.
    static std::optional<QPair<std::uint64_t, qint64>> blokDat(const QString& cesta);

    // One (offset on the timeline, WAV) pair per microphone piece, in any
    // order; files that are no usable WAV are left out.
    explicit ZpHlasitostMic(const QList<QPair<double, QString>>& kusy);

    // The level in dBFS that 80 % of the 20 ms frames of the window do not
    // exceed, measured in the one piece that overlaps the window most and on
    // at most the window's first 60 s; nothing when nothing can be measured.
    std::optional<double> uroven(double od, double konec) const;

    const QList<Soubor>& soubory() const { return soubory_; }

private:
    QList<Soubor> soubory_;
};

}  // namespace kvelo
