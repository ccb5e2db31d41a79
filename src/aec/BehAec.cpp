#include "aec/BehAec.h"

#include "aec/ChybaAec.h"
#include "aec/Dofiltr.h"
#include "aec/RealnaFft.h"
#include "aec/ZvukovyFormat.h"
#include "core/Zaokrouhleni.h"

#include "api/audio/echo_canceller3_config.h"
#include "modules/audio_processing/aec3/aec3_common.h"
#include "modules/audio_processing/aec3/echo_canceller3.h"
#include "modules/audio_processing/audio_buffer.h"
#include "modules/audio_processing/high_pass_filter.h"
#include "modules/audio_processing/include/audio_processing.h"
#include "rtc_base/logging.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace kvelo::aec {

namespace {

constexpr int zpozdeniLinearnihoVystupu = 64;
// How many samples the full canceller's output lags its input.
constexpr int zpozdeniPlnehoVystupu = 128;
// Warm-up starts half a second before the far side first speaks and ends with
// a second of silence before the main pass.
constexpr int ramcuPredHlasem = ramcuZaSekundu / 2;
constexpr int ramcuDozneni = ramcuZaSekundu;
// The reference counts as playing for this long after it went quiet, on top
// of the lead.
constexpr int ramcuDrzeni = 30;
constexpr double prahReference = 32.768;  // −60 dBFS
// The render stream is placed this far ahead of its echo in the capture, so
// the canceller always sees the cause before the effect.
constexpr double rezervaReference = 0.02;
// Where the far side is silent nothing can be removed, and on a real call
// that is most of the time. Once the reference has been below −60 dBFS for
// longer than the adaptive filters and the canceller's render buffer reach
// back, the canceller's linear output is the high-passed capture, delayed;
// it is then not run at all, and the output is that capture. Its state is
// left as the far side last spoke (the filters do not adapt to a silent
// reference anyway). It is fed again a few frames before the far side
// speaks, so that its own buffers hold the capture again when its output is
// used.
constexpr int ramcuDosahuFiltru = 50;
constexpr int ramcuNabehu = 4;
// How far beyond the lead and the reserve the echo may still arrive once the
// reference follows the delay curve: what the curve misses, and the
// reflections.
constexpr int msNejistotyZarovnani = 40;

// The canceller's own delay estimator is the largest part of its cost:
// matched filters, each a window of 128 ms, set 96 ms apart. Where the
// reference follows the delay curve, the echo arrives about the lead and the
// reserve after it, so the filters that look further back find nothing but
// false peaks; only those that reach that far are kept, and at least two, so
// that the echo never lies at the edge of the only window. Without the curve
// the delay can be anything, and all five of the default stay.
size_t pocetDetektoruZpozdeni(const Parametry& p, const webrtc::EchoCanceller3Config& k) {
    if (!p.zarovnani) {
        return k.delay.num_filters;
    }
    // A sub-block is one block of the full rate, downsampled: 4 ms.
    const double msPodbloku = 1000.0 * static_cast<double>(webrtc::kBlockSize) / vzorkovani;
    const double okno = msPodbloku * webrtc::kMatchedFilterWindowSizeSubBlocks;
    const double posun = msPodbloku * webrtc::kMatchedFilterAlignmentShiftSizeSubBlocks;
    const double dosah = p.predstih + 1000 * rezervaReference + msNejistotyZarovnani;
    const auto dalsich = static_cast<size_t>(std::ceil(std::max(dosah - okno, 0.0) / posun));
    return std::clamp<size_t>(1 + dalsich, 2, k.delay.num_filters);
}

}  // namespace

int64_t latenceVystupu(Rezim rezim) {
    return rezim == Rezim::plny ? zpozdeniPlnehoVystupu : zpozdeniLinearnihoVystupu;
}

struct BehAec::Stav {
    explicit Stav(const webrtc::EchoCanceller3Config& konfigurace)
        : aec(konfigurace, absl::nullopt, vzorkovani, 1, 1) {}

