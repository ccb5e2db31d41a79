#include "aec/Dofiltr.h"

#include "aec/Vyber.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace kvelo::aec {

namespace {

constexpr int64_t zadniPolovinaOkna = 1250;  // frames behind a block used for the quantile
constexpr int64_t predstihSyntezy = 1500;    // prepared frames needed ahead of a block
constexpr int64_t ramcuVBloku = 250;
// Frames held at most: 1250 behind the next frame to synthesise, fewer than
// 1500 prepared ahead of it, two more analysed, and the four of the flush.
constexpr size_t drzenychRamcu = 3072;
constexpr int krokKvantilu = 4;
static_assert(drzenychRamcu % krokKvantilu == 0, "the window's frames step evenly around the ring");
// The ratios of one bin are kept in rows of every fourth frame, one row for
// each frame of the four, so that the frames a window reads lie together.
constexpr size_t ramcuVRade = drzenychRamcu / krokKvantilu;
// A frame writes one ratio into each bin's row. Rows a multiple of 4 KiB
// apart would all fall into the same set of the processor's caches and evict
// each other at every frame; a cache line more per row spreads them.
constexpr size_t delkaRady = ramcuVRade + 16;
constexpr size_t nejmeneHodnot = 11;
constexpr float prahObalky = 6.5536e-5f;
constexpr float malaHodnota = 6.5536e-8f;
// A frame whose output over all bins is this many times the echo's, against
// the frames of the window where it is lowest (their tenth), holds the near
// end's voice as well, and tells nothing about what the adaptive filter
// leaves of the echo.
constexpr float kvantilSamotneOzveny = 0.1f;
constexpr float nadSamotnouOzvenou = 10;
// A frame whose output is this many times the echo the adaptive filter leaves
// (20 dB above it), and above the echo itself, holds the near end's voice.
// Below the echo, the output can also be echo the filter left after the
// near end disturbed it, and that is what over-subtraction is for.
constexpr float nadZbytkemOzveny = 100;
// The unnormalised inverse gives 512 times the signal, and the squared Hann
// windows of four overlapping frames sum to 1.5.
constexpr float meritkoSyntezy = 768;

// Three-bin mean over frequency; the edge bins count themselves twice.
void vyhlad(const float* p, float* s) {
    constexpr int n = Dofiltr::binu;
    s[0] = (2 * p[0] + p[1]) / 3;
    for (int k = 1; k < n - 1; ++k) {
        s[k] = (p[k - 1] + p[k] + p[k + 1]) / 3;
    }
    s[n - 1] = (p[n - 2] + 2 * p[n - 1]) / 3;
}

}  // namespace

Dofiltr::Dofiltr(const ParametryDofiltru& parametry, RealnaFft& fft)
    : parametry_(parametry),
      fft_(fft),
      frontaLinearni_(delkaRamce / 2, 0.0f),
      frontaOzveny_(delkaRamce / 2, 0.0f),
      pomery_(size_t{binu} * krokKvantilu * delkaRady) {
    // Reserved, not filled: a short recording touches only the frames it has.
    ramce_.reserve(drzenychRamcu);
    for (int n = 0; n < delkaRamce; ++n) {
        okno_[n] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / delkaRamce));
    }
}

std::span<const float> Dofiltr::zpracuj(std::span<const float> linearni,
                                        std::span<const float> ozvena) {
    vystup_.clear();
    frontaLinearni_.insert(frontaLinearni_.end(), linearni.begin(), linearni.end());
    frontaOzveny_.insert(frontaOzveny_.end(), ozvena.begin(), ozvena.end());
    prijato_ += static_cast<int64_t>(linearni.size());

    analyzuj();
    while (pripraveno_ - dalsi_ >= predstihSyntezy) {
        syntetizujBlok();
    }
    vraceno_ += static_cast<int64_t>(vystup_.size());
    return vystup_;
}

std::span<const float> Dofiltr::dokonci() {
    vystup_.clear();
    frontaLinearni_.insert(frontaLinearni_.end(), delkaRamce, 0.0f);
    frontaOzveny_.insert(frontaOzveny_.end(), delkaRamce, 0.0f);

    analyzuj();
    while (obalkyDo_ < analyzovanoOzveny_) {
        pripravObalku(obalkyDo_++);
    }
    while (analyzovano_ < analyzovanoOzveny_) {
        analyzujLinearni();
    }
    while (pripraveno_ < analyzovano_) {
        priprav(pripraveno_++);
    }
    while (dalsi_ < pripraveno_) {
        syntetizujBlok();
    }
    while (slozeno_ < pripraveno_) {
        slozRamec(slozeno_++);
    }
    vystup_.resize(static_cast<size_t>(
        std::min<int64_t>(static_cast<int64_t>(vystup_.size()), prijato_ - vraceno_)));
    vraceno_ += static_cast<int64_t>(vystup_.size());
    return vystup_;
}

