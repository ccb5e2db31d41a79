/*
 * Checks the last audio stage of a recording, from the ffmpeg arguments for the mix up to the
 * files left in the recording's folder. The first tests call the pure steps on their own: the
 * filter graph, the placing of inputs that overlap, and the gains that bring both sides to a
 * common level. The ZpDokonciAudio tests then run the whole stage on real files, once per writer,
 * and compare the mix, the compressed segments, the record on disk and the log. In them a test
 * first makes its segments, then stores the record with uloz(), and only then calls
 * zpDokonciAudio(), which rewrites the segment names in the same seance_ object.
 */
#include "Pomoc.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "processing/ZpDokonceniAudia.h"
#include "processing/ZpMix.h"
#include "processing/Zvuk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kvelo {
namespace {

// The graph is the argument right after "-filter_complex". If that switch were absent, indexOf()
// would give -1 and this would return argument 0, so the comparison with a graph would still fail.
QString graf(const QStringList& argumenty) {
    return argumenty[argumenty.indexOf("-filter_complex") + 1];
}

TEST(ZpArgumentyMixu, OneChainPerInputAndTheFinalPart) {
    const QList<ZpVstupMixu> tri{{"/n/mic-001.caf", 0, 0, Stopa::mic},
                                 {"/n/system-001.caf", 0.0125, 0, Stopa::system},
                                 {"/n/mic-002.caf", 61.5, 0, Stopa::mic}};
    const QStringList a = zpArgumentyMixu(tri, "/n/mix-docasny.m4a");
    // The graph is taken from the result itself here, so this comparison covers the other
    // arguments and their order; the graph text has its own check below.
    EXPECT_EQ(a, (QStringList{"-nostdin",
                              "-hide_banner",
                              "-loglevel",
                              "error",
                              "-y",
                              "-i",
                              "file:/n/mic-001.caf",
                              "-i",
                              "file:/n/system-001.caf",
                              "-i",
                              "file:/n/mic-002.caf",
                              "-filter_complex",
                              graf(a),
                              "-map",
                              "[m]",
                              "-ac",
                              "1",
                              "-c:a",
                              "aac",
                              "-aac_coder",
                              "fast",
                              "-b:a",
                              "48k",
                              "-movflags",
                              "+faststart",
                              "file:/n/mix-docasny.m4a"}));
    // Offsets become whole milliseconds: 0.0125 s is 12.5 ms and rounds to 13, 61.5 s gives 61500.
    // None of the inputs has a gain, so no chain has a volume filter, yet the sum of several
    // inputs still passes through the limiter.
    EXPECT_EQ(graf(a),
              "[0:a]aformat=sample_rates=48000:channel_layouts=mono,adelay=delays=0:all=1[a0];"
              "[1:a]aformat=sample_rates=48000:channel_layouts=mono,adelay=delays=13:all=1[a1];"
              "[2:a]aformat=sample_rates=48000:channel_layouts=mono,adelay=delays=61500:all=1[a2];"
              "[a0][a1][a2]amix=inputs=3:normalize=0:dropout_transition=0,"
              "alimiter=limit=0.7:level=0[m]");

    // A single input needs no amix. With gain 0 it passes through anull untouched; with any other
    // gain here, even a negative one, it gets a volume filter with one decimal and the limiter.
    // The offset of -2 s becomes a delay of 0, as a delay cannot be negative.
    const struct {
        double offset;
        double zisk;
        QString graf;
    } jeden[] = {
        {0, 0,
         "[0:a]aformat=sample_rates=48000:channel_layouts=mono,adelay=delays=0:all=1[a0];"
         "[a0]anull[m]"},
        {-2, 3.5,
         "[0:a]aformat=sample_rates=48000:channel_layouts=mono,adelay=delays=0:all=1,"
         "volume=3.5dB[a0];[a0]alimiter=limit=0.7:level=0[m]"},
        {1, -12,
         "[0:a]aformat=sample_rates=48000:channel_layouts=mono,adelay=delays=1000:all=1,"
         "volume=-12.0dB[a0];[a0]alimiter=limit=0.7:level=0[m]"},
    };
    for (const auto& p : jeden) {
        SCOPED_TRACE(p.graf.toStdString());
        EXPECT_EQ(graf(zpArgumentyMixu({{"/a.wav", p.offset, p.zisk, Stopa::mono}}, "/m.m4a")),
                  p.graf);
    }
}

TEST(ZpVstupyMixu, EachTracksInputsFollowOneAnother) {
    // Durations by name: microphone files last 10 s, "system-2" has none that can be read, and the
    // rest last 5 s.
    const auto delky = [](const QString& cesta) -> std::optional<double> {
        if (cesta.startsWith("mic")) {
            return 10;
        }
        if (cesta == "system-2") {
            return std::nullopt;
        }
        return 5;
    };
    // The tracks are interleaved on purpose, as the result must be grouped by track. mic-1 runs
    // from 0 to 10 s, so mic-2 moves from 4 to 10 and then ends at 20; mic-3 at 100 is past that
    // and keeps its offset. system-2 would have to move from 2 to 5 if its track were laid out the
    // same way.
    const QList<ZpVstupMixu> vstupy{{"system-1", 0, 0, Stopa::system},
                                    {"mic-1", 0, 0, Stopa::mic},
                                    {"mic-2", 4, 0, Stopa::mic},
                                    {"system-2", 2, 0, Stopa::system},
                                    {"mic-3", 100, 0, Stopa::mic}};
    // Overlapping microphone segments are laid one after the other; the
    // computer sound, whose second duration cannot be read, keeps its offsets.
    EXPECT_EQ(zpVstupyMixu(vstupy, delky), (QList<ZpVstupMixu>{{"system-1", 0, 0, Stopa::system},
                                                               {"system-2", 2, 0, Stopa::system},
                                                               {"mic-1", 0, 0, Stopa::mic},
                                                               {"mic-2", 10, 0, Stopa::mic},
                                                               {"mic-3", 100, 0, Stopa::mic}}));
    // One input of a track is never probed.
    EXPECT_EQ(zpVstupyMixu({{"x", 3, 0, Stopa::mono}},
                           [](const QString&) -> std::optional<double> {
                               // Reaching this callback at all fails the test; the returned value
                               // only satisfies the signature.
                               ADD_FAILURE();
                               return 1;
                           }),
              (QList<ZpVstupMixu>{{"x", 3, 0, Stopa::mono}}));
}

class ZpZiskyMixu : public ::testing::Test {
protected:
    // Makes a 2 s PCM file the first time a name is asked for and returns the same file
    // afterwards. The folder is created once per process, and the name alone decides about reuse:
    // another source under a name already used would give back the older sound.
    static QString soubor(const QString& nazev, const QString& zdroj) {
        static const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("zisky");
        const QString cesta = slozka + "/" + nazev;
        if (!QFileInfo::exists(cesta)) {
            test::vyrobFfmpegem(cesta, {"-i", zdroj, "-t", "2", "-c:a", "pcm_s16le"});
        }
        return cesta;
    }
};

TEST_F(ZpZiskyMixu, BothSidesAreBroughtToTheCommonLevel) {
    // A tone of amplitude 0.1 reads -23.5 dBFS (the centre of its histogram bin).
    const QString hlasity = soubor("ostatni.wav", "aevalsrc=0.1*sin(2*PI*400*t):s=48000");
    const QString slaby = soubor("slaby.wav", "aevalsrc=0.01*sin(2*PI*400*t):s=48000");
    const QString ticho = soubor("ticho.wav", "anullsrc=r=48000:cl=mono");
    // The target is -20 dBFS and the gain is the distance to it: -30 gives +10, -23.5 gives +3.5.
    // The microphone's gain stays within ±12 dB, so -45 gets +12 instead of +25 and -5 gets -12
    // instead of -15. The other side may rise by 20 dB at most, so -43.5 gets +20 instead of
    // +23.5. A level without a value, whether measured or not, leaves the gain at 0.
    const struct {
        const char* nazev;
        ZpUrovenJa ja;
        QString ostatni;
        double ziskJa;
        double ziskOstatni;
        QString popis;
    } pripady[] = {
        {"own voice at -30 dB", ZpUrovenJa::zmerena(-30), hlasity, 10, 3.5,
         "hlasitost stop: Já -30.0 dBFS → zisk +10.0 dB, Ostatní -23.5 dBFS → zisk +3.5 dB"},
        {"the microphone's limit", ZpUrovenJa::zmerena(-45), hlasity, 12, 3.5,
         "hlasitost stop: Já -45.0 dBFS → zisk +12.0 dB, Ostatní -23.5 dBFS → zisk +3.5 dB"},
        {"the lowest gain", ZpUrovenJa::zmerena(-5), hlasity, -12, 3.5,
         "hlasitost stop: Já -5.0 dBFS → zisk -12.0 dB, Ostatní -23.5 dBFS → zisk +3.5 dB"},
        {"the other side's limit", ZpUrovenJa::zmerena(-20), slaby, 0, 20,
         "hlasitost stop: Já -20.0 dBFS → zisk +0.0 dB, Ostatní -43.5 dBFS → zisk +20.0 dB"},
        {"no speech found", ZpUrovenJa::zmerena(std::nullopt), ticho, 0, 0,
         "hlasitost stop: Já bez změny (řeč nenalezena), Ostatní bez změny (řeč nenalezena)"},
        {"not measured in this run", ZpUrovenJa::nezmerena(), hlasity, 0, 3.5,
         "hlasitost stop: Já bez změny (řeč nenalezena), Ostatní -23.5 dBFS → zisk +3.5 dB"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Microphone inputs stand on both sides of the system one, to show that the gain goes to
        // each input of a track wherever it is in the list. The microphone's level is passed in,
        // so its paths need no files behind them, while the other side is measured from a real
        // file.
        QList<ZpVstupMixu> vstupy{{"/mic.wav", 0, 0, Stopa::mic},
                                  {p.ostatni, 0, 0, Stopa::system},
                                  {"/mic2.wav", 9, 0, Stopa::mic}};
        EXPECT_EQ(zpZiskyMixu(vstupy, p.ja), p.popis);
        EXPECT_EQ(vstupy[0].ziskDb, p.ziskJa);
        EXPECT_EQ(vstupy[2].ziskDb, p.ziskJa);
        EXPECT_EQ(vstupy[1].ziskDb, p.ziskOstatni);
    }
    // One track alone is mixed as it is, and nothing is said about it.
    QList<ZpVstupMixu> jenMic{{"/mic.wav", 0, 0, Stopa::mic}};
    EXPECT_EQ(zpZiskyMixu(jenMic, ZpUrovenJa::zmerena(-30)), std::nullopt);
    EXPECT_EQ(jenMic[0].ziskDb, 0);
}

// The final audio step with each writer: the ffmpeg program, and the
// toolkit on FFmpeg's libraries alone (KVELO_BEZ_FFMPEG=1).
class ZpDokonciAudio : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The parameter is true for the ffmpeg program. The variable belongs to the whole process,
        // so TearDown() has to remove it or the next test would run with the wrong writer.
        if (!GetParam()) {
            ::setenv("KVELO_BEZ_FFMPEG", "1", 1);
        }
        // Each test starts its recording one second later than the test before it, which keeps the
        // recordings of one run apart.
        seance_ =
            Seance::nova("mac", QStringLiteral("Zoom"), QStringLiteral("us.zoom.xos"),
                         QDateTime(QDate(2026, 11, 18), QTime(14, 0), Qt::UTC).addSecs(++poradi_));
        seance_.konec = seance_.zacatek.addSecs(6);
        seance_.stav = StavSeance::hotovo;
    }
    void TearDown() override { ::unsetenv("KVELO_BEZ_FFMPEG"); }

