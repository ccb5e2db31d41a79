/*
 * Answers, from the caller's counts, flags and elapsed seconds alone and without keeping state,
 * when a capture source hands over, where a new segment starts and when restarts and retries
 * happen.
 */
#include "recorder/NahravacRestart.h"

#include <algorithm>
#include <cmath>

namespace kvelo::NahravacRestart {

bool predat(bool maStary, bool nenulovy, double staryMlci) {
    return !maStary || nenulovy || staryMlci >= limitMlceni;
}

bool dorovnatDoPredani(double chybi) {
    return chybi <= maxDorovnani;
}

double offset(std::optional<double> navazny, double hodiny, double delkaRetezu, bool spalo) {
    if (!navazny || spalo) {
        return hodiny;
    }
    const double pozice = std::max(*navazny, 0.0);
    // For a 600 s chain the tolerance is 0.8 s: a continuation at 600.5 against a clock of 600
    // stays 600.5, while 601 falls back to 600.
    const double tolerance = std::max(delkaRetezu, 0.0) * 0.0005 + 0.5;
    return std::abs(pozice - hodiny) <= tolerance ? pozice : hodiny;
}

bool logovatSelhaniZapisu(std::int64_t poradi) {
    return poradi == 1 || (poradi > 0 && poradi % 1000 == 0);
}

bool vynechat(bool povinny, bool bezi, bool nesedi) {
    return bezi && !nesedi && !povinny;
}

bool odlozit(bool naplanovanyUrgentni, bool novyUrgentni) {
    return !(naplanovanyUrgentni && !novyUrgentni);
}

double odklad(double za, bool zvukOdesel, bool mlci) {
    return zvukOdesel || mlci ? 0.0 : za;
}

bool mikrofonPresEngine(bool vynuceno, int selhaniIOProc, bool ioProcDodal, int mrtvychPoSobe) {
    // Dead sources in a row count only while ioProcDodal is false; three in selhaniIOProc suffice
    // regardless of it.
    return vynuceno || selhaniIOProc >= 3 || (mrtvychPoSobe >= 3 && !ioProcDodal);
}

bool micZkusitCil(std::optional<std::uint32_t> zarizeni, std::optional<std::uint32_t> cil,
                  double odPokusu) {
    // An absent zarizeni differs from any present cil, so it qualifies too once 2 s have passed.
    return cil && cil != zarizeni && odPokusu >= 2.0;
}

bool setritCekajici(bool cekajici, bool naCili, double stari) {
    return cekajici && naCili && stari < 1.0;
}

double odstupPokusuSystemu(int selhaniPoSobe, bool neniCoZkouset) {
    if (neniCoZkouset) {
        return 15.0;
    }
    return selhaniPoSobe < 7 ? 2.0 : 5.0;
}

std::optional<double> rychlyPokusSystemu(int selhaniPoSobe, bool neniCoZkouset) {
    if (neniCoZkouset) {
        return std::nullopt;
    }
    // Failures 1 and 2 get a quick retry and no report from hlasitSelhaniSystemu; from the third
    // on it is the reverse.
    if (selhaniPoSobe == 1) {
        return 0.5;
    }
    if (selhaniPoSobe == 2) {
        return 1.0;
    }
    return std::nullopt;
}

bool hlasitSelhaniSystemu(int selhaniPoSobe, bool neniCoZkouset) {
    return neniCoZkouset || selhaniPoSobe > 2;
}

}  // namespace kvelo::NahravacRestart
