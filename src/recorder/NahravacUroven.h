#pragma once

#include "core/Mutex.h"
#include "recorder/BufferPcm.h"
#include "recorder/NahravacCas.h"

namespace kvelo {

// The level meter of one track: a value from 0 to 1 that rises quickly,
// falls slowly, holds for a moment when buffers stop and then fades to 0.
// The scale is linear in decibels: 0 dBFS shows as 1, -50 dBFS and below
// as 0. Every member may be called from any thread.
class NahravacUroven {
public:
    // Root mean square of all samples of all channels; 0 for an empty buffer,
    // one without data, or a result that is not finite.
    static float rms(const BufferPcm& buffer);
    // The meter value of an RMS.
    static float ukazatel(float rms);

    void pridej(const BufferPcm& buffer, double ted = nahravacUptime());
    // Adds a meter value with smoothing.
    void pridej(float ukazatel, double ted);
    // The value to show now.
    float aktualni(double ted = nahravacUptime()) const;
    // Back to 0, never fed.
    void vynuluj();

private:
    mutable Mutex zamek_;
    float hodnota_ KVELO_GUARDED_BY(zamek_) = 0;
    double naposledy_ KVELO_GUARDED_BY(zamek_) = -1;
};

}  // namespace kvelo