    QString cesta(const QString& nazev) const { return seance_.slozka() + "/" + nazev; }

    // A 48 kHz segment file of `sekund` seconds: a tone of `amplituda`, or
    // digital silence when it is 0.
    void segment(const QString& soubor, Stopa stopa, double offset, double amplituda,
                 double sekund = 2) {
        // The offset does not go into the sound: the file begins with its tone at once, and the
        // offset lives only in the segment's entry.
        const QString zdroj = amplituda > 0
                                  ? QString("aevalsrc=%1*sin(2*PI*400*t):s=48000").arg(amplituda)
                                  : QString("anullsrc=r=48000:cl=mono");
        // The extension picks the codec, so a test can start from an already compressed segment or
        // from one that still has to be converted.
        const QString kodek = soubor.endsWith(".m4a") ? "aac" : "pcm_s16le";
        test::vyrobFfmpegem(cesta(soubor),
                            {"-i", zdroj, "-t", QString::number(sekund), "-c:a", kodek});
        // This changes the record in memory only; a test that reads it back from disk has to call
        // uloz() first.
        seance_.segmenty.append({stopa, soubor, offset});
    }

    // The RMS level in dBFS of the mix between two times.
    double uroven(double od, double do_) const {
        // The mix is decoded at 16 kHz whatever its own rate, so a time in seconds times 16000 is
        // an index into the samples.
        Zvuk::Ctecka ctecka(cesta("mix.m4a"), 16000);
        std::vector<float> v;
        while (auto blok = ctecka.dalsi()) {
            v.insert(v.end(), blok->begin(), blok->end());
        }
        double soucet = 0;
        size_t n = 0;
        // The end is cut to the samples that exist, so a range reaching past the mix is averaged
        // over what is there.
        for (auto i = static_cast<size_t>(od * 16000); i < std::min(v.size(), size_t(do_ * 16000));
             ++i, ++n) {
            soucet += double(v[i]) * v[i];
        }
        // Two guards keep the result finite: the count is at least 1, and 1e-12 is added before
        // the logarithm. Pure silence therefore reads -120 dBFS, and so does a range wholly behind
        // the end, which is why the tests check the length with overMix() as well.
        return 10 * std::log10(soucet / std::max<size_t>(n, 1) + 1e-12);
    }

