#include "transcription/WhisperNastroj.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(Samotesty, Whisper) {
    const QStringList selhani = WhisperNastroj::samotest();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
}

}  // namespace
}  // namespace kvelo
