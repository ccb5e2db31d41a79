#include "Cekani.h"
#include "KonecProcesu.h"
#include "ProstrediAplikace.h"
#include "SoukromaSbernice.h"
#include "SoukromyXServer.h"
#include "SoukromyZvukovyServer.h"
#include "TestovaciDomov.h"
#include "TestovaciServerOznameni.h"
#include "TestovaciSledovacListy.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace kvelo {
namespace {

using test::dockej;

// An X server with a window that has the keyboard focus, as a call
// application would, and every folder of the program under test redirected
// into the test's own.
class PlochaSOknem {
public:
    PlochaSOknem() : sledovac(sbernice), oznameni(sbernice) {}
    ~PlochaSOknem() {
        okno_.kill();
        okno_.waitForFinished();
    }

    bool pripravena() const {
        return sbernice.bezi() && sledovac.bezi() && oznameni.bezi() && x.bezi();
    }
    std::string chyba() const {
        return (sbernice.chyba() + sledovac.chyba() + oznameni.chyba() + x.chyba()).toStdString();
    }

    QProcessEnvironment prostredi(const QString& nazev) {
        const QString koren = test::TestovaciDomov::aktualni().novaSlozka(nazev);
        podpora = koren + QStringLiteral("/podpora");
        QProcessEnvironment p = test::prostrediAplikace(x.prostredi(sbernice.prostredi()), koren,
                                                        QStringLiteral("test-panely"));
        p.insert(QStringLiteral("KVELO_TEST_VOLNO_MB"), QStringLiteral("100000"));
        return p;
    }

    // Opens a window of another program and gives it the focus; the
    // focused window's id, or none.
    std::optional<QByteArray> oknoSFokusem() {
        okno_.setProcessEnvironment(x.prostredi(QProcessEnvironment::systemEnvironment()));
        okno_.start(QStringLiteral("xmessage"),
                    {QStringLiteral("-name"), QStringLiteral("hovor"), QStringLiteral("Hovor")});
        if (!okno_.waitForStarted()) {
            return std::nullopt;
        }
        const auto id = x.spust(
            QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--classname"), QStringLiteral("hovor")});
        if (!id || id->trimmed().isEmpty()) {
            return std::nullopt;
        }
        const QByteArray prvni = id->trimmed().split('\n').first();
        x.spust(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                            QString::fromLatin1(prvni)});
        return fokus();
    }

    std::optional<QByteArray> fokus() const {
        const auto f = x.spust(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
        return f ? std::optional(f->trimmed()) : std::nullopt;
    }

    // The visible window named exactly `nazev` and its place on screen,
    // once it stands still (the panel slides into place).
    std::optional<QRect> okno(const QString& nazev) const {
        std::optional<QRect> posledni;
        for (int i = 0; i < 20; ++i) {
            const std::optional<QRect> r = x.okno(nazev);
            if (!r) {
                return std::nullopt;
            }
            if (posledni == r) {
                return r;
            }
            posledni = r;
            QThread::msleep(100);
        }
        return posledni;
    }

    bool viditelne(const QString& nazev) const { return okno(nazev).has_value(); }

    // A screenshot of the window's rectangle on screen, into KVELO_NAHLEDY when it names a
    // folder, else into the test's own.
    QImage snimek(const QRect& okno, const QString& nazev) const {
        // The shadow may reach past the screen's edge; the grab may not.
        const QRect obdelnik = okno.intersected(QRect(0, 0, 1 << 15, 1 << 15));
        const QString slozka =
            test::slozkaNahledu(test::TestovaciDomov::aktualni().novaSlozka(nazev));
        const QString soubor = slozka + QLatin1Char('/') + nazev + QStringLiteral(".png");
        QProcess ffmpeg;
        ffmpeg.start(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
             QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-video_size"),
             QStringLiteral("%1x%2").arg(obdelnik.width()).arg(obdelnik.height()),
             QStringLiteral("-i"),
             x.displej() + QStringLiteral("+%1,%2").arg(obdelnik.x()).arg(obdelnik.y()),
             QStringLiteral("-frames:v"), QStringLiteral("1"), soubor});
        ffmpeg.waitForFinished(30000);
        const QImage obraz(soubor);
        EXPECT_FALSE(obraz.isNull())
            << "x11grab " << obdelnik.x() << ',' << obdelnik.y() << ' ' << obdelnik.width() << 'x'
            << obdelnik.height() << ": " << ffmpeg.readAllStandardError().data();
        return obraz;
    }

