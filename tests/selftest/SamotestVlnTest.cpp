#include "core/Cesty.h"
#include "iphone/PrevzetiIPhone.h"
#include "selftest/SamotestVlnyD2.h"
#include "selftest/SamotestVlnyD3.h"
#include "store/OdlozeneSoubory.h"
#include "store/VerzePrepisu.h"
#include "wizard/PruvodceOhlas.h"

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

// The wave passes, leaves no folder of its own and gives the guide's
// announcement hook back as it found it.
TEST(Samotesty, VlnaD3) {
    QStringList ohlasy;
    PruvodceOhlas::posli = [&ohlasy](const QString& text) { ohlasy.append(text); };
    const QStringList selhani = samotestVlnyD3();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
    EXPECT_EQ(slozkyVlny(QStringLiteral("samotest-vlna-d3-*")), QStringList());
    EXPECT_TRUE(VerzePrepisu::seznam(QStringLiteral("20261118-160000")).isEmpty());
    ASSERT_TRUE(PruvodceOhlas::posli);
    PruvodceOhlas::posli(QStringLiteral("po vlně"));
    EXPECT_EQ(ohlasy, QStringList{QStringLiteral("po vlně")});
    PruvodceOhlas::posli = nullptr;
}

}  // namespace
}  // namespace kvelo
