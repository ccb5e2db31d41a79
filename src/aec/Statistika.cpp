/*
 * Gathers level figures frame by frame and prints them as one JSON line. Records wait in a queue
 * while output samples are summed; each full frame of output is joined with the oldest record, so
 * a record has to be queued before its output arrives. Joined frames feed the totals of the run
 * and, while the reference plays, those of the current window. The voice histogram is filled
 * separately. dokonci has to come before radek, or the last window is missing from the line.
 */
#include "aec/Statistika.h"

#include "aec/Verze.h"
#include "aec/ZvukovyFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kvelo::aec {

namespace {

constexpr double plnaSkalaEnergie = 1073741824.0;  // 32768², so a full-scale square wave is 0 dBFS
constexpr double hlasityRamec = 1717984;           // about −50 dBFS over one frame
constexpr int64_t ramcuOkna = 3000;                // 30 s
constexpr int64_t aktivnichVOkne = 500;            // 5 s with the reference playing
constexpr int prvniBinHlasu = 40;                  // −60 dBFS
constexpr int64_t ramcuHlasu = 300;                // 3 s

}  // namespace

// The tests are negated so that NaN also ends at −120. Example: 1717984 over 160 samples is a mean
// of 10737.4, about 1e-5 of full scale, so −50 dBFS.
double Statistika::uroven(double energie, double vzorku) {
    if (!(energie > 0) || !(vzorku > 0)) {
        return -120;
    }
    return 10 * std::log10(energie / vzorku / plnaSkalaEnergie);
}

void Statistika::pridejReferenci(double energie) {
    energieReference_ += energie;
    ++ramcuReference_;
}

void Statistika::pridejTichyRamec(double energieMikrofonu) {
    // Bin b holds levels from b − 100 up to b − 99 dBFS: −50.3 gives floor(49.7) = 49. The 1e-12
    // keeps the logarithm finite for a zero frame, which comes to −20 and is clamped into bin 0.
    const double bin =
        std::floor(10 * std::log10(energieMikrofonu / ramec / plnaSkalaEnergie + 1e-12) + 100);
    ++histogram_[static_cast<size_t>(std::clamp(bin, 0.0, 100.0))];
}

void Statistika::pridejVystup(std::span<const int16_t> vzorky) {
    for (const int16_t v : vzorky) {
        rozpracovanaEnergie_ += static_cast<double>(v) * v;
        if (++rozpracovanychVzorku_ == ramec) {
            sparuj(rozpracovanaEnergie_);
            rozpracovanaEnergie_ = 0;
            rozpracovanychVzorku_ = 0;
        }
    }
}

void Statistika::sparuj(double energieVystupu) {
    // Output that finds no waiting record is left out of the levels and does not advance the
    // window.
    if (zaznamy_.empty()) {
        return;
    }
    const ZaznamRamce z = zaznamy_.front();
    zaznamy_.pop_front();

    if (z.referenceHraje) {
        for (Soucty* s : {&hraje_, &okno_}) {
            s->mikrofon += z.energieMikrofonu;
            s->vystup += energieVystupu;
            s->ozvena += z.energieOzveny;
            s->vzorku += ramec;
            if (z.energieMikrofonu > hlasityRamec) {
                ++s->hlasitych;
                // A quarter of the energy is about 6 dB less: a frame of 4000000 counts as
                // suppressed at an output of 1000000, not at 1000001.
                if (z.energieMikrofonu >= 4 * energieVystupu) {
                    ++s->utlumenych;
                }
            }
        }
    } else {
        mikrofonMlci_ += z.energieMikrofonu;
        vystupMlci_ += energieVystupu;
        vzorkuMlci_ += ramec;
    }
    // Frames with a silent reference advance the window too, so its 30 s are run time, not playing
    // time.
    if (++ramcuOkna_ == ramcuOkna) {
        zavriOkno();
    }
}

void Statistika::zavriOkno() {
    const int64_t aktivnich = okno_.vzorku / ramec;
    if (aktivnich >= aktivnichVOkne) {
        if (okno_.vystup > 0 && okno_.mikrofon > 0) {
            const double utlum = 10 * std::log10(okno_.mikrofon / okno_.vystup);
            // The best starts at 0 dB, so a window whose output is louder than the microphone does
            // not replace it. The share belongs to this same window and is not maximised on its
            // own.
            if (utlum > nejlepsiUtlum_) {
                nejlepsiUtlum_ = utlum;
                nejlepsiPodil_ = okno_.hlasitych > 0 ? static_cast<double>(okno_.utlumenych) /
                                                           static_cast<double>(okno_.hlasitych)
                                                     : 0;
            }
        }
        const double ozvena =
            okno_.ozvena > 0
                ? 10 * std::log10(okno_.ozvena / static_cast<double>(aktivnich * ramec) /
                                  plnaSkalaEnergie)
                : -120;
        nejvyssiOzvena_ = std::max(nejvyssiOzvena_, ozvena);
    }
    okno_ = {};
    ramcuOkna_ = 0;
}

