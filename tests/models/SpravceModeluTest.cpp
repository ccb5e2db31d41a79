#include "TestovaciDomov.h"
#include "core/Cesty.h"
#include "models/ModelWhisper.h"
#include "models/SpravceModelu.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(SpravceModelu, RegisteredCatalogueNamesTheModelPaths) {
    const QString slozka = test::TestovaciDomov::aktualni().podpora() + "/modely";
    EXPECT_EQ(SpravceModelu::vychoziSlozka(), slozka);
    EXPECT_EQ(Cesty::whisperModel(), slozka + "/ggml-large-v3-turbo-q5_0.bin");
    EXPECT_EQ(Cesty::vadModel(), slozka + "/ggml-silero-v5.1.2.bin");
}

TEST(SpravceModelu, OnlyAFileOfTheExactCatalogueSizeIsComplete) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("modely");
    const ModelWhisper& vad = ModelWhisper::vad();
    EXPECT_FALSE(SpravceModelu::hotovyModel(vad, slozka));
    for (const qint64 velikost : {vad.velikost - 1, vad.velikost + 1, vad.velikost}) {
        QFile soubor(SpravceModelu::cestaModelu(vad, slozka));
        ASSERT_TRUE(soubor.open(QIODevice::WriteOnly | QIODevice::Truncate));
        soubor.resize(velikost);
        soubor.close();
        EXPECT_EQ(SpravceModelu::hotovyModel(vad, slozka).has_value(), velikost == vad.velikost)
            << velikost;
    }
}

}  // namespace
}  // namespace kvelo
