/*
 * Checks a transcription run from the command line to the finished segments, including its
 * failures, its fallback build, its time limit and its pause for a recording. Most tests give a
 * substitute whisper-cli a scenario in shell, run it through Beh and then look at the recorded
 * arguments, the files beside the output base and the log. The helpers that read tables and
 * languages are tested on plain text before that, and the last tests run the real program. The
 * settings and the recording state belong to the whole process, so tests that start a run use the
 * fixture, which resets them.
 */
#include "transcription/PrepisWhisperem.h"

#include "TestovaciLog.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/ZpChyba.h"
#include "transcription/WhisperNastroj.h"

#include "../processing/Pomoc.h"
#include "NahradniWhisper.h"
#include "Pripravky.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

namespace kvelo {
namespace {

using test::NahradniWhisper;
using test::u;

// The substitute keeps its scenario and its call records beside itself, so two setups in one
// folder would count each other's calls.
QString novaSlozka() {
    return test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("prepis"));
}

using test::prectiSoubor;
using test::zapisSoubor;

// A scenario line that writes a recognition result with one segment from
// 1 s to 2 s to the output base.
const QString jsonVysledku = QStringLiteral(
    "printf '%s' '{\"result\":{\"language\":\"cs\"},\"transcription\":[{\"text\":\" Dobrý "
    "den.\",\"offsets\":{\"from\":1000,\"to\":2000}}]}' >\"$(hodnota -of).json\"\n");

// The same segment as whisper-cli writes it with voice activity: the segment
// at 7.5 s to 9 s of the file, its words at 1 s to 2 s of the speech-only
// audio, which only the table maps back.
const QString jsonSeSlovy = QStringLiteral(
    "printf '%s' '{\"transcription\":[{\"text\":\" Dobrý den.\",\"offsets\":{\"from\":7500,"
    "\"to\":9000},\"tokens\":[{\"text\":\" Dobrý\",\"offsets\":{\"from\":1000,\"to\":1500}},"
    "{\"text\":\" den.\",\"offsets\":{\"from\":1500,\"to\":2000}}]}]}' "
    ">\"$(hodnota -of).json\"\n");

// One recognition setup: a substitute build, tools and a segment.
struct Beh {
    // The order of these members matters: they are initialised from top to bottom, and the paths
    // and tools below are built from the folder and the substitute.
    QString slozka = novaSlozka();
    NahradniWhisper whisper{slozka + QStringLiteral("/a/whisper-cli")};
    // The model paths are there to be found again in the arguments; no scenario here opens them.
    ZpNastroje nastroje{whisper.cesta(), QStringLiteral("/modely/ggml.bin"),
                        QStringLiteral("/modely/vad.bin")};
    QString wav = slozka + QStringLiteral("/mic-001.wav");
    QString zaklad = slozka + QStringLiteral("/mic-001");
    // The file starts 10 s into the recording, so a segment at 1 s of the file has to come out at
    // 11 s.
    Segment seg{Stopa::mic, QStringLiteral("mic-001.caf"), 10};

