#include "transcription/ZpCasy.h"

#include <algorithm>

namespace kvelo {

ZpCasy ZpCasy::podleTabulky(std::vector<ZpVadUsek> tabulka) {
    if (tabulka.empty()) {
        return bezTabulky();
    }
    return {Druh::tabulka, std::move(tabulka)};
}

double zpMapujCas(double t, const std::vector<ZpVadUsek>& tabulka) {
    if (tabulka.empty()) {
        return t;
    }
    const ZpVadUsek& prvni = tabulka.front();
    if (t <= prvni.vad0) {
        return std::max(0.0, prvni.orig0 - (prvni.vad0 - t));
    }
    // The stretches are in time order, so the first one that does not end
    // before t is found by bisection; a call of two hours has thousands.
    const auto usek = std::partition_point(tabulka.begin(), tabulka.end(),
                                           [t](const ZpVadUsek& u) { return u.vad1 < t; });
    if (usek == tabulka.end()) {
        const ZpVadUsek& posledni = tabulka.back();
        return posledni.orig1 + (t - posledni.vad1);
    }
    if (usek == tabulka.begin() || t >= usek->vad0) {
        return std::max(usek->orig0, usek->orig0 + (t - usek->vad0));
    }
    const ZpVadUsek& predchozi = *(usek - 1);
    const double a = t - predchozi.vad1;
    const double b = usek->vad0 - t;
    if (a < b) {
        return predchozi.orig1 + a;
    }
    return usek->orig0 - b;
}

}  // namespace kvelo
