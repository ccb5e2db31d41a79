#include "recorder/NahravacUroven.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvelo {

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
            const auto* z = reinterpret_cast<const float*>(blok.data);
            for (std::int64_t i = 0; i < naBlok; ++i) {
                soucet += static_cast<double>(z[i]) * z[i];
            }
        } else {
            const auto* z = reinterpret_cast<const std::int16_t*>(blok.data);
            for (std::int64_t i = 0; i < naBlok; ++i) {
                const double x = z[i] / 32768.0;
                soucet += x * x;
            }
        }
    }
    const auto vysledek = static_cast<float>(std::sqrt(soucet / static_cast<double>(n * f.kanaly)));
    return std::isfinite(vysledek) ? vysledek : 0.0f;
}

float NahravacUroven::ukazatel(float rms) {
    if (!(rms > 0) || !std::isfinite(rms)) {
        return 0;
    }
    return std::clamp((20.0f * std::log10(rms) + 50.0f) / 50.0f, 0.0f, 1.0f);
}

void NahravacUroven::pridej(const BufferPcm& buffer, double ted) {
    pridej(ukazatel(rms(buffer)), ted);
}

void NahravacUroven::pridej(float ukazatel, double ted) {
    const Zamek zamek(zamek_);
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
