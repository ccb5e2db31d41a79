#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kvelo {

// How the samples of a buffer are stored in memory.
enum class DruhVzorku {
    float32,  // 32-bit float, full scale ±1
    int16,    // 16-bit signed integer
};

// The layout of PCM audio: rate, channels, sample type and whether the
// channels are interleaved in one block or kept in one block each.
struct FormatZvuku {
    double frekvence = 0;
    int kanaly = 0;
    DruhVzorku vzorek = DruhVzorku::float32;
    bool prokladany = false;

    int bajtuVzorku() const { return vzorek == DruhVzorku::int16 ? 2 : 4; }
    // Bytes of one frame in one block.
    int bajtuNaSnimek() const { return bajtuVzorku() * (prokladany ? kanaly : 1); }
    // Number of blocks a buffer of this format has.
    int bloku() const { return prokladany ? 1 : kanaly; }
    int kanalyBloku() const { return prokladany ? kanaly : 1; }
    bool platny() const { return frekvence > 0 && kanaly > 0; }

    bool operator==(const FormatZvuku&) const = default;
};

// One block of samples: the counterpart of one entry of a capture buffer
// list (a stream with its channels, its data and its size in bytes).
struct BlokZvuku {
    int kanaly = 0;
    std::byte* data = nullptr;
    std::size_t bajtu = 0;
};

// A PCM buffer: a format, a capacity and a length in frames, and its blocks.
// It either owns its samples or wraps blocks that belong to someone else
// (a capture callback's list), without copying them. A copy always owns its
// samples.
class BufferPcm {
public:
    // A zeroed buffer owning room for `kapacita` frames; absent for an
    // invalid format or a negative capacity.
    static std::optional<BufferPcm> novy(const FormatZvuku& format, std::int64_t kapacita);

    // Wraps blocks that stay owned by the caller; the length is the frames
    // the first block holds.
    static BufferPcm obal(const FormatZvuku& format, std::vector<BlokZvuku> bloky);

    // Wraps, in place of what it held, the blocks that lie one after another
    // from `data`, `naBlok` bytes each, owned by the caller. The list of
    // blocks keeps its room: a queue that wraps each fragment it receives in
    // the same buffer allocates nothing after the first.
    void obalSouvisle(const FormatZvuku& format, std::byte* data, std::size_t naBlok);

    BufferPcm(const BufferPcm& jiny);
    BufferPcm& operator=(const BufferPcm& jiny);
    BufferPcm(BufferPcm&&) noexcept = default;
    BufferPcm& operator=(BufferPcm&&) noexcept = default;

    const FormatZvuku& format() const { return format_; }
    std::int64_t kapacita() const { return kapacita_; }
    std::int64_t delka() const { return delka_; }
    // Limited to 0…capacity.
    void nastavDelku(std::int64_t delka);
    bool vlastni() const { return !data_.empty() || bloky_.empty(); }

    const std::vector<BlokZvuku>& bloky() const { return bloky_; }
    // Samples of block i as floats (the format must be float32).
    float* plovouci(std::size_t i) const { return reinterpret_cast<float*>(bloky_[i].data); }

private:
    BufferPcm() = default;
    // The format's blocks, `naBlok` bytes each, one after another from
    // `data`.
    void rozdel(std::byte* data, std::size_t naBlok);
    // The capacity and length: the frames the first block holds.
    void zmerBloky();

    FormatZvuku format_;
    std::int64_t kapacita_ = 0;
    std::int64_t delka_ = 0;
    std::vector<std::byte> data_;
    std::vector<BlokZvuku> bloky_;
};

}  // namespace kvelo
