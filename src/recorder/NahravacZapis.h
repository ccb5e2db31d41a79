#pragma once

#include "core/Mutex.h"
#include "recorder/BufferPcm.h"
#include "recorder/NahravacCas.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvelo {

// One open segment file: a CAF file of 16-bit little-endian interleaved PCM
// at the rate and channel count of the source. It takes buffers with the
// host time of their first frame and keeps the file's timeline continuous by
// writing digital silence into small gaps.
//
// While the file is open its data chunk carries the size -1 ("up to the end
// of the file"), so a file left by a crash is still readable; closing patches
// the real size in.
//
// Every member may be called from any thread; they serialise on one lock.
class NahravacZapis {
public:
    // Gaps above this are filled once frames have been written.
    static constexpr double tolerance = 0.1;
    // The same threshold for the first buffer of a segment.
    static constexpr double toleranceZacatku = 0.02;
    // Fills of at least this length are logged.
    static constexpr double logovatDorovnaniOd = 0.02;

    // Creates the file. Throws NahravacChyba::soubor for a format without a
    // positive rate or without channels (no file is made), and
    // std::system_error when the file can't be created or its header written.
    NahravacZapis(QString url, const FormatZvuku& format, HostCas zacatekHost);
    ~NahravacZapis();

    NahravacZapis(const NahravacZapis&) = delete;
    NahravacZapis& operator=(const NahravacZapis&) = delete;

    // Writes the buffer's frames from `od` on. `hostTime` is the host time of
    // the buffer's frame 0 (absent when unknown); `strop` caps the frames of
    // the file, and `doHost` the time: frames heard at or after it are not
    // written, nor silence past it. Returns true when the writer is closed
    // or a cap is reached.
    // Throws std::system_error when the disk refuses the data (the writer
    // stays usable and counts only what was written), and
    // NahravacChyba::soubor("výřez bufferu") when the part can't be read out
    // of the buffer.
    bool zapis(const BufferPcm& buffer, std::optional<HostCas> hostTime, std::int64_t od = 0,
               std::optional<std::int64_t> strop = std::nullopt,
               std::optional<HostCas> doHost = std::nullopt);

    // Seconds from the end of the written data to `host` (positive: later).
    double mezera(HostCas host) const;

    std::int64_t pocetSnimku() const;
    // How many of the last frames are digital silence in every channel.
    std::int64_t tichyKonec() const;
    // Drops the last `pocet` frames, at most the digital silence at the end:
    // a later source that heard sound there takes their place. Returns the
    // frames dropped; throws std::system_error when the file can't be cut.
    std::int64_t zkrat(std::int64_t pocet);
    bool otevreny() const;
    std::optional<HostCas> konecHost() const;

    // Patches the data size into the file and closes it; again does nothing.
    void zavri();

    const QString& url() const { return url_; }
    QString nazevSouboru() const;
    const FormatZvuku& format() const { return format_; }
    HostCas zacatekHost() const { return zacatekHost_; }
    HostCas spanekPriZalozeni() const { return spanekPriZalozeni_; }

    // Same rate, channels, sample type and interleaving.
    static bool kompatibilni(const FormatZvuku& a, const FormatZvuku& b);
    // "48000 Hz, 1 k", with ", prokl." for an interleaved format.
    static QString popis(const FormatZvuku& format);
    // A new buffer holding frames od … od + pocet - 1; absent when they
    // can't be cut out.
    static std::optional<BufferPcm> vyrez(const BufferPcm& buffer, std::int64_t od,
                                          std::int64_t pocet);

private:
    void zapisTicho(std::int64_t pocet) KVELO_REQUIRES(zamek_);
    void zalogujDorovnani(std::int64_t pocet) KVELO_REQUIRES(zamek_);
    // Appends 16-bit samples; on failure the file is cut back to its last
    // whole write and the error is thrown.
    void pripis(const std::int16_t* vzorky, std::int64_t snimku) KVELO_REQUIRES(zamek_);

    const QString url_;
    const FormatZvuku format_;
    const HostCas zacatekHost_;
    const HostCas spanekPriZalozeni_;

    mutable Mutex zamek_;
    int fd_ KVELO_GUARDED_BY(zamek_) = -1;
    std::int64_t snimku_ KVELO_GUARDED_BY(zamek_) = 0;
    std::int64_t tichych_ KVELO_GUARDED_BY(zamek_) = 0;
    std::optional<HostCas> konec_ KVELO_GUARDED_BY(zamek_);
    std::vector<std::int16_t> ticho_ KVELO_GUARDED_BY(zamek_);
    std::vector<std::int16_t> prevod_ KVELO_GUARDED_BY(zamek_);
    int dorovnaniLogu_ KVELO_GUARDED_BY(zamek_) = 0;
};

}  // namespace kvelo
