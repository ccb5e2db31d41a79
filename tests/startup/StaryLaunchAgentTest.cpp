/*
 * Exercises the removal of old startup entries: the choice made by krok, the recognition of a unit
 * name by bezimPodNim, and the deletion done by odstran. The first two are checked on plain
 * values, the last on real files that vytvor puts at the reported paths. What odstran returns is
 * compared with the disk and the log.
 */
#include "startup/StaryLaunchAgent.h"

#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using StaryLaunchAgent::Nic;
using StaryLaunchAgent::Smazat;

void vytvor(const QString& cesta) {
    QDir().mkpath(QFileInfo(cesta).path());
    QFile f(cesta);
    // A failed ASSERT_TRUE returns from this helper alone, so the calling test goes on without the
    // file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nExec=/opt/stare/kvelo\n");
}

TEST(StaryLaunchAgent, Krok) {
    // The first argument decides whether anything is deleted; the second comes back negated in
    // Smazat, so (true, false) gives Smazat{true} and (true, true) gives Smazat{false}.
    EXPECT_EQ(StaryLaunchAgent::krok(false, false), (std::variant<Smazat, Nic>(Nic{})));
    EXPECT_EQ(StaryLaunchAgent::krok(false, true), (std::variant<Smazat, Nic>(Nic{})));
    EXPECT_EQ(StaryLaunchAgent::krok(true, false), (std::variant<Smazat, Nic>(Smazat{true})));
    EXPECT_EQ(StaryLaunchAgent::krok(true, true), (std::variant<Smazat, Nic>(Smazat{false})));
}

TEST(StaryLaunchAgent, BezimPodNim) {
    EXPECT_TRUE(StaryLaunchAgent::bezimPodNim("cz.dilna.kvelo.service"));
    EXPECT_TRUE(StaryLaunchAgent::bezimPodNim("app-cz.dilna.kvelo@autostart.service"));
    EXPECT_FALSE(StaryLaunchAgent::bezimPodNim("app-com.kvelo.mac@autostart.service"));
    EXPECT_FALSE(StaryLaunchAgent::bezimPodNim(""));
    EXPECT_FALSE(StaryLaunchAgent::bezimPodNim()) << "the tests run under no old job";
}

TEST(StaryLaunchAgent, OdstraneniVTestovacimBehu) {
    const QStringList soubory = StaryLaunchAgent::soubory();
    ASSERT_EQ(soubory.size(), 2);
    EXPECT_TRUE(soubory[0].endsWith("/autostart/cz.dilna.kvelo.desktop"));
    EXPECT_TRUE(soubory[1].endsWith("/systemd/user/cz.dilna.kvelo.service"));

    test::TestovaciLog log;
    EXPECT_EQ(StaryLaunchAgent::odstran(), std::nullopt);
    EXPECT_FALSE(log.nove().contains("záznam spuštění"));

    for (const QString& soubor : soubory) {
        SCOPED_TRACE(soubor.toStdString());
        // One file exists at a time, so the sentence has to name that file and not the other.
        vytvor(soubor);
        const QString nazev = QFileInfo(soubor).fileName();
        const QString veta =
            "Starý záznam spuštění " + nazev + " odstraněn (testovací běh: systemctl se nevolá)";
        EXPECT_EQ(StaryLaunchAgent::odstran(), veta);
        EXPECT_FALSE(QFileInfo::exists(soubor));
        EXPECT_TRUE(log.nove().contains("Migrace: " + veta + "\n"));
    }
}

// A folder of that name cannot be removed as a file, whoever runs the test.
TEST(StaryLaunchAgent, NejdeOdstranit) {
    const QString soubor = StaryLaunchAgent::soubor();
    // vytvor creates the parent folders of its path, so soubor itself becomes a folder with a file
    // in it.
    vytvor(soubor + "/uvnitr");
    const test::TestovaciLog log;
    const auto veta = StaryLaunchAgent::odstran();
    ASSERT_TRUE(veta);
    EXPECT_TRUE(veta->startsWith("Starý záznam spuštění cz.dilna.kvelo.desktop nejde odstranit ("));
    EXPECT_TRUE(veta->endsWith(")"));
    EXPECT_TRUE(log.nove().contains(
        "Migrace: starý záznam spuštění cz.dilna.kvelo.desktop nejde odstranit: "));
    EXPECT_TRUE(QFileInfo(soubor).isDir());
    QDir(soubor).removeRecursively();
}

}  // namespace
}  // namespace kvelo
