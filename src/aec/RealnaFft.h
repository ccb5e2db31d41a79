#pragma once

#include <complex>
#include <cstddef>

struct fftwf_plan_s;

namespace kvelo::aec {

// Real FFT of one size with its own buffers and the plans made once. Both
// directions are unnormalised: forward X(k) = Σ x(n)·e^(−2πikn/n), and the
// inverse returns n times the signal.
class RealnaFft {
public:
    explicit RealnaFft(size_t velikost);
    ~RealnaFft();
    RealnaFft(const RealnaFft&) = delete;
    RealnaFft& operator=(const RealnaFft&) = delete;

    size_t velikost() const { return velikost_; }
    // n real samples: the input of the forward and the result of the inverse.
    float* signal() { return signal_; }
    // n/2 + 1 bins: the result of the forward and the input of the inverse,
    // which the inverse overwrites.
    std::complex<float>* spektrum() { return spektrum_; }

    void dopredna();
    void zpetna();

private:
    size_t velikost_;
    float* signal_;
    std::complex<float>* spektrum_;
    fftwf_plan_s* dopredny_;
    fftwf_plan_s* zpetny_;
};

}  // namespace kvelo::aec