    void klikni(QPoint misto) const {
        x.spust(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(misto.x()),
                 QString::number(misto.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    QByteArray log() const { return test::prectiSoubor(podpora + QStringLiteral("/kvelo.log")); }

    test::SoukromaSbernice sbernice;
    test::TestovaciSledovacListy sledovac;
    test::TestovaciServerOznameni oznameni;
    test::SoukromyXServer x;
    QString podpora;

private:
    QProcess okno_;
};

// The card inside a panel's window: the window is larger by its shadow.
constexpr int stin = 10;

// A process that opens the microphone as a call application makes the
// offer come up without taking the focus from the window that has it;
// "Nahrát" in it starts the recording.
TEST(PanelyVListe, NabidkaHovoruPrichaziBezFokusuANahraje) {
    test::SoukromyZvukovyServer zvuk(test::SoukromyZvukovyServer::Druh::pulseaudio);
    KVELO_VYZADUJ_SERVER(zvuk);
    PlochaSOknem plocha;
    ASSERT_TRUE(plocha.pripravena()) << plocha.chyba();
    const auto fokus = plocha.oknoSFokusem();
    ASSERT_TRUE(fokus && !fokus->isEmpty());

    QProcess app;
    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("nabidka"));
    prostredi.insert(QStringLiteral("PULSE_SERVER"), zvuk.adresa());
    app.setProcessEnvironment(prostredi);
    app.start(QStringLiteral(KVELO_PROGRAM), {});
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(dockej([&] { return plocha.log().contains("Kvelo spuštěno ("); }))
        << plocha.log().data();

    const QString zoom = QStringLiteral("application.id=us.zoom.xos");
    ASSERT_TRUE(zvuk.nahravej(QStringLiteral("kvelo_mik"), zoom));
    ASSERT_TRUE(zvuk.prehravej(zoom));
    const QString nazev = QStringLiteral("Nabídka nahrávání");
    ASSERT_TRUE(dockej([&] { return plocha.viditelne(nazev); })) << plocha.log().data();
    const auto okno = plocha.okno(nazev);
    ASSERT_TRUE(okno);
    EXPECT_EQ(plocha.fokus(), fokus);
    const QImage snimek = plocha.snimek(*okno, QStringLiteral("nabidka-ve-xvfb"));
    ASSERT_FALSE(snimek.isNull());
    // The card is painted: its middle is not the black of the empty screen.
    EXPECT_GT(snimek.pixelColor(snimek.width() / 2, stin + 4).lightness(), 100);

    // "Nahrát" is the first button of the card's last row.
    const QRect karta = okno->adjusted(stin, stin, -stin, -stin);
    plocha.klikni({karta.left() + 14 + 20, karta.bottom() - 12 - 14});
    EXPECT_TRUE(dockej([&] { return plocha.log().contains("Nahrávání začalo: "); }))
        << plocha.log().data();
    EXPECT_TRUE(dockej([&] { return !plocha.viditelne(nazev); }));
    EXPECT_EQ(plocha.fokus(), fokus);

    test::posliSignal(app, SIGTERM);
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().data();
}

// The offer takes the keyboard once the user clicks it: Escape then declines
// it and Return records, as the buttons do; when it goes, the call's window
// has the keyboard again.
TEST(PanelyVListe, NabidkaPoKliknutiBereEscapeAReturn) {
    struct Pripad {
        const char* klavesa;
        bool nahrava;
    };
    for (const Pripad& p : {Pripad{"Escape", false}, Pripad{"Return", true}}) {
        SCOPED_TRACE(p.klavesa);
        test::SoukromyZvukovyServer zvuk(test::SoukromyZvukovyServer::Druh::pulseaudio);
        KVELO_VYZADUJ_SERVER(zvuk);
        PlochaSOknem plocha;
        ASSERT_TRUE(plocha.pripravena()) << plocha.chyba();
        const auto fokus = plocha.oknoSFokusem();
        ASSERT_TRUE(fokus && !fokus->isEmpty());

        QProcess app;
        QProcessEnvironment prostredi =
            plocha.prostredi(QStringLiteral("nabidka-klavesy-") + QString::fromLatin1(p.klavesa));
        prostredi.insert(QStringLiteral("PULSE_SERVER"), zvuk.adresa());
        app.setProcessEnvironment(prostredi);
        app.start(QStringLiteral(KVELO_PROGRAM), {});
        ASSERT_TRUE(app.waitForStarted());
        ASSERT_TRUE(dockej([&] { return plocha.log().contains("Kvelo spuštěno ("); }))
            << plocha.log().data();
        const QString zoom = QStringLiteral("application.id=us.zoom.xos");
        ASSERT_TRUE(zvuk.nahravej(QStringLiteral("kvelo_mik"), zoom));
        ASSERT_TRUE(zvuk.prehravej(zoom));
        const QString nazev = QStringLiteral("Nabídka nahrávání");
        ASSERT_TRUE(dockej([&] { return plocha.viditelne(nazev); })) << plocha.log().data();
        const auto okno = plocha.okno(nazev);
        ASSERT_TRUE(okno);
        EXPECT_EQ(plocha.fokus(), fokus);

        // The call's description, right of the application's icon.
        const QRect karta = okno->adjusted(stin, stin, -stin, -stin);
        plocha.klikni({karta.left() + karta.width() / 2, karta.top() + 24});
        ASSERT_TRUE(dockej([&] { return plocha.fokus() != fokus; }))
            << "the click left the keyboard with the call";
        ASSERT_TRUE(plocha.x
                        .spust(QStringLiteral("xdotool"),
                               {QStringLiteral("key"), QString::fromLatin1(p.klavesa)})
                        .has_value());
        EXPECT_TRUE(dockej([&] { return !plocha.viditelne(nazev); })) << plocha.log().data();
        if (p.nahrava) {
            EXPECT_TRUE(dockej([&] { return plocha.log().contains("Nahrávání začalo: "); }))
                << plocha.log().data();
        } else {
            EXPECT_FALSE(plocha.log().contains("Nahrávání začalo: ")) << plocha.log().data();
        }
        EXPECT_TRUE(dockej([&] { return plocha.fokus() == fokus; }));

        test::posliSignal(app, SIGTERM);
        ASSERT_TRUE(app.waitForFinished(30000));
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().data();
    }
}

// The question of a running recording comes up the same way, and its
// "Nahrávat dál" answers the state object.
TEST(PanelyVListe, DotazPrichaziBezFokusu) {
    PlochaSOknem plocha;
    ASSERT_TRUE(plocha.pripravena()) << plocha.chyba();
    const auto fokus = plocha.oknoSFokusem();
    ASSERT_TRUE(fokus && !fokus->isEmpty());

    QProcess program;
    program.setProcessEnvironment(plocha.prostredi(QStringLiteral("dotaz")));
    program.start(QStringLiteral(KVELO_TEST_DOTAZ), {});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray vystup;
    const auto precti = [&] {
        program.waitForReadyRead(10);
        vystup += program.readAllStandardOutput();
        return vystup;
    };
    ASSERT_TRUE(dockej([&] { return precti().contains("pripraven"); }))
        << program.readAllStandardError().data();
    const QString nazev = QStringLiteral("Kvelo: Schůzka asi skončila");
    ASSERT_TRUE(dockej([&] { return plocha.viditelne(nazev); }));
    const auto okno = plocha.okno(nazev);
    ASSERT_TRUE(okno);
    EXPECT_EQ(plocha.fokus(), fokus);
    EXPECT_FALSE(plocha.snimek(*okno, QStringLiteral("dotaz-ve-xvfb")).isNull());

    const QRect karta = okno->adjusted(stin, stin, -stin, -stin);
    plocha.klikni({karta.left() + 12 + 30, karta.bottom() - 12 - 14});
    EXPECT_TRUE(dockej([&] { return precti().contains("zavreno"); }))
        << program.readAllStandardError().data();
    EXPECT_TRUE(dockej([&] { return !plocha.viditelne(nazev); }));
    EXPECT_EQ(plocha.fokus(), fokus);
    program.kill();
    program.waitForFinished();
}

}  // namespace
}  // namespace kvelo
