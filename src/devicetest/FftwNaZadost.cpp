/*
 * Defines FFTW functions under their own C names and passes each call on to the function of the
 * same name in the library opened at run time. Callers keep using fftw3.h as usual, and each
 * wrapper looks its function up on its first call and keeps the pointer.
 */
#include "core/KnihovnaNaZadost.h"

#include <fftw3.h>

// The Fourier transform library is opened when the device-switch test first
// measures, not when the program starts: the other modes never call it.

namespace {

const kvelo::KnihovnaNaZadost& fftw() {
    // Deliberately not deleted, so the pointers kept by the wrappers outlast the destruction of
    // static objects at exit.
    static const auto* k = new kvelo::KnihovnaNaZadost("FFTW", {"libfftw3.so.3"});
    return *k;
}

// The type comes from the header's declaration, but the compiler cannot check the name: both must
// mean the same function.
template <typename Funkce>
Funkce funkce(const char* jmeno) {
    return fftw().funkce<Funkce>(jmeno);
}

}  // namespace

extern "C" {

fftw_complex* fftw_alloc_complex(size_t a0) {
    static const auto f = funkce<decltype(&::fftw_alloc_complex)>("fftw_alloc_complex");
    return f(a0);
}

double* fftw_alloc_real(size_t a0) {
    static const auto f = funkce<decltype(&::fftw_alloc_real)>("fftw_alloc_real");
    return f(a0);
}

void fftw_destroy_plan(fftw_plan a0) {
    static const auto f = funkce<decltype(&::fftw_destroy_plan)>("fftw_destroy_plan");
    f(a0);
}

void fftw_execute(const fftw_plan a0) {
    static const auto f = funkce<decltype(&::fftw_execute)>("fftw_execute");
    f(a0);
}

void fftw_free(void* a0) {
    static const auto f = funkce<decltype(&::fftw_free)>("fftw_free");
    f(a0);
}

fftw_plan fftw_plan_dft_c2r_1d(int a0, fftw_complex* a1, double* a2, unsigned a3) {
    static const auto f = funkce<decltype(&::fftw_plan_dft_c2r_1d)>("fftw_plan_dft_c2r_1d");
    return f(a0, a1, a2, a3);
}

fftw_plan fftw_plan_dft_r2c_1d(int a0, double* a1, fftw_complex* a2, unsigned a3) {
    static const auto f = funkce<decltype(&::fftw_plan_dft_r2c_1d)>("fftw_plan_dft_r2c_1d");
    return f(a0, a1, a2, a3);
}

}  // extern "C"
