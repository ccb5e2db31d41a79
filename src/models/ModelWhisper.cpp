/*
 * Holds the catalogue of model files and lets a test catalogue take its place. The built-in
 * entries are made from constants on first use and live until the program ends, so the references
 * handed out stay valid. Each accessor passes its entry through nahrazeny, which prefers a test
 * entry of the same id; testovaci reads those entries once, and outside the production build only.
 * zaregistrujModely then passes the resulting names and sizes on to Cesty.
 */
#include "models/ModelWhisper.h"

#include "core/Identita.h"
#include "core/JsonCteni.h"
#include "core/PromennaKvelo.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <string_view>

namespace kvelo {
namespace {

// The build's configuration of the catalogue: the public model hosting, the
// two repositories at fixed revisions, and the published digests of the
// exact files with the catalogue's sizes.
constexpr std::string_view hosting = "https://huggingface.co";
constexpr std::string_view repozitarWhisper = "ggerganov/whisper.cpp";
constexpr std::string_view repozitarVAD = "ggml-org/whisper-vad";
// A full revision in the address pins the content: the file behind it does not change when the
// repository moves on, so size and digest keep matching.
constexpr std::string_view revizeWhisperText = "5359861c739e955e79d9a303bcbc70fb988958b1";
constexpr std::string_view revizeVADText = "9ffd54a1e1ee413ddf265af9913beaf518d1639b";
constexpr std::string_view sha256Prepis =
    "394221709cd5ad1f40c46e6031ca61bce88931e6e088c188294c6d5a55ffa7e2";
constexpr std::string_view sha256Zakladni =
    "60ed5bc3dd14eea856493d334349b405782ddcaf0028d4b5df4088345fba2efe";
constexpr std::string_view sha256VAD =
    "29940d98d42b91fbd05ce489f3ecf7c72f0a42f027e4875919a28fb4c04ea2cf";

// Being constexpr, it serves both the build checks below and the digests of a test catalogue at
// run time. Upper-case digits are refused, because digests are compared as text with lower-case
// output.
constexpr bool maloHex(std::string_view text, std::size_t delka) {
    if (text.size() != delka) {
        return false;
    }
    for (const char znak : text) {
        if (!((znak >= '0' && znak <= '9') || (znak >= 'a' && znak <= 'f'))) {
            return false;
        }
    }
    return true;
}

// A mistyped digest or revision would make every download fail as damaged
// or missing; the build refuses it instead.
static_assert(maloHex(revizeWhisperText, 40) && maloHex(revizeVADText, 40),
              "a revision must be 40 lower-case hexadecimal digits");
static_assert(maloHex(sha256Prepis, 64) && maloHex(sha256Zakladni, 64) && maloHex(sha256VAD, 64),
              "a digest must be 64 lower-case hexadecimal digits");

QString q(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The address is hosting, repository, "/resolve/", revision and file name, joined by slashes. The
// file name is also the name used on disk.
ModelWhisper vestaveny(const char* id, const char* soubor, std::string_view repozitar,
                       std::string_view revize, qint64 velikost, std::string_view sha256) {
    const QString nazev = QString::fromLatin1(soubor);
    const QUrl url(q(hosting) + "/" + q(repozitar) + "/resolve/" + q(revize) + "/" + nazev);
    return {QString::fromLatin1(id), nazev, url, velikost, q(sha256)};
}

// The test catalogue, read once; empty in the production build and when the
// variable is not set.
const QList<ModelWhisper>& testovaci() {
    // If the catalogue cannot be parsed, the exception leaves the initialisation unfinished, and
    // the next call tries again.
    static const QList<ModelWhisper> katalog = [] {
        if (Identita::jeOstra()) {
            return QList<ModelWhisper>();
        }
        const auto json = promennaKvelo("KVELO_TEST_MODELY");
        return json ? testovaciKatalog(json->toUtf8()) : QList<ModelWhisper>();
    }();
    return katalog;
}

// A test catalogue entry with the same id stands in for the built-in one.
const ModelWhisper& nahrazeny(const ModelWhisper& vestaveny) {
    for (const ModelWhisper& model : testovaci()) {
        if (model.id == vestaveny.id) {
            return model;
        }
    }
    return vestaveny;
}

}  // namespace

const ModelWhisper& ModelWhisper::prepis() {
    static const ModelWhisper model =
        vestaveny("large-v3-turbo-q5_0", "ggml-large-v3-turbo-q5_0.bin", repozitarWhisper,
                  revizeWhisperText, velikostModeluPrepisu, sha256Prepis);
    return nahrazeny(model);
}

const ModelWhisper& ModelWhisper::vad() {
    static const ModelWhisper model = vestaveny("silero-v5.1.2", "ggml-silero-v5.1.2.bin",
                                                repozitarVAD, revizeVADText, 885'098, sha256VAD);
    return nahrazeny(model);
}

const ModelWhisper& ModelWhisper::zakladni() {
    static const ModelWhisper model = vestaveny("base", "ggml-base.bin", repozitarWhisper,
                                                revizeWhisperText, 147'951'465, sha256Zakladni);
    return nahrazeny(model);
}

const QList<ModelWhisper>& ModelWhisper::vychozi() {
    // A test catalogue that is not empty replaces the whole set, including models whose ids it
    // does not name. The choice is made on the first call and then kept.
    static const QList<ModelWhisper> sada =
        testovaci().isEmpty() ? QList<ModelWhisper>{vad(), prepis()} : testovaci();
    return sada;
}

// One bad entry rejects the whole text, so a partly read catalogue is never returned. An empty
// list is valid and leaves the built-in models in use.
QList<ModelWhisper> testovaciKatalog(const QByteArray& json) {
    QJsonParseError chyba{};
    const QJsonDocument dokument = QJsonDocument::fromJson(json, &chyba);
    if (chyba.error != QJsonParseError::NoError || !dokument.isArray()) {
        throw Json::ChybaCteni("KVELO_TEST_MODELY: není seznam JSON");
    }
    QList<ModelWhisper> katalog;
    for (const QJsonValue& hodnota : dokument.array()) {
        if (!hodnota.isObject()) {
            throw Json::ChybaCteni("KVELO_TEST_MODELY: položka není objekt");
        }
        const QJsonObject o = hodnota.toObject();
        ModelWhisper model{Json::text(o, "id"), Json::text(o, "soubor"), QUrl(Json::text(o, "url")),
                           Json::celeCislo(o, "velikost"), Json::text(o, "sha256")};
        // Kept in a variable because maloHex only views the text.
        const std::string sha = model.sha256.toStdString();
        // The name becomes part of a path: without a slash or a leading dot it cannot lead out of
        // the models folder. A size of 0 is allowed, a negative one is not.
        if (model.soubor.isEmpty() || model.soubor.contains('/') || model.soubor.startsWith('.') ||
            !model.url.isValid() || model.velikost < 0 || !maloHex(sha, 64)) {
            throw Json::ChybaCteni("KVELO_TEST_MODELY: neplatná položka");
        }
        katalog.append(model);
    }
    return katalog;
}

void zaregistrujModely() {
    // Goes through the accessors, so replaced test models are registered under their own names and
    // sizes.
    Cesty::nastavModely(ModelWhisper::prepis().souborModelu(), ModelWhisper::vad().souborModelu());
}

}  // namespace kvelo
