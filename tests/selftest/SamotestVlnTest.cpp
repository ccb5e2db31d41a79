#include "core/Cesty.h"
#include "iphone/PrevzetiIPhone.h"
#include "selftest/SamotestVlnyD2.h"
#include "store/OdlozeneSoubory.h"
#include "store/VerzePrepisu.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

QStringList slozkyVlny(const QString& vzor) {
    return QDir(Cesty::podpora()).entryList({vzor}, QDir::Dirs | QDir::Hidden);
}

// The wave passes on this build and leaves nothing behind: no folder of its
// own, no version of the phone's transcripts it overwrote, no test seam of
// the store or the takeover.
TEST(Samotesty, VlnaD2) {
    const QStringList selhani = samotestVlnyD2();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
    EXPECT_EQ(slozkyVlny(QStringLiteral("samotest-vlna-d2-*")), QStringList());
    for (const char* id : {"20261118-143012", "20261118-160000"}) {
        EXPECT_TRUE(VerzePrepisu::seznam(QString::fromLatin1(id)).isEmpty()) << id;
    }
    EXPECT_FALSE(Sklad::maTestoveSvy());
    EXPECT_FALSE(PrevzetiIPhone::testKonflikt);
}

}  // namespace
}  // namespace kvelo
