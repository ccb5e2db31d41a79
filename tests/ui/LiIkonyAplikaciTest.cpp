#include "ui/LiIkonyAplikaci.h"

#include "Cekani.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <thread>

namespace kvelo {
namespace {

// An applications folder of the test's own as the only one the desktop
// has, and the lookup's index forgotten at both ends, so that no test sees
// another's entries.
class SlozkaAplikaci {
public:
    SlozkaAplikaci()
        : data_(test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("data"))),
          predtimHome_(qgetenv("XDG_DATA_HOME")),
          predtimDirs_(qgetenv("XDG_DATA_DIRS")) {
        QDir().mkpath(aplikace());
        qputenv("XDG_DATA_HOME", data_.toUtf8());
        qputenv("XDG_DATA_DIRS", data_.toUtf8());
        LiIkonyAplikaci::nastavDalsiJmena({});
    }
    ~SlozkaAplikaci() {
        for (const auto& [promenna, hodnota] :
             {std::pair{"XDG_DATA_HOME", predtimHome_}, std::pair{"XDG_DATA_DIRS", predtimDirs_}}) {
            if (hodnota.isEmpty()) {
                qunsetenv(promenna);
            } else {
                qputenv(promenna, hodnota);
            }
        }
        LiIkonyAplikaci::nastavDalsiJmena({});
    }

