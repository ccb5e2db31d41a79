#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"

#include "CekajiciZmena.h"
#include "Cekani.h"
#include "NahradniWhisper.h"
#include "SoukromyZvukovyServer.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "UklidStavu.h"
#include "ZaznamOken.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUpozorneni.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Nastaveni.h"
#include "pipeline/ZpBeh.h"
#include "platform/zvuk/ZvukovySystem.h"
#include "processing/Zpracovani.h"
#include "recorder/DotazNahravani.h"
#include "store/Prepis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace kvelo {
namespace {

using test::SoukromyZvukovyServer;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The system's clocks, moved forward by what the test skips: the call runs
// in real time, the five minutes after it do not.
class PreskakujiciHodiny final : public ZdrojCasu {
public:
    QDateTime ted() const override {
        return Hodiny::systemove().ted().addMSecs(static_cast<qint64>(posun_.load() * 1000));
    }
    double monotonni() const override { return Hodiny::systemove().monotonni() + posun_.load(); }
    double vcetneSpanku() const override {
        return Hodiny::systemove().vcetneSpanku() + posun_.load();
    }
    double nejdelsiCekani(double sekundy) const override { return std::min(sekundy, 0.01); }

    void preskoc(double sekundy) { posun_ = posun_.load() + sekundy; }

private:
    std::atomic<double> posun_{0};
    Hodiny::Nahrada nahrada_{*this};
};

// What the substitute recogniser answers: one sentence per track.
QString scenar() {
    const auto vysledek = [](const char* text, int od, int konec) {
        return QStringLiteral(
                   "printf '%s' '{\"result\":{\"language\":\"cs\"},\"transcription\":[{\"text\":"
                   "\" ") +
               u(text) +
               QStringLiteral(
                   "\",\"offsets\":{\"from\":%1,\"to\":%2}}]}' >\"$(hodnota -of).json\"\n")
                   .arg(od)
                   .arg(konec);
    };
    return QStringLiteral("case \"$(hodnota -f)\" in\n*mic*)\n") +
           vysledek("Ahoj, tady Jana.", 300, 1200) + QStringLiteral(";;\n*system*)\n") +
           vysledek("Ahoj Jano, slyším tě.", 1500, 2500) + QStringLiteral(";;\nesac\n");
}

void kopiruj(const QString& z, const QString& kam) {
    QDir().mkpath(QFileInfo(kam).absolutePath());
    QFile::remove(kam);
    ASSERT_TRUE(QFile::copy(z, kam)) << kam.toStdString();
}

class NahravaniHovoru : public ::testing::TestWithParam<SoukromyZvukovyServer::Druh> {
protected:
    void TearDown() override {
        zapojOvladac();
        AppStav& app = AppStav::shared();
        app.ovladace().nahravani.zahodit();
        // The queue finishes the recording's audio after its transcript;
        // the process must not end under it.
        Zpracovani::shared().fronta().sync([] {});
        hodiny.preskoc(1.5);
        test::dorucCekajiciZmenu();
        app.odpojProTesty();
        // A recording on a loaded machine may have posted a notice (silence,
        // a slow start) that a later test would find on the shared state.
        test::uklidZobrazene();
        ::unsetenv("KVELO_WHISPER");
        ::unsetenv("KVELO_TEST_POVOLENI");
        ::unsetenv("KVELO_TEST_VOLNO_MB");
    }

    // Recording and processing allowed, and the substitute recogniser with
    // a model, for Czech.
    void pripravPrepis() {
        ::setenv("KVELO_TEST_POVOLENI", "oznameni=povoleno", 1);
        ::setenv("KVELO_TEST_VOLNO_MB", "100000", 1);
        whisper.emplace(test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("whisper")) +
                            QStringLiteral("/whisper-cli"),
                        scenar());
        ::setenv("KVELO_WHISPER", whisper->cesta().toUtf8().constData(), 1);
        kopiruj(test::dataWhisperu(QStringLiteral("for-tests-ggml-tiny.bin")),
                Cesty::whisperModel());
        zpNainstalujBeh(Zpracovani::shared());
        Nastaveni::shared().zapis(PolozkyNastaveni::jazykPrepisu, QStringLiteral("cs"));
    }