    webrtc::EchoCanceller3 aec;
    webrtc::StreamConfig proud{vzorkovani, 1};
    webrtc::AudioBuffer render{vzorkovani, 1, vzorkovani, 1, vzorkovani, 1};
    webrtc::AudioBuffer zachyt{vzorkovani, 1, vzorkovani, 1, vzorkovani, 1};
    webrtc::AudioBuffer linearni{vzorkovani, 1, vzorkovani, 1, vzorkovani, 1};

    std::array<int16_t, ramec> ramecRender{};
    std::array<int16_t, ramec> ramecZachyt{};
    // The frames of the main pass read ahead of the one processed.
    struct Dvojice {
        std::array<int16_t, ramec> render{};
        std::array<int16_t, ramec> zachyt{};
        double energieRender = 0;
    };
    std::array<Dvojice, ramcuNabehu + 1> predem{};
    std::array<int16_t, ramec> filtrovanyZachyt{};
    std::array<int16_t, ramec> kopieVystupu{};
    std::array<float, ramec> vystupLinearni{};
    std::array<float, ramec> odhadOzveny{};
    std::array<float, zpozdeniLinearnihoVystupu> zpozdovaciLinka{};
    size_t poziceLinky = 0;

    // Feeds one frame pair through the canceller, high-passing the capture
    // with `filtr` when given.
    void zpracuj(webrtc::HighPassFilter* filtr) {
        render.CopyFrom(ramecRender.data(), proud);
        aec.AnalyzeRender(&render);
        zachyt.CopyFrom(ramecZachyt.data(), proud);
        aec.AnalyzeCapture(&zachyt);
        if (filtr != nullptr) {
            filtr->Process(&zachyt, false);
            zachyt.CopyTo(proud, filtrovanyZachyt.data());
        }
        aec.ProcessCapture(&zachyt, &linearni, false);
    }

    // High-passes the capture alone, the canceller left out.
    void jenFiltruj(webrtc::HighPassFilter& filtr) {
        zachyt.CopyFrom(ramecZachyt.data(), proud);
        filtr.Process(&zachyt, false);
        zachyt.CopyTo(proud, filtrovanyZachyt.data());
    }

    // What the linear output is while the far side is silent: the filtered
    // capture, as many samples late as that output is.
    void zachytBezOzveny() {
        constexpr size_t zpozdeni = zpozdeniLinearnihoVystupu;
        static_assert(ramec > zpozdeni);
        for (size_t j = 0; j < zpozdeni; ++j) {
            kopieVystupu[j] = static_cast<int16_t>(
                zpozdovaciLinka[(poziceLinky + j) % zpozdeni]);
        }
        std::copy_n(filtrovanyZachyt.begin(), ramec - zpozdeni, kopieVystupu.begin() + zpozdeni);
    }
};

BehAec::BehAec(const Parametry& parametry) : parametry_(parametry) {
    // The application reads standard error as this program's one error line,
    // so the library must not write its own messages there.
    rtc::LogMessage::LogToDebug(rtc::LS_NONE);
    rtc::LogMessage::SetLogToStderr(false);

    webrtc::EchoCanceller3Config konfigurace;
    konfigurace.filter.refined.length_blocks = static_cast<size_t>(parametry.delka);
    konfigurace.filter.coarse.length_blocks = static_cast<size_t>(parametry.delka);
    konfigurace.filter.refined_initial.length_blocks = static_cast<size_t>(parametry.delka);
    konfigurace.filter.coarse_initial.length_blocks = static_cast<size_t>(parametry.delka);
    konfigurace.filter.export_linear_aec_output = true;
    konfigurace.delay.num_filters = pocetDetektoruZpozdeni(parametry, konfigurace);
    if (!webrtc::EchoCanceller3Config::Validate(&konfigurace)) {
        throw ChybaAec("neplatná konfigurace AEC3");
    }
    stav_ = std::make_unique<Stav>(konfigurace);
}

BehAec::~BehAec() = default;

