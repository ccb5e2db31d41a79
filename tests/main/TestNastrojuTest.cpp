#include "KonecProcesu.h"
#include "SoukromyZvukovyServer.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "devicetest/TestPrepnutiMereni.h"
#include "devicetest/TestovaciSum.h"
#include "recorder/NahravacZapis.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace kvelo {
namespace {

using test::Beh;
using test::SoukromyZvukovyServer;
using test::spustKvelo;

const QString pouzitiSumu =
    QStringLiteral("Použití: Kvelo --prehraj-sum <UID výstupního zařízení>\n");
const QString pouzitiTestu = QStringLiteral(
    "Použití: Kvelo --test-prepnuti <složka> [--prepinat-vystup] [--prepinat-vstup]\n");
const QString vysledek = QStringLiteral("vysledek-test-prepnuti.txt");

QString odmitnuti(const QString& slozka) {
    return QStringLiteral("Test přepnutí nespuštěn: složka ") + slozka +
           QStringLiteral(" patří ke skutečným datům, zvol dočasnou složku.\n");
}

QString precti(const QString& cesta) {
    return QString::fromUtf8(test::prectiSoubor(cesta));
}

// The tools without a sound server: usage texts, the guard of real data, and
// what they say when there is nothing to play to or record from.
TEST(TestNastroju, PouzitiAStraze) {
    QTemporaryDir t;
    const QString domov = QDir(test::TestovaciDomov::aktualni().domov()).canonicalPath();
    ASSERT_TRUE(test::zapisSoubor(t.filePath(QStringLiteral("soubor")), {}));
    const QString nova = QDir(t.path()).canonicalPath() + QStringLiteral("/a/b");
    const QString bezServeru =
        QStringLiteral(
            "Nespuštěno: chybí oprávnění (mikrofon: nepovolen, nahrávání systémového "
            "zvuku: povoleno).\nZvukový server neodpovídá: spusť PulseAudio nebo PipeWire "
            "(„pactl info“ musí odpovědět, třeba po „systemctl --user start pipewire-pulse“ "
            "nebo „pulseaudio --start“) a test spusť znovu v přihlášeném sezení: kvelo "
            "--test-prepnuti ") +
        nova + u'\n';

    const struct {
        QStringList argumenty;
        int kod;
        QString out;     // the whole output, or for a run its end
        QString slozka;  // the folder whose result file is checked
        bool maVysledek;
    } pripady[] = {
        {{"--prehraj-sum"}, 2, pouzitiSumu, {}, false},
        {{"--prehraj-sum", "kvelo_nikde"}, 2, "Zařízení kvelo_nikde nenalezeno\n", {}, false},
        {{"--test-prepnuti"}, 2, pouzitiTestu, {}, false},
        {{"--test-prepnuti", "--prepinat-vystup", "/tmp/x"}, 2, pouzitiTestu, {}, false},
        {{"--test-prepnuti", domov}, 2, odmitnuti(domov), domov, false},
        {{"--test-prepnuti", domov + "/x/.."}, 2, odmitnuti(domov), domov, false},
        {{"--test-prepnuti", domov + "/.local/state/kvelo/test"},
         2,
         odmitnuti(domov + "/.local/state/kvelo/test"),
         domov + "/.local/state/kvelo/test",
         false},
        {{"--test-prepnuti", domov + "/.local/share/kvelo"},
         2,
         odmitnuti(domov + "/.local/share/kvelo"),
         domov + "/.local/share/kvelo",
         false},
        {{"--test-prepnuti", domov + "/ZORV/KVELO/a"},
         2,
         odmitnuti(domov + "/ZORV/KVELO/a"),
         domov + "/ZORV/KVELO/a",
         false},
        {{"--test-prepnuti", t.filePath("soubor/pod")},
         2,
         "Test přepnutí nespuštěn: složku " + QDir(t.path()).canonicalPath() +
             "/soubor/pod nejde založit",
         {},
         false},
        {{"--prepinat-vstup", "--test-prepnuti", nova}, 2, bezServeru, nova, true},
    };
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    // No server answers here, and the user's is never looked for.
    prostredi.insert(QStringLiteral("PULSE_SERVER"),
                     QStringLiteral("unix:") + t.filePath(QStringLiteral("zadny-server")));
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.argumenty.join(u' ').toStdString());
        const Beh b = spustKvelo(p.argumenty, prostredi);
        EXPECT_EQ(b.kod, p.kod);
        const QString out = QString::fromUtf8(b.out);
        if (p.maVysledek) {
            EXPECT_TRUE(out.startsWith(QStringLiteral("Test přepnutí bez mezer — ")));
            EXPECT_TRUE(out.contains(QStringLiteral(" — skutečné přepnutí vstupu\n")));
            EXPECT_TRUE(out.endsWith(p.out)) << out.toStdString();
            EXPECT_EQ(precti(p.slozka + u'/' + vysledek), out);
        } else if (p.out.endsWith(u'\n')) {
            EXPECT_EQ(out, p.out);
        } else {
            EXPECT_TRUE(out.startsWith(p.out)) << out.toStdString();
        }
        if (!p.slozka.isEmpty() && !p.maVysledek) {
            EXPECT_FALSE(QFile::exists(p.slozka + u'/' + vysledek));
        }
    }
    EXPECT_FALSE(QFile::exists(domov + QStringLiteral("/ZORV")));
}