void Dofiltr::analyzuj() {
    float* signal = fft_.signal();
    const std::complex<float>* spektrum = fft_.spektrum();
    std::array<float, binu> vykon;

    while (frontaOzveny_.size() - cteniOzveny_ >= delkaRamce) {
        assert(analyzovanoOzveny_ - nejstarsi_ < static_cast<int64_t>(drzenychRamcu));
        if (ramce_.size() < drzenychRamcu) {
            ramce_.emplace_back();
        }
        Vykony& vykony = vykony_[static_cast<size_t>(analyzovanoOzveny_) % drzenychVykonu];
        std::array<float, binu>& ozveny = vykony.ozveny;
        // Where the far side was silent the echo estimate is exact zeros,
        // and so is its spectrum.
        const auto ozvena = frontaOzveny_.cbegin() + static_cast<std::ptrdiff_t>(cteniOzveny_);
        vykony.bezOzveny =
            std::all_of(ozvena, ozvena + delkaRamce, [](float v) { return v == 0.0f; });
        if (vykony.bezOzveny) {
            ozveny.fill(0.0f);
        } else {
            for (int n = 0; n < delkaRamce; ++n) {
                signal[n] = ozvena[n] * okno_[n];
            }
            fft_.dopredna();
            for (int k = 0; k < binu; ++k) {
                vykon[k] = std::norm(spektrum[k]);
            }
            vyhlad(vykon.data(), ozveny.data());
        }
        ++analyzovanoOzveny_;
        cteniOzveny_ += krok;

        while (obalkyDo_ + 2 < analyzovanoOzveny_) {
            pripravObalku(obalkyDo_++);
        }
        while (analyzovano_ + (cekajicich - 1) < obalkyDo_) {
            analyzujLinearni();
        }
    }

    if (cteni_ >= 65536) {
        const auto zahodit = static_cast<std::ptrdiff_t>(cteni_);
        frontaLinearni_.erase(frontaLinearni_.begin(), frontaLinearni_.begin() + zahodit);
        frontaOzveny_.erase(frontaOzveny_.begin(), frontaOzveny_.begin() + zahodit);
        cteniOzveny_ -= cteni_;
        cteni_ = 0;
    }
}

void Dofiltr::analyzujLinearni() {
    const int64_t t = analyzovano_;
    Ramec& r = ramec(t);
    const auto linearni = frontaLinearni_.cbegin() + static_cast<std::ptrdiff_t>(cteni_);
    std::copy_n(linearni, krok, r.vstup.begin());
    std::array<float, binu>& vykonLinearni =
        vykony_[static_cast<size_t>(t) % drzenychVykonu].linearni;
    // The spectrum serves the frame's own output, and its power the five
    // frames around it; where none of the frames the output of those takes
    // has an echo envelope, both would go with unity gain.
    bool potreba = false;
    for (int64_t j = t - (cekajicich - 1); j <= t + (cekajicich - 1); ++j) {
        potreba = potreba || !bezOzveny(j);
    }
    if (potreba) {
        float* signal = fft_.signal();
        const std::complex<float>* spektrum = fft_.spektrum();
        std::array<float, binu> vykon;
        for (int n = 0; n < delkaRamce; ++n) {
            signal[n] = linearni[n] * okno_[n];
        }
        fft_.dopredna();
        std::copy(spektrum, spektrum + binu, r.spektrum.begin());
        for (int k = 0; k < binu; ++k) {
            vykon[k] = std::norm(spektrum[k]);
        }
        vyhlad(vykon.data(), vykonLinearni.data());
    } else {
        vykonLinearni.fill(0.0f);
    }
    ++analyzovano_;
    cteni_ += krok;
    while (pripraveno_ + 2 < analyzovano_) {
        priprav(pripraveno_++);
    }
}

Dofiltr::Ramec& Dofiltr::ramec(int64_t t) {
    return ramce_[static_cast<size_t>(t) % drzenychRamcu];
}

bool Dofiltr::bezOzveny(int64_t t) {
    // What the analysis can tell ahead of the gains: a frame with an
    // envelope of zeros has unity gain in every bin, given a floor of at
    // most 0 dB.
    return t >= 0 && t < obalkyDo_ && ramec(t).bezOzveny && parametry_.dno <= 1;
}

