#include "aec/Program.h"

#include "aec/BehAec.h"
#include "aec/ChybaAec.h"
#include "aec/Parametry.h"
#include "aec/Statistika.h"
#include "aec/TabulkaZpozdeni.h"
#include "aec/WavVstup.h"
#include "aec/WavVystup.h"
#include "aec/Zarovnani.h"
#include "aec/ZvukovyFormat.h"

#include <sys/stat.h>
#if defined(__SSE2__)
#include <pmmintrin.h>
#endif
#include <cmath>
#include <optional>

namespace kvelo::aec {

namespace {

bool stejnySoubor(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Opening an output truncates it, so an output that is one of the inputs, or
// the other output, would destroy what the run still reads or writes.
void overVystup(const std::string& cesta, std::initializer_list<const std::string*> jine) {
    for (const std::string* j : jine) {
        if (!j->empty() && stejnySoubor(cesta, *j)) {
            throw ChybaAec("výstup nejde vytvořit: " + cesta);
        }
    }
}

std::string spust(const Parametry& p, std::FILE* chyby,
                  std::vector<WavVystup::Vytvoreny>& kOdstraneni) {
    WavVstup mic(p.mic);
    WavVstup ref(p.ref);
    const int64_t n = mic.pocetVzorku();
    if (n < 1) {
        throw ChybaAec("mikrofonní stopa je prázdná");
    }

    const TabulkaZpozdeni tabulka;
    Zarovnani zarovnani =
        zarovnej(mic, ref, tabulka, p.prahZ, p.zarovnani, p.ladeni ? chyby : nullptr);

    // Both outputs drop the lead and the canceller's latency at the start, so
    // that output sample i belongs to microphone sample i.
    const int64_t zahodit = vzorkuNaMs * int64_t{p.predstih} + latenceVystupu(p.rezim);
    overVystup(p.out, {&p.mic, &p.ref});
    WavVystup vystup(p.out, zahodit, n);
    if (vystup.vytvoreny()) {
        kOdstraneni.push_back(*vystup.vytvoreny());
    }
    std::optional<WavVystup> poslech;
    if (!p.outMix.empty()) {
        overVystup(p.outMix, {&p.mic, &p.ref, &p.out});
        poslech.emplace(p.outMix, zahodit, n);
        if (poslech->vytvoreny()) {
            kOdstraneni.push_back(*poslech->vytvoreny());
        }
    }
    // A microphone never yields a frame (10 ms) of exact zeros while it
    // hears anything; such a stretch is a gap, and stays silent in the output.
    const std::vector<WavVstup::Usek> ticho = mic.digitalniTicho(ramec);
    vystup.nulujUseky(ticho);
    if (poslech) {
        poslech->nulujUseky(ticho);
    }

    BehAec beh(p);
    Statistika statistika;
    const double zahrati =
        beh.spust(mic, ref, zarovnani, tabulka, vystup, poslech ? &*poslech : nullptr, statistika);

    if (vystup.chybaZapisu() || (poslech && poslech->chybaZapisu())) {
        throw ChybaAec("zápis výstupu selhal (plný disk?)");
    }
    if (vystup.zapsano() != n || (poslech && poslech->zapsano() != n)) {
        throw ChybaAec("výstup nemá délku mikrofonní stopy");
    }
    const int64_t orezano = vystup.orezano() + (poslech ? poslech->orezano() : 0);
    bool zavreno = vystup.dokonci();
    if (poslech) {
        zavreno = poslech->dokonci() && zavreno;
    }
    if (!zavreno) {
        throw ChybaAec("zápis výstupu selhal");
    }
    if (!std::isfinite(statistika.vystupRefHraje()) || !std::isfinite(statistika.vystupRefMlci())) {
        throw ChybaAec("výstup obsahuje neplatné hodnoty");
    }

    UdajeBehu udaje;
    udaje.rezim = p.rezimText;
    udaje.vzorku = vystup.zapsano();
    udaje.odhadu = zarovnani.odhadu;
    udaje.skoku = zarovnani.skoku;
    udaje.msZacatek = zarovnani.msZacatek;
    udaje.msKonec = zarovnani.msKonec;
    udaje.ppm = zarovnani.ppm;
    udaje.zahratiS = zahrati;
    udaje.orezano = orezano;
    return statistika.radek(udaje);
}

// Flush-to-zero and denormals-are-zero for the run. On a digitally silent
// reference the canceller's render filters decay into subnormal numbers,
// which the processor handles many times slower than normal ones; as zeros
// they change no output sample. The previous mode is restored afterwards, as
// the tests run the program inside their own process.
class RezimPodnormalnich {
public:
    explicit RezimPodnormalnich(Podnormalni podnormalni) {
#if defined(__SSE2__)
        puvodni_ = _mm_getcsr();
        if (podnormalni == Podnormalni::naNulu) {
            _mm_setcsr(puvodni_ | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON);
        }
#else
        (void)podnormalni;
#endif
    }
    ~RezimPodnormalnich() {
#if defined(__SSE2__)
        _mm_setcsr(puvodni_);
#endif
    }
    RezimPodnormalnich(const RezimPodnormalnich&) = delete;
    RezimPodnormalnich& operator=(const RezimPodnormalnich&) = delete;

private:
#if defined(__SSE2__)
    unsigned puvodni_ = 0;
#endif
};

}  // namespace

int spustProgram(const std::vector<std::string>& argumenty, std::FILE* vystup, std::FILE* chyby,
                 Podnormalni podnormalni) {
    // Outputs are registered right after they are created and kept on disk
    // only once the run has succeeded.
    std::vector<WavVystup::Vytvoreny> kOdstraneni;
    try {
        auto parametry = nactiParametry(argumenty);
        if (const auto* vypis = std::get_if<Vypis>(&parametry)) {
            std::fputs(vypis->text.c_str(), vystup);
            return 0;
        }
        std::string radek;
        {
            const RezimPodnormalnich rezim(podnormalni);
            radek = spust(std::get<Parametry>(parametry), chyby, kOdstraneni);
        }
        // The application decides from this line whether the outputs are
        // used, so a line that does not get out is a failed run.
        std::fprintf(vystup, "%s\n", radek.c_str());
        if (std::fflush(vystup) != 0 || std::ferror(vystup)) {
            throw ChybaAec("řádek statistiky nejde vypsat");
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(chyby, "kvelo-aec: %s\n", e.what());
        for (const WavVystup::Vytvoreny& soubor : kOdstraneni) {
            soubor.odstran();
        }
        return 1;
    }
}

}  // namespace kvelo::aec
