#pragma once

#include "models/ModelWhisper.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The model manager. The folder rules are those of the well-known paths, so
// the manager and Cesty::whisperModel always agree on where a model lies.
class SpravceModelu {
public:
    // The models folder: "modely" in the support folder (KVELO_PODPORA when
    // set).
    static QString vychoziSlozka();

    // The older folders searched for complete copies: with KVELO_PODPORA set
    // only KVELO_STARSI_MODELY (or none), otherwise ~/.cache/whisper.
    static QStringList vychoziStarsiSlozky();

    // The model's file in `slozka`, whether or not it exists.
    static QString cestaModelu(const ModelWhisper& model, const QString& slozka = vychoziSlozka());

    // That file when it exists with exactly the catalogue size.
    static std::optional<QString> hotovyModel(const ModelWhisper& model,
                                              const QString& slozka = vychoziSlozka());
};

}  // namespace kvelo
