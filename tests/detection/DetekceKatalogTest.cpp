/*
 * Checks how a process is matched to an application of the catalogue, by identifier, by path or
 * through its responsible process, and how Linux names are brought to the same identifiers. The
 * lookups give an optional application; id reduces it to its identifier, so that a table row can
 * be compared in one step and a null pointer in the row stands for no match. The Linux tests build
 * on the catalogue: DetekceLinux yields an identifier, and najdi and the tab functions take it
 * from there.
 */
#include "detection/DetekceKatalog.h"
#include "detection/DetekceLinux.h"

#include <QSet>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using namespace DetekceKatalog;

std::optional<QString> id(const std::optional<DetekceAplikace>& a) {
    return a ? std::optional(a->bundleID) : std::nullopt;
}

TEST(DetekceKatalog, KazdyRadekNajdeSebeVLibovolnychPismenech) {
    // Fixes the size of the catalogue, so adding or removing an application means changing this
    // number too.
    ASSERT_EQ(aplikace().size(), 23u);
    for (const DetekceAplikace& a : aplikace()) {
        SCOPED_TRACE(a.bundleID.toStdString());
        EXPECT_EQ(id(najdi(a.bundleID)), a.bundleID);
        // The lookup ignores case but returns the catalogue's own spelling, so callers can compare
        // the result exactly.
        EXPECT_EQ(id(najdi(a.bundleID.toUpper())), a.bundleID);
        EXPECT_EQ(id(normalizuj({.pid = 10, .bundleID = a.bundleID})), a.bundleID);
    }
}

TEST(DetekceKatalog, NajdiPodlePrefixuSTeckou) {
    // A prefix matches only if the identifier ends there or goes on with a dot. That is why
    // com.google.Chrome.helper is Chrome and com.google.Chromebook is nothing. Identifiers that do
    // not extend a row this way, such as com.hnc.DiscordCanary or org.mozilla.plugincontainer,
    // still have to lead to their application.
    const struct {
        const char* identifikator;
        const char* ocekavano;
    } pripady[] = {
        {"com.google.Chrome.helper", "com.google.Chrome"},
        {"com.google.Chrome.helper.renderer", "com.google.Chrome"},
        {"company.thebrowser.browser.helper", "company.thebrowser.Browser"},
        {"com.microsoft.edgemac.helper", "com.microsoft.edgemac"},
        {"com.apple.Safari.WebApp.X", "com.apple.Safari"},
        {"com.google.Chrome.app.kjgfgldnnfoeklkmfkjfagphfepbbdan", "com.google.Chrome"},
        {"com.microsoft.teams", "com.microsoft.teams2"},
        {"com.microsoft.teams2.helper", "com.microsoft.teams2"},
        {"com.apple.avconferenced", "com.apple.FaceTime"},
        {"org.mozilla.plugincontainer", "org.mozilla.firefox"},
        {"us.zoom.ZoomClips", "us.zoom.xos"},
        {"com.hnc.DiscordCanary", "com.hnc.Discord"},
        {"com.google.GoogleUpdater", nullptr},
        {"org.chromium.Chromium", "org.chromium.Chromium"},
        {"org.chromium.Chromium.helper", "org.chromium.Chromium"},
        {"org.gnome.Epiphany", nullptr},
        {"com.google.Chromebook", nullptr},
        {"", nullptr},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.identifikator);
        EXPECT_EQ(id(najdi(QString::fromUtf8(p.identifikator))),
                  p.ocekavano ? std::optional(QString::fromUtf8(p.ocekavano)) : std::nullopt);
    }
}

TEST(DetekceKatalog, ZadnePrefixySeNeopakuji) {
    // Holds the catalogue's identifiers first and then takes in the aliases one by one, so an
    // alias is checked against the applications and against the aliases before it. Lower case is
    // used because the lookup ignores case, and a repeated prefix would let two entries claim one
    // identifier.
    QSet<QString> prefixy;
    for (const DetekceAplikace& a : aplikace()) {
        prefixy.insert(a.bundleID.toLower());
    }
    for (const Alias& a : aliasy()) {
        EXPECT_FALSE(prefixy.contains(QString::fromUtf8(a.prefix).toLower())) << a.prefix;
        prefixy.insert(QString::fromUtf8(a.prefix).toLower());
    }
}