    // The default fallback finds no other build, so a failure ends the run with its own reason
    // unless a test passes something else.
    std::vector<ZpUsek> prepis(
        bool vad = true, const QString& prompt = {}, std::optional<int> maxKontext = std::nullopt,
        const std::function<void(double)>& prubeh = {},
        const ZpZaloha& zaloha = [](const QString&) { return std::optional<QString>(); }) const {
        // The 100 is the length of the audio in seconds. It sets the time limit, here the least
        // one of 900 s, and bounds how much output is accepted.
        return prepisWhisperem(nastroje, wav, zaklad, seg, QStringLiteral("cs"), prompt, vad, 100,
                               maxKontext, prubeh, zaloha);
    }
};

// The failure text of a run that must fail.
template <typename Volani>
QString chyba(Volani volani) {
    // Joins the speaker and the reason with a bar, so one comparison covers both. An exception of
    // another type is not caught and fails the test through the framework.
    try {
        volani();
    } catch (const ZpChyba& c) {
        EXPECT_EQ(c.druh(), ZpChyba::Druh::whisper);
        return c.prvni() + QLatin1Char('|') + c.druhy();
    }
    // ADD_FAILURE and not FAIL, because FAIL returns without a value and cannot be used in a
    // function that returns one.
    ADD_FAILURE() << "the run did not fail";
    return {};
}

class PrepisWhisperemTest : public ::testing::Test {
protected:
    // Starts each test with the prompt limited to the first window; the test of the command lines
    // changes that row by row.
    void SetUp() override {
        PrioritaPrepisu::obnovProTesty();
        Nastaveni::shared().zapis(PolozkyNastaveni::slovnikCelouSchuzku, false);
    }
    // Runs even when an ASSERT ended the test early. A recording left on, with pausing still set,
    // would hold up the runs of later tests.
    void TearDown() override {
        PrioritaPrepisu::nastavNahravani(false);
        Nastaveni::domena().odeber(KliceNastaveni::prepisPriNahravani);
    }
};

// Three times 300 s is just the floor of 900, and 400 s is the first length here to exceed it,
// with 1200.
TEST(ZpLimitPrepisu, ThreeTimesTheAudioAtLeast900Seconds) {
    EXPECT_EQ(zpLimitPrepisu(100), 900);
    EXPECT_EQ(zpLimitPrepisu(300), 900);
    EXPECT_EQ(zpLimitPrepisu(400), 1200);
    EXPECT_EQ(zpLimitPrepisu(0), 900);
    // Comparisons with NaN are false, so an unknown length has to end at the floor explicitly and
    // not become a limit that never passes.
    EXPECT_EQ(zpLimitPrepisu(std::nan("")), 900);
}

TEST(ZpParsujVadRadek, ReadsOnlyWholeTableRows) {
    // The text before the row's label does not matter, but the label and all four numbers have to
    // be there.
    EXPECT_EQ(zpParsujVadRadek(QStringLiteral("whisper_vad: vad_segment_info: orig_start: 6.98, "
                                              "orig_end: 13.05, vad_start: 6.48, vad_end: 12.55")),
              (ZpVadUsek{6.98, 13.05, 6.48, 12.55}));
    // Progress lines come in the same stream and must not be taken for rows. A row cut short or
    // with a malformed number is refused whole, since a partial one would map words to wrong
    // times.
    for (const char* radek : {
             "whisper_print_progress_callback: progress =  42%",
             "vad_segment_info: orig_start: 6.98, orig_end: 13.05, vad_start: 6.48",
             "vad_segment_info: orig_start: 1.2.3, orig_end: 2, vad_start: 0, vad_end: 1",
             "orig_start: 1, orig_end: 2, vad_start: 0, vad_end: 1",
             "",
         }) {
        SCOPED_TRACE(radek);
        EXPECT_EQ(zpParsujVadRadek(u(radek)), std::nullopt);
    }
}

TEST(ZpJazykZWhisperJSON, ReadsTheRecordedLanguage) {
    const struct {
        // Bytes and not text, because one case is not valid UTF-8.
        QByteArray json;
        std::optional<QString> jazyk;
    } pripady[] = {
        {R"({"result":{"language":"cs"},"transcription":[]})", QStringLiteral("cs")},
        {"{\"transcription\":[{\"text\":\"a\tb\"}],\"result\":{\"language\":\"haw\"}}",
         QStringLiteral("haw")},
        {R"({"result":{"language":"auto"}})", std::nullopt},
        {R"({"result":{"language":"CS"}})", std::nullopt},
        {R"({"result":{"language":"cs\n"}})", std::nullopt},
        {R"({"result":{"language":7}})", std::nullopt},
        {R"({"language":"cs"})", std::nullopt},
        {"{\"result\":{\"language\":\"cs\"", std::nullopt},
        {"\xff\xfe", std::nullopt},
    };
    // The second case holds a raw tab inside a string, which strict JSON forbids, and its language
    // still has to be read. The refused ones have "auto", capitals, a line break in the code, a
    // number, the key at the wrong level, a cut-off end or broken bytes.
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.json.toStdString());
        EXPECT_EQ(zpJazykZWhisperJSON(p.json), p.jazyk);
    }
}