    // As the application: the hooks, the recorder and the detector on the
    // user's sound server (here the private one), then the start.
    static AppStav& spustJakoAplikace() {
        zapojOvladac();
        AppStav& app = AppStav::shared();
        app.nahradProTesty(std::shared_ptr<ZvukovySystem>(otevriZvukovySystem()),
                           std::make_unique<DetektorHovoru>());
        zapojOvladac();
        app.spust();
        return app;
    }

    PreskakujiciHodiny hodiny;
    test::ZaznamOken okna;
    std::optional<test::NahradniWhisper> whisper;
};

// A process opens the microphone with a call application's identity on a
// real sound server; the state object, started as the application starts
// it, records both tracks, stops when the meeting has not come back for
// five minutes (skipped on the clock), and the recording ends as a
// transcript of both speakers in the library.
TEST_P(NahravaniHovoru, ADetectedCallIsRecordedStoppedAndTranscribed) {
    SoukromyZvukovyServer server(GetParam());
    KVELO_VYZADUJ_SERVER(server);
    ASSERT_TRUE(server.nastavMikrofonAVystup());

    pripravPrepis();
    Nastaveni& nastaveni = Nastaveni::shared();
    nastaveni.zapis(PolozkyNastaveni::rezim, RezimDetekce::automaticky);
    nastaveni.zapis(PolozkyNastaveni::vzdyNahravat, {});
    nastaveni.zapis(PolozkyNastaveni::nikdyNenabizet, {});

    AppStav& app = spustJakoAplikace();
    ZverejnenyStav& stav = app.stav();
    const test::TestovaciLog log;

    // The call: both sides speak, and the call application holds the
    // microphone and plays the other side (which makes the call certain).
    ASSERT_TRUE(server.hrajTon(QStringLiteral("kvelo_hlas"), 440, 60));
    ASSERT_TRUE(server.hrajTon(QStringLiteral("kvelo_nul"), 1000, 60));
    const QString zoom = QStringLiteral("application.id=us.zoom.xos");
    QProcess* mikrofon = server.nahravej(QStringLiteral("kvelo_mik"), zoom);
    QProcess* prehravani = server.prehravej(zoom);
    ASSERT_TRUE(mikrofon && prehravani) << server.chyba().toStdString();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return stav.nahrava(); })) << log.nove().toStdString();
    const QString id = stav.seance()->id;
    EXPECT_EQ(stav.seance()->bundleID, QStringLiteral("us.zoom.xos"));
    // The call itself.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return stav.delkaNahravani() >= 5; }));
    for (QProcess* p : {mikrofon, prehravani}) {
        p->kill();
        p->waitForFinished();
    }

    // The meeting ended; five minutes later, with nothing played, the
    // recording stops at the moment it ended.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return stav.dotaz().has_value(); }))
        << log.nove().toStdString();
    EXPECT_TRUE(stav.nahrava());
    hodiny.preskoc(301);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !stav.nahrava(); }))
        << log.nove().toStdString();

    std::optional<Seance> seance;
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        seance = Seance::nacti(id);
        return seance && (seance->stav == StavSeance::hotovo || seance->stav == StavSeance::chyba);
    })) << log.nove().toStdString();
    ASSERT_EQ(seance->stav, StavSeance::hotovo) << seance->chyba.value_or("").toStdString();
    QStringList stopy;
    for (const Segment& s : seance->segmenty) {
        stopy.append(textStopy(s.stopa));
    }
    EXPECT_TRUE(stopy.contains(QStringLiteral("mic")) && stopy.contains(QStringLiteral("system")))
        << stopy.join(u',').toStdString();
    ASSERT_TRUE(seance->zpracovatDo.has_value());
    EXPECT_LT(*seance->zpracovatDo, 60);
    ASSERT_TRUE(seance->prepisCesta.has_value());
    const auto prepis = Prepis::nacti(*seance->prepisCesta);
    ASSERT_TRUE(prepis.has_value());
    EXPECT_TRUE(prepis->url.startsWith(Cesty::prepisy()));
    // In the order they first speak, which the start of each track's first
    // segment decides.
    QStringList mluvci = prepis->mluvci;
    mluvci.sort();
    EXPECT_EQ(mluvci, (QStringList{u("Já"), u("Ostatní")}));
    EXPECT_TRUE(prepis->telo.contains(u("Ahoj, tady Jana.")));
    EXPECT_TRUE(prepis->telo.contains(u("Ahoj Jano, slyším tě.")));
}

