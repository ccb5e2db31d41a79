#pragma once

#include "platform/zvuk/ZvukovySystem.h"
#include "recorder/BufferPcm.h"

#include <optional>
#include <span>
#include <vector>

namespace kvelo {

// Turns the capture callback's list of microphone streams into one PCM
// buffer for the track: 32-bit float, non-interleaved, with the input's
// channels when it has one or two, and their average in one channel when it
// has three or more. Made once per source for the device's input layout;
// immutable afterwards, so any thread may use it. Takes no locks.
class NahravacMicBuffer {
public:
    static constexpr int monoOdKanalu = 3;

    struct Vysledek {
        enum class Druh {
            buffer,   // carries the converted buffer
            prazdny,  // nothing usable: no frames, or no buffer could be made
            nesedi,   // the list does not match the expected layout
        };
        Druh druh;
        std::optional<BufferPcm> buffer;
    };

    // Absent for an empty channel list, a rate not above 0 or a stream
    // without channels. `kanaly` are the channels of each stream, in the
    // order of the callback's list.
    static std::optional<NahravacMicBuffer> vytvor(double frekvence, std::vector<int> kanaly);

    // Converts one list of streams, each interleaved 32-bit float.
    Vysledek prevezmi(std::span<const BlokZvuku> seznam) const;

    // How a list fits the layout: `buffer` with the frames each stream
    // holds, or why it does not.
    struct Rozbor {
        Vysledek::Druh druh = Vysledek::Druh::prazdny;
        std::int64_t snimku = 0;
    };
    Rozbor rozeber(std::span<const BlokZvuku> seznam) const;
    // Converts frames od … od + pocet - 1 of a list that rozeber() accepted
    // into `cil`: the channels of format() one after another, `pocet` floats
    // each. Neither allocates nor locks, for a capture callback.
    void prevedDo(std::span<const BlokZvuku> seznam, std::int64_t od, std::int64_t pocet,
                  float* cil) const;

    // A float buffer of three or more channels mixed down to one; absent for
    // fewer channels, no frames or no float data.
    static std::optional<BufferPcm> mono(const BufferPcm& buffer);

    const FormatZvuku& format() const { return format_; }
    const std::vector<int>& kanaly() const { return kanaly_; }
    bool doMona() const { return doMona_; }

private:
    NahravacMicBuffer(FormatZvuku format, std::vector<int> kanaly, bool doMona);

    FormatZvuku format_;
    std::vector<int> kanaly_;
    bool doMona_;
};

// One delivery of a recording stream as the block the converters take; the
// block points into the delivery's memory.
BlokZvuku blokZaznamu(const DataZaznamu& data);

// Picks the tap's stream out of the list that an aggregate device's capture
// callback gets.
namespace NahravacSystemBuffer {

// The blocks that carry the tap's stream in the tap's format: the list
// itself when it has exactly the blocks the format needs, else the last run
// of blocks that fits. Neither allocates nor locks.
std::optional<std::span<const BlokZvuku>> okno(std::span<const BlokZvuku> seznam,
                                               const FormatZvuku& format);

// Those blocks as a buffer: the list itself (not copied) when it has exactly
// the blocks the format needs, else a copy of the run.
std::optional<BufferPcm> vyber(std::span<const BlokZvuku> seznam, const FormatZvuku& format);

}  // namespace NahravacSystemBuffer
}  // namespace kvelo
