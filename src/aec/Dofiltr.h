#pragma once

#include "aec/AlokatorVelkychStranek.h"
#include "aec/RealnaFft.h"

#include <array>
#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace kvelo::aec {

struct ParametryDofiltru {
    float gamma = 4;              // over-subtraction factor
    float dno = 0.0562f;          // smallest gain, as a linear factor (−25 dB)
    float kvantil = 0.5f;         // quantile of the ratio of linear output to echo
    float utlumOzveny = 0.7586f;  // echo envelope decay per 8 ms hop (−1.2 dB)
};

// The spectral post-filter on the linear output of the echo canceller. Per
// frequency bin it subtracts the echo envelope from the linear output's power,
// scaled by how much echo the adaptive filter typically leaves in that bin:
// the quantile of the output-to-echo ratio over about twenty seconds around
// the frame. Where the near end speaks louder than the echo it subtracts no
// more than the echo the filter leaves while the near end is silent. It runs
// offline with up to twelve seconds of look-ahead; output sample i always
// belongs to input sample i.
class Dofiltr {
public:
    static constexpr int delkaRamce = 512;
    static constexpr int krok = 128;
    static constexpr int binu = delkaRamce / 2 + 1;

    // `fft` must have 512 points; instances may share it.
    Dofiltr(const ParametryDofiltru& parametry, RealnaFft& fft);

    // Takes one block of linear output and echo estimate (±1 full scale) and
    // returns the output samples that became ready, possibly none.
    std::span<const float> zpracuj(std::span<const float> linearni, std::span<const float> ozvena);

    // Returns the remaining output; afterwards exactly as many samples have
    // come out as went in.
    std::span<const float> dokonci();

private:
    struct Ramec {
        std::array<std::complex<float>, binu> spektrum;
        std::array<float, binu> l;       // five-frame mean of Vykony::linearni
        std::array<float, binu> obalka;  // echo envelope
        std::array<float, krok> vstup;   // the linear output of the frame's first hop
        float sirokyPomer;               // output to echo over the bins with echo; NaN without any
        // An echo envelope of exact zeros in every bin; such a frame has
        // neither `l` nor `obalka` nor ratios, as nothing reads them.
        bool bezOzveny;
    };

    // The power spectra of a frame, smoothed over frequency. A frame is
    // prepared as soon as the two after it are analysed, so only the last
    // few frames' spectra are kept.
    struct Vykony {
        std::array<float, binu> linearni;
        std::array<float, binu> ozveny;
        bool bezOzveny;  // the echo estimate was exact zeros
    };
    static constexpr size_t drzenychVykonu = 8;

    void analyzuj();
    void analyzujLinearni();
    std::array<const Vykony*, 5> sousede(int64_t t, int64_t posledni) const;
    static void prumerOkoli(const std::array<const Vykony*, 5>& okoli,
                            std::array<float, binu> Vykony::*druh, std::array<float, binu>& prumer);
    void pripravObalku(int64_t t);
    void priprav(int64_t t);
    void syntetizujBlok();
    void spocitejZisk(const Ramec& r, const std::array<float, binu>& vaha,
                      const std::array<float, binu>& zbytek,
                      std::array<float, binu>& vyhlazenyZisk) const;
    void slozRamec(int64_t t);
    bool bezOzveny(int64_t t);
    bool jednotkovy(int64_t t) const;
    Ramec& ramec(int64_t t);
    float& pomer(int k, int64_t t);

    ParametryDofiltru parametry_;
    RealnaFft& fft_;
    std::array<float, delkaRamce> okno_;

    std::vector<float> frontaLinearni_;
    std::vector<float> frontaOzveny_;
    // The echo estimate is analysed ahead of the linear output, far enough
    // that the envelopes of the frames that a linear frame's spectrum and
    // power serve are known when it comes.
    size_t cteni_ = 0;
    size_t cteniOzveny_ = 0;
    int64_t prijato_ = 0;
    int64_t vraceno_ = 0;

    // A ring of the frames held, allocated once: frame t lives at t modulo
    // its size.
    std::vector<Ramec, AlokatorVelkychStranek<Ramec>> ramce_;
    int64_t nejstarsi_ = 0;
    int64_t analyzovanoOzveny_ = 0;
    int64_t obalkyDo_ = 0;
    int64_t analyzovano_ = 0;
    int64_t pripraveno_ = 0;
    int64_t dalsi_ = 0;
    std::array<Vykony, drzenychVykonu> vykony_{};
    std::array<float, binu> obalka_{};
    bool obalkaNulova_ = true;
    std::array<float, delkaRamce> soucet_{};

    // A frame joins the output only once the gains of the three after it are
    // known: where every frame over a hop has unity gain in every bin, the
    // hop is its input as it came, and a frame whose hops all are needs no
    // inverse transform. Here wait the gains of the last frames, and which
    // frames had unity gain.
    static constexpr int64_t cekajicich = 4;
    std::array<std::array<float, binu>, cekajicich> cekajiciZisky_{};
    std::array<bool, 2 * cekajicich> jednotkove_{};
    int64_t ziskano_ = 0;
    int64_t slozeno_ = 0;

    // The ratio of output to echo of each frame held, NaN where the echo is
    // too quiet: bin by bin, frame t at t modulo the frames held, so that the
    // window's values of one bin lie together.
    std::vector<float, AlokatorVelkychStranek<float>> pomery_;

    std::vector<float> vystup_;
    std::vector<float> sirokePomery_;
    std::vector<char> bezBlizkeho_;
    std::vector<char> sPomery_;
    std::vector<float> hodnotyBinu_;
    std::vector<float> hodnotyBinuBezBlizkeho_;
    std::vector<float> pomocne_;
};

}  // namespace kvelo::aec