double Statistika::vystupRefHraje() const {
    return uroven(hraje_.vystup, static_cast<double>(hraje_.vzorku));
}

double Statistika::vystupRefMlci() const {
    return uroven(vystupMlci_, static_cast<double>(vzorkuMlci_));
}

double Statistika::hlas() const {
    int64_t ramcu = 0;
    for (int b = prvniBinHlasu; b <= 100; ++b) {
        ramcu += histogram_[b];
    }
    // From here on there are frames to average, so the division at the end never meets a zero
    // count.
    if (ramcu < ramcuHlasu) {
        return -120;
    }
    // The mean power of the frames at most 25 dB below the level where the
    // loudest 5 % begin: the speaker's voice, without breaths and background.
    auto zbyva = static_cast<int64_t>(std::ceil(0.05 * static_cast<double>(ramcu)));
    int od = prvniBinHlasu;
    for (int b = 100; b >= prvniBinHlasu; --b) {
        // With 310 counted frames zbyva starts at 16 (15.5 rounded up), and the search stops in
        // the bin where the count from the top reaches 16. Bin 80 gives od = 55; bin 60 would give
        // 35 and is held at 40.
        zbyva -= histogram_[b];
        if (zbyva <= 0) {
            od = std::max(b - 25, prvniBinHlasu);
            break;
        }
    }
    double vykon = 0;
    double pocet = 0;
    for (int j = od; j <= 100; ++j) {
        // A bin stands for its centre, so bin 50 counts as −49.5 dBFS. Powers are averaged, not
        // decibels.
        vykon += static_cast<double>(histogram_[j]) * std::pow(10.0, (j - 99.5) / 10);
        pocet += static_cast<double>(histogram_[j]);
    }
    return 10 * std::log10(vykon / pocet);
}

std::string Statistika::radek(const UdajeBehu& u) const {
    // With no playing frames both levels are −120 and their difference prints as 0; a microphone
    // at −50 over an all-zero output prints as 70.
    const double micHraje = uroven(hraje_.mikrofon, static_cast<double>(hraje_.vzorku));
    const double outHraje = vystupRefHraje();
    const double micMlci = uroven(mikrofonMlci_, static_cast<double>(vzorkuMlci_));
    const double outMlci = vystupRefMlci();
    const double podil = hraje_.hlasitych > 0 ? static_cast<double>(hraje_.utlumenych) /
                                                    static_cast<double>(hraje_.hlasitych)
                                              : 0;
    // A value still at −120 means no window with enough playing frames had echo energy; the level
    // over the whole run is reported then.
    const double ozvena = nejvyssiOzvena_ > -119
                              ? nejvyssiOzvena_
                              : uroven(hraje_.ozvena, static_cast<double>(hraje_.vzorku));

    char radek[1024];
    std::snprintf(
        radek, sizeof radek,
        "{\"verze\":\"%s\",\"rezim\":\"%s\",\"vzorku\":%ld,\"sekund\":%.2f,"
        "\"ref_aktivni_s\":%.2f,\"ref_mlci_s\":%.2f,\"ref_db\":%.1f,"
        "\"mic_db_ref_hraje\":%.1f,\"out_db_ref_hraje\":%.1f,\"utlum_db_ref_hraje\":%.1f,"
        "\"mic_db_ref_mlci\":%.1f,\"out_db_ref_mlci\":%.1f,\"utlum_db_ref_mlci\":%.1f,"
        "\"podil_utlumenych\":%.3f,\"okno_utlum_db\":%.1f,\"okno_podil\":%.3f,\"hlas_db\":%.1f,"
        "\"ozvena_db\":%.1f,\"zp_odhadu\":%ld,\"zp_skoku\":%ld,\"zp_ms_zacatek\":%.1f,"
        "\"zp_ms_konec\":%.1f,\"zp_ppm\":%.1f,\"zahrati_s\":%.1f,\"orezano\":%ld}",
        verze, u.rezim.c_str(), static_cast<long>(u.vzorku),
        static_cast<double>(u.vzorku) / vzorkovani, static_cast<double>(hraje_.vzorku) / vzorkovani,
        static_cast<double>(vzorkuMlci_) / vzorkovani,
        uroven(energieReference_, static_cast<double>(ramcuReference_ * ramec)), micHraje, outHraje,
        micHraje - outHraje, micMlci, outMlci, micMlci - outMlci, podil, nejlepsiUtlum_,
        nejlepsiPodil_, hlas(), ozvena, static_cast<long>(u.odhadu), static_cast<long>(u.skoku),
        u.msZacatek, u.msKonec, u.ppm, u.zahratiS, static_cast<long>(u.orezano));
    return radek;
}

}  // namespace kvelo::aec
