#pragma once

#include "models/ModelWhisper.h"
#include "models/StavModelu.h"

#include <QHash>
#include <QList>

#include <optional>

namespace kvelo {

// The states of the models by their id.
using StavyModelu = QHash<QString, StavModelu>;

// What the views show of a whole list of models.
struct SouhrnModelu {
    struct Faze {
        enum class Druh { zjistuje, chybi, stahuje, overuje, pozastaveno, pripraven, chyba };
        Druh druh = Druh::zjistuje;
        std::optional<ChybaModelu> chyba;  // chyba only
        bool operator==(const Faze&) const = default;
    };

    Faze faze;
    qint64 stazeno = 0;              // bytes done over all models
    qint64 celkem = 0;               // sum of the catalogue sizes
    std::optional<double> rychlost;  // present only while downloading

    double podil() const { return podilZ(stazeno, celkem); }
    std::optional<double> zbyva() const { return zbyvaZ(stazeno, celkem, rychlost); }

    // The summary of `modely` with their states; a model without an entry
    // counts as not yet known.
    static SouhrnModelu z(const QList<ModelWhisper>& modely, const StavyModelu& stavy);

    bool operator==(const SouhrnModelu&) const = default;
};

}  // namespace kvelo
