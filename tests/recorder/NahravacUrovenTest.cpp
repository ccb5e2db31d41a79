/*
 * Checks the level meter against worked values. One test takes the RMS of whole buffers and maps
 * it to the 0 to 1 scale; the other feeds levels stamped in seconds into one meter and reads it
 * back. There each step starts from the value the last one left, so their order matters.
 */
#include "recorder/NahravacUroven.h"

#include "Zvuk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvelo {
namespace {

using test::buffer;
using test::mono48;

TEST(NahravacUrovenTest, RmsAndMeterScale) {
    struct Pripad {
        const char* nazev;
        BufferPcm b;
        float rms, ukazatel;
    };
    const float minus20 = std::pow(10.0f, -1.0f);
    const float minus60 = std::pow(10.0f, -3.0f);
    const FormatZvuku int16{48000, 2, DruhVzorku::int16, true};
    BufferPcm cela = *BufferPcm::novy(int16, 10);
    cela.nastavDelku(10);
    for (int i = 0; i < 20; ++i) {
        reinterpret_cast<std::int16_t*>(cela.bloky()[0].data)[i] = 16384;
    }
    const FormatZvuku stereo{48000, 2, DruhVzorku::float32, false};
    // The scale spans 50 dB: an RMS of 0.1 is -20 dB and gives 1 - 20/50 = 0.6, while 0.001 is -60
    // dB, would give -0.2 and is held at 0.
    const Pripad pripady[] = {
        {"square", buffer(stereo, 64, [](std::int64_t k, int) { return k % 2 ? 1.0f : -1.0f; }), 1,
         1},
        {"-20 dBFS", test::konstantni(mono48(), 64, minus20), minus20, 0.6f},
        {"-60 dBFS", test::konstantni(mono48(), 64, minus60), minus60, 0},
        {"zeros", test::konstantni(mono48(), 64, 0), 0, 0},
        {"int16 half", std::move(cela), 0.5f, 1 + 20 * std::log10(0.5f) / 50},
        {"empty", test::konstantni(mono48(), 0, 1), 0, 0},
        {"NaN", test::konstantni(mono48(), 4, NAN), 0, 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_NEAR(NahravacUroven::rms(p.b), p.rms, 1e-6);
        EXPECT_NEAR(NahravacUroven::ukazatel(NahravacUroven::rms(p.b)), p.ukazatel, 1e-6);
    }
}

TEST(NahravacUrovenTest, RisesFastFallsSlowlyHoldsAndFades) {
    NahravacUroven u;
    EXPECT_EQ(u.aktualni(0), 0);
    u.pridej(1.0f, 10.0);  // a fresh meter takes the first value almost fully
    EXPECT_NEAR(u.aktualni(10.0), 1 - std::exp(-1 / 0.04), 1e-6);
    double hodnota = u.aktualni(10.0);
    for (int i = 1; i <= 3; ++i) {
        u.pridej(0.0f, 10.0 + 0.1 * i);
        // Falling has a time constant of 0.25 s, so 0.1 s leaves exp(-0.1 / 0.25).
        EXPECT_NEAR(u.aktualni(10.0 + 0.1 * i), hodnota * std::exp(-0.4), 1e-5);
        hodnota = u.aktualni(10.0 + 0.1 * i);
    }
    u.pridej(1.0f, 10.4);
    // Rising uses 0.04 s, hence exp(-0.1 / 0.04) of the distance to 1.
    EXPECT_NEAR(1 - u.aktualni(10.4), (1 - hodnota) * std::exp(-2.5), 1e-5);
    const float v = u.aktualni(10.4);
    // Without input the value holds for 0.3 s and is gone after 1 s; 0.65 s is halfway through
    // that fade.
    EXPECT_EQ(u.aktualni(10.7), v);
    EXPECT_NEAR(u.aktualni(11.05), v / 2, 1e-6);
    EXPECT_EQ(u.aktualni(11.4), 0);
    u.vynuluj();
    EXPECT_EQ(u.aktualni(10.4), 0);
}

}  // namespace
}  // namespace kvelo