TEST(ZpVadTabulka, WrittenCompactAndReadBackWhole) {
    const std::vector<ZpVadUsek> useky{{0.32, 2.27, 0, 1.95}, {3.27, 4.41, 2.15, 3.29}};
    const QByteArray json = zpVadTabulkaJSON(useky);
    // The exact bytes are pinned: no blanks, a fixed order of keys, and a whole number without a
    // decimal point.
    EXPECT_EQ(json, QByteArray(R"([{"orig0":0.32,"orig1":2.27,"vad0":0,"vad1":1.95},)"
                               R"({"orig0":3.27,"orig1":4.41,"vad0":2.15,"vad1":3.29}])"));
    EXPECT_EQ(zpCtiVadTabulku(json), useky);
    // An empty table is a valid one and differs from the unreadable ones below, which give
    // nothing.
    EXPECT_EQ(zpCtiVadTabulku("[]"), std::vector<ZpVadUsek>{});
    // A missing key or a number written as text voids the whole table, not just its row.
    for (const char* vadny : {R"([{"orig0":1,"orig1":2,"vad0":0}])",
                              R"([{"orig0":"1","orig1":2,"vad0":0,"vad1":1}])", "{}", "[", ""}) {
        SCOPED_TRACE(vadny);
        EXPECT_EQ(zpCtiVadTabulku(vadny), std::nullopt);
    }
}

