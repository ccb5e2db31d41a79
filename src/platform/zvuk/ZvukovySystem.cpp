/*
 * Fallback answers for a sound system that implements only part of the interface: the device
 * lookup and the combined state are built from its other reads, while watching, recording and
 * asking for permission report failure.
 */
#include "platform/zvuk/ZvukovySystem.h"

#include <utility>

namespace kvelo {

std::optional<ZvukovyPristroj> ZvukovySystem::pristroj(quint32 id) {
    const std::optional<std::vector<ZvukovyPristroj>> vse = pristroje();
    if (!vse) {
        return std::nullopt;
    }
    for (const ZvukovyPristroj& p : *vse) {
        if (p.id == id) {
            return p;
        }
    }
    return std::nullopt;
}

std::optional<StavPristroju> ZvukovySystem::stavPristroju() {
    std::optional<std::vector<ZvukovyPristroj>> vse = pristroje();
    if (!vse) {
        return std::nullopt;
    }
    return StavPristroju{std::move(*vse), vychoziVstup(), vychoziVystup()};
}

std::unique_ptr<OdberZvuku> ZvukovySystem::sleduj(NaZmenu) {
    return nullptr;
}

StartZaznamu ZvukovySystem::zaznamenej(const PozadavekZaznamu&, NaData) {
    return {nullptr, stavBezObjektu};
}

SpojeniZvuku ZvukovySystem::spojeni() {
    // An empty device list still counts as an answer; only a missing one means no server.
    return zarizeni() ? SpojeniZvuku::odpovida : SpojeniZvuku::nikdo;
}

bool ZvukovySystem::pozadejOPovoleni(std::function<void(bool)>) {
    return false;
}

}  // namespace kvelo
