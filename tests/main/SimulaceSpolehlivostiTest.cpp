#include "NahradniWhisper.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "core/Cesty.h"
#include "processing/Zvuk.h"
#include "recorder/CafCteni.h"
#include "store/Seance.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace kvelo {
namespace {

// How long a simulation may run before the test gives up on it. The disk
// simulation writes an hour of recording: about a minute on an idle machine,
// several where busy loops share its cores. The limit only ends a hang.
constexpr int limitSimulaceMs = 600000;

using test::Beh;

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QStringList radky(const Beh& beh) {
    return QString::fromUtf8(beh.out).split(u'\n', Qt::SkipEmptyParts);
}

// The lines that match, in order.
QStringList radkySVzorem(const Beh& beh, const char* vzor) {
    const QRegularExpression re(u(vzor));
    QStringList nalezene;
    for (const QString& r : radky(beh)) {
        if (re.match(r).hasMatch()) {
            nalezene.append(r);
        }
    }
    return nalezene;
}

// The records a run named in its "SEANCE " lines.
QStringList seance(const Beh& beh) {
    QStringList id;
    for (const QString& r : radkySVzorem(beh, "^SEANCE ")) {
        id.append(r.mid(7));
    }
    return id;
}

// A 16 kHz mono WAV: `tonu` seconds of a 440 Hz tone, then `ticha` seconds
// of silence.
QString wav(const QString& nazev, double tonu, double ticha) {
    const QString cesta =
        test::TestovaciDomov::aktualni().novaSlozka(u("simulace-wav")) + u'/' + nazev;
    const auto ton = static_cast<qint64>(tonu * 16000);
    const auto celkem = ton + static_cast<qint64>(ticha * 16000);
    QByteArray data(static_cast<qsizetype>(celkem * 2), '\0');
    auto* vzorky = reinterpret_cast<qint16*>(data.data());
    for (qint64 i = 0; i < ton; ++i) {
        vzorky[i] = static_cast<qint16>(
            std::lround(0.3 * 32767 * std::sin(2 * std::numbers::pi * 440 * i / 16000.0)));
    }
    test::zapisSoubor(cesta, Zvuk::hlavickaWav(static_cast<quint32>(data.size())) + data);
    return cesta;
}

Beh simuluj(const QStringList& argumenty,
            const QProcessEnvironment& prostredi = test::oddeleneProstredi()) {
    return test::spustKvelo(QStringList{u("--simuluj-spolehlivost")} + argumenty, prostredi);
}

// Every usage error ends with its one line and 2, before any scenario runs.
TEST(SimulaceSpolehlivosti, ChybyPouzitiKonciDvojkou) {
    const QString wavSoubor = wav(u("ton.wav"), 1, 0);
    const struct {
        QStringList argumenty;
        const char* radek;
    } pripady[] = {
        {{},
         "Použití: Kvelo --simuluj-spolehlivost disk [--balast-mb N] | ticho <mic.wav> | "
         "schuzky --ja A.wav --ostatni B.wav --po-konci C.wav | prerus <mic.wav> [--pamet GB]"},
        {{u("nic")}, "Neznámý scénář „nic“"},
        {{u("ticho")}, "ticho: chybí soubor se zvukem mikrofonu"},
        {{u("schuzky"), u("--ja"), wavSoubor, u("--ostatni"), wavSoubor},
         "schuzky: chybí --ja, --ostatni nebo --po-konci"},
        // A key given last has no value.
        {{u("schuzky"), u("--ja"), wavSoubor, u("--ostatni"), wavSoubor, u("--po-konci")},
         "schuzky: chybí --ja, --ostatni nebo --po-konci"},
        {{u("prerus")}, "prerus: chybí soubor se zvukem"},
    };
    const int predtim = static_cast<int>(Seance::vsechny().size());
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.argumenty.join(u' ').toStdString());
        const Beh beh = simuluj(p.argumenty);
        EXPECT_EQ(beh.kod, 2);
        EXPECT_EQ(radky(beh), QStringList{u(p.radek)});
    }
    EXPECT_EQ(Seance::vsechny().size(), predtim);
}

