/*
 * Checks kvelo-aec as its caller sees it: exit code, statistics line, error text and the files
 * left on disk. Most tests write tracks into a fresh folder, start the real executable through
 * spustAec and compare the folder and the outputs afterwards. Where a test must choose the
 * handling of subnormal numbers or the stream for the statistics line, spustVProcesu calls
 * spustProgram inside the test process instead. Inputs are mostly seeded noise with a known delay,
 * so lengths, delays and silent stretches can be predicted.
 */
#include "Pripravky.h"
#include "TestovaciDomov.h"
#include "aec/Program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace kvelo::aec {
namespace {

using test::spustAec;

// The line as the application parses it: 25 keys in a fixed order, each
// number in its printed format.
const QRegularExpression formatRadku(
    "^\\{\"verze\":\"1\\.1\",\"rezim\":\"(dofiltr|linearni|plny)\",\"vzorku\":\\d+,"
    "\"sekund\":-?\\d+\\.\\d\\d,\"ref_aktivni_s\":-?\\d+\\.\\d\\d,\"ref_mlci_s\":-?\\d+\\.\\d\\d,"
    "\"ref_db\":-?\\d+\\.\\d,\"mic_db_ref_hraje\":-?\\d+\\.\\d,\"out_db_ref_hraje\":-?\\d+\\.\\d,"
    "\"utlum_db_ref_hraje\":-?\\d+\\.\\d,\"mic_db_ref_mlci\":-?\\d+\\.\\d,"
    "\"out_db_ref_mlci\":-?\\d+\\.\\d,\"utlum_db_ref_mlci\":-?\\d+\\.\\d,"
    "\"podil_utlumenych\":\\d\\.\\d\\d\\d,\"okno_utlum_db\":-?\\d+\\.\\d,"
    "\"okno_podil\":\\d\\.\\d\\d\\d,\"hlas_db\":-?\\d+\\.\\d,\"ozvena_db\":-?\\d+\\.\\d,"
    "\"zp_odhadu\":\\d+,\"zp_skoku\":\\d+,\"zp_ms_zacatek\":-?\\d+\\.\\d,"
    "\"zp_ms_konec\":-?\\d+\\.\\d,\"zp_ppm\":-?\\d+\\.\\d,\"zahrati_s\":\\d+\\.\\d,"
    "\"orezano\":\\d+\\}\\n$");

// The optional quote lets one pattern read both strings and numbers; the value ends at a comma,
// quote or brace. A key that is not there gives an empty string.
QString hodnota(const QByteArray& radek, const QString& klic) {
    const auto m = QRegularExpression("\"" + klic + "\":\"?([^,}\"]*)").match(QString(radek));
    return m.captured(1);
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        slozka = kvelo::test::TestovaciDomov::aktualni().novaSlozka("program");
    }

    QString wav(const QString& nazev, const std::vector<float>& signal) {
        test::zapisWav(cesta(nazev), test::naCela(signal));
        return cesta(nazev);
    }
    QString soubor(const QString& nazev, const QByteArray& obsah) {
        test::zapisSoubor(cesta(nazev), obsah);
        return cesta(nazev);
    }
    QString cesta(const QString& nazev) const { return slozka + "/" + nazev; }
    // Sorted by name, so expected lists have to be written in alphabetical order. Folders are left
    // out.
    QStringList soubory() const { return QDir(slozka).entryList(QDir::Files, QDir::Name); }

    // A far side of noise bursts, digitally silent where `ticho` says, and a
    // microphone that hears it 40 ms later.
    void ozvenaSumu(
        double sekund,
        const std::function<bool(size_t)>& ticho = [](size_t i) { return (i / 8000) % 3 == 2; }) {
        // By default the far side is silent in the third half second of each 1.5 s, first from 1.0
        // to 1.5 s. The two noises have different seeds, so the microphone's own noise is
        // unrelated to the reference.
        const auto n = static_cast<size_t>(sekund * 16000);
        std::vector<float> reference = test::sum(n, -20, 11);
        for (size_t i = 0; i < n; ++i) {
            if (ticho(i)) {
                reference[i] = 0;
            }
        }
        std::vector<float> mic = test::sum(n, -65, 12);
        // 640 samples are 40 ms at 16 kHz. The echo is taken from the reference after its silences
        // were cut, so it pauses with them, 40 ms later.
        for (size_t i = 640; i < n; ++i) {
            mic[i] += 0.5f * reference[i - 640];
        }
        wav("ref.wav", reference);
        wav("mic.wav", mic);
    }

