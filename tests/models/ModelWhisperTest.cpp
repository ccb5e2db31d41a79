#include "core/JsonCteni.h"
#include "models/ModelWhisper.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(ModelWhisper, CatalogueAddressesNameTheRevisionAndFile) {
    EXPECT_EQ(ModelWhisper::vad().url.toString(),
              "https://huggingface.co/ggml-org/whisper-vad/resolve/" + ModelWhisper::revizeVAD() +
                  "/ggml-silero-v5.1.2.bin");
    EXPECT_EQ(ModelWhisper::prepis().url.toString(),
              "https://huggingface.co/ggerganov/whisper.cpp/resolve/" +
                  ModelWhisper::revizeWhisper() + "/ggml-large-v3-turbo-q5_0.bin");
    EXPECT_EQ(ModelWhisper::zakladni().velikost, 147'951'465);
    EXPECT_EQ(ModelWhisper::vychozi(),
              (QList<ModelWhisper>{ModelWhisper::vad(), ModelWhisper::prepis()}));
}

TEST(ModelWhisper, TestCatalogueIsReadStrictly) {
    const QString sha(64, 'a');
    const QByteArray dobry = R"([{"id":"v","soubor":"v.bin","url":"http://127.0.0.1:1/v",
                                  "velikost":10,"sha256":")" +
                             sha.toUtf8() + "\"}]";
    const QList<ModelWhisper> katalog = testovaciKatalog(dobry);
    ASSERT_EQ(katalog.size(), 1);
    EXPECT_EQ(katalog[0], (ModelWhisper{"v", "v.bin", QUrl("http://127.0.0.1:1/v"), 10, sha}));

    for (const char* spatny :
         {R"({})", R"([1])", R"([{"id":"v"}])",
          R"([{"id":"v","soubor":"../v","url":"http://x","velikost":1,"sha256":"aa"}])"}) {
        SCOPED_TRACE(spatny);
        EXPECT_THROW(testovaciKatalog(spatny), Json::ChybaCteni);
    }
}

}  // namespace
}  // namespace kvelo