// The default output of the server, from pactl.
QString vychoziVystup(const SoukromyZvukovyServer& server) {
    QProcess p;
    p.setProcessEnvironment(server.prostredi());
    p.start(QStringLiteral("pactl"), {QStringLiteral("get-default-sink")});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The player's noise, recorded from the output's monitor, is the reference:
// two stretches of the recording cut apart are found in it with high
// correlation and nothing lost between them.
TEST(TestNastroju, SumHrajeNaZvolenemVystupu) {
    SoukromyZvukovyServer server(SoukromyZvukovyServer::Druh::pulseaudio);
    KVELO_VYZADUJ_SERVER(server);
    constexpr int frekvence = 48000;
    QTemporaryDir t;
    const QString syrove = t.filePath(QStringLiteral("monitor.raw"));
    QProcess nahravka;
    nahravka.setProcessEnvironment(server.prostredi());
    nahravka.start(QStringLiteral("parecord"),
                   {QStringLiteral("--raw"), QStringLiteral("--format=float32le"),
                    QStringLiteral("--channels=1"), QStringLiteral("--rate=48000"),
                    QStringLiteral("-d"), QStringLiteral("kvelo_nul.monitor"), syrove});
    ASSERT_TRUE(nahravka.waitForStarted());

    QProcessEnvironment prostredi = test::oddeleneProstredi();
    prostredi.insert(QStringLiteral("PULSE_SERVER"), server.adresa());
    const Beh b =
        spustKvelo({QStringLiteral("--prehraj-sum"), QStringLiteral("kvelo_nul")}, prostredi);
    nahravka.terminate();
    nahravka.waitForFinished(5000);
    EXPECT_EQ(b.kod, 0) << b.out.toStdString();

    const QByteArray data = test::prectiSoubor(syrove);
    std::vector<float> s(static_cast<std::size_t>(data.size()) / sizeof(float));
    std::memcpy(s.data(), data.constData(), s.size() * sizeof(float));
    ASSERT_GT(s.size(), static_cast<std::size_t>(frekvence) * 20);
    // Two pieces of the recording as segment files, 8 s and 12 s in.
    const auto segment = [&](const QString& nazev, std::size_t od, std::size_t pocet) {
        const FormatZvuku format{frekvence, 1, DruhVzorku::float32, true};
        auto buffer = BufferPcm::novy(format, static_cast<std::int64_t>(pocet));
        std::copy_n(s.begin() + static_cast<std::ptrdiff_t>(od), pocet, buffer->plovouci(0));
        buffer->nastavDelku(static_cast<std::int64_t>(pocet));
        NahravacZapis z(t.filePath(nazev), format, 0);
        z.zapis(*buffer, std::nullopt);
        z.zavri();
        return t.filePath(nazev);
    };
    const QString a = segment(QStringLiteral("a.caf"), 6 * frekvence, 2 * frekvence);
    const QString c = segment(QStringLiteral("c.caf"), 8 * frekvence, 2 * frekvence);
    const auto ref = TestovaciSum::vzorky(frekvence);
    const auto obsah = testObsahPredelu(a, 6.0, c, 8.0, ref, testEnergie(ref), frekvence, 0.0,
                                        /*rozsah*/ 12.0);
    const auto* z = std::get_if<ObsahZmeren>(&obsah);
    ASSERT_NE(z, nullptr);
    EXPECT_GT(z->korelacePred, 0.9);
    EXPECT_GT(z->korelacePo, 0.9);
    EXPECT_NEAR(z->ztrataMs, 0.0, 1.0);
}

// A private server with a second null output and kvelo_nul the default, and
// a microphone that hears it; the
// environment in which kvelo uses it, and a folder for the test's run.
class SDruhymVystupem : public ::testing::Test {
protected:
    void SetUp() override {
        KVELO_VYZADUJ_SERVER(server);
        ASSERT_TRUE(server.pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                  QStringLiteral("sink_name=kvelo_nul2")}));
        ASSERT_TRUE(
            server.pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")}));
        // The microphone hears what the default output plays, as a
        // microphone next to a loudspeaker would hear the reference noise.
        ASSERT_TRUE(
            server.pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                          QStringLiteral("master=kvelo_nul.monitor"),
                          QStringLiteral("source_name=kvelo_ucho")}));
        ASSERT_TRUE(
            server.pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_ucho")}));
        prostredi.insert(QStringLiteral("PULSE_SERVER"), server.adresa());
    }

    SoukromyZvukovyServer server{SoukromyZvukovyServer::Druh::pulseaudio};
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    QTemporaryDir t;
    const QString slozka = QDir(t.path()).canonicalPath() + QStringLiteral("/beh");
};