float& Dofiltr::pomer(int k, int64_t t) {
    const size_t i = static_cast<size_t>(t) % drzenychRamcu;
    return pomery_[(size_t(k) * krokKvantilu + i % krokKvantilu) * delkaRady + i / krokKvantilu];
}

std::array<const Dofiltr::Vykony*, 5> Dofiltr::sousede(int64_t t, int64_t posledni) const {
    std::array<const Vykony*, 5> okoli;
    for (int o = -2; o <= 2; ++o) {
        int64_t j = t + o;
        if (j < 0) {
            j = -j - 1;
        } else if (j > posledni) {
            j = 2 * posledni - j + 1;
        }
        okoli[o + 2] =
            &vykony_[static_cast<size_t>(std::clamp(j, nejstarsi_, posledni)) % drzenychVykonu];
    }
    return okoli;
}

void Dofiltr::pripravObalku(int64_t t) {
    const std::array<const Vykony*, 5> okoli = sousede(t, analyzovanoOzveny_ - 1);
    Ramec& r = ramec(t);
    // An envelope of zeros over echo estimates of zeros stays zeros.
    if (obalkaNulova_ &&
        std::all_of(okoli.begin(), okoli.end(), [](const Vykony* v) { return v->bezOzveny; })) {
        r.bezOzveny = true;
        return;
    }
    std::array<float, binu> e;
    prumerOkoli(okoli, &Vykony::ozveny, e);
    for (int k = 0; k < binu; ++k) {
        obalka_[k] = std::max(e[k], parametry_.utlumOzveny * obalka_[k]);
    }
    r.obalka = obalka_;
    obalkaNulova_ = std::all_of(obalka_.begin(), obalka_.end(), [](float o) { return o == 0.0f; });
    r.bezOzveny = obalkaNulova_;
}

