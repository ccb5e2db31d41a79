#include "wizard/PruvodceTypy.h"

#include <algorithm>

namespace kvelo {

const QList<PruvodceRezim>& vsechnyRezimy() {
    static const QList<PruvodceRezim> rezimy{PruvodceRezim::zeptat, PruvodceRezim::odpocet,
                                             PruvodceRezim::automaticky, PruvodceRezim::vypnuto};
    return rezimy;
}

QString text(PruvodceRezim rezim) {
    switch (rezim) {
        case PruvodceRezim::zeptat:
            return QStringLiteral("zeptat");
        case PruvodceRezim::odpocet:
            return QStringLiteral("odpocet");
        case PruvodceRezim::automaticky:
            return QStringLiteral("automaticky");
        case PruvodceRezim::vypnuto:
            return QStringLiteral("vypnuto");
    }
    return {};
}

std::optional<PruvodceRezim> rezimPruvodceZTextu(const QString& t) {
    for (const PruvodceRezim r : vsechnyRezimy()) {
        if (text(r) == t) {
            return r;
        }
    }
    return std::nullopt;
}

std::optional<double> PruvodceStavModelu::podil() const {
    if ((druh != Druh::stahuje && druh != Druh::ceka) || celkem < 1) {
        return std::nullopt;
    }
    return std::clamp(static_cast<double>(stazeno) / static_cast<double>(celkem), 0.0, 1.0);
}

}  // namespace kvelo