// The switch test end to end on a private server, simulated and with the
// default output switched: it records, changes devices, leaves its report
// with a verdict and the finished record, and the default output is back.
class TestPrepnutiBeh : public SDruhymVystupem, public ::testing::WithParamInterface<bool> {};

TEST_P(TestPrepnutiBeh, ZanechaZpravuSVerdiktem) {
    const bool prepinat = GetParam();
    QStringList argumenty{QStringLiteral("--test-prepnuti"), slozka};
    if (prepinat) {
        argumenty.append(QStringLiteral("--prepinat-vystup"));
    }
    const Beh b = spustKvelo(argumenty, prostredi);
    const QString zprava = precti(slozka + u'/' + vysledek);
    SCOPED_TRACE(zprava.toStdString());
    EXPECT_EQ(QString::fromUtf8(b.out), zprava);
    EXPECT_TRUE(b.kod == 0 || b.kod == 1 || b.kod == 3) << b.kod;
    EXPECT_TRUE(zprava.contains(QRegularExpression(QStringLiteral("\nVERDIKT: [A-ZĚ]+"))));
    EXPECT_EQ(zprava.count(prepinat ? QStringLiteral(": výchozí výstup → „")
                                    : QStringLiteral(": změna zařízení (simulace: restart obou "
                                                     "stop)\n")),
              2);
    EXPECT_FALSE(zprava.contains(QStringLiteral("NEPODAŘILO SE")));
    // In the simulation both tracks restart twice. A real switch moves the
    // computer sound to the other output's monitor, and the noise, played
    // on the default output as a call application plays, moves with it: the
    // computer-sound track hands over at both switches.
    const auto segmentu = [&](const char* stopa) {
        const QRegularExpression r(QStringLiteral("\nStopa ") + QLatin1String(stopa) +
                                   QStringLiteral(": (\\d+) segmentů\n"));
        return r.match(zprava).captured(1).toInt();
    };
    EXPECT_GE(segmentu("system"), 3);
    EXPECT_GE(segmentu("mic"), prepinat ? 1 : 3);
    // Every boundary gets its content line; whether the noise is found depends
    // on how loaded the server is, and "?" is the tool's honest answer then.
    EXPECT_GE(zprava.count(QStringLiteral(" obsah: ")), segmentu("system") + segmentu("mic") - 2);
    EXPECT_TRUE(zprava.contains(QStringLiteral("\nPodrobný log: ") + slozka +
                                QStringLiteral("/podpora/kvelo.log\n")));
    EXPECT_TRUE(QFile::exists(slozka + QStringLiteral("/podpora/kvelo.log")));
    const QStringList nahravky = QDir(slozka + QStringLiteral("/podpora/nahravky"))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(nahravky.size(), 1);
    const QString meta = precti(slozka + QStringLiteral("/podpora/nahravky/") + nahravky[0] +
                                QStringLiteral("/meta.json"));
    EXPECT_TRUE(meta.contains(QStringLiteral("\"test-prepnuti\"")));
    EXPECT_TRUE(meta.contains(QStringLiteral("\"hotovo\"")));
    EXPECT_EQ(vychoziVystup(server), QStringLiteral("kvelo_nul"));
}

INSTANTIATE_TEST_SUITE_P(TestNastroju, TestPrepnutiBeh, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "prepinaVystup" : "simulace";
                         });

