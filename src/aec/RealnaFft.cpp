#include "aec/RealnaFft.h"

#include <fftw3.h>
#include <new>

namespace kvelo::aec {

RealnaFft::RealnaFft(size_t velikost)
    : velikost_(velikost),
      signal_(fftwf_alloc_real(velikost)),
      spektrum_(reinterpret_cast<std::complex<float>*>(fftwf_alloc_complex(velikost / 2 + 1))) {
    if (signal_ == nullptr || spektrum_ == nullptr) {
        fftwf_free(signal_);
        fftwf_free(spektrum_);
        throw std::bad_alloc();
    }
    auto* spektrum = reinterpret_cast<fftwf_complex*>(spektrum_);
    const int n = static_cast<int>(velikost);
    // Estimated plans are deterministic, so two runs on the same input give
    // the same output bit for bit; measuring would pick plans by timing.
    dopredny_ = fftwf_plan_dft_r2c_1d(n, signal_, spektrum, FFTW_ESTIMATE);
    zpetny_ = fftwf_plan_dft_c2r_1d(n, spektrum, signal_, FFTW_ESTIMATE);
}

RealnaFft::~RealnaFft() {
    fftwf_destroy_plan(dopredny_);
    fftwf_destroy_plan(zpetny_);
    fftwf_free(signal_);
    fftwf_free(spektrum_);
}

void RealnaFft::dopredna() {
    fftwf_execute(dopredny_);
}

void RealnaFft::zpetna() {
    fftwf_execute(zpetny_);
}

}  // namespace kvelo::aec
