#pragma once

#include "recorder/BufferPcm.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kvelo {

// Two capture streams of the same device record the same samples: where a
// new stream's first frames stand in what the old stream wrote tells the
// handover to the frame, whatever the streams' timestamps say. These are the
// pieces of that search; they read no clock and touch no file.
namespace ShodaVzorku {

// Frames compared per search: long enough that noise or speech matches in
// one place only.
inline constexpr std::int64_t okno = 128;
// The difference one sample may show: both streams carry the same floats,
// but a server may round them differently once.
inline constexpr float tolerance = 1.0F / 32768.0F;

// The last second a source wrote (its first channel), to find another
// source's frames in.
class Historie {
public:

    // Notes frames `od` … `od + pocet - 1` of `buffer` as the segment's frames
    // from `snimek` on. A jump in the segment's frames (silence filled in)
    // starts the history anew; a format other than 32-bit floats empties it.
    void pridej(const BufferPcm& buffer, std::int64_t od, std::int64_t pocet, std::int64_t snimek);

    const std::vector<float>& vzorky() const { return vzorky_; }
    // The segment's frame after the last one kept.
    std::int64_t konec() const { return konec_; }

private:
    std::vector<float> vzorky_;
    std::int64_t konec_ = 0;
};

// The first channel of frames `od` … `od + pocet - 1` of a float buffer;
// empty for another sample type.
std::vector<float> prvniKanal(const BufferPcm& buffer, std::int64_t od, std::int64_t pocet);

// The first window of `vzorky` worth looking for: one that carries sound and
// is not the same value throughout. Absent when there is none.
std::optional<std::int64_t> okenko(std::span<const float> vzorky);

// What a search found.
struct Nalez {
    enum class Druh {
        jedno,   // in one place: `kde`
        vice,    // in several places (a tone, a constant): says nothing
        nikde,
    };
    Druh druh = Druh::nikde;
    std::int64_t kde = 0;
};

// Where the `okno` frames of `hledane` from `od` on stand in `kde`.
Nalez najdi(std::span<const float> kde, std::span<const float> hledane, std::int64_t od);

}  // namespace ShodaVzorku
}  // namespace kvelo
