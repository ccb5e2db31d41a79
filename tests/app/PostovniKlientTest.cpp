/*
 * Checks that PostovniKlient::umiPrilohu() follows the default mailto handler set up through the
 * XDG folders. Each case gets a new folder, points the XDG variables into it and writes there the
 * settings and desktop entry of one client. The variables go back when the case ends, so the next
 * case and later tests find the environment as it was.
 */
#include "TestovaciDomov.h"
#include "platform/plocha/PostovniKlient.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Returns void because ASSERT_TRUE leaves with a bare return: a failed open ends only this helper,
// and the calling test goes on.
void zapis(const QString& cesta, const QByteArray& obsah) {
    QDir().mkpath(cesta.section(u'/', 0, -2));
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(obsah);
}

// Sets an environment variable for the test's span and puts it back.
class Promenna {
public:
    Promenna(const char* nazev, const QString& hodnota)
        : nazev_(nazev), puvodni_(qgetenv(nazev)), byla_(qEnvironmentVariableIsSet(nazev)) {
        qputenv(nazev, hodnota.toUtf8());
    }
    ~Promenna() {
        if (byla_) {
            qputenv(nazev_, puvodni_);
        } else {
            qunsetenv(nazev_);
        }
    }
    Promenna(const Promenna&) = delete;
    Promenna& operator=(const Promenna&) = delete;

private:
    const char* nazev_;
    QByteArray puvodni_;
    // Tells an unset variable from one set to an empty string, since qgetenv gives an empty array
    // for both.
    bool byla_;
};

// The zip goes with the message only to a default mail client that
// xdg-email gives an attachment to; any other, or none, gets the link.
TEST(PostovniKlient, PrilohuBereJenZnamyKlient) {
    const struct {
        const char* klient;
        bool umi;
    } pripady[] = {
        {nullptr, false},
        {"thunderbird.desktop", true},
        {"org.gnome.Evolution.desktop", true},
        {"org.kde.kmail2.desktop", true},
        {"webova-posta.desktop", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.klient ? p.klient : "žádný");
        const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("posta"));
        const Promenna konfigurace("XDG_CONFIG_HOME", koren + QStringLiteral("/config"));
        const Promenna data("XDG_DATA_HOME", koren + QStringLiteral("/data"));
        const Promenna systemova("XDG_DATA_DIRS", koren + QStringLiteral("/system"));
        QDir().mkpath(koren + QStringLiteral("/config"));
        if (p.klient != nullptr) {
            const QByteArray klient(p.klient);
            zapis(koren + QStringLiteral("/config/mimeapps.list"),
                  "[Default Applications]\nx-scheme-handler/mailto=" + klient + "\n");
            // Every named client gets the same entry, so webova-posta.desktop handles mailto as
            // well and only its name can make the answer false.
            zapis(koren + QStringLiteral("/data/applications/") + QString::fromUtf8(klient),
                  "[Desktop Entry]\nType=Application\nName=Posta\nExec=posta %u\n"
                  "MimeType=x-scheme-handler/mailto;\n");
        }
        EXPECT_EQ(PostovniKlient::umiPrilohu(), p.umi);
    }
}

}  // namespace
}  // namespace kvelo
