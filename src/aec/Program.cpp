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

std::string spust(const Parametry& p, std::FILE* chyby, std::vector<std::string>& kOdstraneni) {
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
    kOdstraneni.push_back(p.out);
    std::optional<WavVystup> poslech;
    if (!p.outMix.empty()) {
        overVystup(p.outMix, {&p.mic, &p.ref, &p.out});
        poslech.emplace(p.outMix, zahodit, n);
        kOdstraneni.push_back(p.outMix);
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

}  // namespace

int spustProgram(const std::vector<std::string>& argumenty, std::FILE* vystup, std::FILE* chyby) {
    // Outputs are registered right after they are created and kept on disk
    // only once the run has succeeded.
    std::vector<std::string> kOdstraneni;
    try {
        auto parametry = nactiParametry(argumenty);
        if (const auto* vypis = std::get_if<Vypis>(&parametry)) {
            std::fputs(vypis->text.c_str(), vystup);
            return 0;
        }
        const std::string radek = spust(std::get<Parametry>(parametry), chyby, kOdstraneni);
        kOdstraneni.clear();
        std::fprintf(vystup, "%s\n", radek.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(chyby, "kvelo-aec: %s\n", e.what());
        for (const std::string& cesta : kOdstraneni) {
            std::remove(cesta.c_str());
        }
        return 1;
    }
}

}  // namespace kvelo::aec