double BehAec::spust(WavVstup& mic, WavVstup& ref, Zarovnani& zarovnani,
                     const TabulkaZpozdeni& tabulka, WavVystup& vystup, WavVystup* poslech,
                     Statistika& statistika) {
    Stav& s = *stav_;
    const Parametry& p = parametry_;
    const int64_t n = mic.pocetVzorku();
    const int64_t predstih = vzorkuNaMs * int64_t{p.predstih};
    KrivkaZpozdeni& krivka = zarovnani.krivka;

    auto naplnRamec = [&](int64_t k, std::array<int16_t, ramec>& ramecRender,
                          std::array<int16_t, ramec>& ramecZachyt) {
        const int64_t zacatek = ramec * k;
        if (krivka.prazdna()) {
            for (int j = 0; j < ramec; ++j) {
                ramecRender[j] = ref.vzorek(zacatek + j);
            }
        } else {
            auto pozice = [&](int64_t vzorek) {
                const double t = static_cast<double>(vzorek) / vzorkovani;
                return static_cast<double>(vzorek) -
                       vzorkovani * (krivka.zpozdeni(t) - rezervaReference);
            };
            const double a = pozice(zacatek);
            const double b = pozice(zacatek + ramec);
            std::array<float, ramec> v;
            tabulka.ctiUsek(
                ref, ramec, [&](int j) { return a + j * (b - a) / ramec; }, v.data());
            for (int j = 0; j < ramec; ++j) {
                ramecRender[j] =
                    static_cast<int16_t>(zaokrouhli(std::clamp(v[j], -plnaSkala, plnaSkala - 1)));
            }
        }
        for (int j = 0; j < ramec; ++j) {
            ramecZachyt[j] = mic.vzorek(zacatek + j - predstih);
        }
    };

    // Let the adaptive filters converge on the stretch where the far side
    // first speaks, so that the main pass cleans the start of the recording
    // as well as the rest.
    double zahrati = 0;
    if (p.rezim != Rezim::plny && zarovnani.prvniAktivni >= 0 && p.zahrati > 0) {
        webrtc::HighPassFilter filtr(vzorkovani, 1);
        const int64_t od = std::max<int64_t>(zarovnani.prvniAktivni / ramec - ramcuPredHlasem, 0);
        const int64_t po =
            std::min(od + static_cast<int64_t>(ramcuZaSekundu * p.zahrati), (n + predstih) / ramec);
        for (int64_t k = od; k < po; ++k) {
            naplnRamec(k, s.ramecRender, s.ramecZachyt);
            s.zpracuj(&filtr);
        }
        s.ramecRender.fill(0);
        s.ramecZachyt.fill(0);
        for (int k = 0; k < ramcuDozneni; ++k) {
            s.zpracuj(nullptr);
        }
        krivka.pretoc();
        zahrati = static_cast<double>(std::max<int64_t>(po - od, 0)) / ramcuZaSekundu;
    }

    RealnaFft fft(Dofiltr::delkaRamce);
    std::optional<Dofiltr> hlavni;
    std::optional<Dofiltr> proPoslech;
    if (p.rezim == Rezim::dofiltr) {
        hlavni.emplace(p.hlavni, fft);
        if (poslech != nullptr) {
            proPoslech.emplace(p.poslech, fft);
        }
    }
    auto zapisHlavni = [&](std::span<const float> vzorky) {
        statistika.pridejVystup(vystup.zapis(vzorky));
    };
    auto selhalZapis = [&] {
        return vystup.chybaZapisu() || (poslech != nullptr && poslech->chybaZapisu());
    };

    webrtc::HighPassFilter filtr(vzorkovani, 1);
    const int64_t ramcu = (n + predstih + latenceVystupu(p.rezim) + ramec - 1) / ramec;
    const int drzeni = p.predstih / msNaRamec + ramcuDrzeni;
    int zbyvaDrzeni = 0;
    const auto hraje = [](double energieRender) {
        return std::sqrt(energieRender / ramec) > prahReference;
    };
    // The last frames read ahead and processed in which the far side plays.
    int64_t posledniHrajiciPredem = std::numeric_limits<int64_t>::min() / 2;
    int64_t posledniHrajici = posledniHrajiciPredem;
    const auto nactiPredem = [&](int64_t k) {
        if (k >= ramcu) {
            return;
        }
        Stav::Dvojice& d = s.predem[static_cast<size_t>(k) % s.predem.size()];
        naplnRamec(k, d.render, d.zachyt);
        d.energieRender = 0;
        for (const int16_t v : d.render) {
            d.energieRender += static_cast<double>(v) * v;
        }
        if (hraje(d.energieRender)) {
            posledniHrajiciPredem = k;
        }
    };
    for (int64_t k = 0; k < ramcuNabehu && k < ramcu; ++k) {
        nactiPredem(k);
    }
    // The full canceller's output is more than the linear filter's, so it
    // always runs.
    const int64_t dosah =
        p.rezim == Rezim::plny ? std::numeric_limits<int64_t>::max() / 2 : ramcuDosahuFiltru;
    for (int64_t k = 0; k < ramcu && !selhalZapis(); ++k) {
        nactiPredem(k + ramcuNabehu);
        const Stav::Dvojice& d = s.predem[static_cast<size_t>(k) % s.predem.size()];
        s.ramecRender = d.render;
        s.ramecZachyt = d.zachyt;
        const double energieRender = d.energieRender;
        statistika.pridejReferenci(energieRender);
        if (hraje(energieRender)) {
            zbyvaDrzeni = drzeni;
            posledniHrajici = k;
        } else if (zbyvaDrzeni > 0) {
            --zbyvaDrzeni;
        }

        const bool bezOzveny = posledniHrajici < k - dosah;
        if (posledniHrajiciPredem >= k - dosah) {
            s.zpracuj(&filtr);
        } else {
            s.jenFiltruj(filtr);
        }
        double energieMikrofonu = 0;
        for (const int16_t v : s.filtrovanyZachyt) {
            energieMikrofonu += static_cast<double>(v) * v;
        }
        if (zbyvaDrzeni == 0) {
            statistika.pridejTichyRamec(energieMikrofonu);
        }

        if (p.rezim == Rezim::plny) {
            s.zachyt.CopyTo(s.proud, s.kopieVystupu.data());
            for (int j = 0; j < ramec; ++j) {
                s.vystupLinearni[j] = s.kopieVystupu[j] / plnaSkala;
            }
            statistika.pridejZaznam({energieMikrofonu, 0, zbyvaDrzeni > 0});
            zapisHlavni(s.vystupLinearni);
            continue;
        }

        // The echo estimate is what the adaptive filter took away: the capture
        // as it entered the linear output, minus that output.
        if (bezOzveny) {
            s.zachytBezOzveny();
        } else {
            s.linearni.CopyTo(s.proud, s.kopieVystupu.data());
        }
        double energieOzveny = 0;
        for (int j = 0; j < ramec; ++j) {
            const float e = s.kopieVystupu[j] / plnaSkala;
            const float y = s.zpozdovaciLinka[s.poziceLinky] / plnaSkala - e;
            s.zpozdovaciLinka[s.poziceLinky] = s.filtrovanyZachyt[j];
            s.poziceLinky = (s.poziceLinky + 1) % s.zpozdovaciLinka.size();
            s.vystupLinearni[j] = e;
            s.odhadOzveny[j] = y;
            energieOzveny += static_cast<double>(y) * y * plnaSkala * plnaSkala;
        }
        statistika.pridejZaznam({energieMikrofonu, energieOzveny, zbyvaDrzeni > 0});

        if (p.rezim == Rezim::linearni) {
            zapisHlavni(s.vystupLinearni);
        } else {
            zapisHlavni(hlavni->zpracuj(s.vystupLinearni, s.odhadOzveny));
            if (proPoslech) {
                poslech->zapis(proPoslech->zpracuj(s.vystupLinearni, s.odhadOzveny));
            }
        }
    }

    if (hlavni && !selhalZapis()) {
        zapisHlavni(hlavni->dokonci());
        if (proPoslech) {
            poslech->zapis(proPoslech->dokonci());
        }
    }
    statistika.dokonci();
    return zahrati;
}

}  // namespace kvelo::aec