void Dofiltr::priprav(int64_t t) {
    Ramec& r = ramec(t);
    if (r.bezOzveny) {
        r.sirokyPomer = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    prumerOkoli(sousede(t, analyzovano_ - 1), &Vykony::linearni, r.l);
    float vykonSOzvenou = 0;
    float vykonOzveny = 0;
    for (int k = 0; k < binu; ++k) {
        const float l = r.l[k];
        const float obalka = r.obalka[k];
        pomer(k, t) = obalka > prahObalky ? l / (obalka + malaHodnota)
                                          : std::numeric_limits<float>::quiet_NaN();
        if (obalka > prahObalky) {
            vykonSOzvenou += l;
            vykonOzveny += obalka;
        }
    }
    r.sirokyPomer =
        vykonOzveny > 0 ? vykonSOzvenou / vykonOzveny : std::numeric_limits<float>::quiet_NaN();
}

void Dofiltr::prumerOkoli(const std::array<const Vykony*, 5>& okoli,
                          std::array<float, binu> Vykony::*druh, std::array<float, binu>& prumer) {
    // Summed frame by frame into a local array, which the compiler knows
    // to overlap nothing, so that it takes several bins at once.
    std::array<float, binu> soucet{};
    for (const Vykony* s : okoli) {
        const std::array<float, binu>& v = s->*druh;
        for (int k = 0; k < binu; ++k) {
            soucet[k] += v[k];
        }
    }
    for (int k = 0; k < binu; ++k) {
        prumer[k] = soucet[k] / 5;
    }
}

namespace {

// The value at `kvantil` of `hodnoty` in ascending order, or 1 when there
// are too few of them; reorders them.
float kvantilNeboJedna(std::vector<float>& hodnoty, float kvantil) {
    if (hodnoty.size() < nejmeneHodnot) {
        return 1;
    }
    const auto pozice = static_cast<size_t>(kvantil * static_cast<float>(hodnoty.size() - 1));
    std::nth_element(hodnoty.begin(), hodnoty.begin() + static_cast<std::ptrdiff_t>(pozice),
                     hodnoty.end());
    return hodnoty[pozice];
}

// How much of the echo estimate the adaptive filter leaves, from the
// quantile of the ratio: none once the output is mostly the near end.
float podilZbytku(float q) {
    return std::min(q, 1.0f) * std::clamp(2 * (1 - q), 0.0f, 1.0f);
}

// podilZbytku of the value at `kvantil` of the first `n` of `hodnoty`, as
// of kvantilNeboJedna; reorders them. From 1 on the share is 0, so the
// quantile is looked for only among the values below 1, and only when it
// lies there: in a bin where the near end speaks most of the window it
// never does.
float podilZbytkuVKvantilu(float* hodnoty, float* pomocne, size_t n, float kvantil) {
    if (n < nejmeneHodnot) {
        return podilZbytku(1);
    }
    const auto pozice = static_cast<size_t>(kvantil * static_cast<float>(n - 1));
    size_t podJednou = 0;
    for (size_t i = 0; i < n; ++i) {
        const float h = hodnoty[i];
        hodnoty[podJednou] = h;
        podJednou += h < 1 ? 1 : 0;
    }
    if (podJednou <= pozice) {
        return 0;
    }
    return podilZbytku(vyber(hodnoty, pomocne, podJednou, pozice));
}

}  // namespace

void Dofiltr::syntetizujBlok() {
    const int64_t f = dalsi_;
    const int64_t odRamce = std::max(f - zadniPolovinaOkna, nejstarsi_);
    const int64_t doRamce = std::min(f + zadniPolovinaOkna, pripraveno_);

    // The frames of the window where the near end speaks over the echo.
    sirokePomery_.clear();
    for (int64_t t = odRamce; t < doRamce; t += krokKvantilu) {
        if (!std::isnan(ramec(t).sirokyPomer)) {
            sirokePomery_.push_back(ramec(t).sirokyPomer);
        }
    }
    const float mezSamotneOzveny =
        sirokePomery_.size() < nejmeneHodnot
            ? std::numeric_limits<float>::infinity()
            : nadSamotnouOzvenou * kvantilNeboJedna(sirokePomery_, kvantilSamotneOzveny);

    // How much of the echo estimate the adaptive filter typically leaves in
    // each bin: a bin whose output rarely exceeds the echo needs subtraction,
    // one whose output is mostly the near end must be left alone. Taken over
    // all frames, times gamma, it is what the gain subtracts where the echo
    // sounds alone: there it also takes the residual echo the near end
    // leaves behind by disturbing the filter. In the frames where the near
    // end speaks, that estimate, raised by the near end's own voice, would
    // take the voice too; there the gain subtracts the estimate from the
    // frames without the near end, and never more than it.
    // The ratios are gathered bin by bin; the second list only where the
    // near end speaks somewhere in the window. A ratio of a frame without
    // enough echo (NaN, or not written where the frame has no echo at all)
    // is written and then written over, so that the gathering does not
    // branch on it.
    const bool mluviNekdeBlizko = std::any_of(sirokePomery_.begin(), sirokePomery_.end(),
                                              [&](float p) { return p > mezSamotneOzveny; });
    bezBlizkeho_.clear();
    sPomery_.clear();
    for (int64_t t = odRamce; t < doRamce; t += krokKvantilu) {
        const float sirokyPomer = ramec(t).sirokyPomer;
        bezBlizkeho_.push_back(mluviNekdeBlizko && !(sirokyPomer > mezSamotneOzveny));
        sPomery_.push_back(!std::isnan(sirokyPomer));
    }
    const size_t hodnot = bezBlizkeho_.size();
    hodnotyBinu_.resize(hodnot);
    hodnotyBinuBezBlizkeho_.resize(hodnot);
    pomocne_.resize(hodnot);
    std::array<float, binu> vaha;
    std::array<float, binu> zbytek;
    // A frame without a broadband ratio has no echo in any bin, so a window
    // without one has no ratio to gather in any bin either: the usual case
    // while the far side has long been silent.
    const size_t sbirat = sirokePomery_.empty() ? 0 : hodnot;
    for (int k = 0; k < binu; ++k) {
        size_t i = (static_cast<size_t>(odRamce) % drzenychRamcu) / krokKvantilu;
        const float* radek = &pomer(k, odRamce) - i;
        size_t vsech = 0;
        size_t bez = 0;
        for (size_t j = 0; j < sbirat; ++j) {
            const float p = radek[i];
            const bool platny = sPomery_[j] != 0 && !std::isnan(p);
            hodnotyBinu_[vsech] = p;
            vsech += platny ? 1 : 0;
            hodnotyBinuBezBlizkeho_[bez] = p;
            bez += platny && bezBlizkeho_[j] != 0 ? 1 : 0;
            if (++i == ramcuVRade) {
                i = 0;
            }
        }
        const float podil =
            podilZbytkuVKvantilu(hodnotyBinu_.data(), pomocne_.data(), vsech, parametry_.kvantil);
        vaha[k] = parametry_.gamma * podil;
        zbytek[k] =
            std::min(parametry_.gamma, 1.0f) *
            (mluviNekdeBlizko ? podilZbytkuVKvantilu(hodnotyBinuBezBlizkeho_.data(),
                                                     pomocne_.data(), bez, parametry_.kvantil)
                              : podil);
    }

    const int64_t konec = std::min(f + ramcuVBloku, pripraveno_);
    for (int64_t t = f; t < konec; ++t) {
        std::array<float, binu>& vyhlazenyZisk =
            cekajiciZisky_[static_cast<size_t>(t % cekajicich)];
        bool& jednotkovyRamec = jednotkove_[static_cast<size_t>(t) % jednotkove_.size()];
        ziskano_ = t + 1;
        if (ramec(t).bezOzveny) {
            // Nothing to subtract anywhere: each bin's gain is 1, or the
            // floor where that is higher.
            std::array<float, binu> zisk;
            zisk.fill(std::max(1.0f, parametry_.dno));
            vyhlad(zisk.data(), vyhlazenyZisk.data());
        } else {
            spocitejZisk(ramec(t), vaha, zbytek, vyhlazenyZisk);
        }
        jednotkovyRamec = std::all_of(vyhlazenyZisk.begin(), vyhlazenyZisk.end(),
                                      [](float g) { return g == 1.0f; });
        if (t - slozeno_ == cekajicich - 1) {
            slozRamec(slozeno_++);
        }
    }
    dalsi_ = konec;

    nejstarsi_ = std::max(nejstarsi_, dalsi_ - zadniPolovinaOkna);
}

void Dofiltr::spocitejZisk(const Ramec& r, const std::array<float, binu>& vaha,
                           const std::array<float, binu>& zbytek,
                           std::array<float, binu>& vyhlazenyZisk) const {
    float vykon = 0;
    float ocekavanyZbytek = 0;
    float vykonOzveny = 0;
    for (int k = 0; k < binu; ++k) {
        vykon += r.l[k];
        ocekavanyZbytek += zbytek[k] * r.obalka[k];
        vykonOzveny += r.obalka[k];
    }
    const bool mluviBlizko = vykon > nadZbytkemOzveny * ocekavanyZbytek && vykon > vykonOzveny;
    const std::array<float, binu>& odecist = mluviBlizko ? zbytek : vaha;
    std::array<float, binu> zisk;
    for (int k = 0; k < binu; ++k) {
        zisk[k] = std::max(1 - odecist[k] * r.obalka[k] / (r.l[k] + malaHodnota), parametry_.dno);
    }
    vyhlad(zisk.data(), vyhlazenyZisk.data());
}

bool Dofiltr::jednotkovy(int64_t t) const {
    return t >= 0 && t < ziskano_ && jednotkove_[static_cast<size_t>(t) % jednotkove_.size()];
}

void Dofiltr::slozRamec(int64_t t) {
    // The hops of frame t are t to t + 3, and each is covered by the frame
    // that starts it and the three before.
    bool vseJednotkove = true;
    for (int64_t j = t - (cekajicich - 1); j <= t + (cekajicich - 1); ++j) {
        vseJednotkove = vseJednotkove && jednotkovy(j);
    }
    if (!vseJednotkove) {
        float* signal = fft_.signal();
        std::complex<float>* spektrum = fft_.spektrum();
        const Ramec& r = ramec(t);
        const std::array<float, binu>& zisk = cekajiciZisky_[static_cast<size_t>(t % cekajicich)];
        for (int k = 0; k < binu; ++k) {
            spektrum[k] = r.spektrum[k] * zisk[k];
        }
        fft_.zpetna();
        for (int n = 0; n < delkaRamce; ++n) {
            soucet_[n] += signal[n] * okno_[n] / meritkoSyntezy;
        }
    }
    // The first two frames cover only the leading zeros of the queue.
    if (t >= 2) {
        bool hopJednotkovy = true;
        for (int64_t j = t - (cekajicich - 1); j <= t; ++j) {
            hopJednotkovy = hopJednotkovy && jednotkovy(j);
        }
        const float* hop = hopJednotkovy ? ramec(t).vstup.data() : soucet_.data();
        vystup_.insert(vystup_.end(), hop, hop + krok);
    }
    std::copy(soucet_.begin() + krok, soucet_.end(), soucet_.begin());
    std::fill(soucet_.end() - krok, soucet_.end(), 0.0f);
}

}  // namespace kvelo::aec
