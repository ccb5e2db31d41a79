#include "selftest/aiconnect/PASamotest.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The AI-connection suite passes on this build and takes its substitute
// homes with it.
QStringList substitutniDomovy() {
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("kvelo-pripojit-ai-*")},
                   QDir::AllEntries | QDir::Hidden | QDir::System);
}

TEST(Samotesty, PripojitKAI) {
    const QStringList predtim = substitutniDomovy();
    const QStringList selhani = PASamotest::samotest();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
    EXPECT_EQ(substitutniDomovy(), predtim);
}

}  // namespace
}  // namespace kvelo