    // Takes the expected length in seconds, which is the end of the last input on the timeline:
    // offset plus duration.
    void overMix(double delka) const {
        const QJsonObject o = test::ffprobe(cesta("mix.m4a"));
        EXPECT_EQ(o.value("stream").toObject().value("codec_name").toString(), "aac");
        EXPECT_EQ(o.value("stream").toObject().value("sample_rate").toString(), "48000");
        EXPECT_EQ(o.value("stream").toObject().value("channels").toInt(), 1);
        EXPECT_TRUE(o.value("format").toObject().value("format_name").toString().contains("mp4"));
        EXPECT_NEAR(o.value("format").toObject().value("duration").toString().toDouble(), delka,
                    0.1);
        // Fast start: the index comes before the audio data.
        const QByteArray data = test::prectiSoubor(cesta("mix.m4a"));
        // indexOf() gives -1 for an absent box, so "moov" must be found first. If "mdat" were
        // absent, the next comparison would fail, as no position is below -1.
        ASSERT_GE(data.indexOf("moov"), 0);
        EXPECT_LT(data.indexOf("moov"), data.indexOf("mdat"));
    }

    QByteArray obsah(const QString& nazev) const { return test::prectiSoubor(cesta(nazev)); }

    Seance seance_;
    // Shared by all tests of the suite and by both parameter values, so the count goes on through
    // the whole run.
    static inline int poradi_ = 0;
};

