#include "Uklid.h"
#include "selftest/aiconnect/PASamotest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The AI-connection suite passes on this build and takes its substitute
// homes with it. It makes them in a temporary folder of this test's own: other
// programs of the run (`kvelo --test` among them) make theirs in the shared
// one meanwhile.
QStringList substitutniDomovy() {
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("kvelo-pripojit-ai-*")},
                   QDir::AllEntries | QDir::Hidden | QDir::System);
}

TEST(Samotesty, PripojitKAI) {
    const QTemporaryDir docasna;
    ASSERT_TRUE(docasna.isValid());
    const test::ZalohaPromenne tmpdir("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(docasna.path()));
    const QStringList predtim = substitutniDomovy();
    const QStringList selhani = PASamotest::samotest();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
    EXPECT_EQ(substitutniDomovy(), predtim);
}

}  // namespace
}  // namespace kvelo
