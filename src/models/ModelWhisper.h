#pragma once

#include "core/Cesty.h"

#include <QString>

namespace kvelo {

// One model file of the catalogue. A file on disk counts as complete only
// when its size equals `velikost` exactly.
struct ModelWhisper {
    QString id;       // short name; also the key of its state
    QString soubor;   // file name inside the models folder
    qint64 velikost;  // exact size in bytes

    bool operator==(const ModelWhisper&) const = default;

    // The transcription model and the voice-activity model.
    static const ModelWhisper& prepis();
    static const ModelWhisper& vad();

    // The file name and size, as the well-known paths know a model.
    Cesty::SouborModelu souborModelu() const { return {soubor, velikost}; }
};

// Tells the well-known paths (Cesty::whisperModel, Cesty::vadModel) which
// files the catalogue's two models are. Every program calls it once at
// start, before anything asks for a model path.
void zaregistrujModely();

}  // namespace kvelo