TEST_P(ZpDokonciAudio, TwoTracksAreLevelMatchedAndTheSegmentsCompressed) {
    // The user at -30 dBFS, the others at -11 dBFS, one after the other.
    segment("mic-001.caf", Stopa::mic, 0, 0.0447);
    // The first tone fills 0 to 2 s and this one 3 to 5 s. That gives a mix of 5 s with a silent
    // second between them, so each side's level can be read on its own.
    segment("system-001.wav", Stopa::system, 3, 0.4);
    seance_.uloz();
    // Leftovers of an earlier run, one of them at the mix's own work path. They must neither stop
    // the step nor survive it, which the folder listing further down confirms.
    for (const char* zbytek : {"prevod-mic-001.wav", "prevod-mic-001.json", "mix-docasny.m4a"}) {
        ASSERT_TRUE(test::zapisSoubor(cesta(zbytek), "zbytek"));
    }
    const test::TestovaciLog log;
    zpDokonciAudio(seance_, {}, ZpUrovenJa::zmerena(-30), false);

    // The first level is the one passed in, the second is measured from the file. A sine of
    // amplitude 0.4 has an RMS of about -11 dBFS, is read as -10.5 and so gets -9.5 dB.
    EXPECT_TRUE(log.nove().contains("Mix " + seance_.id +
                                    ": hlasitost stop: Já -30.0 dBFS → zisk "
                                    "+10.0 dB, Ostatní -10.5 dBFS → zisk -9.5 dB"))
        << log.nove().toStdString();
    overMix(5);
    // Both sides now speak at about -20 dBFS (the others' level is read as
    // the centre of its histogram bin, half a dB off).
    EXPECT_NEAR(uroven(0.2, 1.8), -20, 0.7);
    // The gain follows the level as read, so the real one lands lower: -11 - 9.5 = -20.5 dBFS. The
    // ranges stay 0.2 s inside the tones, so that their edges do not enter the average.
    EXPECT_NEAR(uroven(3.2, 4.8), -20.5, 0.7);
    EXPECT_LT(uroven(2.2, 2.8), -80);

    // The segments are m4a files now, in the record on disk too; the work
    // files are gone.
    const QList<Segment> cekane{{Stopa::mic, "mic-001.m4a", 0},
                                {Stopa::system, "system-001.m4a", 3}};
    EXPECT_EQ(seance_.segmenty, cekane);
    // Loading the record anew shows that the new names were saved and not just changed in seance_.
    // If they were not, the record would point to files that are no longer there.
    EXPECT_EQ(Seance::nacti(seance_.id)->segmenty, cekane);
    EXPECT_EQ(QDir(seance_.slozka()).entryList(QDir::Files, QDir::Name),
              (QStringList{"meta.json", "mic-001.m4a", "mix.m4a", "system-001.m4a"}));
    EXPECT_EQ(test::ffprobe(cesta("mic-001.m4a"))
                  .value("stream")
                  .toObject()
                  .value("codec_name")
                  .toString(),
              "aac");
}

