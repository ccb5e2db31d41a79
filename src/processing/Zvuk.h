#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// Audio files without the ffmpeg program: decoding, conversion to the work
// WAV, the final AAC mix and probes, on FFmpeg's libraries; plus the small
// helpers that the pipeline uses whichever way it converts.
//
// Every operation blocks its caller (a background queue, never the main
// thread). Every decode and probe has a deadline on the system's clock and
// stops early when the application quits, so a file that never ends cannot
// hold the processing queue.
namespace kvelo::Zvuk {

// A failure of the reader; `kod` is the number of the "Zvuk" error.
class ZvukChyba : public std::runtime_error {
public:
    ZvukChyba(int kod, const QString& text);
    int kod() const { return kod_; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    int kod_;
};

// Samples per second of the work WAV (16 kHz mono 16-bit) that every step
// after the conversion reads.
constexpr double frekvenceWav = 16000;

// The speech level a mixed track is brought to, dB.
constexpr double cilovaUrovenReci = -20;

// The ffmpeg and ffprobe programs at their fixed places when executable;
// nothing with KVELO_BEZ_FFMPEG set to a non-empty value. Asked on each use.
std::optional<QString> ffmpeg();
std::optional<QString> ffprobe();

// The 44-byte header of a 16 kHz mono 16-bit PCM WAV with `bajtu` data bytes.
QByteArray hlavickaWav(quint32 bajtu);

// Reads the first audio track of a file as mono float samples at
// `frekvence` (0: the track's own rate), block by block; several channels
// become their equal-weight mean. Throws ZvukChyba: 2 the file cannot be opened as audio, 3 it has
// no audio track, 4 the track cannot be read (also when the deadline of `limit` seconds passes or
// the application quits), 5 reading did not start.
class Ctecka {
public:
    Ctecka(const QString& cesta, int frekvence, double limit = 1800);
    ~Ctecka();
    Ctecka(const Ctecka&) = delete;
    Ctecka& operator=(const Ctecka&) = delete;

    // The next block; nothing at the end. Throws ZvukChyba 4 on a read error.
    std::optional<std::vector<float>> dalsi();
    // The rate of the samples it gives.
    int frekvence() const;

    struct Stav;

private:
    std::unique_ptr<Stav> s_;
};

// Seconds of the file, when known and positive.
std::optional<double> delka(const QString& cesta);
// Whether the file has an audio track; nothing when it cannot be opened.
std::optional<bool> maZvukovouStopu(const QString& cesta);

// Converts any audio or video file to the 16 kHz mono 16-bit work WAV.
// Nothing on success, else the Czech reason; a failure leaves no target.
std::optional<QString> naWav16k(const QString& zdroj, const QString& cil);

struct VstupMixu {
    QString cesta;
    double offset = 0;  // seconds from the start of the mix
    double ziskDb = 0;
};

// Mixes the inputs at their offsets and gains into a 48 kHz mono AAC .m4a
// (index at the front); with two inputs or any gain, through the soft
// limiter. Unreadable inputs are logged and left out. Nothing on success,
// else the Czech reason; a failure leaves no target.
std::optional<QString> mixDoM4a(const QList<VstupMixu>& vstupy, const QString& cil);

// The soft limiter: unchanged up to 0.45, then bent towards 0.7.
float omez(float vzorek);

// The speech level of the files together, dB relative to full scale, from a
// histogram of 20 ms frames: nothing with less than a second of speech.
std::optional<double> urovenReci(const QStringList& cesty);

// The gain in dB that brings a speech level to cilovaUrovenReci, between -12
// and `nejvys`, to one decimal; 0 without a level.
double ziskMixu(std::optional<double> urovenReci, double nejvys = 20);

}  // namespace kvelo::Zvuk
