#include "processing/Ozvena.h"
#include "transcription/WhisperNastroj.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(Samotesty, Whisper) {
    const QStringList selhani = WhisperNastroj::samotest();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
}

// The test program does not sit beside kvelo-aec, so it names the built
// program the way a development run does.
TEST(Samotesty, PotlaceniOzveny) {
    qputenv("KVELO_AEC", KVELO_AEC_PROGRAM);
    testing::internal::CaptureStderr();
    const QStringList selhani = Ozvena::samotest();
    const std::string chyby = testing::internal::GetCapturedStderr();
    qunsetenv("KVELO_AEC");
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
    EXPECT_EQ(chyby.find("kvelo-aec nenalezen"), std::string::npos) << chyby;
}

}  // namespace
}  // namespace kvelo
