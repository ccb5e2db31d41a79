#pragma once

#include "core/Cesty.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace kvelo {

// The size of the speech model this build downloads, in bytes; also what the
// guide's pictures and its substitute model service show as the download's
// total, so that they read as the real download does.
inline constexpr qint64 velikostModeluPrepisu = 574'041'195;

// One model file of the catalogue. A file on disk counts as complete only
// when its size equals `velikost` exactly, and it reaches its name in the
// models folder only after its SHA-256 matched `sha256`.
struct ModelWhisper {
    QString id;       // short name; also the key of its state
    QString soubor;   // file name inside the models folder
    QUrl url;         // where it is downloaded from
    qint64 velikost;  // exact size in bytes
    QString sha256;   // published digest, 64 lower-case hexadecimal digits

    bool operator==(const ModelWhisper&) const = default;

    // The speech model, the voice-activity model and the smaller speech
    // model that is in the catalogue only.
    static const ModelWhisper& prepis();
    static const ModelWhisper& vad();
    static const ModelWhisper& zakladni();

    // The set the application keeps ready: vad, then prepis.
    static const QList<ModelWhisper>& vychozi();

    // The file name and size, as the well-known paths know a model.
    Cesty::SouborModelu souborModelu() const { return {soubor, velikost}; }
};

// Tells the well-known paths (Cesty::whisperModel, Cesty::vadModel) which
// files the catalogue's two models are. Every program calls it once at
// start, before anything asks for a model path.
void zaregistrujModely();

// The catalogue a test build reads from KVELO_TEST_MODELY: a JSON list of
// objects with "id", "soubor", "url", "velikost" and "sha256". Throws
// Json::ChybaCteni for a text that is not such a list. Exposed for the
// fuzzer; the catalogue uses it only outside the production build.
QList<ModelWhisper> testovaciKatalog(const QByteArray& json);

}  // namespace kvelo