    const QString& data() const { return data_; }
    QString aplikace() const { return data_ + QStringLiteral("/applications"); }
    void zapis(const QString& soubor, const QByteArray& obsah) const {
        test::zapisSoubor(aplikace() + QLatin1Char('/') + soubor, obsah);
    }
    // Forgets any index begun before the entries were written (a view left
    // open may have asked meanwhile), asks once, which starts a new one,
    // and waits until it is there.
    static bool dockejNaIndex() {
        LiIkonyAplikaci::nastavDalsiJmena({});
        LiIkonyAplikaci::aplikace(QStringLiteral("cokoli"));
        return test::dockejSUdalostmi([] { return LiIkonyAplikaci::pripraveno(); });
    }

private:
    QString data_;
    QByteArray predtimHome_;
    QByteArray predtimDirs_;
};

// Desktop entries found by the desktop-file id, the window class or the
// program, letter case aside; an entry installed later is found too.
TEST(LiIkonyAplikaci, FindsTheDesktopEntryOfAnIdentifier) {
    const SlozkaAplikaci slozka;
    QDir().mkpath(slozka.aplikace() + QStringLiteral("/kde"));
    const QString obrazek = slozka.data() + QStringLiteral("/zoom.png");
    QImage ikona(32, 32, QImage::Format_ARGB32);
    ikona.fill(Qt::blue);
    ASSERT_TRUE(ikona.save(obrazek));
    slozka.zapis(
        QStringLiteral("us.zoom.xos.desktop"),
        "[Desktop Entry]\nType=Application\nName=Zoom Workplace\nIcon=" + obrazek.toUtf8() +
            "\nExec=/opt/zoom/ZoomLauncher %U\n[Desktop Action New]\nName=Nová schůzka\n");
    slozka.zapis(QStringLiteral("kde/org.kde.konversation.desktop"),
                 "[Desktop Entry]\nName=Konversation\nExec=konversation\n");
    slozka.zapis(QStringLiteral("signal.desktop"),
                 "[Desktop Entry]\nName=Signal\nStartupWMClass=Signal-Desktop\n"
                 "Exec=\"/opt/Signal/signal-desktop\" --no-sandbox\n");
    slozka.zapis(QStringLiteral("poskozena.desktop"), "\xff\xfe[Desktop Entry\nName\n=x\n");
    ASSERT_TRUE(SlozkaAplikaci::dockejNaIndex());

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

    // Not found is answered from the index, which follows the folder: an
    // application installed later is found.
    slozka.zapis(QStringLiteral("org.example.skryta.desktop"),
                 "[Desktop Entry]\nName=Skrytá\nNoDisplay=true\n");
    slozka.zapis(QStringLiteral("com.example.nic.desktop"), "[Desktop Entry]\nName=Nic\n");
    EXPECT_TRUE(test::dockejSUdalostmi(
        [] { return LiIkonyAplikaci::aplikace(QStringLiteral("com.example.nic")).has_value(); }));

    // The chooser's list: by name, entries hidden from menus left out.
    QStringList nabidka;
    for (const LiIkonyAplikaci::Nainstalovana& a : LiIkonyAplikaci::nainstalovane()) {
        nabidka << a.aplikace.nazev + QStringLiteral(" = ") + a.id;
    }
    EXPECT_EQ(nabidka,
              QStringList({"Konversation = kde-org.kde.konversation", "Nic = com.example.nic",
                           "Signal = signal", "Zoom Workplace = us.zoom.xos"}));
}

// A pipe put where an entry or its icon was expected, directly or through a
// link, never holds a lookup: the windows that ask must not freeze for a
// writer that never comes. A watchdog lets go of whatever opened a pipe,
// so that a lookup that does fails instead of hanging.
TEST(LiIkonyAplikaci, APipeAmongTheEntriesHoldsNothing) {
    const SlozkaAplikaci slozka;
    const QString roura = slozka.aplikace() + QStringLiteral("/roura.desktop");
    const QString rouraVedle = slozka.data() + QStringLiteral("/roura");
    for (const QString& r : {roura, rouraVedle}) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(r).constData(), 0600), 0);
    }
    ASSERT_TRUE(QFile::link(rouraVedle, slozka.aplikace() + QStringLiteral("/odkaz.desktop")));
    slozka.zapis(QStringLiteral("us.zoom.xos.desktop"), "[Desktop Entry]\nName=Zoom\n");
    slozka.zapis(QStringLiteral("ikona.desktop"),
                 "[Desktop Entry]\nName=Ikona\nIcon=" + rouraVedle.toUtf8() + '\n');

    std::atomic<bool> konec{false};
    std::atomic<bool> otevreno{false};
    std::thread hlidac([&] {
        // Opening a pipe for writing without waiting succeeds only while
        // something has it open for reading, and releases a reader that
        // waits in its open.
        while (!konec) {
            for (const QString& r : {roura, rouraVedle}) {
                const int fd = ::open(QFile::encodeName(r).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    otevreno = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // Not yet known while the index is built; none of the lookups waits.
    LiIkonyAplikaci::nastavDalsiJmena({});
    const bool hned = LiIkonyAplikaci::aplikace(QStringLiteral("com.example.nic")).has_value();
    const bool index = test::dockejSUdalostmi([] { return LiIkonyAplikaci::pripraveno(); });
    const auto zoom = LiIkonyAplikaci::aplikace(QStringLiteral("us.zoom.xos"));
    const auto ikona = LiIkonyAplikaci::aplikace(QStringLiteral("ikona"));
    const bool rouraZnama = LiIkonyAplikaci::aplikace(QStringLiteral("roura")).has_value() ||
                            LiIkonyAplikaci::aplikace(QStringLiteral("odkaz")).has_value();
    konec = true;
    hlidac.join();

    EXPECT_FALSE(otevreno) << "a pipe was opened";
    EXPECT_FALSE(hned);
    ASSERT_TRUE(index);
    EXPECT_TRUE(zoom);
    EXPECT_FALSE(rouraZnama);
    ASSERT_TRUE(ikona);
    EXPECT_TRUE(ikona->ikona.isNull()) << "a pipe is no icon";
}

// What an entry says reaches rows, buttons' accessible names and menus:
// control and direction characters of its name are gone, and an entry far
// larger than any real one is no application. An icon that cannot be
// shown (a device, a picture of absurd size, no picture, a missing file)
// is no icon, so the views draw the generic one.
TEST(LiIkonyAplikaci, AHostileEntryNeitherActsNorShowsWhatCannotBeShown) {
    const SlozkaAplikaci slozka;
    slozka.zapis(QStringLiteral("zly.desktop"),
                 "[Desktop Entry]\nName=Zoom \x1b[31mRED\x1b[0m \u202E"
                 "evil\u200B\n");
    slozka.zapis(QStringLiteral("velky.desktop"),
                 "[Desktop Entry]\nName=Velký" + QByteArray(1024 * 1024, 'x') + '\n');
    const QString obri = slozka.data() + QStringLiteral("/obri.ppm");
    test::zapisSoubor(obri, "P6\n30000 30000\n255\n" + QByteArray(64, '\0'));
    const QString neobrazek = slozka.data() + QStringLiteral("/neobrazek.png");
    test::zapisSoubor(neobrazek, "to není obrázek");
    struct Pripad {
        const char* id;
        QByteArray ikona;
    };
    const std::vector<Pripad> ikony{
        {"zarizeni", "/dev/zero"},
        {"obri", obri.toUtf8()},
        {"neobrazek", neobrazek.toUtf8()},
        {"chybi", (slozka.data() + QStringLiteral("/chybi.png")).toUtf8()},
    };
    for (const Pripad& p : ikony) {
        slozka.zapis(QString::fromUtf8(p.id) + QStringLiteral(".desktop"),
                     "[Desktop Entry]\nName=" + QByteArray(p.id) + "\nIcon=" + p.ikona + '\n');
    }
    ASSERT_TRUE(SlozkaAplikaci::dockejNaIndex());

    const auto zly = LiIkonyAplikaci::aplikace(QStringLiteral("zly"));
    ASSERT_TRUE(zly);
    EXPECT_EQ(zly->nazev, QStringLiteral("Zoom [31mRED [0m evil"));
    EXPECT_FALSE(LiIkonyAplikaci::aplikace(QStringLiteral("velky")));
    for (const Pripad& p : ikony) {
        SCOPED_TRACE(p.id);
        const auto a = LiIkonyAplikaci::aplikace(QString::fromUtf8(p.id));
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->ikona.isNull());
    }
}

}  // namespace
}  // namespace kvelo