TEST_P(ZpDokonciAudio, EachSegmentIsCompressedIntoItsOwnFileBesideTheMix) {
    // The encodes run side by side: each result must hold its own segment's
    // audio, and a segment that fails keeps its file without touching the
    // others. (Whether the mix is written beside the broken segment is the
    // writer's own choice: the toolkit leaves such an input out.)
    segment("mic-001.wav", Stopa::mic, 0, 0.1, 1);
    segment("mic-002.caf", Stopa::mic, 1, 0.1, 2);
    // The three good segments last 1, 2 and 3 s, so the durations checked below would give away a
    // result written under another segment's name.
    segment("system-001.caf", Stopa::system, 0, 0.1, 3);
    segment("system-002.wav", Stopa::system, 3, 0.1, 1);
    // The entry stays in the record while its file turns into plain text, so the encoder gets an
    // input that it cannot read.
    ASSERT_TRUE(test::zapisSoubor(cesta("system-002.wav"), "toto není zvuk"));
    seance_.uloz();
    const test::TestovaciLog log;
    zpDokonciAudio(seance_, {}, ZpUrovenJa::nezmerena(), false);

    EXPECT_TRUE(log.nove().contains("Převod " + seance_.id + "/system-002.wav na m4a selhal"))
        << log.nove().toStdString();
    const QList<Segment> cekane{{Stopa::mic, "mic-001.m4a", 0},
                                {Stopa::mic, "mic-002.m4a", 1},
                                {Stopa::system, "system-001.m4a", 0},
                                {Stopa::system, "system-002.wav", 3}};
    // Order and offsets are unchanged, and only the failed segment keeps its old extension.
    EXPECT_EQ(seance_.segmenty, cekane);
    EXPECT_EQ(Seance::nacti(seance_.id)->segmenty, cekane);
    for (const auto& [soubor, sekund] :
         {std::pair{"mic-001.m4a", 1.0}, std::pair{"mic-002.m4a", 2.0},
          std::pair{"system-001.m4a", 3.0}}) {
        SCOPED_TRACE(soubor);
        EXPECT_NEAR(test::ffprobe(cesta(soubor))
                        .value("format")
                        .toObject()
                        .value("duration")
                        .toString()
                        .toDouble(),
                    sekund, 0.1);
    }
    QStringList soubory = QDir(seance_.slozka()).entryList(QDir::Files, QDir::Name);
    // Either outcome is allowed for the mix here, so it is taken out of the listing; removeAll()
    // does nothing when it is not there.
    soubory.removeAll("mix.m4a");
    EXPECT_EQ(soubory, (QStringList{"meta.json", "mic-001.m4a", "mic-002.m4a", "system-001.m4a",
                                    "system-002.wav"}));
}