// The run's arguments are compared whole and in order, so an option that is added, dropped or
// moved shows up.
TEST_F(PrepisWhisperemTest, CommandLinesOfTheTranscriptionRun) {
    const struct {
        const char* nazev;
        // Asking for voice activity is not enough: without a known model neither "--vad" nor "-vm"
        // is passed.
        bool vad;
        bool sVadModelem;
        const char* prompt;
        // Without a value no "-mc" is passed. Zero is a real value, not a missing one: it passes
        // "-mc 0" and also drops the option that carries the prompt.
        std::optional<int> maxKontext;
        // Takes effect only with a prompt, so the row with an empty one passes neither option
        // although this is true.
        bool celouSchuzku;
        QStringList konec;  // the arguments after "-sns", before "-f"
    } pripady[] = {
        {"voice activity, prompt for the whole meeting",
         true,
         true,
         "Ahoj.",
         std::nullopt,
         true,
         {"--vad", "-vm", "/modely/vad.bin", "--prompt", "Ahoj.", "--carry-initial-prompt"}},
        {"the loop retry never carries the prompt",
         true,
         true,
         "Ahoj.",
         0,
         true,
         {"--vad", "-vm", "/modely/vad.bin", "-mc", "0", "--prompt", "Ahoj."}},
        {"an empty prompt passes neither option", false, true, "", std::nullopt, true, {}},
        {"the prompt for the first window only",
         false,
         true,
         "Ahoj.",
         std::nullopt,
         false,
         {"--prompt", "Ahoj."}},
        {"voice activity without a known model", true, false, "", 5, false, {"-mc", "5"}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Beh beh;
        // A run needs a readable result, or it would throw before the arguments could be compared.
        beh.whisper.nastavScenar(jsonVysledku);
        if (!p.sVadModelem) {
            beh.nastroje.vadModel.reset();
        }
        Nastaveni::shared().zapis(PolozkyNastaveni::slovnikCelouSchuzku, p.celouSchuzku);
        beh.prepis(p.vad, u(p.prompt), p.maxKontext);
        const QStringList ocekavane =
            QStringList{"-m",  "/modely/ggml.bin", "-l",  "cs",  "-t", "8", "-oj", "-ojf",
                        "-of", beh.zaklad,         "-pp", "-sns"} +
            p.konec + QStringList{"-f", beh.wav};
        EXPECT_EQ(beh.whisper.argumenty(1), ocekavane);
        // One start is enough for a run that succeeds; a second would mean a retry or a fallback.
        EXPECT_EQ(beh.whisper.pocetVolani(), 1);
    }
}

TEST_F(PrepisWhisperemTest, ReadsSegmentsProgressAndTheVoiceActivityTable) {
    Beh beh;
    // The two rows are printed in the wrong order of time. The first progress line ends with a
    // carriage return and not a line feed, the second exceeds 100 %, and the third has no number.
    beh.whisper.nastavScenar(
        QStringLiteral("{\n"
                       "echo 'whisper_vad: vad_segment_info: orig_start: 8.00, orig_end: 9.00, "
                       "vad_start: 1.00, vad_end: 2.00'\n"
                       "echo 'whisper_vad: vad_segment_info: orig_start: 0.50, orig_end: 1.00, "
                       "vad_start: 0.00, vad_end: 0.50'\n"
                       "printf 'whisper_print_progress_callback: progress =  42%%\\r'\n"
                       "echo 'whisper_print_progress_callback: progress = 355%'\n"
                       "echo 'progress = nic'\n"
                       "} >&2\n") +
        jsonSeSlovy);
    // The log keeps the messages of earlier tests, so only a growing count would show that this
    // run complained about its table.
    const qsizetype chybiDosud = test::TestovaciLog::cely().count(u("chybí tabulka"));
    // The callback may come from another thread than the test's, so the list is guarded.
    std::mutex zamek;
    std::vector<double> prubeh;
    const auto useky = beh.prepis(true, {}, std::nullopt, [&](double podil) {
        const std::lock_guard z(zamek);
        prubeh.push_back(podil);
    });
    // 42 % gives 0.42, 355 % is held at 1.0, and the line without a number reports nothing.
    EXPECT_EQ(prubeh, (std::vector<double>{0.42, 1.0}));
    // The words at 1 s to 2 s of the speech-only audio lie at 8 s to 9 s of
    // the file, and the file starts 10 s into the recording.
    ASSERT_EQ(useky.size(), 1u);
    EXPECT_EQ(useky[0].text, u("Dobrý den."));
    // The segment's own offset of 7.5 s would give 17.5, so 18 shows that the words and the table
    // were used.
    EXPECT_NEAR(useky[0].od, 18, 1e-9);
    EXPECT_NEAR(useky[0].konec, 19, 1e-9);
    EXPECT_EQ(useky[0].stopa, Stopa::mic);
    // Stored in order of time, although the row at 8 s was printed first.
    EXPECT_EQ(zpCtiVadTabulku(prectiSoubor(beh.zaklad + QStringLiteral(".vad.json"))),
              (std::vector<ZpVadUsek>{{0.5, 1, 0, 0.5}, {8, 9, 1, 2}}));
    EXPECT_EQ(test::TestovaciLog::cely().count(u("chybí tabulka")), chybiDosud);
}

TEST_F(PrepisWhisperemTest, WithoutATableTheOldFileStaysAndTheLogSaysSo) {
    Beh beh;
    beh.whisper.nastavScenar(jsonVysledku);
    const QString tabulka = beh.zaklad + QStringLiteral(".vad.json");
    // Stands for a table left by an earlier run.
    zapisSoubor(tabulka, "[]");
    // A missing table does not fail the run; the times then come from the segment's offsets alone.
    EXPECT_EQ(beh.prepis().size(), 1u);
    EXPECT_EQ(prectiSoubor(tabulka), QByteArray("[]"));
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        u("Whisper: v logu chybí tabulka vad_segment_info, časy jen po segmentech")));

    // Without voice activity there is no table to miss, and none is written.
    Beh bezVad;
    bezVad.whisper.nastavScenar(jsonVysledku);
    const auto useky = bezVad.prepis(false);
    ASSERT_EQ(useky.size(), 1u);
    // The segment starts at 1 s of a file that starts at 10 s.
    EXPECT_NEAR(useky[0].od, 11, 1e-9);
    EXPECT_FALSE(QFile::exists(bezVad.zaklad + QStringLiteral(".vad.json")));
}

