/*
 * Pins the catalogue of speech models to literal values and checks the parser of the catalogue
 * that tests supply as JSON. A changed address, size or digest in the built-in entries fails here,
 * so an update of a model has to be made in both places. The parser must either give complete
 * entries or throw.
 */
#include "core/JsonCteni.h"
#include "models/ModelWhisper.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The built-in catalogue as published: each entry's address names the
// repository's fixed revision and the file, with the exact size and digest.
TEST(ModelWhisper, BuiltInCatalogueNamesTheRevisionFileSizeAndDigest) {
    struct Pripad {
        const ModelWhisper& model;
        ModelWhisper ocekavany;
    };
    const Pripad pripady[] = {
        {ModelWhisper::prepis(),
         {"large-v3-turbo-q5_0", "ggml-large-v3-turbo-q5_0.bin",
          QUrl("https://huggingface.co/ggerganov/whisper.cpp/resolve/"
               "5359861c739e955e79d9a303bcbc70fb988958b1/ggml-large-v3-turbo-q5_0.bin"),
          574'041'195, "394221709cd5ad1f40c46e6031ca61bce88931e6e088c188294c6d5a55ffa7e2"}},
        {ModelWhisper::vad(),
         {"silero-v5.1.2", "ggml-silero-v5.1.2.bin",
          QUrl("https://huggingface.co/ggml-org/whisper-vad/resolve/"
               "9ffd54a1e1ee413ddf265af9913beaf518d1639b/ggml-silero-v5.1.2.bin"),
          885'098, "29940d98d42b91fbd05ce489f3ecf7c72f0a42f027e4875919a28fb4c04ea2cf"}},
        {ModelWhisper::zakladni(),
         {"base", "ggml-base.bin",
          QUrl("https://huggingface.co/ggerganov/whisper.cpp/resolve/"
               "5359861c739e955e79d9a303bcbc70fb988958b1/ggml-base.bin"),
          147'951'465, "60ed5bc3dd14eea856493d334349b405782ddcaf0028d4b5df4088345fba2efe"}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.ocekavany.id.toStdString());
        // Compared field by field, so that a failure names the field that differs.
        EXPECT_EQ(p.model.id, p.ocekavany.id);
        EXPECT_EQ(p.model.soubor, p.ocekavany.soubor);
        EXPECT_EQ(p.model.url.toString(), p.ocekavany.url.toString());
        EXPECT_EQ(p.model.velikost, p.ocekavany.velikost);
        EXPECT_EQ(p.model.sha256, p.ocekavany.sha256);
    }
    // The default set: the voice-activity model first, then the speech model.
    QStringList vychozi;
    for (const ModelWhisper& model : ModelWhisper::vychozi()) {
        vychozi.append(model.id);
    }
    // A list comparison also checks the order, not just which models are in the set.
    EXPECT_EQ(vychozi, (QStringList{"silero-v5.1.2", "large-v3-turbo-q5_0"}));
}

TEST(ModelWhisper, TestCatalogueIsReadStrictly) {
    // A SHA-256 digest in hexadecimal has 64 digits.
    const QString sha(64, 'a');
    const QByteArray dobry = R"([{"id":"v","soubor":"v.bin","url":"http://127.0.0.1:1/v",
                                  "velikost":10,"sha256":")" +
                             sha.toUtf8() + "\"}]";
    const QList<ModelWhisper> katalog = testovaciKatalog(dobry);
    // Stops the test here on a wrong size, since the next line reads the first element.
    ASSERT_EQ(katalog.size(), 1);
    EXPECT_EQ(katalog[0], (ModelWhisper{"v", "v.bin", QUrl("http://127.0.0.1:1/v"), 10, sha}));

    // In turn: an object where an array is expected, a number in place of an entry, an entry
    // without its other fields, and an entry whose file name leads out of the folder and whose
    // digest has two digits instead of 64.
    for (const char* spatny :
         {R"({})", R"([1])", R"([{"id":"v"}])",
          R"([{"id":"v","soubor":"../v","url":"http://x","velikost":1,"sha256":"aa"}])"}) {
        SCOPED_TRACE(spatny);
        // One bad entry makes the whole call throw; there is no partial catalogue to fall back on.
        EXPECT_THROW(testovaciKatalog(spatny), Json::ChybaCteni);
    }
}

}  // namespace
}  // namespace kvelo
