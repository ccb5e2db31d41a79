#include "TestovaciDomov.h"
#include "detection/Prohlizece.h"
#include "selftest/SamotestVlnyD.h"
#include "selftest/VlnaDSekce.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(Samotesty, VlnaD) {
    const QStringList selhani = samotestVlnyD();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
    EXPECT_EQ(QDir(test::TestovaciDomov::aktualni().podpora())
                  .entryList({QStringLiteral("samotest-vlna-d-*")}, QDir::AllEntries),
              QStringList());
}

// The clips are looked for where an installed program finds them: an
// installation with all five passes, one without the Slovak clip names it.
TEST(Samotesty, VlnaDUkazkyVInstalaci) {
    const QString prefix = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("instalace"));
    QProcess cmake;
    cmake.start(
        QStringLiteral(KVELO_CMAKE),
        {QStringLiteral("--install"), QStringLiteral(KVELO_SESTAVENI), QStringLiteral("--prefix"),
         prefix, QStringLiteral("--component"), QStringLiteral("Unspecified")});
    ASSERT_TRUE(cmake.waitForFinished(120'000));
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();

    const QString bin = prefix + QStringLiteral("/bin");
    EXPECT_EQ(samotestUkazekSchuzky(bin), QStringList());

    ASSERT_TRUE(
        QFile::remove(prefix + QStringLiteral("/share/kvelo/ukazky/zkusebni-schuzka-sk.m4a")));
    EXPECT_EQ(
        samotestUkazekSchuzky(bin),
        QStringList{QStringLiteral("přibalená ukázka zkušební schůzky (sk): chybí v Resources")});
}

// Browsers substituted so that no tab can be read: the failure names the
// browser the check looks for.
TEST(Samotesty, VlnaDKartyFirefoxuSNahradouProhlizecu) {
    class BezKaret final : public Prohlizece {
    public:
        bool maKarty(const DetekceAplikace&) const override { return false; }
        bool nainstalovan(const QString&) const override { return true; }
        bool bezi(const QString&) const override { return true; }
        std::optional<QString> karty(const DetekceAplikace&) override { return std::nullopt; }
    };
    Kontroly k;
    VlnaD::kartyFirefoxu(k, BezKaret());
    EXPECT_EQ(k.selhani(),
              QStringList{QStringLiteral("Firefox je mezi prohlížeči, jejichž karty jdou číst")});
}

}  // namespace
}  // namespace kvelo