    QString slozka;
};

// The whole program run inside the test process, so that a test can choose
// how it treats subnormal numbers or where its statistics line goes.
struct BehVProcesu {
    int kod = -1;
    QByteArray vystup;
    QByteArray chyby;
};
// The stream has just been written and stands at its end, so it must be rewound first; the rewind
// also flushes what is still buffered.
QByteArray precti(std::FILE* f) {
    std::rewind(f);
    QByteArray obsah;
    char blok[4096];
    size_t n = 0;
    while ((n = std::fread(blok, 1, sizeof blok, f)) > 0) {
        obsah.append(blok, static_cast<qsizetype>(n));
    }
    return obsah;
}
// Arguments come without the program name. When `vystup` is given the statistics go there, the
// caller keeps ownership of that stream, and the returned `vystup` stays empty.
BehVProcesu spustVProcesu(const QStringList& argumenty, Podnormalni podnormalni,
                          std::FILE* vystup = nullptr) {
    std::vector<std::string> a;
    for (const QString& s : argumenty) {
        a.push_back(s.toStdString());
    }
    // Temporary files of this kind vanish when closed, so both must be read before the fclose
    // calls below.
    std::FILE* zachyceny = std::tmpfile();
    std::FILE* chyby = std::tmpfile();
    BehVProcesu v;
    v.kod = spustProgram(a, vystup != nullptr ? vystup : zachyceny, chyby, podnormalni);
    v.vystup = precti(zachyceny);
    v.chyby = precti(chyby);
    std::fclose(zachyceny);
    std::fclose(chyby);
    return v;
}
// A missing file yields a marker text rather than an empty array, so it cannot be mistaken for an
// output that exists but is empty.
QByteArray obsah(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(chybí)");
}

TEST_F(ProgramTest, UsageVersionAndArgumentErrors) {
    struct Pripad {
        QStringList argumenty;
        int kod;
        QByteArray vystup;
        QByteArray chyby;
    };
    const std::vector<Pripad> pripady = {
        {{}, 1, "", "kvelo-aec: chybí --mic, --ref nebo --out\n"},
        {{"--version"}, 0, "kvelo-aec 1.1 (WebRTC AEC3 + dofiltr)\n", ""},
        {{"--navic", "-h"}, 1, "", "kvelo-aec: neznámý argument --navic\n"},
        {{"--mic", "m.wav", "--ref", "r.wav", "--out", "o.wav", "--out-mix", "p.wav", "--rezim",
          "plny"},
         1,
         "",
         "kvelo-aec: --out-mix jde jen s --rezim dofiltr\n"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.argumenty.join(' ').toStdString());
        const auto v = spustAec(p.argumenty);
        EXPECT_EQ(v.kod, p.kod);
        EXPECT_EQ(v.vystup, p.vystup);
        EXPECT_EQ(v.chyby, p.chyby);
    }
    // Here the help option comes before the unknown argument and wins; in the table above the
    // order is reversed and the run fails.
    const auto napoveda = spustAec({"-h", "--navic"});
    EXPECT_EQ(napoveda.kod, 0);
    EXPECT_TRUE(napoveda.vystup.startsWith("kvelo-aec --mic MIC.wav"));
    EXPECT_TRUE(napoveda.vystup.endsWith("--zahrati S, --prah-z X\n"));
}

