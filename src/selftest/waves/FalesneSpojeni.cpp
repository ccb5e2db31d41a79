/*
 * Logs the call, runs the hook, then takes the oldest queued answer for the path, or gives none.
 */
#include "selftest/waves/FalesneSpojeni.h"

#include <algorithm>

namespace kvelo {

std::optional<OdpovedServeru> FalesneSpojeni::posli(const QString& cesta, const QJsonObject& telo,
                                                    double) {
    volani.push_back({cesta, telo});
    if (priVolani) {
        priVolani(cesta);
    }
    // Looked up after the hook, so an answer that the hook queues for this same call is found.
    const auto fronta = odpovedi.find(cesta);
    if (fronta == odpovedi.end() || fronta->isEmpty()) {
        return std::nullopt;
    }
    return fronta->takeFirst();
}

int FalesneSpojeni::pocet(const QString& cesta) const {
    return static_cast<int>(std::count_if(volani.cbegin(), volani.cend(),
                                          [&](const Volani& v) { return v.cesta == cesta; }));
}

}  // namespace kvelo