// With one track there is nothing to match, so no level line is logged and no gain applied. The
// offset of 1.5 s becomes silence at the start, and the mix lasts 1.5 + 2 = 3.5 s.
TEST_P(ZpDokonciAudio, OneTrackIsMixedAsItIs) {
    segment("mono-001.wav", Stopa::mono, 1.5, 0.1);
    seance_.uloz();
    const test::TestovaciLog log;
    zpDokonciAudio(seance_, {}, ZpUrovenJa::nezmerena(), false);
    EXPECT_FALSE(log.nove().contains("hlasitost stop"));
    overMix(3.5);
    EXPECT_LT(uroven(0, 1.4), -80);
    // 0.1 × sin: -23 dBFS, unchanged.
    EXPECT_NEAR(uroven(1.7, 3.3), -23, 0.7);
}

TEST_P(ZpDokonciAudio, ACleanedMicrophoneTrackStandsInForTheSegmentsItWasMadeFrom) {
    // The raw microphone is loud, about -13.5 dBFS, while the cleaned track is digital silence.
    // Silence in the first two seconds of the mix can then only mean that the cleaned track was
    // used in place of both segments.
    segment("mic-001.wav", Stopa::mic, 0, 0.3, 1);
    segment("mic-002.wav", Stopa::mic, 1, 0.3, 1);
    segment("system-001.wav", Stopa::system, 3, 0.1, 1);
    seance_.uloz();
    const QString cisty = cesta("prevod-mic-001-aec-mix.wav");
    test::vyrobFfmpegem(cisty, {"-i", "anullsrc=r=16000:cl=mono", "-t", "2", "-c:a", "pcm_s16le"});
    const test::TestovaciLog log;
    // The entry names the file, its offset and the segments it covers. A covered segment left out
    // of that list would be mixed in beside the cleaned track.
    zpDokonciAudio(seance_, {{cisty, 0, {"mic-001.wav", "mic-002.wav"}}},
                   ZpUrovenJa::zmerena(std::nullopt), false);
    EXPECT_TRUE(log.nove().contains(", Já po potlačení ozvěny"));
    overMix(4);
    EXPECT_LT(uroven(0.1, 1.9), -80);
    EXPECT_GT(uroven(3.1, 3.9), -30.0);
    // The cleaned track is a work file and is gone once the mix is made.
    EXPECT_FALSE(QFileInfo::exists(cisty));
}