// Without a folder for the recording nothing is recorded, and the devices
// are never touched.
TEST_F(SDruhymVystupem, BezSlozkyNahravkyNespusti) {
    ASSERT_TRUE(test::zapisSoubor(slozka + QStringLiteral("/podpora/nahravky"), {}));
    const Beh b =
        spustKvelo({QStringLiteral("--test-prepnuti"), slozka, QStringLiteral("--prepinat-vystup")},
                   prostredi);
    EXPECT_EQ(b.kod, 1);
    const QString zprava = precti(slozka + u'/' + vysledek);
    EXPECT_EQ(QString::fromUtf8(b.out), zprava);
    EXPECT_TRUE(zprava.contains(QStringLiteral("\nCHYBA: nahrávání se nespustilo: ")))
        << zprava.toStdString();
    EXPECT_EQ(vychoziVystup(server), QStringLiteral("kvelo_nul"));
}

// Interrupted after it switched the output, the test still puts the default
// output back and leaves the lines written so far.
TEST_F(SDruhymVystupem, PrerusenyTestVratiVystup) {
    QProcess kvelo;
    kvelo.setProcessEnvironment(prostredi);
    kvelo.setStandardOutputFile(QProcess::nullDevice());
    kvelo.start(QStringLiteral(KVELO_PROGRAM),
                {QStringLiteral("--test-prepnuti"), slozka, QStringLiteral("--prepinat-vystup")});
    ASSERT_TRUE(kvelo.waitForStarted());
    // Interrupt as soon as the report says the output was switched.
    while (!precti(slozka + u'/' + vysledek).contains(QStringLiteral(": výchozí výstup → „")) &&
           kvelo.state() != QProcess::NotRunning) {
        kvelo.waitForFinished(50);
    }
    ASSERT_EQ(kvelo.state(), QProcess::Running);
    EXPECT_EQ(vychoziVystup(server), QStringLiteral("kvelo_nul2"));
    kvelo.terminate();
    ASSERT_TRUE(kvelo.waitForFinished(20000));
    EXPECT_EQ(kvelo.exitCode(), 1);
    EXPECT_EQ(vychoziVystup(server), QStringLiteral("kvelo_nul"));
    const QString zprava = precti(slozka + u'/' + vysledek);
    EXPECT_TRUE(zprava.startsWith(QStringLiteral("Test přepnutí bez mezer — ")));
    EXPECT_FALSE(zprava.contains(QStringLiteral("VERDIKT")));
    // The report ends saying it was cut short, and the throw-away recording
    // is finished, never left "recording" for processing to find.
    EXPECT_TRUE(zprava.contains(QRegularExpression(
        QStringLiteral("\nPŘERUŠENO: test byl přerušen \\(SIGINT nebo SIGTERM\\) po "
                       "\\d+\\.\\d s, nahrávka je ukončená a předěly se neměří\\.\n$"))))
        << zprava.toStdString();
    const QStringList nahravky = QDir(slozka + QStringLiteral("/podpora/nahravky"))
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(nahravky.size(), 1);
    const QString meta = precti(slozka + QStringLiteral("/podpora/nahravky/") + nahravky[0] +
                                QStringLiteral("/meta.json"));
    EXPECT_TRUE(meta.contains(QStringLiteral("\"hotovo\""))) << meta.toStdString();
    EXPECT_FALSE(meta.contains(QStringLiteral("\"nahrava\"")));
}

// Killed while its player plays, the test takes the player with it: the
// noise does not play on for the rest of its length.
TEST_F(SDruhymVystupem, ZabityTestUkonciPrehravac) {
    QProcess kvelo;
    kvelo.setProcessEnvironment(prostredi);
    kvelo.setStandardOutputFile(QProcess::nullDevice());
    kvelo.start(QStringLiteral(KVELO_PROGRAM), {QStringLiteral("--test-prepnuti"), slozka});
    ASSERT_TRUE(kvelo.waitForStarted());
    const auto pid = static_cast<pid_t>(kvelo.processId());
    const auto prehravac = [pid]() -> pid_t {
        for (const pid_t dite : test::detiProcesu(pid)) {
            if (test::prectiSoubor(QStringLiteral("/proc/%1/cmdline").arg(dite))
                    .contains("--prehraj-sum")) {
                return dite;
            }
        }
        return 0;
    };
    pid_t hraje = 0;
    while ((hraje = prehravac()) == 0 && kvelo.state() != QProcess::NotRunning) {
        kvelo.waitForFinished(20);
    }
    ASSERT_GT(hraje, 0) << "the player never started";
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(kvelo.waitForFinished(20000));
    EXPECT_TRUE(test::dockejKonceProcesu(hraje)) << "the player outlived the test";
    if (!test::procesSkoncil(hraje)) {
        ::kill(hraje, SIGKILL);
    }
}

}  // namespace
}  // namespace kvelo