TEST_F(ProgramTest, DamagedInputEndsWithItsMessageAndLeavesExistingFilesAlone) {
    const QString dobry = wav("dobry.wav", test::sum(16000, -30));
    const QByteArray data = test::blok("data", QByteArray(3200, '\1'));
    struct Pripad {
        const char* nazev;
        QByteArray mic;
        QByteArray ref;
        QString zprava;
    };
    // An empty `mic` or `ref` means that the good track is used for that side, so each row damages
    // just one input. In the messages %1 stands for the microphone path and %2 for the reference
    // path. The truncated header is given with its length because it contains zero bytes, at which
    // a plain string would end.
    const std::vector<Pripad> pripady = {
        {"not a WAV", "plain text", {}, "není WAV: %1"},
        {"truncated header", QByteArray("RIFF\x24\x10\0\0WA", 10), {}, "není WAV: %1"},
        {"wrong rate",
         test::riff(test::fmt(1, 1, 44100) + data),
         {},
         "čekám 16 kHz mono 16 bit PCM: %1"},
        {"two channels",
         test::riff(test::fmt(1, 2) + data),
         {},
         "čekám 16 kHz mono 16 bit PCM: %1"},
        {"data before format", test::riff(data + test::fmt()), {}, "blok data před fmt: %1"},
        {"no data chunk",
         test::riff(test::fmt() + test::blok("LIST", "abc")),
         {},
         "WAV nemá blok data: %1"},
        {"empty data",
         test::riff(test::fmt() + test::blok("data", {})),
         {},
         "mikrofonní stopa je prázdná"},
        {"damaged reference",
         {},
         test::riff(test::fmt(1, 1, 8000) + data),
         "čekám 16 kHz mono 16 bit PCM: %2"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString mic = p.mic.isEmpty() ? dobry : soubor("mic.wav", p.mic);
        const QString ref = p.ref.isEmpty() ? dobry : soubor("ref.wav", p.ref);
        // The old content must survive, which holds only if both inputs are checked before the
        // output is opened for writing.
        const QString out = soubor("out.wav", "stary obsah");
        const auto v = spustAec({"--mic", mic, "--ref", ref, "--out", out});
        EXPECT_EQ(v.kod, 1);
        EXPECT_EQ(v.vystup, "");
        EXPECT_EQ(QString(v.chyby).toStdString(),
                  ("kvelo-aec: " + QString(p.zprava).replace("%1", mic).replace("%2", ref) + "\n")
                      .toStdString());
        EXPECT_EQ(test::prectiSoubor(out), "stary obsah");
    }
}

TEST_F(ProgramTest, OutputsThatCannotBeCreatedLeaveNothingBehind) {
    wav("mic.wav", test::sum(16000, -30));
    wav("ref.wav", test::sum(16000, -30, 2));
    struct Pripad {
        const char* nazev;
        QString out;
        QString outMix;
        QString spatna;
    };
    const QString chybi = cesta("neni/out.wav");
    // In the second row the main output can be created and only the listening output fails, so the
    // run has to clean up the file it has already made. The third row would destroy the microphone
    // track if the output were opened over it.
    const std::vector<Pripad> pripady = {
        {"missing folder", chybi, {}, chybi},
        {"listening output in a missing folder", cesta("out.wav"), chybi, chybi},
        {"output over the microphone track", cesta("mic.wav"), {}, cesta("mic.wav")},
        {"listening output over the main output", cesta("out.wav"), cesta("out.wav"),
         cesta("out.wav")},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        QStringList argumenty = {"--mic",          cesta("mic.wav"), "--ref",
                                 cesta("ref.wav"), "--out",          p.out};
        if (!p.outMix.isEmpty()) {
            argumenty << "--out-mix" << p.outMix;
        }
        const auto v = spustAec(argumenty);
        EXPECT_EQ(v.kod, 1);
        EXPECT_EQ(QString(v.chyby).toStdString(),
                  ("kvelo-aec: výstup nejde vytvořit: " + p.spatna + "\n").toStdString());
        // The rows share one folder, so a leftover from one of them would also show up in the
        // next.
        EXPECT_EQ(soubory(), QStringList({"mic.wav", "ref.wav"}));
        // The file list alone would not reveal a track that was emptied or cut short, so its
        // length is checked as well.
        EXPECT_EQ(test::prectiWav(cesta("mic.wav")).size(), 16000u);
    }
}

TEST_F(ProgramTest, FullDiskRemovesBothOutputs) {
    ozvenaSumu(3);
    // A complete output of 3 s is 44 + 96000 = 96044 bytes. The limits of 20000 and 60000 are hit
    // while samples are still being written; the limit two bytes short of the end lacks room for
    // just the last sample and is noticed at the close, which has its own message.
    const long velikostVystupu = 44 + 2 * 3 * 16000;
    struct Pripad {
        long limit;
        QByteArray chyby;
    };
    // The last samples stay in the write buffer until the file is closed, so
    // a disk that fills up with them fails the close.
    for (const Pripad& p : {Pripad{20000, "kvelo-aec: zápis výstupu selhal (plný disk?)\n"},
                            Pripad{60000, "kvelo-aec: zápis výstupu selhal (plný disk?)\n"},
                            Pripad{velikostVystupu - 2, "kvelo-aec: zápis výstupu selhal\n"}}) {
        SCOPED_TRACE(p.limit);
        // The limit holds for each file separately, not for the sum, and both outputs have the
        // same length.
        const auto v = spustAec({"--mic", cesta("mic.wav"), "--ref", cesta("ref.wav"), "--out",
                                 cesta("out.wav"), "--out-mix", cesta("mix.wav")},
                                p.limit);
        EXPECT_EQ(v.kod, 1);
        EXPECT_EQ(v.vystup, "");
        EXPECT_EQ(v.chyby, p.chyby);
        EXPECT_EQ(soubory(), QStringList({"mic.wav", "ref.wav"}));
    }
}

TEST_F(ProgramTest, EveryModeWritesExactlyTheMicrophoneLength) {
    struct Pripad {
        QStringList argumenty;
        size_t vzorku;
    };
    // 40000 samples are 2.5 s, tried with --predstih at both ends of its range and in each mode. A
    // track of one sample is far shorter than a 10 ms frame, so it shows whether padding leaks
    // into the output.
    const std::vector<Pripad> pripady = {
        {{}, 40000},
        {{"--predstih", "0"}, 40000},
        {{"--predstih", "400", "--out-mix", cesta("mix.wav")}, 40000},
        {{"--rezim", "linearni"}, 40000},
        {{"--rezim", "plny", "--predstih", "400"}, 40000},
        {{"--bez-zarovnani", "--zahrati", "0"}, 40000},
        {{"--out-mix", cesta("mix.wav")}, 1},
        {{"--rezim", "plny", "--predstih", "0"}, 1},
    };
    const std::vector<float> reference = test::sum(16000 * 3, -20, 5);
    wav("ref.wav", reference);
    for (const Pripad& p : pripady) {
        SCOPED_TRACE((p.argumenty.join(' ') + " " + QString::number(p.vzorku)).toStdString());
        // The microphone is simply the beginning of the reference, which itself stays 3 s long.
        std::vector<float> mic(reference.begin(), reference.begin() + static_cast<long>(p.vzorku));
        wav("mic.wav", mic);
        const auto v = spustAec(QStringList{"--mic", cesta("mic.wav"), "--ref", cesta("ref.wav"),
                                            "--out", cesta("out.wav")} +
                                p.argumenty);
        ASSERT_EQ(v.kod, 0) << v.chyby.toStdString();
        EXPECT_EQ(v.chyby, "");
        EXPECT_TRUE(formatRadku.match(QString(v.vystup)).hasMatch()) << v.vystup.toStdString();
        EXPECT_EQ(hodnota(v.vystup, "vzorku"), QString::number(p.vzorku));
        EXPECT_EQ(test::prectiWav(cesta("out.wav")).size(), p.vzorku);
        if (p.argumenty.contains("--out-mix")) {
            EXPECT_EQ(test::prectiWav(cesta("mix.wav")).size(), p.vzorku);
        }
        const QString rezim = p.argumenty.contains("--rezim")
                                  ? p.argumenty[p.argumenty.indexOf("--rezim") + 1]
                                  : "dofiltr";
        EXPECT_EQ(hodnota(v.vystup, "rezim"), rezim);
    }
    // This relies on the last row of the table: mic.wav still holds its single sample, and 1/16000
    // s is printed as 0.00.
    EXPECT_EQ(hodnota(spustAec({"--mic", cesta("mic.wav"), "--ref", cesta("ref.wav"), "--out",
                                cesta("out.wav")})
                          .vystup,
                      "sekund"),
              "0.00");
}

TEST_F(ProgramTest, DigitalSilenceOnTheMicrophoneStaysSilentInEveryOutput) {
    // The far side plays throughout; the microphone timeline has a gap of
    // exact zeros from 2 s to 3.5 s, as the pipeline fills between segments.
    const size_t n = 16000 * 5;
    const size_t od = 16000 * 2;
    const size_t po = 16000 * 7 / 2;
    const std::vector<float> reference = test::sum(n, -20, 11);
    std::vector<float> mic = test::sum(n, -65, 12);
    for (size_t i = 640; i < n; ++i) {
        mic[i] += 0.5f * reference[i - 640];
    }
    // The gap is cut last, after noise and echo were added, so that it holds exact zeros while the
    // reference plays on. It spans samples 32000 to 56000.
    std::fill(mic.begin() + static_cast<long>(od), mic.begin() + static_cast<long>(po), 0.0f);
    wav("ref.wav", reference);
    wav("mic.wav", mic);
    // Only the default mode accepts --out-mix, so the other two rows have one output to check.
    const std::vector<QStringList> rezimy = {
        {"--out-mix", cesta("mix.wav")}, {"--rezim", "linearni"}, {"--rezim", "plny"}};
    for (const QStringList& rezim : rezimy) {
        SCOPED_TRACE(rezim.join(' ').toStdString());
        const auto v = spustAec(QStringList{"--mic", cesta("mic.wav"), "--ref", cesta("ref.wav"),
                                            "--out", cesta("out.wav")} +
                                rezim);
        ASSERT_EQ(v.kod, 0) << v.chyby.toStdString();
        QStringList vystupy{cesta("out.wav")};
        if (rezim.contains("--out-mix")) {
            vystupy.append(cesta("mix.wav"));
        }
        for (const QString& vystup : vystupy) {
            SCOPED_TRACE(vystup.toStdString());
            const std::vector<int16_t> vzorky = test::prectiWav(vystup);
            ASSERT_EQ(vzorky.size(), n);
            // All 24000 samples of the gap must be exactly zero; a single one that is merely quiet
            // fails the test.
            EXPECT_EQ(std::count(vzorky.begin() + static_cast<long>(od),
                                 vzorky.begin() + static_cast<long>(po), int16_t{0}),
                      static_cast<long>(po - od));
            // Around the gap the output is the cleaned microphone as ever.
            EXPECT_LT(std::count(vzorky.begin() + 16000, vzorky.begin() + static_cast<long>(od),
                                 int16_t{0}),
                      16000);
        }
    }
}

TEST_F(ProgramTest, TracksOfVeryDifferentLengthsAndAnEmptyReference) {
    struct Pripad {
        const char* nazev;
        size_t mic;
        std::optional<size_t> ref;
    };
    // 800 samples are 50 ms. A reference with no samples is accepted, unlike an empty microphone
    // track, which is an error in the damaged input test. In each case the output takes its length
    // from the microphone.
    const std::vector<Pripad> pripady = {
        {"short reference", 16000 * 4, 800},
        {"long reference", 800, 16000 * 10},
        {"empty reference", 16000, 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        wav("mic.wav", test::sum(p.mic, -30, 1));
        wav("ref.wav", test::sum(*p.ref, -20, 2));
        const auto v = spustAec(
            {"--mic", cesta("mic.wav"), "--ref", cesta("ref.wav"), "--out", cesta("out.wav")});
        ASSERT_EQ(v.kod, 0) << v.chyby.toStdString();
        EXPECT_EQ(test::prectiWav(cesta("out.wav")).size(), p.mic);
    }
}

TEST_F(ProgramTest, DebugOptionPrintsEachEstimateEvenWithoutAlignment) {
    ozvenaSumu(10);
    for (const QStringList& navic :
         {QStringList{"--ladeni"}, QStringList{"--ladeni", "--bez-zarovnani"}}) {
        SCOPED_TRACE(navic.join(' ').toStdString());
        const auto v = spustAec(QStringList{"--mic", cesta("mic.wav"), "--ref", cesta("ref.wav"),
                                            "--out", cesta("out.wav")} +
                                navic);
        ASSERT_EQ(v.kod, 0) << v.chyby.toStdString();
        const QStringList radky = QString(v.chyby).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(radky.size(), 3) << "windows at 0, 4.1 and 8.2 s";
        for (const QString& r : radky) {
            // The pattern requires 40.0 ms to one decimal, which is the 640-sample shift made by
            // ozvenaSumu.
            EXPECT_TRUE(QRegularExpression("^odhad t=\\d+\\.\\d zp=40\\.0\\d ms z=\\d+\\.\\d$")
                            .match(r)
                            .hasMatch())
                << r.toStdString();
        }
        // Without alignment the estimates are still printed for debugging, but the statistics
        // count none of them and report a delay of zero.
        const bool zarovnano = !navic.contains("--bez-zarovnani");
        EXPECT_EQ(hodnota(v.vystup, "zp_odhadu"), zarovnano ? "3" : "0");
        EXPECT_EQ(hodnota(v.vystup, "zp_ms_zacatek"), zarovnano ? "40.0" : "0.0");
    }
}

TEST_F(ProgramTest, SubnormalsAsZerosChangeNoByteOfOutputOrStatistics) {
    // The far end with a long stretch of digital silence, in which the
    // canceller's render filters decay towards subnormal numbers.
    ozvenaSumu(15, [](size_t i) { return i >= 16000 * 3 && i < 16000 * 12; });
    for (const QStringList& navic :
         {QStringList{"--out-mix", cesta("mix.wav")}, QStringList{"--rezim", "linearni"},
          QStringList{"--rezim", "plny"}}) {
        SCOPED_TRACE(navic.join(' ').toStdString());
        QByteArray vystupy[2];
        QByteArray radky[2];
        QByteArray poslechy[2];
        // Both runs write to the same paths, so the files have to be read into memory before the
        // second run overwrites them. Index 0 holds the run that keeps subnormals, index 1 the one
        // that turns them into zeros.
        for (const Podnormalni p : {Podnormalni::ponechat, Podnormalni::naNulu}) {
            const auto v = spustVProcesu(QStringList{"--mic", cesta("mic.wav"), "--ref",
                                                     cesta("ref.wav"), "--out", cesta("out.wav")} +
                                             navic,
                                         p);
            ASSERT_EQ(v.kod, 0) << v.chyby.toStdString();
            const int i = p == Podnormalni::naNulu ? 1 : 0;
            radky[i] = v.vystup;
            vystupy[i] = obsah(cesta("out.wav"));
            poslechy[i] = navic.contains("--out-mix") ? obsah(cesta("mix.wav")) : QByteArray();
        }
        EXPECT_TRUE(formatRadku.match(QString(radky[1])).hasMatch()) << radky[1].toStdString();
        EXPECT_EQ(radky[0], radky[1]);
        // Compared as plain conditions, so that a difference does not print two whole audio files
        // into the test log.
        EXPECT_TRUE(vystupy[0] == vystupy[1]);
        EXPECT_TRUE(poslechy[0] == poslechy[1]);
    }
}

TEST_F(ProgramTest, StatisticsLineThatCannotBeWrittenFailsTheRun) {
    ozvenaSumu(2);
    // On Linux this device opens normally but refuses the written data as if the disk were full,
    // so the run gets as far as its statistics line before it fails.
    std::FILE* plny = std::fopen("/dev/full", "w");
    ASSERT_NE(plny, nullptr);
    const auto v = spustVProcesu({"--mic", cesta("mic.wav"), "--ref", cesta("ref.wav"), "--out",
                                  cesta("out.wav"), "--out-mix", cesta("mix.wav")},
                                 Podnormalni::naNulu, plny);
    std::fclose(plny);
    EXPECT_EQ(v.kod, 1);
    EXPECT_EQ(v.chyby, "kvelo-aec: řádek statistiky nejde vypsat\n");
    // The application takes no outputs without their line.
    EXPECT_EQ(soubory(), QStringList({"mic.wav", "ref.wav"}));
}

TEST_F(ProgramTest, FailedRunRemovesOnlyTheOutputsItCreated) {
    ozvenaSumu(1);
    // The link's target lives in a folder of its own, so the list of files in `slozka` shows the
    // link but not the target.
    const QString jinde = kvelo::test::TestovaciDomov::aktualni().novaSlozka("jinde");
    const QString cil = jinde + "/cil.wav";
    struct Pripad {
        const char* nazev;
        std::function<void()> priprav;
        QStringList zustane;
    };
    // Each row prepares what stands at out.wav before the run and names what must be left after
    // it. Only a regular file that the run itself created may disappear; an older file or a link
    // stays.
    const std::vector<Pripad> pripady = {
        {"a file that was there before is written but not removed",
         [&] { soubor("out.wav", "stary obsah"); },
         {"mic.wav", "out.wav", "ref.wav"}},
        {"a new file is removed", [] {}, {"mic.wav", "ref.wav"}},
        {"a link is neither followed to removal nor removed",
         [&] {
             test::zapisSoubor(cil, "cil");
             // A failed assertion here leaves only the lambda, not the test, so the run below
             // would still take place.
             ASSERT_EQ(::symlink(cil.toUtf8().constData(), cesta("out.wav").toUtf8().constData()),
                       0);
         },
         {"mic.wav", "out.wav", "ref.wav"}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Resets what the previous row left. Removing a link does not remove its target, hence the
        // separate removal of `cil`; when there is nothing to remove the call just returns false.
        QFile::remove(cesta("out.wav"));
        QFile::remove(cil);
        p.priprav();
        // The listening output cannot be created, after the main one was.
        const auto v = spustAec({"--mic", cesta("mic.wav"), "--ref", cesta("ref.wav"), "--out",
                                 cesta("out.wav"), "--out-mix", cesta("neni/mix.wav")});
        EXPECT_EQ(v.kod, 1);
        EXPECT_EQ(soubory(), p.zustane);
    }
    // The link row is the last one and its target is not cleaned up afterwards, so this looks at
    // the state that the failed run left behind.
    EXPECT_TRUE(QFileInfo::exists(cil));
}

}  // namespace
}  // namespace kvelo::aec