// Input that is no audio, or too short for one step of the guard: reported,
// and no record is left.
TEST(SimulaceSpolehlivosti, TichoSPoskozenymAKratkymVstupem) {
    const QString poskozeny =
        test::TestovaciDomov::aktualni().novaSlozka(u("simulace-vadny")) + u("/mic.wav");
    test::zapisSoubor(poskozeny, "RIFF\x10\0\0\0WAVEnic tu není");
    const struct {
        QString soubor;
        int kod;
        QString radek;
    } pripady[] = {
        {poskozeny, 1, u("soubor ") + poskozeny + u(" nejde přečíst")},
        {u("/nikde/mic.wav"), 1, u("soubor /nikde/mic.wav nejde přečíst")},
        {wav(u("kratky.wav"), 0.05, 0), 2,
         u("VYSLEDEK nezastaveno: pojistka nahrávku za 00:00:00 nezastavila")},
    };
    const int predtim = static_cast<int>(Seance::vsechny().size());
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.soubor.toStdString());
        const Beh beh = simuluj({u("ticho"), p.soubor});
        EXPECT_EQ(beh.kod, p.kod);
        EXPECT_EQ(radky(beh).value(radky(beh).size() - 1), p.radek) << beh.out.toStdString();
    }
    EXPECT_EQ(Seance::vsechny().size(), predtim);
}

// A minute of sound and then a forgotten recording of silence: the guard
// counts silence once its one-minute sound window has emptied, asks after
// ten minutes of it, stops five minutes later without an answer, and the
// record waits for processing with the microphone up to the stop and its
// content trimmed to where the window last held sound.
TEST(SimulaceSpolehlivosti, TichoSeZeptaZastaviAUlozi) {
    const Beh beh = simuluj({u("ticho"), wav(u("zapomenuta.wav"), 60, 1000), u("--ja")});
    ASSERT_EQ(beh.kod, 0) << beh.out.toStdString() << beh.err.toStdString();
    EXPECT_EQ(radky(beh).first(), u("mikrofon: 00:17:40, 16000 Hz"));
    const QStringList dotazy = radkySVzorem(beh, " DOTAZ ");
    ASSERT_EQ(dotazy.size(), 1) << beh.out.toStdString();
    EXPECT_TRUE(QRegularExpression(u("^00:1[12]:\\d\\d DOTAZ Pořád nahráváš\\? Už 10\u00A0minut je "
                                     "ticho\\."))
                    .match(dotazy.first())
                    .hasMatch())
        << dotazy.first().toStdString();
    const QStringList stop = radkySVzorem(beh, " ZASTAVENI ");
    ASSERT_EQ(stop.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(u("^00:1[67]:\\d\\d ZASTAVENI bez odpovědi, obsah končí v 00:02:0\\d$"))
            .match(stop.first())
            .hasMatch())
        << stop.first().toStdString();
    EXPECT_TRUE(radky(beh).last().startsWith(u("VYSLEDEK ok: nahráno 00:1")));
    EXPECT_TRUE(radky(beh).last().contains(u(", přepíše se 00:02:0")));

    const QStringList id = seance(beh);
    ASSERT_EQ(id.size(), 1);
    const auto nahravka = Seance::nacti(id.first());
    ASSERT_TRUE(nahravka.has_value());
    EXPECT_EQ(nahravka->stav, StavSeance::ceka);
    EXPECT_EQ(nahravka->zdroj, u("mac"));
    ASSERT_TRUE(nahravka->zpracovatDo.has_value());
    EXPECT_GE(*nahravka->zpracovatDo, 115);
    EXPECT_LT(*nahravka->zpracovatDo, 130);
    ASSERT_EQ(nahravka->segmenty, (QList<Segment>{{Stopa::mic, u("mic-001.caf"), 0}}));
    const auto segment = CafCteni::otevri(QDir(nahravka->slozka()).filePath(u("mic-001.caf")));
    ASSERT_TRUE(segment.has_value());
    EXPECT_EQ(segment->frekvence(), 16000);
    EXPECT_EQ(segment->kanaly(), 1);
    // The record keeps whole seconds.
    EXPECT_NEAR(static_cast<double>(segment->snimku()) / 16000, nahravka->delka(), 1.0);
}

