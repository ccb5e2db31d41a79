/*
 * Checks the probes for the length of a media file and for an audio stream in it. The same test
 * runs twice, with ffprobe and with the toolkit, and both must give the same answers for sound,
 * silent video, a file that is not media and a missing file.
 */
#include "Pomoc.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "processing/ZpSonda.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvelo {
namespace {

// The probes with ffprobe, and with the toolkit alone (KVELO_BEZ_FFMPEG=1).
class ZpSonda : public ::testing::TestWithParam<bool> {
protected:
    // Runs once, before any SetUp, so the samples are made before the variable is set; the test
    // only reads them.
    static void SetUpTestSuite() {
        slozka_ = test::TestovaciDomov::aktualni().novaSlozka("sonda");
        test::vyrobFfmpegem(slozka_ + "/zvuk.m4a",
                            {"-i", "sine=f=400:r=48000:d=2.5", "-c:a", "aac"});
        test::vyrobFfmpegem(slozka_ + "/video.mp4",
                            {"-i", "testsrc=d=1:s=64x64:r=5", "-c:v", "mpeg4"});
        // Text under an audio extension: the probe has to judge the content, not the name.
        test::zapisSoubor(slozka_ + "/text.mp3", "toto není zvuk");
    }
    void SetUp() override {
        if (!GetParam()) {
            ::setenv("KVELO_BEZ_FFMPEG", "1", 1);
        }
    }
    // Cleared after both variants, because the environment belongs to the whole process and would
    // otherwise affect later tests.
    void TearDown() override { ::unsetenv("KVELO_BEZ_FFMPEG"); }

    static inline QString slozka_;
};

TEST_P(ZpSonda, LengthAndAudioStream) {
    const auto delka = zpDelkaSouboru(slozka_ + "/zvuk.m4a");
    ASSERT_TRUE(delka);
    EXPECT_NEAR(*delka, 2.5, 0.05);
    EXPECT_EQ(zpMaZvukovouStopu(slozka_ + "/zvuk.m4a"), true);
    // False means a readable file without sound; no value, as below, means the file could not be
    // probed.
    EXPECT_EQ(zpMaZvukovouStopu(slozka_ + "/video.mp4"), false);
    for (const char* nazev : {"/text.mp3", "/neni.wav"}) {
        SCOPED_TRACE(nazev);
        EXPECT_EQ(zpDelkaSouboru(slozka_ + nazev), std::nullopt);
        EXPECT_EQ(zpMaZvukovouStopu(slozka_ + nazev), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Sondy, ZpSonda, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& parametr) {
                             return std::string(parametr.param ? "ffprobe" : "toolkit");
                         });

}  // namespace
}  // namespace kvelo
