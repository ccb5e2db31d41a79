#pragma once

#include "aec/ZvukovyFormat.h"

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>

namespace kvelo::aec {

// What the run knows about one 10 ms frame of the main pass.
struct ZaznamRamce {
    double energieMikrofonu = 0;  // high-passed capture, 16-bit units squared
    double energieOzveny = 0;     // echo estimate, 16-bit units squared
    bool referenceHraje = false;
};

// The figures of the alignment and the run that the line reports as they are.
struct UdajeBehu {
    std::string rezim;
    int64_t vzorku = 0;
    int64_t odhadu = 0;
    int64_t skoku = 0;
    double msZacatek = 0;
    double msKonec = 0;
    double ppm = 0;
    double zahratiS = 0;
    int64_t orezano = 0;
};

// Levels of the microphone, the output and the echo while the reference plays
// and while it is silent, overall and in the best 30 s window, and the
// speaker's voice level, measured as the run goes and printed as one JSON line.
class Statistika {
public:
    // Adds the render energy of one frame of the main pass.
    void pridejReferenci(double energie);
    // Enters a frame in which the reference counts as silent into the level
    // histogram of the speaker's voice.
    void pridejTichyRamec(double energieMikrofonu);
    void pridejZaznam(const ZaznamRamce& zaznam) { zaznamy_.push_back(zaznam); }
    // Takes the converted samples that the main output received, dropped ones
    // included; every frame's worth of them is paired with the next frame's record.
    void pridejVystup(std::span<const int16_t> vzorky);
    // Closes the last, partial window after the main pass.
    void dokonci() { zavriOkno(); }

    double vystupRefHraje() const;
    double vystupRefMlci() const;
    double hlas() const;
    // The statistics line, without its newline.
    std::string radek(const UdajeBehu& udaje) const;

    // 10·log10(energy / samples / 2^30) dBFS, or −120 for no energy or no samples.
    static double uroven(double energie, double vzorku);

private:
    struct Soucty {
        double mikrofon = 0;
        double vystup = 0;
        double ozvena = 0;
        int64_t vzorku = 0;
        int64_t hlasitych = 0;
        int64_t utlumenych = 0;
    };

    void sparuj(double energieVystupu);
    void zavriOkno();

    std::deque<ZaznamRamce> zaznamy_;
    double rozpracovanaEnergie_ = 0;
    int rozpracovanychVzorku_ = 0;

    int64_t ramcuReference_ = 0;
    double energieReference_ = 0;
    Soucty hraje_;
    double mikrofonMlci_ = 0;
    double vystupMlci_ = 0;
    int64_t vzorkuMlci_ = 0;

    Soucty okno_;
    int64_t ramcuOkna_ = 0;
    double nejlepsiUtlum_ = 0;
    double nejlepsiPodil_ = 0;
    double nejvyssiOzvena_ = -120;

    std::array<int64_t, 101> histogram_{};
};

}  // namespace kvelo::aec
