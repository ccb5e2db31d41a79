/*
 * Computes repeatable sample data for the guide: the levels come from sines, not random numbers,
 * so equal arguments give equal runs.
 */
#include "nahrady/PruvodceUkazka.h"

#include "core/Hodiny.h"
#include "wizard/PruvodceText.h"
#include "wizard/PruvodceUrovne.h"

#include <algorithm>
#include <cmath>

namespace kvelo::PruvodceUkazka {

namespace {

// One speech-like level of a voice at step `x`.
double hlas(double x, double seme, double sila) {
    const double a = std::sin(seme + 0.55 * x);
    const double b = std::sin(2.3 * seme + 0.13 * x);
    const double c = std::sin(3.7 * seme + 1.9 * x);
    const double d = std::cos(seme + 0.71 * x);
    // For `sila` 1 the product stays within 0 to 0.9, so with the added 0.1 the value runs from
    // 0.1 to 1. The clamp matters for other strengths: 0.5 can reach down to 0.05, which is lifted
    // to 0.06.
    const double v =
        sila * ((0.5 * a + 0.5) * 0.9 * (0.45 * b + 0.55) * (0.55 * std::abs(c * d) + 0.45) + 0.1);
    return std::clamp(v, 0.06, 1.0);
}

}  // namespace

QList<double> rec(int pocet, double seme, double sila, int posun) {
    QList<double> urovne;
    for (int i = 0; i < pocet; ++i) {
        // The step is absolute, so raising `posun` by one shifts the same voice by one level.
        urovne.append(hlas(posun + i, seme, sila));
    }
    return urovne;
}

const QList<double>& ton() {
    static const QList<double> t = [] {
        QList<double> h(PruvodceUrovne::delkaHistorie, 0.04);
        // Writes up to index 87, so the history must hold at least 88 levels.
        for (int i = 56; i <= 87; ++i) {
            // Each third level swings between 0.3 and 0.8, the others between 0.4 and 0.7.
            h[i] = 0.55 + 0.25 * std::sin(0.9 * i) * (i % 3 == 0 ? 1.0 : 0.6);
        }
        return h;
    }();
    return t;
}

PruvodceUkazkaSchuzky ukazka() {
    return {PruvodceUkazkaSchuzky::textCesky, 1.5, 7.0};
}

QDateTime dnesVe(int hodina, int minuta) {
    return QDateTime(Hodiny::ted().date(), QTime(hodina, minuta));
}

VysledekZkusebniNahravky vysledek(const QDateTime& datum) {
    return {QStringLiteral("ukazka"),
            PruvodceText::zkusebniNadpis(),
            datum,
            19,
            {{0, 2, PruvodceMluvci::ostatni, PruvodceUkazkaSchuzky::textCesky},
             {1, 10, PruvodceMluvci::ja,
              QStringLiteral("Tento týden dodělávám nabídku pro nového klienta a chystám poradu "
                             "k webu.")}}};
}

}  // namespace kvelo::PruvodceUkazka
