#include "ui/LiIkonyAplikaci.h"

#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Desktop entries in a data folder of the test's own, found by the
// desktop-file id, the window class or the program, letter case aside.
TEST(LiIkonyAplikaci, FindsTheDesktopEntryOfAnIdentifier) {
    const QString data = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("data"));
    const QString aplikace = data + QStringLiteral("/applications");
    QDir().mkpath(aplikace + QStringLiteral("/kde"));
    const QByteArray predtimHome = qgetenv("XDG_DATA_HOME");
    const QByteArray predtimDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", data.toUtf8());
    qputenv("XDG_DATA_DIRS", data.toUtf8());
    const QString obrazek = data + QStringLiteral("/zoom.png");
    QImage ikona(32, 32, QImage::Format_ARGB32);
    ikona.fill(Qt::blue);
    ASSERT_TRUE(ikona.save(obrazek));
    const auto zapis = [&](const QString& soubor, const QByteArray& obsah) {
        test::zapisSoubor(aplikace + QLatin1Char('/') + soubor, obsah);
    };
    zapis(QStringLiteral("us.zoom.xos.desktop"),
          "[Desktop Entry]\nType=Application\nName=Zoom Workplace\nIcon=" + obrazek.toUtf8() +
              "\nExec=/opt/zoom/ZoomLauncher %U\n[Desktop Action New]\nName=Nová schůzka\n");
    zapis(QStringLiteral("kde/org.kde.konversation.desktop"),
          "[Desktop Entry]\nName=Konversation\nExec=konversation\n");
    zapis(QStringLiteral("signal.desktop"),
          "[Desktop "
          "Entry]\nName=Signal\nStartupWMClass=Signal-Desktop\nExec=\"/opt/Signal/signal-desktop\" "
          "--no-sandbox\n");
    zapis(QStringLiteral("poskozena.desktop"), "\xff\xfe[Desktop Entry\nName\n=x\n");

    struct Pripad {
        const char* nazev;
        QString id;
        std::optional<QString> ocekavane;
    };
    const std::vector<Pripad> pripady{
        {"by the file id, another case", QStringLiteral("US.Zoom.XOS"),
         QStringLiteral("Zoom Workplace")},
        {"by the id of a file in a subfolder", QStringLiteral("kde-org.kde.konversation"),
         QStringLiteral("Konversation")},
        {"by the window class", QStringLiteral("signal-desktop"), QStringLiteral("Signal")},
        {"by the program", QStringLiteral("ZoomLauncher"), QStringLiteral("Zoom Workplace")},
        {"unknown", QStringLiteral("com.example.nic"), std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const auto a = LiIkonyAplikaci::aplikace(p.id);
        ASSERT_EQ(a.has_value(), p.ocekavane.has_value());
        if (a) {
            EXPECT_EQ(a->nazev, *p.ocekavane);
        }
    }
    EXPECT_FALSE(LiIkonyAplikaci::ikona(QStringLiteral("us.zoom.xos")).isNull());
    EXPECT_FALSE(LiIkonyAplikaci::aplikace(std::nullopt));
    EXPECT_FALSE(LiIkonyAplikaci::obecna().isNull());

    // Not found is not remembered: an application installed later is found.
    zapis(QStringLiteral("com.example.nic.desktop"), "[Desktop Entry]\nName=Nic\n");
    ASSERT_TRUE(LiIkonyAplikaci::aplikace(QStringLiteral("com.example.nic")));

    // The chooser's list: by name, entries hidden from menus left out.
    zapis(QStringLiteral("org.example.skryta.desktop"),
          "[Desktop Entry]\nName=Skrytá\nNoDisplay=true\n");
    QStringList nabidka;
    for (const LiIkonyAplikaci::Nainstalovana& a : LiIkonyAplikaci::nainstalovane()) {
        nabidka << a.aplikace.nazev + QStringLiteral(" = ") + a.id;
    }
    EXPECT_EQ(nabidka,
              QStringList({"Konversation = kde-org.kde.konversation", "Nic = com.example.nic",
                           "Signal = signal", "Zoom Workplace = us.zoom.xos"}));
    for (const auto& [promenna, hodnota] :
         {std::pair{"XDG_DATA_HOME", predtimHome}, std::pair{"XDG_DATA_DIRS", predtimDirs}}) {
        if (hodnota.isEmpty()) {
            qunsetenv(promenna);
        } else {
            qputenv(promenna, hodnota);
        }
    }
    // The entries found here stay remembered by identifier: a later test
    // would see this folder's names.
    LiIkonyAplikaci::nastavDalsiJmena({});
}

}  // namespace
}  // namespace kvelo
