/*
 * Parses the command line in one pass over the arguments, then validates the result as a whole and
 * derives the remaining fields. Numeric options left without a value are stored as -1, which the
 * later range checks reject, so parsing needs no error path of its own for them. Help and version
 * requests return at once, before validation, and so work without the required paths.
 */
#include "aec/Parametry.h"

#include "aec/ChybaAec.h"
#include "aec/Verze.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kvelo::aec {

namespace {

constexpr char napoveda[] =
    "kvelo-aec --mic MIC.wav --ref REFERENCE.wav --out VYSTUP.wav [--out-mix PRO_POSLECH.wav] "
    "[--predstih MS]\n"
    "WAV 16 kHz mono 16 bit na společné časové ose; výstup = mikrofon bez ozvěny reference.\n"
    "Pro měření: --rezim dofiltr|linearni|plny, --gamma X, --dno DB, --kvantil 0-1, --delka "
    "BLOKU,\n"
    "            --mix-gamma X, --mix-dno DB, --bez-zarovnani, --zahrati S, --prah-z X\n";

// atoi without its undefined behaviour on overflow: out-of-range values are
// clamped, which the validation rejects anyway.
int celeCislo(const std::string& text) {
    // Reading stops at the first character that is not part of the number, so "80ms" gives 80;
    // text with no number gives 0.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
}

double cislo(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

float decibely(double db) {
    // Converts to an amplitude factor: -20 dB gives 0.1, and 0 dB gives 1, the highest floor the
    // check accepts.
    return std::pow(10.0f, static_cast<float>(db) / 20.0f);
}

void over(const Parametry& p) {
    if (p.mic.empty() || p.ref.empty() || p.out.empty()) {
        throw ChybaAec("chybí --mic, --ref nebo --out");
    }
    // Accepts 80 but not 85, and rejects the -1 that stands for a missing value.
    if (p.predstih < 0 || p.predstih > 400 || p.predstih % 10 != 0) {
        throw ChybaAec("--predstih má být 0–400 ms po 10 ms");
    }
    if (p.rezimText != "dofiltr" && p.rezimText != "linearni" && p.rezimText != "plny") {
        throw ChybaAec("neznámý --rezim " + p.rezimText);
    }
    if (!p.outMix.empty() && p.rezimText != "dofiltr") {
        throw ChybaAec("--out-mix jde jen s --rezim dofiltr");
    }
    // Written so that a value that is not a number fails every comparison.
    const bool platne = p.hlavni.gamma >= 0 && p.hlavni.gamma <= 100 && p.hlavni.dno > 0 &&
                        p.hlavni.dno <= 1 && p.hlavni.kvantil >= 0 && p.hlavni.kvantil <= 1 &&
                        p.poslech.gamma >= 0 && p.poslech.gamma <= 100 && p.poslech.dno > 0 &&
                        p.poslech.dno <= 1 && p.delka >= 4 && p.delka <= 50 && p.zahrati >= 0 &&
                        p.zahrati <= 120 && p.prahZ > 0;
    // The quantile of poslech is not tested because nactiParametry overwrites it with the checked
    // one from hlavni.
    if (!platne) {
        throw ChybaAec("neplatná hodnota parametru");
    }
}

}  // namespace

std::variant<Parametry, Vypis> nactiParametry(const std::vector<std::string>& argumenty) {
    Parametry p;
    for (size_t i = 0; i < argumenty.size(); ++i) {
        const std::string& a = argumenty[i];
        const bool maHodnotu = i + 1 < argumenty.size();
        // An option's value is the next argument whatever it looks like; an
        // option at the very end has none.
        auto hodnota = [&]() -> const std::string* {
            // Advancing the loop's own index keeps the value from being read as an option in the
            // next round. After "--mic --ref" the microphone path is therefore "--ref". Each
            // branch may call this only once, as maHodnotu covers a single following argument.
            return maHodnotu ? &argumenty[++i] : nullptr;
        };
        auto cesta = [&](std::string& cil) {
            const std::string* h = hodnota();
            // A missing path becomes empty, which for the three required files fails the check in
            // over.
            cil = h != nullptr ? *h : std::string();
        };
        auto realne = [&]() {
            const std::string* h = hodnota();
            return h ? cislo(*h) : -1.0;
        };
        auto cele = [&]() {
            const std::string* h = hodnota();
            return h ? celeCislo(*h) : -1;
        };
        // A missing decibel value must fail the check, not turn into −1 dB.
        auto dno = [&]() {
            const std::string* h = hodnota();
            return h ? decibely(cislo(*h)) : -1.0f;
        };

        // A repeated option simply overwrites the earlier value, so the last one counts.
        if (a == "--mic") {
            cesta(p.mic);
        } else if (a == "--ref") {
            cesta(p.ref);
        } else if (a == "--out") {
            cesta(p.out);
        } else if (a == "--out-mix") {
            cesta(p.outMix);
        } else if (a == "--predstih") {
            p.predstih = cele();
        } else if (a == "--rezim") {
            const std::string* h = hodnota();
            p.rezimText = h != nullptr ? *h : std::string();
        } else if (a == "--gamma") {
            p.hlavni.gamma = static_cast<float>(realne());
        } else if (a == "--dno") {
            p.hlavni.dno = dno();
        } else if (a == "--kvantil") {
            p.hlavni.kvantil = static_cast<float>(realne());
        } else if (a == "--delka") {
            p.delka = cele();
        } else if (a == "--mix-gamma") {
            p.poslech.gamma = static_cast<float>(realne());
        } else if (a == "--mix-dno") {
            p.poslech.dno = dno();
        } else if (a == "--bez-zarovnani") {
            p.zarovnani = false;
        } else if (a == "--zahrati") {
            p.zahrati = realne();
        } else if (a == "--prah-z") {
            p.prahZ = realne();
        } else if (a == "--ladeni") {
            p.ladeni = true;
        } else if (a == "-h" || a == "--help") {
            // Arguments after this one are not looked at, but an unknown one before it has already
            // thrown.
            return Vypis{napoveda};
        } else if (a == "--version") {
            return Vypis{std::string("kvelo-aec ") + verze + " (WebRTC AEC3 + dofiltr)\n"};
        } else {
            throw ChybaAec("neznámý argument " + a);
        }
    }

    // Has to run before the mode is derived: it rejects unknown names, so the final branch below
    // is reached only for "dofiltr".
    over(p);
    // Copied after the loop so that --kvantil applies to both outputs wherever it stands on the
    // command line.
    p.poslech.kvantil = p.hlavni.kvantil;
    p.rezim = p.rezimText == "plny"       ? Rezim::plny
              : p.rezimText == "linearni" ? Rezim::linearni
                                          : Rezim::dofiltr;
    return p;
}

}  // namespace kvelo::aec