// A process of the system's shared web content tells nothing by its own
// identifier; its path or its responsible process decide.
TEST(DetekceKatalog, NormalizujASurovyIdentifikator) {
    const QString gpu = QStringLiteral("com.apple.WebKit.GPU");
    // Two results are checked for one process. The application comes from the path or the
    // responsible process; with neither, the shared WebKit process falls to Safari, while a
    // responsible process outside the catalogue gives none. The raw identifier shows the source:
    // the path's identifier alone, or the responsible one with the process's own in brackets.
    // Without any identifier it falls back to the short name and then to the pid, as in "pid 7". A
    // process responsible for itself counts as having no responsible process.
    const struct {
        const char* popis;
        DetekceProces proces;
        const char* aplikace;
        const char* surovy;
    } pripady[] = {
        {"generický s cestou Chrome",
         {.pid = 5, .bundleID = gpu, .aplikaceZCesty = "com.google.Chrome"},
         "com.google.Chrome",
         "com.google.Chrome"},
        {"generický s odpovědným Chrome",
         {.pid = 5, .bundleID = gpu, .odpovednyPID = 4, .odpovednyBundleID = "com.google.Chrome"},
         "com.google.Chrome",
         "com.google.Chrome (com.apple.WebKit.GPU)"},
        {"generický bez vlastníka slouží Safari",
         {.pid = 5, .bundleID = gpu},
         "com.apple.Safari",
         "com.apple.WebKit.GPU"},
        {"generický s cizím odpovědným",
         {.pid = 5, .bundleID = gpu, .odpovednyPID = 4, .odpovednyBundleID = "org.example.App"},
         nullptr,
         "org.example.App (com.apple.WebKit.GPU)"},
        {"odpovědný Safari",
         {.pid = 5, .bundleID = gpu, .odpovednyPID = 4, .odpovednyBundleID = "com.apple.Safari"},
         "com.apple.Safari",
         "com.apple.Safari (com.apple.WebKit.GPU)"},
        {"prázdný s krátkým jménem", {.pid = 7, .jmeno = "parecord"}, nullptr, "parecord"},
        {"prázdný bez jména", {.pid = 7}, nullptr, "pid 7"},
        {"prázdný, odpovědný za sebe",
         {.pid = 7, .odpovednyPID = 7, .odpovednyBundleID = "org.example.App", .jmeno = "x"},
         nullptr,
         "x"},
        {"cizí identifikátor",
         {.pid = 7, .bundleID = "org.example.Tool"},
         nullptr,
         "org.example.Tool"},
        {"cesta aplikace mimo katalog",
         {.pid = 7, .aplikaceZCesty = "org.example.Tool"},
         nullptr,
         "org.example.Tool"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        EXPECT_EQ(id(normalizuj(p.proces)),
                  p.aplikace ? std::optional(QString::fromUtf8(p.aplikace)) : std::nullopt);
        EXPECT_EQ(surovyIdentifikator(p.proces), QString::fromUtf8(p.surovy));
    }
}

TEST(DetekceKatalog, HlavniPIDJeOdpovednyJenTeZeSteAplikace) {
    const DetekceAplikace chrome = *najdi(QStringLiteral("com.google.Chrome"));
    // The responsible pid 10 replaces the helper's own 20 only because both identifiers lead to
    // Chrome.
    const DetekceProces pomocnik{.pid = 20,
                                 .bundleID = "com.google.Chrome.helper",
                                 .odpovednyPID = 10,
                                 .odpovednyBundleID = "com.google.Chrome"};
    EXPECT_EQ(hlavniPID(pomocnik, chrome), 10);
    // With another application's identifier, or with none at all, the responsible pid is still set
    // to 10 but must not be used. Otherwise a helper would be tracked under a process that is not
    // its application's.
    DetekceProces cizi = pomocnik;
    cizi.odpovednyBundleID = QStringLiteral("us.zoom.xos");
    EXPECT_EQ(hlavniPID(cizi, chrome), 20);
    cizi.odpovednyBundleID.reset();
    EXPECT_EQ(hlavniPID(cizi, chrome), 20);
}

TEST(DetekceLinux, IdentityAplikaciNaLinuxu) {
    // The file name alone does not always decide. A file called chrome is Google Chrome under
    // /opt/google/chrome but Chromium inside the chromium snap, so the directories count as well.
    // For firefox the name is enough, even in a home directory.
    const struct {
        const char* cesta;
        const char* aplikace;
    } cesty[] = {
        {"/opt/google/chrome/chrome", "com.google.Chrome"},
        {"/usr/lib/firefox-esr/firefox-esr", "org.mozilla.firefox"},
        {"/home/u/bin/firefox", "org.mozilla.firefox"},
        {"/opt/zoom/ZoomWebviewHost", "us.zoom.xos"},
        {"/usr/bin/teams-for-linux", "com.microsoft.teams2"},
        {"/usr/bin/pacat", nullptr},
        {"/usr/bin/chromium", "org.chromium.Chromium"},
        {"/usr/lib/chromium/chromium", "org.chromium.Chromium"},
        {"/usr/lib/chromium-browser/chromium-browser", "org.chromium.Chromium"},
        {"/snap/chromium/2975/usr/lib/chromium-browser/chrome", "org.chromium.Chromium"},
        {"/usr/bin/epiphany", nullptr},
    };
    for (const auto& c : cesty) {
        SCOPED_TRACE(c.cesta);
        EXPECT_EQ(DetekceLinux::zCesty(QString::fromUtf8(c.cesta)),
                  c.aplikace ? std::optional(QString::fromUtf8(c.aplikace)) : std::nullopt);
    }
    // A Linux identifier that differs is translated, one that already equals the catalogue's
    // stays, and an unknown one comes back unchanged instead of being lost, so it can still be
    // reported.
    EXPECT_EQ(DetekceLinux::identifikator(QStringLiteral("us.zoom.Zoom")), "us.zoom.xos");
    EXPECT_EQ(DetekceLinux::identifikator(QStringLiteral("org.mozilla.firefox")),
              "org.mozilla.firefox");
    EXPECT_EQ(DetekceLinux::identifikator(QStringLiteral("org.example.Tool")), "org.example.Tool");
}

// Chromium, as its distributions install it, is a Chromium-family browser
// whose tabs are read from its own profiles, as its siblings' are.
TEST(DetekceLinux, ChromiumJeProhlizecRodinyChromium) {
    // The same browser goes by different names depending on how it was installed; they all have to
    // end in one identifier, or its calls and tabs would be looked up under separate applications.
    for (const char* linuxId :
         {"chromium", "chromium-browser", "chromium_chromium", "org.chromium.Chromium"}) {
        SCOPED_TRACE(linuxId);
        EXPECT_EQ(DetekceLinux::identifikator(QString::fromUtf8(linuxId)), "org.chromium.Chromium");
    }
    const std::optional<DetekceAplikace> chromium = najdi(QStringLiteral("org.chromium.Chromium"));
    // Stops the test here if the entry is missing, because the lines below dereference the
    // optional.
    ASSERT_TRUE(chromium);
    EXPECT_TRUE(chromium->prohlizec);
    EXPECT_TRUE(chromium->chromium);
    EXPECT_EQ(chromium->skript, DetekceSkript::chromium);
    EXPECT_EQ(chromium->vCem, QStringLiteral("v Chromiu"));
    EXPECT_EQ(DetekceLinux::karty(chromium->bundleID), DetekceLinux::Karty::chromium);
    // The home directory is passed in, so the result does not depend on the machine running the
    // test. The list is compared with its order: the ordinary configuration folder, then the
    // Flatpak one, then the snap one.
    EXPECT_EQ(DetekceLinux::slozkyProfilu(chromium->bundleID, QStringLiteral("/home/u")),
              (QStringList{QStringLiteral("/home/u/.config/chromium"),
                           QStringLiteral("/home/u/.var/app/org.chromium.Chromium/config/chromium"),
                           QStringLiteral("/home/u/snap/chromium/common/chromium")}));
}

}  // namespace
}  // namespace kvelo
