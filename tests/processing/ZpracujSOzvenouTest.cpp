#include "HovorDvouStop.h"
#include "KonecProcesu.h"
#include "Pomoc.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "store/Seance.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace kvelo {
namespace {

QString data(const QString& soubor) {
    return QStringLiteral(KVELO_DATA_WHISPERU) + QLatin1Char('/') + soubor;
}

// The test files of whisper.cpp stand in for the speech and voice-activity
// models: the test build reads their names and sizes from KVELO_TEST_MODELY.
QString testovaciModely() {
    const QString modely = test::TestovaciDomov::aktualni().podpora() + "/modely";
    QDir().mkpath(modely);
    QJsonArray seznam;
    const struct {
        const char* id;
        const char* soubor;
        qint64 velikost;
        const char* sha256;
    } soubory[] = {
        {"large-v3-turbo-q5_0", "for-tests-ggml-tiny.bin", 575451,
         "c486fb9f14a28b1c1dc252741a431646cc573450c900b9d9c406e10294aa01e6"},
        {"silero-v5.1.2", "for-tests-silero-v6.2.0-ggml.bin", 885098,
         "2aa269b785eeb53a82983a20501ddf7c1d9c48e33ab63a41391ac6c9f7fb6987"},
    };
    for (const auto& s : soubory) {
        QFile::copy(data(s.soubor), modely + "/" + s.soubor);
        seznam.append(QJsonObject{{"id", s.id},
                                  {"soubor", s.soubor},
                                  {"url", "https://127.0.0.1/" + QString(s.soubor)},
                                  {"velikost", s.velikost},
                                  {"sha256", s.sha256}});
    }
    return QString::fromUtf8(QJsonDocument(seznam).toJson(QJsonDocument::Compact));
}

// A finished two-track recording waiting for processing, as the recorder
// leaves it.
QString nahravka(const QDateTime& zacatek) {
    Seance s = Seance::nova("mac", std::nullopt, std::nullopt, zacatek);
    s.konec = zacatek.addSecs(25);
    s.stav = StavSeance::ceka;
    s.segmenty = {{Stopa::mic, "mic-001.wav", 0}, {Stopa::system, "system-001.wav", 0}};
    aec::test::zapisWav(s.slozka() + "/mic-001.wav", test::HovorDvouStop::jeden().mic);
    aec::test::zapisWav(s.slozka() + "/system-001.wav", test::HovorDvouStop::jeden().system);
    s.uloz();
    return s.id;
}

// kvelo --zpracuj on a two-track call: the kvelo-aec built beside kvelo
// cleans the microphone, unless echo removal is switched off. Each run is
// followed until it moves on to recognition, which is not under test here,
// and then ended with everything it started.
TEST(ZpracujSOzvenou, TheProgramCleansTheMicrophoneWithTheKveloAecBesideIt) {
    const struct {
        const char* nazev;
        bool bezAec;
        QString radek;
        bool vycisteno;
    } pripady[] = {
        {"the carried kvelo-aec", false, ": mic-001.wav — potlačena (když Ostatní hráli: mikrofon ",
         true},
        {"KVELO_BEZ_AEC", true, ": kvelo-aec není k dispozici, přepisuji surovou stopu mikrofonu",
         false},
    };
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    prostredi.insert("KVELO_LOG", test::TestovaciDomov::aktualni().log());
    prostredi.insert("KVELO_TEST_MODELY", testovaciModely());
    int minuta = 0;
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString id = nahravka(QDateTime(QDate(2026, 12, 13), QTime(10, minuta++, 0)));
        QProcessEnvironment env = prostredi;
        if (p.bezAec) {
            env.insert("KVELO_BEZ_AEC", "1");
        }
        const test::TestovaciLog log;
        QProcess kvelo;
        kvelo.setProcessEnvironment(env);
        // A group of its own, so that ending it ends its children too.
        kvelo.setChildProcessModifier([] { ::setpgid(0, 0); });
        kvelo.start(QStringLiteral(KVELO_PROGRAM), {"--zpracuj", id});
        ASSERT_TRUE(kvelo.waitForStarted());
        // The run shows a step past audio preparation once the echo stage
        // is over.
        const QStringList priprava{"Připravuji zvuk…", "Odstraňuji ozvěnu…"};
        const bool dalsiKrok = test::dockej([&] {
            const auto s = Seance::nacti(id);
            return kvelo.state() == QProcess::NotRunning ||
                   (s && s->krok && !priprava.contains(*s->krok));
        });
        test::posliSignalSkupine(kvelo, SIGKILL);
        kvelo.waitForFinished();
        EXPECT_TRUE(dalsiKrok) << log.nove().toStdString();
        EXPECT_TRUE(log.nove().contains("Ozvěna " + id + p.radek)) << log.nove().toStdString();
        const QString slozka = Seance::nacti(id)->slozka();
        EXPECT_EQ(QFile::exists(slozka + "/prevod-mic-001-aec.wav"), p.vycisteno);
        EXPECT_FALSE(QFile::exists(slozka + "/prevod-mic-001-ref.wav"));
    }
}

}  // namespace
}  // namespace kvelo
