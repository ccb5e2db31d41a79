#pragma once

#include <cstdint>

namespace kvelo {

// Dates the frames of a recording stream on the host clock (CLOCK_MONOTONIC
// nanoseconds) from nothing but when each delivery arrives and how many
// frames came before it.
//
// A delivery that arrives at host time t after N frames in all proves that
// frame 0 was captured no later than t − N / rate: every frame it holds
// already existed. A busy machine or a server that hands over a prefilled
// buffer only makes a delivery late, never early, so the earliest of these
// bounds is the truest. Server timing reports are not used: under load their
// interpolation errs by tens of milliseconds, and PipeWire's PulseAudio layer
// reports latencies that leave out the prefill of a new stream.
//
// The bound is kept over a sliding span of deliveries rather than forever, so
// a device clock that runs slower or faster than the host's (50 ppm is 180
// ms an hour) is followed instead of growing into an error at the next
// handover.
class DatovaniZaznamu {
public:
    // How long one span of the bound lasts; the bound reaches back at most
    // two spans.
    static constexpr std::int64_t useku = 10'000'000'000LL;

    explicit DatovaniZaznamu(double frekvence) : frekvence_(frekvence) {}

    // `snimku` more frames (holes included) arrived at host time `ted`.
    void prislo(std::int64_t snimku, std::int64_t ted);

    // How many frames have arrived so far.
    std::int64_t snimku() const { return snimku_; }

    // The host time of frame number `snimek`, by every arrival so far: a
    // delivery gathered from several fragments is dated when it is handed
    // over, so the later fragments' tighter bounds count too.
    std::int64_t cas(std::int64_t snimek) const;

private:
    std::int64_t ns(std::int64_t snimku) const;

    double frekvence_;
    std::int64_t snimku_ = 0;
    bool prvni_ = true;
    std::int64_t zacatekUseku_ = 0;
    std::int64_t minulyUsek_ = 0;
    std::int64_t tentoUsek_ = 0;
};

}  // namespace kvelo