// Three spoken files: Zoom muted and dropping out stays one recording, Meet
// in Chrome gets its own, and both wait for processing with their segments.
TEST(SimulaceSpolehlivosti, SchuzkyNavazouANovaSchuzkaMaVlastniNahravku) {
    const QString jfk = test::dataWhisperu(u("jfk.wav"));
    const Beh beh =
        simuluj({u("schuzky"), u("--ja"), jfk, u("--ostatni"), jfk, u("--po-konci"), jfk});
    ASSERT_EQ(beh.kod, 0) << beh.out.toStdString() << beh.err.toStdString();
    EXPECT_EQ(radkySVzorem(beh, " schůzka pokračuje, nahrává se dál do stejné seance$").size(), 1);
    EXPECT_EQ(radkySVzorem(beh, " NAHRAVKA .* začala$").size(), 2);
    EXPECT_EQ(radkySVzorem(beh, " log: mikrofon používá neznámá aplikace ").size(), 1);
    EXPECT_EQ(radky(beh).last(), u("VYSLEDEK ok: ztlumení schůzku nerozpůlilo, výpadek navázal do "
                                   "stejné seance, druhá schůzka má vlastní nahrávku"));
    const QStringList id = seance(beh);
    ASSERT_EQ(id.size(), 2);
    const auto zoom = Seance::nacti(id[0]);
    const auto meet = Seance::nacti(id[1]);
    ASSERT_TRUE(zoom && meet);
    EXPECT_EQ(zoom->bundleID, u("us.zoom.xos"));
    EXPECT_EQ(meet->bundleID, u("com.google.Chrome"));
    EXPECT_EQ(zoom->segmenty.size(), 4);
    EXPECT_EQ(meet->segmenty.size(), 3);
    for (const Seance& s : {*zoom, *meet}) {
        EXPECT_EQ(s.stav, StavSeance::ceka);
        EXPECT_TRUE(s.zpracovatDo.has_value());
        for (const Segment& segment : s.segmenty) {
            const auto soubor = CafCteni::otevri(QDir(s.slozka()).filePath(segment.soubor));
            ASSERT_TRUE(soubor.has_value()) << segment.soubor.toStdString();
            EXPECT_NEAR(static_cast<double>(soubor->snimku()) / soubor->frekvence(), 11, 0.1);
        }
    }
}

TEST(SimulaceSpolehlivosti, SchuzkyBezVstupuKonciChybou) {
    const QString jfk = test::dataWhisperu(u("jfk.wav"));
    const Beh beh = simuluj(
        {u("schuzky"), u("--ja"), u("/nikde/ja.wav"), u("--ostatni"), jfk, u("--po-konci"), jfk});
    EXPECT_EQ(beh.kod, 1);
    EXPECT_TRUE(radky(beh).contains(u("✗ segment mic-001.caf nejde zapsat")))
        << beh.out.toStdString();
    EXPECT_EQ(radky(beh).last(), u("VYSLEDEK chyba"));
}

// The disk scenario with its free space measured, not the volume's: the
// override says 250 MB, too little to start.
TEST(SimulaceSpolehlivosti, DiskPresPrepisVolnehoMistaNespusti) {
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    prostredi.insert(u("KVELO_TEST_VOLNO_MB"), u("250"));
    const int predtim = static_cast<int>(Seance::vsechny().size());
    const Beh beh = simuluj({u("disk")}, prostredi);
    EXPECT_EQ(beh.kod, 0);
    ASSERT_EQ(radky(beh).size(), 2) << beh.out.toStdString();
    EXPECT_TRUE(radky(beh)[0].startsWith(u("před startem: volno 250\u00A0MB → nespoustet: ")));
    EXPECT_EQ(radky(beh)[1], u("VYSLEDEK nespusteno"));
    EXPECT_EQ(Seance::vsechny().size(), predtim);
}

// The disk scenario on a real volume of 1.5 GB: a tmpfs in a mount
// namespace of its own, which ends with the run. What the run leaves on it
// is listed before it goes.
class SimulaceDiskuNaTmpfs : public ::testing::Test {
protected:
    void SetUp() override {
        koren_ = test::TestovaciDomov::aktualni().novaSlozka(u("tmpfs"));
        if (QProcess::execute(u("unshare"), {u("-rm"), u("mount"), u("-t"), u("tmpfs"), u("-o"),
                                             u("size=1m"), u("none"), koren_}) != 0) {
            GTEST_SKIP() << "this machine allows no mount namespace for a tmpfs";
        }
    }

