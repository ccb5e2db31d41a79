/*
 * Decides at each krok whether to ask, withdraw the question, remind or stop, from the two levels
 * and the time. The sound window moves obsahDo forward, and silence is measured from there. One
 * question at most is open, held in dotazOd with its reason in duvod; potvrzeno and zije close it
 * from outside.
 */
#include "recorder/PojistkaZapomenute.h"

#include <algorithm>

namespace kvelo {

// A start at 9000 s puts the first length question at 12600 s, while a start at 3000 s leaves it
// at 10800 s.
PojistkaZapomenute::PojistkaZapomenute(double od)
    : obsahDo(od),
      dalsiDelka(od > 0 && od + dalsiDotazNaDelku >= limitDelky ? od + dalsiDotazNaDelku
                                                                : limitDelky),
      minulyCas(od) {}

bool PojistkaZapomenute::jeTicho(float mic, float system) {
    // A level that is not a number fails both comparisons: it counts as sound.
    return mic < prahMic && system < prahSystem;
}

PojistkaZapomenute::Akce PojistkaZapomenute::krok(double cas, bool ticho) {
    return krok(cas, ticho ? 0.0f : 0.5f, 0.0f, true);
}

PojistkaZapomenute::Akce PojistkaZapomenute::krok(double cas, float mic, float system,
                                                  bool hlidatDelku) {
    const double d = cas - minulyCas;
    minulyCas = cas;
    if (d > mezera) {
        // Both marks move with the gap, so the silence and the time to answer resume where they
        // stood.
        obsahDo += d;
        if (dotazOd) {
            *dotazOd += d;
        }
    }
    okno.pridej(cas, !jeTicho(mic, system));
    if (okno.maObsah()) {
        obsahDo = cas;
    }
    const double ticho = cas - obsahDo;

    if (!dotazOd) {
        if (ticho >= limitTicha && neptatNaTichoDo <= cas) {
            dotazOd = cas;
            duvod = Duvod::ticho;
            return Zeptat{Duvod::ticho};
        }
        if (hlidatDelku && dalsiDelka <= cas) {
            dotazOd = cas;
            duvod = Duvod::delka;
            nejtissi = 1.0f;
            nejhlasitejsi = 0.0f;
            return Zeptat{Duvod::delka};
        }
        return Nic{};
    }
    if (duvod == Duvod::ticho) {
        if (okno.maObsah()) {
            dotazOd.reset();
            return ZrusitDotaz{};
        }
        if (cas - *dotazOd >= limitOdpovedi) {
            dotazOd.reset();
            if (ticho >= limitTicha) {
                // With sound until 1000 s, the question comes at 1600 s and the stop at 1900 s,
                // keeping the recording up to 1005 s.
                return Zastavit{std::min(obsahDo + rezerva, cas)};
            }
            return Zastavit{std::nullopt};
        }
        return Nic{};
    }
    const float m = std::max(mic, system);
    nejtissi = std::min(nejtissi, m);
    nejhlasitejsi = std::max(nejhlasitejsi, m);
    if (cas - *dotazOd < limitOdpovedi) {
        return Nic{};
    }
    dotazOd.reset();
    // Levels between 0.05 and 0.30 since the question span 0.25 and keep the recording going; a
    // steady hum at 0.1 spans nothing and ends it.
    if (nejhlasitejsi - nejtissi >= zivyRozsah) {
        dalsiDelka = cas + dalsiDotazNaDelku;
        return Pripomenout{};
    }
    return Zastavit{std::nullopt};
}

void PojistkaZapomenute::potvrzeno(double cas) {
    if (!dotazOd) {
        return;
    }
    dotazOd.reset();
    obsahDo = std::max(obsahDo, cas);
    if (duvod == Duvod::ticho) {
        neptatNaTichoDo = cas + klidPoOdpovedi;
    }
    // Either answer also puts off the length question by at least an hour.
    dalsiDelka = std::max(dalsiDelka, cas + dalsiDotazNaDelku);
}

bool PojistkaZapomenute::zije(double cas) {
    obsahDo = std::max(obsahDo, cas);
    minulyCas = std::max(minulyCas, cas);
    if (dotazOd && duvod == Duvod::ticho) {
        dotazOd.reset();
        return true;
    }
    return false;
}

}  // namespace kvelo
