/*
 * Turns sample buffers into a meter reading. A buffer passes through rms to a linear level,
 * through ukazatel to a decibel scale from 0 to 1, and into the smoothed value that pridej stores
 * with the time of the feed. aktualni works out hold and fade from the age of that feed, so no
 * timer is needed. Measuring happens before the lock is taken; the lock covers just the stored
 * pair.
 */
#include "recorder/NahravacUroven.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kvelo {

namespace {

// The sum of the squares of `n` samples, each first made a double by
// `naDouble`. Four sums run side by side: one alone waits for its previous
// addition at every sample, and the write thread measures every sample a
// track records.
template <typename Vzorek, typename NaDouble>
double soucetCtvercu(const Vzorek* z, std::int64_t n, NaDouble naDouble) {
    std::array<double, 4> soucty{};
    std::int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        for (std::size_t j = 0; j < soucty.size(); ++j) {
            const double x = naDouble(z[i + static_cast<std::int64_t>(j)]);
            soucty[j] += x * x;
        }
    }
    // The one to three samples left over: with n = 10 two rounds take 8, and samples 8 and 9 end
    // here.
    for (; i < n; ++i) {
        const double x = naDouble(z[i]);
        soucty[0] += x * x;
    }
    return (soucty[0] + soucty[1]) + (soucty[2] + soucty[3]);
}

}  // namespace

float NahravacUroven::rms(const BufferPcm& buffer) {
    const FormatZvuku& f = buffer.format();
    const std::int64_t n = buffer.delka();
    if (n <= 0 || f.kanaly <= 0 || static_cast<int>(buffer.bloky().size()) != f.bloku()) {
        return 0;
    }
    // An interleaved block is one channel of n × c samples.
    const std::int64_t naBlok = n * f.kanalyBloku();
    const std::size_t potreba = static_cast<std::size_t>(naBlok) * f.bajtuVzorku();
    double soucet = 0;
    for (const BlokZvuku& blok : buffer.bloky()) {
        if (blok.data == nullptr || blok.bajtu < potreba) {
            return 0;
        }
        if (f.vzorek == DruhVzorku::float32) {
            soucet += soucetCtvercu(reinterpret_cast<const float*>(blok.data), naBlok,
                                    [](float x) { return static_cast<double>(x); });
        } else {
            soucet += soucetCtvercu(reinterpret_cast<const std::int16_t*>(blok.data), naBlok,
                                    [](std::int16_t x) { return x / 32768.0; });
        }
    }
    // The mean runs over the samples of all channels. One NaN sample spoils the whole sum, which
    // the next line turns into 0.
    const auto vysledek = static_cast<float>(std::sqrt(soucet / static_cast<double>(n * f.kanaly)));
    return std::isfinite(vysledek) ? vysledek : 0.0f;
}

float NahravacUroven::ukazatel(float rms) {
    // Written as a negation so that NaN fails it too.
    if (!(rms > 0) || !std::isfinite(rms)) {
        return 0;
    }
    // An RMS of 0.1 is -20 dB and gives (-20 + 50) / 50 = 0.6.
    return std::clamp((20.0f * std::log10(rms) + 50.0f) / 50.0f, 0.0f, 1.0f);
}

void NahravacUroven::pridej(const BufferPcm& buffer, double ted) {
    pridej(ukazatel(rms(buffer)), ted);
}

void NahravacUroven::pridej(float ukazatel, double ted) {
    const Zamek zamek(zamek_);
    // The first feed counts as a full second, so the meter lands almost on its target. A time
    // running backwards gives 0 and leaves the value alone.
    const double dt = naposledy_ < 0 ? 1.0 : std::clamp(ted - naposledy_, 0.0, 1.0);
    const double konstanta = ukazatel > hodnota_ ? 0.04 : 0.25;
    hodnota_ += static_cast<float>((ukazatel - hodnota_) * (1.0 - std::exp(-dt / konstanta)));
    naposledy_ = ted;
}

float NahravacUroven::aktualni(double ted) const {
    float hodnota;
    double naposledy;
    {
        const Zamek zamek(zamek_);
        hodnota = hodnota_;
        naposledy = naposledy_;
    }
    if (naposledy < 0) {
        return 0;
    }
    const double vek = ted - naposledy;
    if (vek <= 0.3) {
        return hodnota;
    }
    // The fade starts at 0.7 / 0.7 = 1, without a jump, and stands at half after 0.65 s.
    if (vek < 1.0) {
        return static_cast<float>(hodnota * (1.0 - vek) / 0.7);
    }
    return 0;
}

void NahravacUroven::vynuluj() {
    const Zamek zamek(zamek_);
    hodnota_ = 0;
    naposledy_ = -1;
}

}  // namespace kvelo