    // Runs the disk scenario with its support folder on the tmpfs; the last
    // lines after "--- na disku" list the support folder's files.
    Beh spust(const QStringList& argumenty) {
        QProcessEnvironment prostredi = test::oddeleneProstredi();
        prostredi.insert(u("KVELO_PODPORA"), koren_ + u("/podpora"));
        QProcess proces;
        proces.setProcessEnvironment(prostredi);
        proces.start(u("unshare"),
                     QStringList{u("-rm"), u("/bin/sh"), u("-c"),
                                 u("mount -t tmpfs -o size=1500m none \"$1\" || exit 90\n"
                                   "shift\n\"$@\"\nkod=$?\necho '--- na disku'\n"
                                   "find \"$KVELO_PODPORA\" -name '*.bin' -o -name '*.caf'\n"
                                   "exit $kod\n"),
                                 u("sh"), koren_, QStringLiteral(KVELO_PROGRAM),
                                 u("--simuluj-spolehlivost"), u("disk")} +
                         argumenty);
        EXPECT_TRUE(proces.waitForStarted());
        EXPECT_TRUE(proces.waitForFinished(limitSimulaceMs));
        return {proces.exitCode(), proces.readAllStandardOutput(), proces.readAllStandardError()};
    }

    QString koren_;
};

TEST_F(SimulaceDiskuNaTmpfs, ZastaviPri300MBACelaNahravkaZustane) {
    const Beh beh = spust({});
    ASSERT_EQ(beh.kod, 0) << beh.out.toStdString() << beh.err.toStdString();
    const QStringList r = radky(beh);
    EXPECT_TRUE(r.first().startsWith(u("před startem: volno 1,5\u00A0GB → varovat: ")))
        << r.first().toStdString();
    EXPECT_EQ(r[1], u("mikrofon má 3 kanály, zapisuje se jako 1 kanál"));
    EXPECT_EQ(radkySVzorem(beh, "^\\d\\d:\\d\\d:\\d\\d VAROVANI ").size(), 1);
    const QStringList stop = radkySVzorem(beh, "^\\d\\d:\\d\\d:\\d\\d ZASTAVENI ");
    ASSERT_EQ(stop.size(), 1) << beh.out.toStdString();
    const QStringList segmenty = radkySVzorem(beh, "^(mic|system)-001\\.caf: ");
    ASSERT_EQ(segmenty.size(), 2) << beh.out.toStdString();
    EXPECT_TRUE(segmenty[0].startsWith(u("mic-001.caf: 1 k, 48000 Hz, ")));
    EXPECT_TRUE(segmenty[1].startsWith(u("system-001.caf: 2 k, 48000 Hz, ")));
    const qsizetype konec = r.indexOf(u("--- na disku"));
    ASSERT_GT(konec, 0);
    EXPECT_EQ(r[konec - 1],
              u("VYSLEDEK ok: nahrávka se při 300\u00A0MB zastavila a je celá na disku"));
    // The ballast is gone; the two segments stay.
    const QStringList naDisku = r.mid(konec + 1);
    EXPECT_EQ(naDisku.size(), 2) << naDisku.join(u'\n').toStdString();
    for (const QString& soubor : naDisku) {
        EXPECT_TRUE(soubor.endsWith(u(".caf"))) << soubor.toStdString();
    }
}

TEST_F(SimulaceDiskuNaTmpfs, BezBalastuSeNezastaviAKonciChybou) {
    const Beh beh = spust({u("--balast-mb"), u("0")});
    EXPECT_EQ(beh.kod, 1) << beh.out.toStdString() << beh.err.toStdString();
    EXPECT_EQ(radkySVzorem(beh, " ZASTAVENI ").size(), 0);
    const QStringList r = radky(beh);
    const qsizetype konec = r.indexOf(u("--- na disku"));
    ASSERT_GT(konec, 0);
    EXPECT_EQ(r[konec - 1], u("VYSLEDEK chyba"));
}