TEST_P(ZpDokonciAudio, RebuildingKeepsTheFirstMixAndFailuresKeepThePreviousOne) {
    segment("mic-001.m4a", Stopa::mic, 0, 0.1);
    segment("system-001.m4a", Stopa::system, 0, 0.1);
    seance_.uloz();
    zpDokonciAudio(seance_, {}, ZpUrovenJa::nezmerena(), false);
    // No microphone level was given for this mix, so its microphone has gain 0. The later calls
    // pass different levels to get other gains, and with them other bytes: -40 dBFS gives the
    // limit of +12 dB, -25 gives +5 dB.
    const QByteArray prvni = obsah("mix.m4a");
    ASSERT_FALSE(prvni.isEmpty());

    // Without a rebuild an existing mix stays.
    zpDokonciAudio(seance_, {}, ZpUrovenJa::zmerena(-40), false);
    // The -40 dBFS just passed would have changed the microphone's gain, so equal bytes show that
    // the mix was not written again.
    EXPECT_EQ(obsah("mix.m4a"), prvni);

    // A complete rebuild keeps the first mix; a second one does not
    // overwrite what it kept.
    zpDokonciAudio(seance_, {}, ZpUrovenJa::zmerena(-40), true);
    const QByteArray druhy = obsah("mix.m4a");
    EXPECT_NE(druhy, prvni);
    EXPECT_EQ(obsah("mix-puvodni.m4a"), prvni);
    zpDokonciAudio(seance_, {}, ZpUrovenJa::zmerena(-25), true);
    EXPECT_NE(obsah("mix.m4a"), druhy);
    // The kept file must still be the first mix and not the second one, which was in place when
    // this rebuild began.
    EXPECT_EQ(obsah("mix-puvodni.m4a"), prvni);
    const QByteArray treti = obsah("mix.m4a");

    // A rebuild while a segment is missing keeps the mix.
    seance_.segmenty.append({Stopa::mic, "mic-002.m4a", 10});
    zpDokonciAudio(seance_, {}, ZpUrovenJa::zmerena(-40), true);
    EXPECT_EQ(obsah("mix.m4a"), treti);
    seance_.segmenty.removeLast();

    // A mix that fails (a segment that is no audio) keeps the previous one.
    ASSERT_TRUE(test::zapisSoubor(cesta("system-001.m4a"), "toto není zvuk"));
    // The good segment has to go as well, both its file and its entry. The toolkit leaves out an
    // input that it cannot read, so with a good one beside it a mix would still be written and
    // nothing would fail.
    QFile::remove(cesta("mic-001.m4a"));
    seance_.segmenty.removeFirst();
    const test::TestovaciLog log;
    zpDokonciAudio(seance_, {}, ZpUrovenJa::zmerena(-40), true);
    // The expected text stops right after the code, so whatever a writer adds behind it does not
    // matter.
    EXPECT_TRUE(log.nove().contains("Mix " + seance_.id + ": mix selhal (kód 1"))
        << log.nove().toStdString();
    EXPECT_EQ(obsah("mix.m4a"), treti);
    EXPECT_FALSE(QFileInfo::exists(cesta("mix-docasny.m4a")));
}