// The sound server stops during a recording: the recording ends there and
// what it holds is kept and transcribed; every surface names the stopped
// server, and one notice says what happened, in place of the tracks' own
// (a missing output, a silent microphone).
TEST_P(NahravaniHovoru, TheSoundServerStoppingEndsTheRecordingWithOneNotice) {
    auto server = std::make_unique<SoukromyZvukovyServer>(GetParam());
    KVELO_VYZADUJ_SERVER(*server);
    ASSERT_TRUE(server->nastavMikrofonAVystup());

    pripravPrepis();
    Nastaveni& nastaveni = Nastaveni::shared();
    nastaveni.zapis(PolozkyNastaveni::rezim, RezimDetekce::vypnuto);

    AppStav& app = spustJakoAplikace();
    ZverejnenyStav& stav = app.stav();
    const test::TestovaciLog log;
    QStringList oznameni;
    const QMetaObject::Connection spojeni =
        QObject::connect(&app.ovladace().upozorneni, &OvladacUpozorneni::oznameni,
                         [&](const QString& titulek, const QString& text) {
                             oznameni.append(titulek + QLatin1Char('|') + text);
                         });
    const auto odpoj = qScopeGuard([&] { QObject::disconnect(spojeni); });

    ASSERT_TRUE(server->hrajTon(QStringLiteral("kvelo_hlas"), 440, 60));
    ASSERT_TRUE(server->hrajTon(QStringLiteral("kvelo_nul"), 1000, 60));
    app.ovladace().nahravani.zacni();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return stav.nahrava(); })) << log.nove().toStdString();
    const QString id = stav.seance()->id;
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return stav.delkaNahravani() >= 5; }));

    server.reset();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !stav.nahrava(); }))
        << log.nove().toStdString();
    EXPECT_TRUE(stav.serverZvukuNebezi());
    EXPECT_EQ(stav.upozorneni(), OvladacNahravani::zpravaServerPrestal);
    EXPECT_FALSE(stav.dotaz().has_value());

    std::optional<Seance> seance;
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        seance = Seance::nacti(id);
        return seance && (seance->stav == StavSeance::hotovo || seance->stav == StavSeance::chyba);
    })) << log.nove().toStdString();
    EXPECT_EQ(seance->stav, StavSeance::hotovo) << seance->chyba.value_or("").toStdString();
    EXPECT_GE(seance->delka(*seance->konec), 5);
    QStringList oServeru;
    for (const QString& o : oznameni) {
        EXPECT_FALSE(o.contains(QStringLiteral("výstupní zařízení")) ||
                     o.contains(QStringLiteral("Mikrofon přestal")))
            << o.toStdString();
        if (o.contains(QStringLiteral("server"))) {
            oServeru.append(o);
        }
    }
    EXPECT_EQ(oServeru,
              QStringList{QStringLiteral("Nahrávání skončilo|") +
                          OvladacNahravani::zpravaServerPrestal});
}

INSTANTIATE_TEST_SUITE_P(Servery, NahravaniHovoru, test::obaZvukoveServery(),
                         test::nazevZvukovehoServeru);

}  // namespace
}  // namespace kvelo