// Transcription interrupted by a recording, with a substitute recogniser
// that says one sentence: a copy of kvelo without the carried recogniser
// runs the one KVELO_WHISPER names, with a speech model in the separated
// models folder.
class SimulacePreruseniSNahradnimWhisperem : public ::testing::Test {
protected:
    void SetUp() override {
        const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(u("program"));
        program_ = slozka + u("/bin/kvelo");
        const QString zdroj = QFileInfo(QStringLiteral(KVELO_PROGRAM)).absolutePath();
        kopiruj(QStringLiteral(KVELO_PROGRAM), program_);
        for (const char* rezim : {"kvelo-rezimy.so", "kvelo-mcp.so"}) {
            kopiruj(zdroj + u("/../libexec/kvelo/") + u(rezim),
                    slozka + u("/libexec/kvelo/") + u(rezim));
        }
        QFile::setPermissions(program_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        whisper_.nastavScenar(
            u("printf '%s' '{\"result\":{\"language\":\"cs\"},\"transcription\":[{\"text\":"
              "\" Dobrý den, tady Petr z účtárny.\",\"offsets\":{\"from\":500,\"to\":1800}}]}' "
              ">\"$(hodnota -of).json\"\n"));
        prostredi_.insert(u("KVELO_WHISPER"), whisper_.cesta());
        for (const char* promenna : {"XDG_CONFIG_HOME", "KVELO_LOG"}) {
            prostredi_.insert(u(promenna), qEnvironmentVariable(promenna));
        }
    }

    static void kopiruj(const QString& z, const QString& kam) {
        QDir().mkpath(QFileInfo(kam).absolutePath());
        QFile::remove(kam);
        ASSERT_TRUE(QFile::copy(z, kam)) << kam.toStdString();
    }

    Beh spust(const QStringList& argumenty) {
        QProcess proces;
        proces.setProcessEnvironment(prostredi_);
        proces.start(program_, QStringList{u("--simuluj-spolehlivost"), u("prerus")} + argumenty);
        EXPECT_TRUE(proces.waitForStarted());
        EXPECT_TRUE(proces.waitForFinished(limitSimulaceMs));
        return {proces.exitCode(), proces.readAllStandardOutput(), proces.readAllStandardError()};
    }

    QString program_;
    QProcessEnvironment prostredi_ = test::oddeleneProstredi();
    test::NahradniWhisper whisper_{test::TestovaciDomov::aktualni().novaSlozka(u("whisper")) +
                                   u("/whisper-cli")};
};

TEST_F(SimulacePreruseniSNahradnimWhisperem, BezModeluJeToChybaPouziti) {
    QFile::remove(Cesty::whisperModel());
    const Beh beh = spust({test::dataWhisperu(u("jfk.wav"))});
    EXPECT_EQ(beh.kod, 2);
    ASSERT_EQ(radky(beh).size(), 1) << beh.out.toStdString();
    EXPECT_TRUE(radky(beh).first().startsWith(u("prerus: chybí model pro přepis (")));
}

TEST_F(SimulacePreruseniSNahradnimWhisperem, PrepisDobehneIPresNahravani) {
    kopiruj(test::dataWhisperu(u("for-tests-ggml-tiny.bin")), Cesty::whisperModel());
    const Beh beh = spust({test::dataWhisperu(u("jfk.wav")), u("--pamet"), u("16")});
    ASSERT_EQ(beh.kod, 0) << beh.out.toStdString() << beh.err.toStdString();
    const QStringList r = radky(beh);
    EXPECT_EQ(radkySVzorem(beh,
                           "^ *\\d+\\.\\d s NAHRAVANI zacalo \\(režim (bezet|pozastavit), "
                           "paměť 16 GB: (zpomalit|pozastavit)\\)$")
                  .size(),
              1)
        << beh.out.toStdString();
    EXPECT_EQ(radkySVzorem(beh, "^ *\\d+\\.\\d s NAHRAVANI skoncilo$").size(), 1);
    EXPECT_EQ(radkySVzorem(beh, "^ *\\d+\\.\\d s PREPIS hotov, 6 slov$").size(), 1)
        << beh.out.toStdString();
    EXPECT_EQ(r.last(), u("VYSLEDEK ok"));
    ASSERT_EQ(seance(beh).size(), 1);
    EXPECT_EQ(Seance::nacti(seance(beh).first())->stav, StavSeance::hotovo);
}

// A silent recording, of which the recogniser makes no words (the
// substitute answers as the real one does on silence): the scenario fails.
TEST_F(SimulacePreruseniSNahradnimWhisperem, TichaNahravkaKonciChybou) {
    kopiruj(test::dataWhisperu(u("for-tests-ggml-tiny.bin")), Cesty::whisperModel());
    whisper_.nastavScenar(
        u("printf '%s' '{\"result\":{\"language\":\"cs\"},"
          "\"transcription\":[]}' >\"$(hodnota -of).json\"\n"));
    const Beh beh = spust({wav(u("ticho.wav"), 0, 20)});
    EXPECT_EQ(beh.kod, 1) << beh.out.toStdString() << beh.err.toStdString();
    EXPECT_EQ(radkySVzorem(beh, "^ *\\d+\\.\\d s PREPIS (selhal|hotov, 0 slov)$").size(), 1)
        << beh.out.toStdString();
    EXPECT_EQ(radky(beh).last(), u("VYSLEDEK chyba"));
}

}  // namespace
}  // namespace kvelo