TEST_P(ZpDokonciAudio, AFailedReplacementKeepsThePreviousMix) {
    segment("mic-001.wav", Stopa::mic, 0, 0.1, 1);
    seance_.uloz();
    // What stands at "mix.m4a" cannot be replaced by a rename (a folder
    // with content): it stays whole and the new mix is dropped.
    ASSERT_TRUE(test::zapisSoubor(cesta("mix.m4a/obsah"), "předchozí"));
    const test::TestovaciLog log;
    zpDokonciAudio(seance_, {}, ZpUrovenJa::nezmerena(), true);
    // The reason after the colon is left out of the comparison. The failed rename must not undo
    // the compression, which is a separate result of the same call.
    EXPECT_TRUE(log.nove().contains("Mix " + seance_.id + ": přesun selhal: "))
        << log.nove().toStdString();
    EXPECT_EQ(obsah("mix.m4a/obsah"), QByteArray("předchozí"));
    EXPECT_FALSE(QFileInfo::exists(cesta("mix-docasny.m4a")));
    // The segment was still compressed.
    EXPECT_EQ(seance_.segmenty.first().soubor, "mic-001.m4a");
}

// An encoder that ends well and leaves an empty file has failed: the
// recording keeps its segment and its previous mix.
TEST_P(ZpDokonciAudio, AnEmptyResultCountsAsFailedAndKeepsTheOriginals) {
    // The case depends on a writer that opens the existing path and writes into it, which only the
    // ffmpeg program does here.
    if (!GetParam()) {
        GTEST_SKIP() << "the toolkit writes a new file in place of whatever stands at its "
                        "output path";
    }
    segment("mic-001.wav", Stopa::mic, 0, 0.1, 1);
    seance_.uloz();
    ASSERT_TRUE(test::zapisSoubor(cesta("mix.m4a"), "předchozí"));
    const QByteArray zvuk = obsah("mic-001.wav");
    // The program writes into the work files the names it is given: here
    // null devices, which take everything, keep nothing and report no
    // error.
    for (const char* docasny : {"prevod-docasny-0.m4a", "mix-docasny.m4a"}) {
        // On Linux, character device 1, 3 is the null device. Creating one takes a privilege that
        // an ordinary user may lack, so the errno text is printed when mknod() fails.
        ASSERT_EQ(::mknod(QFile::encodeName(cesta(docasny)).constData(), S_IFCHR | 0600,
                          ::makedev(1, 3)),
                  0)
            << docasny << ": " << std::strerror(errno);
    }
    const test::TestovaciLog log;
    // The rebuild flag is needed because a mix already exists; without it the mix would be left
    // alone and its failure never reached.
    zpDokonciAudio(seance_, {}, ZpUrovenJa::nezmerena(), true);

    // Code 0 means that the encoder itself reported success, so the exit code alone cannot decide;
    // the empty result is what makes it a failure.
    EXPECT_TRUE(log.nove().contains("Převod " + seance_.id + "/mic-001.wav na m4a selhal (kód 0)"))
        << log.nove().toStdString();
    EXPECT_TRUE(log.nove().contains("Mix " + seance_.id + ": mix selhal (kód 0)"))
        << log.nove().toStdString();
    EXPECT_EQ(seance_.segmenty.first().soubor, "mic-001.wav");
    EXPECT_EQ(Seance::nacti(seance_.id)->segmenty.first().soubor, "mic-001.wav");
    EXPECT_EQ(obsah("mic-001.wav"), zvuk);
    EXPECT_EQ(obsah("mix.m4a"), QByteArray("předchozí"));
    // QDir::Files alone passes over device nodes, so QDir::System is added; otherwise null devices
    // left behind would go unnoticed.
    EXPECT_EQ(QDir(seance_.slozka()).entryList(QDir::Files | QDir::System, QDir::Name),
              (QStringList{"meta.json", "mic-001.wav", "mix.m4a"}));
}

INSTANTIATE_TEST_SUITE_P(Zapisovace, ZpDokonciAudio, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& parametr) {
                             // These names end the test names in place of the default index, so a
                             // failure shows which writer it belongs to.
                             return std::string(parametr.param ? "ffmpeg" : "toolkit");
                         });

}  // namespace
}  // namespace kvelo