// The track decides the speaker's name. The reason is the last error line that is not blank, so
// the first case skips the empty line at its end. An exit status of 0 is not enough without a
// readable result, and a signal is named first, with the last error line behind it if there is
// one.
TEST_F(PrepisWhisperemTest, FailuresCarryTheSpeakerAndTheReason) {
    const struct {
        const char* nazev;
        Stopa stopa;
        const char* scenar;
        const char* chyba;
    } pripady[] = {
        {"the last error line", Stopa::system,
         "echo 'načítám model' >&2\necho 'error: failed to load model' >&2\necho >&2\nexit 3\n",
         "Ostatní|error: failed to load model"},
        {"no output", Stopa::mic, "exit 0\n", "Já|whisper nevrátil čitelný výsledek"},
        {"output that is no recognition result", Stopa::mono,
         "echo '{\"transcription\": 5' >\"$(hodnota -of).json\"\n",
         "Mluvčí|whisper nevrátil čitelný výsledek"},
        {"killed by a signal", Stopa::mic, "kill -KILL $$\n", "Já|ukončen signálem 9 (SIGKILL)"},
        {"killed by a signal after a line of its own", Stopa::mic,
         "echo 'ggml_abort' >&2\nkill -ABRT $$\n", "Já|ukončen signálem 6 (SIGABRT): ggml_abort"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Beh beh;
        // Set before the run, because the segment is passed on as it stands at that moment.
        beh.seg.stopa = p.stopa;
        // An earlier output must not pass for this run's.
        zapisSoubor(beh.zaklad + QStringLiteral(".json"), R"({"transcription":[]})");
        beh.whisper.nastavScenar(u(p.scenar));
        EXPECT_EQ(chyba([&] { beh.prepis(); }), u(p.chyba));
    }
}

// A run writes what whisper-cli can write for its audio at most: a build
// that writes more on either stream, a voice-activity table longer than the
// audio can have, or a result larger than the longest call gives fails the
// run with what was wrong, and is never read as a result. Each scenario
// writes a valid result after it, as a build gone wrong may.
TEST_F(PrepisWhisperemTest, OutputPastWhatTheAudioCanHaveFailsTheRun) {
    // 4000 rows of half a second make 2000 s of speech, twenty times the 100 s that the audio has.
    const QString zadnaTabulka = QStringLiteral(
        "for i in $(seq 4000); do echo \"whisper_vad: vad_segment_info: orig_start: $i.00, "
        "orig_end: $i.50, vad_start: 0.00, vad_end: 0.50\" >&2; done\n");
    // The first two scenarios send 50 MB, well past the limit of 7.9 MB. The last one makes its
    // large result with truncate, which sets the size without writing the bytes.
    const struct {
        const char* nazev;
        QString scenar;
        const char* chyba;
    } pripady[] = {
        {"standard output", QStringLiteral("head -c 50000000 /dev/zero\n") + jsonVysledku,
         "Já|standardní výstup přesáhl 7,9\u00A0MB, program ukončen"},
        {"standard error", QStringLiteral("head -c 50000000 /dev/zero >&2\n") + jsonVysledku,
         "Já|chybový výstup přesáhl 7,9\u00A0MB, program ukončen"},
        {"voice-activity rows", zadnaTabulka + jsonVysledku,
         "Já|whisper vypsal víc úseků řeči, než jich zvuk může mít"},
        {"a result past the longest call",
         QStringLiteral("truncate -s 200M \"$(hodnota -of).json\"\n"),
         "Já|whisper vrátil výsledek větší než 128\u00A0MB"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Beh beh;
        beh.whisper.nastavScenar(p.scenar);
        EXPECT_EQ(chyba([&] { beh.prepis(); }), u(p.chyba));
        // Rows read before the run failed must not be left behind as a table.
        EXPECT_FALSE(QFile::exists(beh.zaklad + QStringLiteral(".vad.json")));
    }
}

TEST_F(PrepisWhisperemTest, AFailedBuildFallsBackOnceAndIsMarkedWhenTheFallbackWorks) {
    Beh beh;
    beh.whisper.nastavScenar(QStringLiteral("echo 'illegal instruction' >&2\nexit 132\n"));
    // Lies in another folder, so its scenario and its calls stay apart from those of the failing
    // build.
    const NahradniWhisper zaloha(beh.slozka + QStringLiteral("/b/whisper-cli"), jsonVysledku);
    int dotazu = 0;
    // Told the path of the build that failed, so that it can offer a different one.
    const auto najdi = [&](const QString& selhala) {
        ++dotazu;
        EXPECT_EQ(selhala, beh.whisper.cesta());
        return std::optional(zaloha.cesta());
    };
    const auto useky = beh.prepis(true, {}, std::nullopt, {}, najdi);
    EXPECT_EQ(useky.size(), 1u);
    // One question for one failure.
    EXPECT_EQ(dotazu, 1);
    // The fallback repeats the same job with the same models, options and files.
    EXPECT_EQ(zaloha.argumenty(1).mid(1), beh.whisper.argumenty(1).mid(1));
    // The other build managed the same input, so the fault lies with this one. The mark is set
    // only after that success.
    EXPECT_TRUE(WhisperNastroj::jeVadny(beh.whisper.cesta()));
    const QString log = test::TestovaciLog::cely();
    EXPECT_TRUE(log.contains(u("Whisper: ") + beh.whisper.cesta() +
                             u(" selhal (kód 132: illegal instruction), zkouším ") +
                             zaloha.cesta()));
    EXPECT_TRUE(log.contains(u(" nepoužiju (selhal při přepisu, záložní uspěl)")));
}

TEST_F(PrepisWhisperemTest, WhenTheFallbackFailsTooItsReasonStandsAndNothingIsMarked) {
    Beh beh;
    beh.whisper.nastavScenar(QStringLiteral("echo 'první' >&2\nexit 1\n"));
    const NahradniWhisper zaloha(beh.slozka + QStringLiteral("/b/whisper-cli"),
                                 QStringLiteral("echo 'druhý' >&2\nexit 2\n"));
    const auto najdi = [&](const QString&) { return std::optional(zaloha.cesta()); };
    // The second reason is reported, not the first.
    EXPECT_EQ(chyba([&] { beh.prepis(true, {}, std::nullopt, {}, najdi); }), u("Já|druhý"));
    // When both fail, the input or the computer may be the cause, so neither build is ruled out
    // for later runs.
    EXPECT_FALSE(WhisperNastroj::jeVadny(beh.whisper.cesta()));
    EXPECT_FALSE(WhisperNastroj::jeVadny(zaloha.cesta()));

    // A build that does not even start falls back the same way.
    Beh chybi;
    // Nothing exists at this path, so the failure comes from starting the program and not from its
    // exit status.
    chybi.nastroje.whisper = chybi.slozka + QStringLiteral("/neni/whisper-cli");
    const NahradniWhisper dobra(chybi.slozka + QStringLiteral("/c/whisper-cli"), jsonVysledku);
    EXPECT_EQ(chybi
                  .prepis(true, {}, std::nullopt, {},
                          [&](const QString&) { return std::optional(dobra.cesta()); })
                  .size(),
              1u);
}

TEST_F(PrepisWhisperemTest, TheTimeLimitEndsTheRunWithoutAFallback) {
    Beh beh;
    // With exec the shell becomes the sleep itself, so ending the process leaves no sleeping child
    // behind.
    beh.whisper.nastavScenar(QStringLiteral("exec sleep 600\n"));
    // A plain int is enough: the other thread writes it, and it is read only after get() has
    // waited for that thread's result.
    int dotazu = 0;
    test::TestovaciHodiny hodiny;
    // The run blocks until it ends, so it goes to another thread while this one moves the clock.
    auto vysledek = std::async(std::launch::async, [&] {
        return chyba([&] {
            beh.prepis(true, {}, std::nullopt, {}, [&](const QString&) {
                ++dotazu;
                return std::optional<QString>();
            });
        });
    });
    // The clock is moved in steps until the run ends, since this thread does not know when the run
    // began to count its time.
    while (vysledek.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        hodiny.posun(60);
    }
    EXPECT_EQ(vysledek.get(), u("Já|vypršel časový limit"));
    // Running out of time is not treated as a broken build, so no other one is asked for.
    EXPECT_EQ(dotazu, 0);
}

TEST_F(PrepisWhisperemTest, ARunThatARecordingEndedRunsAgainAfterIt) {
    // Chooses that a recording pauses transcription; the fixture removes the setting afterwards.
    Nastaveni::domena().nastavText(KliceNastaveni::prepisPriNahravani,
                                   QStringLiteral("pozastavit"));
    Beh beh;
    // The script's call number picks the part: the first call hangs until it is ended, the second
    // writes the result.
    beh.whisper.nastavScenar(QStringLiteral("if [[ $VOLANI == 1 ]]; then exec sleep 600; fi\n") +
                             jsonVysledku);
    // Counts reports of zero progress, which the run makes when it is thrown back to its start. It
    // is atomic because the other thread raises it while this one waits on it.
    std::atomic<int> nul = 0;
    auto vysledek = std::async(std::launch::async, [&] {
        return beh.prepis(true, {}, std::nullopt, [&](double podil) {
            if (podil == 0) {
                ++nul;
            }
        });
    });
    // A recording starts on a computer with little memory: the run is ended.
    ASSERT_TRUE(test::dockej([&] { return beh.whisper.pocetVolani() == 1; }));
    // Called only once the first call is on record; any earlier and the recording could begin
    // before there was a run to end.
    PrioritaPrepisu::nastavNahravani(true, PrioritaPrepisu::Rezim::pozastavit, 8);
    // Zero progress shows that the run was ended, so the count of calls checked next is not simply
    // read too early.
    ASSERT_TRUE(test::dockej([&] { return nul.load() == 1; }));
    EXPECT_EQ(beh.whisper.pocetVolani(), 1);  // not again while the recording runs
    // Lets the waiting run go on; get() below would otherwise not return.
    PrioritaPrepisu::nastavNahravani(false);
    EXPECT_EQ(vysledek.get().size(), 1u);
    EXPECT_EQ(beh.whisper.pocetVolani(), 2);
    // The second call starts the file from the beginning with unchanged arguments, not from where
    // the first one was.
    EXPECT_EQ(beh.whisper.argumenty(2), beh.whisper.argumenty(1));
    const QString log = test::TestovaciLog::cely();
    EXPECT_TRUE(log.contains(
        u("Whisper: přepis mic-001.caf přerušilo nahrávání, po jeho konci ho spustím znovu")));
    EXPECT_TRUE(log.contains(u("Whisper: nahrávání skončilo, pokračuji přepisem mic-001.caf")));
}

// Detection reads both output streams and does not ask for a good exit status: a language printed
// before status 1 still counts. Only a log without a language gives nothing.
TEST_F(PrepisWhisperemTest, LanguageDetection) {
    const QString radky = QStringLiteral(
        "echo 'whisper_vad: total duration of speech segments: 7.5 seconds' >&2\n"
        "echo 'whisper_full_with_state: auto-detected language: sk (p = 0.95)' >&2\n");
    const struct {
        const char* nazev;
        QString scenar;
        // Speech seconds are taken only with voice activity. The second case prints the same line
        // as the first, yet its seconds stay unset.
        bool vad;
        std::optional<ZjistenyJazyk> zjisteno;
    } pripady[] = {
        {"with voice activity: speech seconds too", radky, true, ZjistenyJazyk{"sk", 0.95, 7.5}},
        {"without: no speech seconds", radky, false, ZjistenyJazyk{"sk", 0.95, std::nullopt}},
        {"the language on standard output, a failing status",
         QStringLiteral("echo 'auto-detected language: de (p = 0.7)'\nexit 1\n"), true,
         ZjistenyJazyk{"de", 0.7, std::nullopt}},
        {"nothing detected", QStringLiteral("echo 'error' >&2\nexit 1\n"), true, std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Beh beh;
        beh.whisper.nastavScenar(p.scenar);
        EXPECT_EQ(zpZjistiJazyk(beh.nastroje, beh.wav, p.vad), p.zjisteno);
        // "-dl" stops after the detection, so no output base and no output format are passed.
        QStringList ocekavane{"-m", "/modely/ggml.bin", "-l", "auto", "-dl", "-t", "8"};
        if (p.vad) {
            ocekavane << "--vad"
                      << "-vm"
                      << "/modely/vad.bin";
        }
        EXPECT_EQ(beh.whisper.argumenty(1), ocekavane + QStringList({"-f", beh.wav}));
    }
}

// The real carried whisper-cli on whisper.cpp's own test files. Its test
// model has no meaningful words, so these look at the command lines being
// accepted, the table, the progress and the output being read.
class SkutecnyWhisper : public PrepisWhisperemTest {
protected:
    // An override replaces the base version, so the shared reset has to be called by hand;
    // TearDown is inherited as it is.
    void SetUp() override {
        PrepisWhisperemTest::SetUp();
        // ggml's threads then sleep instead of spinning while they wait, which
        // keeps the runs short on a crowded test machine; the runner passes
        // the variable on.
        ::setenv("OMP_WAIT_POLICY", "passive", 1);
    }

    ZpNastroje nastroje{test::pravyWhisper(),
                        test::dataWhisperu(QStringLiteral("for-tests-ggml-tiny.bin")),
                        test::dataWhisperu(QStringLiteral("for-tests-silero-v6.2.0-ggml.bin"))};
    QString wav = test::dataWhisperu(QStringLiteral("jfk.wav"));
};

TEST_F(SkutecnyWhisper, TranscribesWithVoiceActivityAndKeepsTheTable) {
    const QString zaklad = novaSlozka() + QStringLiteral("/jfk");
    // Starts below zero, so a run that reports no progress at all cannot be mistaken for one that
    // reported 0.
    std::atomic<double> posledni = -1;
    const auto useky =
        prepisWhisperem(nastroje, wav, zaklad, Segment{Stopa::system, QStringLiteral("jfk.wav"), 0},
                        QStringLiteral("en"), QStringLiteral("Hello."), true, 11, std::nullopt,
                        [&](double podil) { posledni = podil; });
    EXPECT_TRUE(useky.empty());  // the test model recognises no words
    // The last report has to be the full one, even for a recording without words.
    EXPECT_EQ(posledni.load(), 1.0);
    EXPECT_EQ(zpJazykZWhisperJSON(prectiSoubor(zaklad + QStringLiteral(".json"))),
              QStringLiteral("en"));
    const auto tabulka = zpCtiVadTabulku(prectiSoubor(zaklad + QStringLiteral(".vad.json")));
    // Stops here if there is no table, since the lines below look inside it.
    ASSERT_TRUE(tabulka.has_value());
    ASSERT_EQ(tabulka->size(), 4u);  // four stretches of speech in jfk.wav
    // Checks relations between the times, not exact values.
    for (size_t i = 0; i < tabulka->size(); ++i) {
        SCOPED_TRACE(i);
        const ZpVadUsek& r = (*tabulka)[i];
        EXPECT_LT(r.orig0, r.orig1);
        // Cutting out silence can only move a time earlier, so a place in the speech-only audio
        // never lies behind its place in the file.
        EXPECT_LE(r.vad0, r.orig0);
        if (i > 0) {
            // The stretches follow one another with a gap and do not overlap.
            EXPECT_LT((*tabulka)[i - 1].orig1, r.orig0);
        }
    }
}

TEST_F(SkutecnyWhisper, DetectsALanguageAndTheSecondsOfSpeech) {
    const auto zjisteno = zpZjistiJazyk(nastroje, wav, true);
    ASSERT_TRUE(zjisteno.has_value());
    // Any code the recogniser knows will do, as the test model's choice means nothing.
    EXPECT_TRUE(JazykLogika::whisperZna().contains(zjisteno->kod)) << zjisteno->kod.toStdString();
    ASSERT_TRUE(zjisteno->reci.has_value());
    // The clip is given as 11 s long, so the speech in it must be shorter than that, and more than
    // 5 s shows that most of it was not thrown away.
    EXPECT_GT(*zjisteno->reci, 5);
    EXPECT_LT(*zjisteno->reci, 11);
}

}  // namespace
}  // namespace kvelo
