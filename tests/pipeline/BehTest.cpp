/*
 * Drives recordings through the whole pipeline, from sound segments or an imported file to a saved
 * transcript, and checks what is left on disk. Most tests script a substitute recogniser, save a
 * recording with its meta.json, start a run by id and then reload both the record and the
 * transcript. The number of recogniser calls shows what was recognised anew, and the log shows
 * which path was taken. One group of fixtures runs the queue inside this process, with or without
 * a naming program; the other starts the kvelo program, so that exit codes, printed text and
 * sudden kills can be tested too. Settings and environment variables are shared by the process, so
 * fixtures set them before a run and tests undo what they add.
 */
#include "Cekani.h"
#include "HovorDvouStop.h"
#include "KonecProcesu.h"
#include "NahradniClaude.h"
#include "NahradniWhisper.h"
#include "Pomoc.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "naming/ZpNepojmenovane.h"
#include "naming/ZpPojmenuj.h"
#include "pipeline/ZpBeh.h"
#include "processing/ZpSonda.h"
#include "processing/Zpracovani.h"
#include "store/Prepis.h"
#include "store/Projekt.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "transcription/WhisperNastroj.h"
#include "wizard/PruvodceSouhlas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

namespace kvelo {
namespace {

// Source literals are UTF-8, and the expected texts hold Czech letters and non-breaking spaces
// that must compare exactly.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A recognition result of one segment in the recogniser's JSON form.
QString vysledek(const char* text, int od, int konec) {
    // Builds a line of shell code that writes the JSON to the path given by -of plus ".json".
    // Offsets are milliseconds, so 500 and 1800 mean speech from 0.5 s to 1.8 s. The text stands
    // inside single quotes and a JSON string, so it may hold neither kind of quote nor a
    // backslash. Both arg() calls bind to the last literal alone, which keeps a percent sign in
    // the text untouched.
    return QStringLiteral(
               "printf '%s' '{\"result\":{\"language\":\"cs\"},\"transcription\":[{"
               "\"text\":\" ") +
           u(text) +
           QStringLiteral("\",\"offsets\":{\"from\":%1,\"to\":%2}}]}' >\"$(hodnota -of).json\"\n")
               .arg(od)
               .arg(konec);
}

// The microphone and the computer's sound each say one sentence.
QString scenarDvouStop() {
    // The audio file's name selects the sentence, so it works for converted and cleaned files too
    // as long as they keep "mic" or "system" in the name. The microphone ends at 1.8 s and the
    // other side starts at 2.0 s, which fixes the order of the paragraphs.
    return QStringLiteral("case \"$(hodnota -f)\" in\n*mic*)\n") +
           vysledek("Dobrý den, tady Petr z účtárny.", 500, 1800) +
           QStringLiteral(";;\n*system*)\n") +
           vysledek("Dobrý den, slyším vás dobře.", 2000, 2900) + QStringLiteral(";;\nesac\n");
}

// A valid result with no segments: the recogniser succeeded and heard nothing, which is different
// from a failed call.
const QString scenarBezReci = QStringLiteral(
    "printf '%s' '{\"result\":{\"language\":\"cs\"},\"transcription\":[]}' "
    ">\"$(hodnota -of).json\"\n");

// QFile::copy does not overwrite, so an older file has to go first. A failed ASSERT leaves this
// function only; the calling SetUp carries on with the failure recorded.
void kopiruj(const QString& z, const QString& kam) {
    QDir().mkpath(QFileInfo(kam).absolutePath());
    QFile::remove(kam);
    ASSERT_TRUE(QFile::copy(z, kam)) << kam.toStdString();
}

// Makes a media file with ffmpeg; true when it worked.
bool ffmpeg(const QStringList& argumenty) {
    QProcess p;
    // With -nostdin ffmpeg does not read the test's input, and -y lets it replace an existing file
    // without asking.
    p.start(QStringLiteral("ffmpeg"),
            QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"} + argumenty);
    // The exit code means something only after a normal exit, so a crash is ruled out before it is
    // read.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Taken before and after a refused import: an equal count shows that no recording folder was left
// behind.
int pocetNahravek() {
    return static_cast<int>(
        QDir(Cesty::nahravky()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Reduces a transcript to pairs of speaker and text, which the tests can compare in one step
// together with their order.
QList<QPair<QString, QString>> odstavce(const Prepis& prepis) {
    QList<QPair<QString, QString>> vysledek;
    for (const Odstavec& o : prepis.odstavce()) {
        vysledek.append({o.mluvci, o.text});
    }
    return vysledek;
}

// The pipeline in this process, with the substitute whisper-cli and the
// test speech model in place.
class Pipeline : public ::testing::Test {
protected:
    void SetUp() override {
        // The model has to exist although the substitute does the recognising: without it a run
        // parks the recording instead of starting, as AMissingModelParksTheRecordingUntouched
        // shows.
        kopiruj(test::dataWhisperu(QStringLiteral("for-tests-ggml-tiny.bin")),
                Cesty::whisperModel());
        // Removes a speech detection model that an earlier fixture may have copied in. The first
        // test expects the log line saying it is missing.
        QFile::remove(Cesty::vadModel());
        ::setenv("KVELO_WHISPER", whisper_.cesta().toUtf8().constData(), 1);
        ::unsetenv("KVELO_BEZ_FFMPEG");
        // A fixed language spares the detection pass, so a piece costs one recogniser call and the
        // counts below hold. It also undoes the "auto" that one of the tests sets.
        Nastaveni::shared().zapis(PolozkyNastaveni::jazykPrepisu, QStringLiteral("cs"));
        // Gives the queue the pipeline's run. A queue that a test creates itself needs the same
        // call before it can process anything.
        zpNainstalujBeh(*q_);
    }
    // The environment belongs to the process, so a variable left behind would steer the tests that
    // follow.
    void TearDown() override {
        ::unsetenv("KVELO_WHISPER");
        ::unsetenv("KVELO_BEZ_FFMPEG");
    }

    // A recording of the mac with these tracks, each a 3 s WAV segment.
    Seance nahravka(const QList<Stopa>& stopy) {
        // The counter grows before it is used, so the first recording starts at 9:01 and the next
        // at 9:02. Sixty calls in a row get different start times; after that the minutes repeat.
        Seance s = Seance::nova("mac", std::nullopt, std::nullopt,
                                QDateTime(QDate(2026, 5, 4), QTime(9, ++minuta_ % 60)));
        for (const Stopa stopa : stopy) {
            // The track's name at the start of the file name is what the shell scenarios match on,
            // and what the later "mic-001.wav" log lines refer to.
            const QString soubor = textStopy(stopa) + QStringLiteral("-001.wav");
            test::wav(QDir(s.slozka()).filePath(soubor), 3, 1200);
            s.segmenty.append(Segment{stopa, soubor, 0});
        }
        s.konec = s.zacatek.addSecs(3);
        s.stav = StavSeance::ceka;
        // A run receives just the id and reads meta.json, so a change made to the returned object
        // needs another uloz() before the run can see it.
        s.uloz();
        return s;
    }

    std::shared_ptr<Zpracovani> q_ = Zpracovani::nova();
    test::NahradniWhisper whisper_{
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("whisper")) +
        QStringLiteral("/whisper-cli")};
    // Shared by the tests of this process, so recordings of different tests do not start over at
    // the same minute.
    static inline int minuta_ = 0;
};

TEST_F(Pipeline, TwoTracksBecomeATranscriptWithSpeakersLanguageAndAFallbackTitle) {
    // The same expectations hold for both converters. The variable set in the second round stays
    // until TearDown removes it.
    for (const bool bezFfmpeg : {false, true}) {
        SCOPED_TRACE(bezFfmpeg ? "audio toolkit" : "ffmpeg");
        if (bezFfmpeg) {
            ::setenv("KVELO_BEZ_FFMPEG", "1", 1);
        }
        whisper_.nastavScenar(scenarDvouStop());
        // The substitute counts its calls across both rounds, so the checks compare against the
        // number before the run. Two tracks add two calls.
        const int volani = whisper_.pocetVolani();
        const Seance s = nahravka({Stopa::mic, Stopa::system});
        const test::TestovaciLog log;

        const auto prepis = q_->zpracujHned(s.id);

        ASSERT_TRUE(prepis.has_value());
        EXPECT_EQ(whisper_.pocetVolani(), volani + 2);
        EXPECT_TRUE(whisper_.argumenty(volani + 1).contains("cs"));
        // With no other hints to work from, the fallback title depends on the recording's start
        // alone.
        EXPECT_EQ(prepis->nazev, zpNahradniNazev(s.zacatek, {}, {}, {}));
        EXPECT_EQ(prepis->projekt, Projekt::nezarazeno);
        EXPECT_EQ(prepis->mluvci, (QStringList{u("Já"), u("Ostatní")}));
        // Loads the saved file again, so the paragraphs and the language line are checked as
        // written to disk and not as held in memory.
        const auto ulozeny = Prepis::nacti(prepis->url);
        ASSERT_TRUE(ulozeny.has_value());
        EXPECT_EQ(odstavce(*ulozeny), (QList<QPair<QString, QString>>{
                                          {u("Já"), u("Dobrý den, tady Petr z účtárny.")},
                                          {u("Ostatní"), u("Dobrý den, slyším vás dobře.")}}));
        EXPECT_TRUE(ulozeny->navic.contains(QStringLiteral("jazyk: cs")))
            << ulozeny->navic.join('|').toStdString();
        EXPECT_EQ(ulozeny->delka, 3);

        const auto meta = Seance::nacti(s.id);
        ASSERT_TRUE(meta.has_value());
        EXPECT_EQ(meta->stav, StavSeance::hotovo);
        EXPECT_EQ(meta->postup, 1.0);
        EXPECT_EQ(meta->krok, std::nullopt);
        EXPECT_EQ(meta->chyba, std::nullopt);
        EXPECT_EQ(meta->jazyk, QStringLiteral("cs"));
        EXPECT_EQ(meta->prepisCesta, prepis->url);
        ASSERT_TRUE(meta->uctenka.has_value());
        // The first sentence has six words and the second five, which makes eleven.
        EXPECT_EQ(meta->uctenka->slov, 11);
        EXPECT_EQ(meta->uctenka->delka, 3);
        // A missing value becomes -1, which fails the comparison instead of reading an empty
        // optional.
        EXPECT_NEAR(meta->uctenka->zvukJa.value_or(-1), 3, 1e-6);
        EXPECT_NEAR(meta->uctenka->zvukOstatni.value_or(-1), 3, 1e-6);
        EXPECT_EQ(meta->uctenka->projekt, Projekt::nezarazeno);
        EXPECT_FALSE(meta->uctenka->osobni);
        // The run leaves the mixed audio but clears its own "prevod-" files once it has finished.
        const QDir slozka(meta->slozka());
        EXPECT_TRUE(slozka.exists("mix.m4a"));
        EXPECT_EQ(slozka.entryList({"prevod-*"}, QDir::Files), QStringList())
            << "the work files are gone";

        // The log object was created after the recording in this round, so these lines cannot come
        // from the round before. No kvelo-aec is set up here, hence the line about using the raw
        // microphone track.
        const QString radky = log.nove();
        for (const QString& radek :
             {u("Ozvěna ") + s.id +
                  u(": kvelo-aec není k dispozici, přepisuji surovou stopu "
                    "mikrofonu"),
              u("Zpracování ") + s.id + u(": VAD model chybí ("),
              u("Zpracování ") + s.id + u(": whisper-cli ") + whisper_.cesta(),
              u("Účtenka ") + s.id + u(": ")}) {
            EXPECT_TRUE(radky.contains(radek)) << radek.toStdString();
        }
    }
}

// A call whose far end comes back into the microphone: the real kvelo-aec
// cleans it, the cleaned track is recognised and mixed, and the transcript
// has both speakers.
TEST_F(Pipeline, TheRealKveloAecCleansTheMicrophoneOfACallWithEcho) {
    ::setenv("KVELO_AEC", KVELO_AEC_PATH, 1);
    whisper_.nastavScenar(scenarDvouStop());
    const int volani = whisper_.pocetVolani();
    // nahravka() writes 3 s placeholders. Both files are then replaced by a longer call, so the
    // end moves to 25 s and the record is saved again.
    Seance s = nahravka({Stopa::mic, Stopa::system});
    aec::test::zapisWav(QDir(s.slozka()).filePath("mic-001.wav"), test::HovorDvouStop::jeden().mic);
    aec::test::zapisWav(QDir(s.slozka()).filePath("system-001.wav"),
                        test::HovorDvouStop::jeden().system);
    s.konec = s.zacatek.addSecs(25);
    s.uloz();
    const test::TestovaciLog log;

    const auto prepis = q_->zpracujHned(s.id);
    ::unsetenv("KVELO_AEC");

    ASSERT_TRUE(prepis.has_value()) << log.nove().toStdString();
    EXPECT_EQ(prepis->mluvci, (QStringList{u("Já"), u("Ostatní")}));
    ASSERT_EQ(whisper_.pocetVolani(), volani + 2);
    // The microphone is recognised first. Its call must name the "-aec" file, which proves that
    // the cleaned track was used and not merely produced.
    const QString mic = whisper_.argumenty(volani + 1).join(' ');
    EXPECT_TRUE(mic.contains("prevod-mic-001-aec.wav")) << mic.toStdString();
    const QString radky = log.nove();
    EXPECT_TRUE(radky.contains(u("Ozvěna ") + s.id + u(": mic-001.wav — potlačena (")))
        << radky.toStdString();
    EXPECT_TRUE(radky.contains(u("Mix ") + s.id + u(": "))) << radky.toStdString();
    EXPECT_TRUE(QDir(s.slozka()).exists("mix.m4a"));
}

// A quiet user (speech at -48 dBFS over a room at -70 dBFS) and a user who
// says nothing at all, in the same call with echo.
TEST_F(Pipeline, AQuietUserIsRecognisedAndLiftedAndASilentOneIsReported) {
    // The two calls differ in the user's voice alone. In the second one nothing but echo is in the
    // microphone, so after cleaning there is nothing to recognise.
    const struct {
        const char* nazev;
        test::HovorDvouStop hovor;
        bool prepsanJa;
    } pripady[] = {
        {"a quiet user", test::HovorDvouStop::sHlasem(-48), true},
        {"a user who says nothing", test::HovorDvouStop::sHlasem(std::nullopt, false), false},
    };
    // The text is compared in full, including the non-breaking spaces, which an ordinary space
    // would not match.
    const QString problem =
        u("Stopa Já se nepřepsala: po odstranění ozvěny v\u00A0ní nezbyl žádný "
          "hlas. Jestli v\u00A0ní někdo mluvil, jeho slova v\u00A0přepisu chybí.");
    ::setenv("KVELO_AEC", KVELO_AEC_PATH, 1);
    whisper_.nastavScenar(scenarDvouStop());
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const int volani = whisper_.pocetVolani();
        Seance s = nahravka({Stopa::mic, Stopa::system});
        aec::test::zapisWav(QDir(s.slozka()).filePath("mic-001.wav"), p.hovor.mic);
        aec::test::zapisWav(QDir(s.slozka()).filePath("system-001.wav"), p.hovor.system);
        s.konec = s.zacatek.addSecs(25);
        s.uloz();
        const test::TestovaciLog log;
        ASSERT_TRUE(q_->zpracujHned(s.id).has_value()) << log.nove().toStdString();
        const QString radky = log.nove();
        EXPECT_TRUE(radky.contains(u("Ozvěna ") + s.id + u(": mic-001.wav — potlačena (")))
            << radky.toStdString();
        // The quiet voice costs two calls. For the silent user the microphone is left out and just
        // the computer's sound is recognised, so one call remains.
        EXPECT_EQ(whisper_.pocetVolani(), volani + (p.prepsanJa ? 2 : 1)) << radky.toStdString();
        EXPECT_EQ(radky.contains(u("stopu Já nepřepisuji")), !p.prepsanJa);
        const auto uctenka = Seance::nacti(s.id)->uctenka;
        ASSERT_TRUE(uctenka.has_value());
        // The receipt carries the warning only when the track was skipped, so a quiet but
        // recognised voice must not trigger it.
        EXPECT_EQ(uctenka->problemy.contains(problem), !p.prepsanJa);
        if (p.prepsanJa) {
            // The level match lifts the quiet voice as far as it may.
            static const QRegularExpression mix(
                u("Mix \\S+: hlasitost stop: Já -\\d+\\.\\d dBFS → zisk \\+12\\.0 dB, "));
            EXPECT_TRUE(mix.match(radky).hasMatch()) << radky.toStdString();
        }
    }
    ::unsetenv("KVELO_AEC");
}

TEST_F(Pipeline, ARunAfterAFailureReusesThePiecesRecognisedBefore) {
    // The computer's sound fails the first run after the microphone's piece.
    whisper_.nastavScenar(QStringLiteral("case \"$(hodnota -f)\" in *system*) exit 3;; esac\n") +
                          scenarDvouStop());
    // The microphone's piece is recognised and stored before the other track exits with code 3 and
    // fails the run.
    const Seance s = nahravka({Stopa::mic, Stopa::system});
    EXPECT_FALSE(q_->zpracujHned(s.id).has_value());
    EXPECT_EQ(Seance::nacti(s.id)->stav, StavSeance::chyba);
    const int volani = whisper_.pocetVolani();

    whisper_.nastavScenar(scenarDvouStop());
    // A new queue knows nothing of the first run, so whatever it reuses must come from the files
    // in the recording's folder.
    auto znovu = Zpracovani::nova();
    zpNainstalujBeh(*znovu);
    const test::TestovaciLog log;
    const auto prepis = znovu->zpracujHned(s.id);
    ASSERT_TRUE(prepis.has_value());
    // One more call, for the computer's sound. The microphone's stored result is taken over, which
    // the log line below confirms, and the transcript still gets both paragraphs.
    EXPECT_EQ(whisper_.pocetVolani(), volani + 1);
    EXPECT_EQ(log.nove().count(u("mic-001.wav — použit dřívější výstup whisperu")), 1);
    EXPECT_EQ(odstavce(*Prepis::nacti(prepis->url)).size(), 2);
}

// A single microphone track would normally be "Já". With no other side and no meeting in an
// application, several people may share it, so the speaker becomes "Mluvčí" and the receipt marks
// the meeting as personal.
TEST_F(Pipeline, OnlyTheMicrophoneOfAMacRecordingIsAMeetingInOneRoom) {
    whisper_.nastavScenar(vysledek("Tak jdeme na to, všichni jsme tady.", 100, 2000));
    const Seance s = nahravka({Stopa::mic});
    const test::TestovaciLog log;
    const auto prepis = q_->zpracujHned(s.id);
    ASSERT_TRUE(prepis.has_value());
    EXPECT_EQ(prepis->mluvci, QStringList{u("Mluvčí")});
    EXPECT_TRUE(log.nove().contains(u("Zpracování ") + s.id +
                                    u(": osobní schůzka (bez schůzky v aplikaci, Ostatní mlčí), "
                                      "mluvčí je „Mluvčí“")));
    EXPECT_TRUE(Seance::nacti(s.id)->uctenka->osobni);
}

TEST_F(Pipeline, ProgressIsWrittenWhenTheStepChangesOrEveryTwoSeconds) {
    // Replaces the clock before the first report, so the two-second rule can be tested without
    // waiting.
    test::TestovaciHodiny hodiny;
    Seance s = nahravka({Stopa::mono});
    s.stav = StavSeance::zpracovava;
    // Reads meta.json on each call, because the test is about what has been written and not about
    // the object in memory.
    const auto naDisku = [&] { return Seance::nacti(s.id)->postup; };
    q_->aktualizuj(s, 0.1, u("Přepisuji nahrávku…"));
    EXPECT_EQ(naDisku(), 0.1);
    // Every 0.5 s with the same step: written at 2.5 s and 5.0 s only.
    for (int i = 1; i <= 10; ++i) {
        hodiny.posun(0.5);
        q_->aktualizuj(s, 0.1 + i / 100.0, u("Přepisuji nahrávku…"));
        // With i = 5, 2.5 s have passed and 0.1 + 0.05 = 0.15 is written; i = 10 is 2.5 s later
        // and writes 0.2. At i = 4 exactly 2.0 s have passed and nothing is written, so the gap
        // has to be longer than two seconds.
        const double cekane = i < 5 ? 0.1 : (i < 10 ? 0.15 : 0.2);
        EXPECT_DOUBLE_EQ(naDisku().value_or(-1), cekane) << i;
    }
    // A new step is written at once; a value out of range is clamped.
    q_->aktualizuj(s, 7, u("Skládám přepis…"));
    EXPECT_EQ(naDisku(), 1.0);
    EXPECT_EQ(Seance::nacti(s.id)->krok, u("Skládám přepis…"));
    // NaN fails both comparisons of an ordinary range check, so it is a case of its own. It has to
    // end as 0.0 and not reach the file.
    q_->aktualizuj(s, std::nan(""), u("Ukládám přepis…"));
    EXPECT_EQ(naDisku(), 0.0);
}

TEST_F(Pipeline, AProcessingLimitCutsTheAudioAndTheReceiptSaysWhatIsLeft) {
    // The scenario also stores the size of the audio it was given beside the substitute, so the
    // test can tell whether the sound was really cut before recognition.
    whisper_.nastavScenar(
        QStringLiteral("stat -c %s \"$(hodnota -f)\" >\"$(dirname \"$0\")/velikost\"\n") +
        vysledek("Začneme krátce.", 100, 1000));
    Seance s = nahravka({Stopa::mono});
    // Half of the 3 s recording. The limit is stored in meta.json, so it takes effect only after
    // uloz().
    s.zpracovatDo = 1.5;
    s.uloz();
    const test::TestovaciLog log;
    ASSERT_TRUE(q_->zpracujHned(s.id).has_value());
    // 1.5 s of samples behind the header of either writer.
    const qint64 hlavicka =
        test::prectiSoubor(whisper_.slozka() + "/velikost").trimmed().toLongLong() - 24000 * 2;
    EXPECT_TRUE(hlavicka == 44 || hlavicka == 78) << hlavicka;
    // The log rounds to whole seconds, so 1.5 s appears as 2 s, while the receipt below keeps the
    // exact value.
    EXPECT_TRUE(log.nove().contains(u("Zpracování ") + s.id +
                                    u(": zpracovávám jen prvních 2 s z 3 s, zbytek je ticho nebo "
                                      "čekání po konci schůzky (zvuk zůstává celý)")));
    const auto meta = Seance::nacti(s.id);
    // 3 s recorded less 1.5 s processed leaves 1.5 s unprocessed.
    EXPECT_EQ(meta->uctenka->nezpracovano, 1.5);
    EXPECT_EQ(meta->uctenka->delka, 1.5);
}

TEST_F(Pipeline, AutomaticLanguageDetectsEachPieceAndRecognisesInIt) {
    Nastaveni::shared().zapis(PolozkyNastaveni::jazykPrepisu, QStringLiteral("auto"));
    ::setenv("KVELO_TEST_JAZYKY_SYSTEMU", "sk-SK", 1);
    // A call with -dl asks for detection only: the scenario prints the recogniser's own line to
    // standard error and ends without writing JSON. Any other call gets the normal result.
    whisper_.nastavScenar(
        QStringLiteral(
            "if [[ \" ${ARGS[*]} \" == *\" -dl \"* ]]; then\n"
            "  echo 'whisper_full_with_state: auto-detected language: sk (p = 0.97)' >&2\n"
            "  exit 0\nfi\n") +
        vysledek("Dobrý deň, počujeme sa.", 100, 2000));
    const Seance s = nahravka({Stopa::mono});
    const test::TestovaciLog log;
    const auto prepis = q_->zpracujHned(s.id);
    ::unsetenv("KVELO_TEST_JAZYKY_SYSTEMU");
    ASSERT_TRUE(prepis.has_value());
    // One call to detect the language and one to recognise the piece in it. The substitute is new
    // for this test, so the count starts at zero.
    ASSERT_EQ(whisper_.pocetVolani(), 2);
    EXPECT_TRUE(whisper_.argumenty(1).contains("-dl"));
    const QStringList prepisu = whisper_.argumenty(2);
    // If -l were missing, indexOf would give -1 and the expression would read the first argument,
    // which is not "sk", so the check would still fail.
    EXPECT_EQ(prepisu.value(prepisu.indexOf("-l") + 1), "sk");
    EXPECT_TRUE(log.nove().contains(u("Zpracování ") + s.id +
                                    u(": mono-001.wav — jazyk sk (rozpoznáno sk, jistota 0.97, "
                                      "řeči 3 s)")));
    EXPECT_EQ(Seance::nacti(s.id)->jazyk, u("sk"));
    EXPECT_TRUE(prepis->navic.contains(u("jazyk: sk")));
}

TEST_F(Pipeline, ALoopingResultIsRecognisedAgainWithoutContext) {
    // Four equal segments in a row, unless asked for no context.
    QString smycka = QStringLiteral("if [[ \" ${ARGS[*]} \" == *\" -mc 0 \"* ]]; then\n") +
                     vysledek("Tak jo, pokračujeme dál.", 100, 2000) +
                     QStringLiteral("else\nprintf '%s' '{\"transcription\":[");
    // Produces the ranges 0-500, 600-1100, 1200-1700 and 1800-2300 ms with the same text. The
    // comma is left out before the first segment, which keeps the array valid JSON.
    for (int i = 0; i < 4; ++i) {
        smycka += QStringLiteral(
                      "%1{\"text\":\" Díky za pozornost.\",\"offsets\":{\"from\":%2,"
                      "\"to\":%3}}")
                      .arg(i ? "," : "")
                      .arg(i * 600)
                      .arg(i * 600 + 500);
    }
    smycka += QStringLiteral("]}' >\"$(hodnota -of).json\"\nfi\n");
    whisper_.nastavScenar(smycka);
    const Seance s = nahravka({Stopa::mono});
    const test::TestovaciLog log;
    const auto prepis = q_->zpracujHned(s.id);
    ASSERT_TRUE(prepis.has_value());
    // The first result loops, so the piece is recognised once more with -mc 0.
    EXPECT_EQ(whisper_.pocetVolani(), 2);
    // The second attempt writes to a path of its own ending in "-mc0", so it does not overwrite
    // the first result.
    EXPECT_TRUE(whisper_.argumenty(2).contains(QDir(s.slozka()).filePath("prevod-mono-001-mc0")));
    const QString radky = log.nove();
    EXPECT_TRUE(
        radky.contains(u("Zpracování ") + s.id + u(": mono-001.wav — whisper se zacyklil (1×: ")))
        << radky.toStdString();
    EXPECT_TRUE(radky.contains(u(": mono-001.wav — použit přepis s -mc 0 (smyček 0)")));
    // The repeated sentence must be gone completely: the second result replaces the first and is
    // not added to it.
    EXPECT_EQ(odstavce(*prepis),
              (QList<QPair<QString, QString>>{{u("Mluvčí"), u("Tak jo, pokračujeme dál.")}}));
}

// Silence is a successful run. The transcript gets a fixed sentence as its body and no speakers,
// and that sentence is not counted, so the receipt says 0 words.
TEST_F(Pipeline, NoSpeechIsSavedAsSuch) {
    whisper_.nastavScenar(scenarBezReci);
    const Seance s = nahravka({Stopa::mono});
    const auto prepis = q_->zpracujHned(s.id);
    ASSERT_TRUE(prepis.has_value());
    EXPECT_EQ(prepis->telo, u("V nahrávce nezazněla žádná řeč."));
    EXPECT_TRUE(prepis->mluvci.isEmpty());
    const auto meta = Seance::nacti(s.id);
    EXPECT_EQ(meta->stav, StavSeance::hotovo);
    EXPECT_EQ(meta->uctenka->slov, 0);
}

TEST_F(Pipeline, FailuresEndWithTheirTextInMetaJson) {
    const struct {
        const char* nazev;
        QList<Stopa> stopy;
        QString scenar;
        // Set for the case whose recording is first made without tracks and then given a file that
        // has a sound file's name but holds text.
        bool poskozenySegment;
        // Compared as the beginning of the stored error. For a lone microphone the failure names
        // the track "Já", although a finished transcript of the same recording would call the
        // speaker "Mluvčí".
        QString chyba;
    } pripady[] = {
        {"recogniser fails",
         {Stopa::mono},
         u("echo 'error: failed to load model' >&2\nexit 3\n"),
         false,
         u("Přepis stopy Mluvčí selhal: error: failed to load model.")},
        {"recogniser fails on the microphone",
         {Stopa::mic},
         u("echo 'error: out of memory' >&2\nexit 3\n"),
         false,
         u("Přepis stopy Já selhal: error: out of memory.")},
        {"no segment file",
         {},
         {},
         false,
         u("V\u00A0nahrávce nejsou žádné zvukové soubory. Nahrávku můžeš smazat.")},
        {"a segment that is no audio",
         {},
         {},
         true,
         u("Zvuk ze souboru mono-001.mp3 nejde převést")},
    };
    for (const bool bezFfmpeg : {false, true}) {
        if (bezFfmpeg) {
            ::setenv("KVELO_BEZ_FFMPEG", "1", 1);
        }
        for (const auto& p : pripady) {
            SCOPED_TRACE(std::string(p.nazev) + (bezFfmpeg ? ", audio toolkit" : ", ffmpeg"));
            whisper_.nastavScenar(p.scenar);
            Seance s = nahravka(p.stopy);
            if (p.poskozenySegment) {
                ASSERT_TRUE(test::zapisSoubor(QDir(s.slozka()).filePath("mono-001.mp3"),
                                              "Tohle není zvuk, jen text.\n"));
                // The list is replaced and saved, because the recording was created with no
                // segments and the run goes by what meta.json says.
                s.segmenty = {Segment{Stopa::mono, "mono-001.mp3", 0}};
                s.uloz();
            }
            EXPECT_FALSE(q_->zpracujHned(s.id).has_value());
            const auto meta = Seance::nacti(s.id);
            ASSERT_TRUE(meta.has_value());
            EXPECT_EQ(meta->stav, StavSeance::chyba);
            ASSERT_TRUE(meta->chyba.has_value());
            // The middle of a conversion error comes from the converter in use, so the beginning
            // is compared here and the fixed ending further down.
            EXPECT_TRUE(meta->chyba->startsWith(p.chyba)) << meta->chyba->toStdString();
            // The final audio that the run began beside it goes with it: the
            // segments stay as they were, and no mix or encode is left.
            EXPECT_EQ(meta->segmenty, s.segmenty);
            const QStringList zbytky =
                QDir(s.slozka()).entryList({"prevod-docasny-*", "mix*"}, QDir::Files);
            EXPECT_TRUE(zbytky.isEmpty()) << zbytky.join(", ").toStdString();
            if (p.poskozenySegment) {
                EXPECT_TRUE(meta->chyba->endsWith(u(". Soubor je nejspíš poškozený.")));
                // A failed conversion must not leave its output behind, where a later run could
                // take it for a finished piece.
                EXPECT_FALSE(QFile::exists(QDir(s.slozka()).filePath("prevod-mono-001.wav")));
            }
        }
    }
}

// A segment file that is a symbolic link may point at any file of the user
// (or the system): it is never handed to the converters, whether meta.json
// lists it or the folder is searched for track files.
TEST_F(Pipeline, SegmentFilesThatAreLinksAreNeverRead) {
    whisper_.nastavScenar(scenarDvouStop());
    // The link's target is a proper 3 s recording outside the folder. A run that followed the link
    // would find usable sound and succeed, so the expected failure shows that it was not read.
    const QString cil = test::TestovaciDomov::aktualni().novaSlozka("jinde") + "/tajne.wav";
    test::wav(cil, 3, 1200);
    for (const bool veSeznamu : {true, false}) {
        SCOPED_TRACE(veSeznamu ? "listed in meta.json" : "found in the folder");
        Seance s = nahravka({Stopa::mic});
        const QString segment = QDir(s.slozka()).filePath("mic-001.wav");
        ASSERT_TRUE(QFile::remove(segment));
        ASSERT_TRUE(QFile::link(cil, segment));
        // With an empty list the run looks for track files in the folder itself, which is the
        // second way a link could get in.
        if (!veSeznamu) {
            s.segmenty.clear();
            s.uloz();
        }
        EXPECT_FALSE(q_->zpracujHned(s.id).has_value());
        const auto meta = Seance::nacti(s.id);
        ASSERT_TRUE(meta.has_value());
        EXPECT_EQ(meta->stav, StavSeance::chyba);
        EXPECT_EQ(meta->chybaDruh, "zvuk");
        // No converted copy of the target may appear in the recording's folder, and the link
        // itself stays where it was.
        EXPECT_FALSE(QFile::exists(QDir(s.slozka()).filePath("prevod-mic-001.wav")));
        EXPECT_TRUE(QFileInfo(segment).isSymLink());
    }
}

// A missing model is something to wait for, not an error: the state stays at ceka, no error text
// is stored, the recogniser is not called, and the queue remembers that this id waits for the
// model.
TEST_F(Pipeline, AMissingModelParksTheRecordingUntouched) {
    QFile::remove(Cesty::whisperModel());
    const Seance s = nahravka({Stopa::mono});
    EXPECT_FALSE(q_->zpracujHned(s.id).has_value());
    const auto meta = Seance::nacti(s.id);
    EXPECT_EQ(meta->stav, StavSeance::ceka);
    EXPECT_EQ(meta->krok, u("Čeká na model pro přepis"));
    EXPECT_EQ(meta->chyba, std::nullopt);
    EXPECT_EQ(whisper_.pocetVolani(), 0);
    EXPECT_TRUE(q_->cekaNaModel(s.id));
}

TEST_F(Pipeline, NoRecogniserFailsBeforeTheRunTouchesTheRecording) {
    ::unsetenv("KVELO_WHISPER");
    // With the variable unset, the search may go on to the installed programs. If one is present
    // the failure cannot be provoked, so the test is skipped.
    for (const char* systemovy : {"/usr/local/bin/whisper-cli", "/usr/bin/whisper-cli"}) {
        if (QFileInfo::exists(systemovy)) {
            GTEST_SKIP() << systemovy << " is installed";
        }
    }
    const Seance s = nahravka({Stopa::mono});
    const test::TestovaciLog log;
    EXPECT_FALSE(q_->zpracujHned(s.id).has_value());
    const auto meta = Seance::nacti(s.id);
    EXPECT_EQ(meta->stav, StavSeance::chyba);
    const auto text = WhisperNastroj::chybiText();
    EXPECT_EQ(meta->chyba, text.titulek + u(" ") + text.napoveda);
    // The line naming the recogniser is written once a run is under way, so its absence shows that
    // the failure came before that.
    EXPECT_FALSE(log.nove().contains(u("Zpracování ") + s.id + u(": whisper-cli")));
    EXPECT_EQ(whisper_.pocetVolani(), 0);
}

TEST_F(Pipeline, ImportRefusesWhatIsNoSoundAndLeavesNoFolder) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("spatne");
    const QString text = slozka + "/poznamky.mp3";
    ASSERT_TRUE(test::zapisSoubor(text, "Tohle není zvuk.\n"));
    const QString video = slozka + "/obraz.mp4";
    // A valid video without an audio track. It can be read, so it gets a message other than the
    // one for the text file.
    ASSERT_TRUE(ffmpeg(
        {"-f", "lavfi", "-i", "testsrc=duration=1:size=64x64:rate=5", "-c:v", "mpeg4", video}));
    const struct {
        QString soubor;
        QString chyba;
    } pripady[] = {
        {slozka + "/chybi.m4a", u("Soubor chybi.m4a už neexistuje.")},
        {text, u("Soubor poznamky.mp3 nejde přečíst. Zkus ho převést na m4a, mp3 nebo wav.")},
        {video, u("Soubor obraz.mp4 neobsahuje zvuk.")},
    };
    for (const bool bezFfmpeg : {false, true}) {
        if (bezFfmpeg) {
            ::setenv("KVELO_BEZ_FFMPEG", "1", 1);
        }
        for (const auto& p : pripady) {
            SCOPED_TRACE(p.soubor.toStdString() + (bezFfmpeg ? ", audio toolkit" : ", ffprobe"));
            // Counted anew for each case, so a folder left by one refused file is blamed on that
            // file.
            const int pred = pocetNahravek();
            const auto v = q_->importujSVysledkem(p.soubor, "import", std::nullopt, std::nullopt);
            EXPECT_EQ(v.id, std::nullopt);
            EXPECT_EQ(v.chyba, p.chyba);
            EXPECT_EQ(pocetNahravek(), pred);
        }
    }
}

TEST_F(Pipeline, AnImportedFileIsCopiedAndFiledIntoTheTrimmedForcedProject) {
    whisper_.nastavScenar(vysledek("Projdeme rozpočet na příští rok.", 200, 2500));
    const QString zdroj = test::TestovaciDomov::aktualni().novaSlozka("import") + "/Hovor.MP3";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=300:duration=3", zdroj}));
    const QString video = QFileInfo(zdroj).absolutePath() + "/Schuzka.MOV";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=duration=1:size=64x64:rate=5", "-f", "lavfi",
                        "-i", "sine=duration=1", "-c:v", "mpeg4", "-shortest", video}));
    // An empty project name means no forced project and is stored as nullopt. The upper-case
    // extension is stored in lower case.
    const auto sVidem = q_->importujSVysledkem(video, "import", std::nullopt, u(""));
    ASSERT_TRUE(sVidem.id.has_value()) << sVidem.chyba.toStdString();
    EXPECT_EQ(Seance::nacti(*sVidem.id)->segmenty.value(0).soubor, "mono-001.mov");
    EXPECT_EQ(Seance::nacti(*sVidem.id)->vynutitProjekt, std::nullopt);
    // Waits until the queued run of the video has finished, so its recogniser call is already in
    // the count when the second import begins.
    q_->fronta().sync([] {});

    // Spaces and the line break around the name are dropped. The transcript and its folder further
    // down both use "Klient A".
    const auto v = q_->importujSVysledkem(zdroj, "import", std::nullopt, u("  Klient A\n"));
    ASSERT_TRUE(v.id.has_value()) << v.chyba.toStdString();
    const auto seance = Seance::nacti(*v.id);
    ASSERT_TRUE(seance.has_value());
    EXPECT_EQ(seance->segmenty, (QList<Segment>{{Stopa::mono, "mono-001.mp3", 0}}));
    EXPECT_EQ(seance->zdroj, "import");
    EXPECT_TRUE(seance->konec.has_value());
    EXPECT_TRUE(QFile::exists(QDir(seance->slozka()).filePath("mono-001.mp3")));

    const auto prepis = q_->zpracujHned(*v.id);
    ASSERT_TRUE(prepis.has_value());
    EXPECT_EQ(prepis->projekt, u("Klient A"));
    EXPECT_EQ(QFileInfo(prepis->url).dir().dirName(), u("Klient A"));
    // One call belongs to the video and one to the mp3. The import has already queued the mp3, and
    // zpracujHned() for the same id must not recognise it a second time.
    EXPECT_EQ(
        odstavce(*prepis),
        (QList<QPair<QString, QString>>{{u("Mluvčí"), u("Projdeme rozpočet na příští rok.")}}));
    EXPECT_EQ(whisper_.pocetVolani(), 2) << "the queued task and the run at once are one run";
}

TEST_F(Pipeline, ATruncatedImportIsAsLongAsWhatDecodes) {
    whisper_.nastavScenar(vysledek("Projdeme rozpočet na příští rok.", 200, 1000));
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("useknuty");
    const QString cely = slozka + "/cely.mp3";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=300:duration=10", cely}));
    // The header still promises ten seconds; 20,000 bytes hold about 2.5 s.
    const QString useknuty = slozka + "/useknuty.mp3";
    ASSERT_TRUE(test::zapisSoubor(useknuty, test::prectiSoubor(cely).left(20000)));
    // Makes sure the shortened file still claims ten seconds; otherwise the run would have no
    // wrong length to correct.
    ASSERT_NEAR(zpDelkaSouboru(useknuty).value_or(0), 10, 0.1);

    const test::TestovaciLog log;
    const auto v = q_->importujSVysledkem(useknuty, "import", std::nullopt, std::nullopt);
    ASSERT_TRUE(v.id.has_value()) << v.chyba.toStdString();
    // meta.json keeps whole seconds at both ends, so the header's ten
    // seconds are stored as 10 or 11 depending on where the file's creation
    // fell within its second; the log names what was stored.
    const auto ulozena = Seance::nacti(*v.id);
    ASSERT_TRUE(ulozena.has_value());
    // Taken before zpracujHned(), because the run replaces the stored end with the length that
    // decoded, and the log line looked for below quotes the old one.
    const QString slibena = Format::delka(ulozena->delka());
    const auto prepis = q_->zpracujHned(*v.id);
    ASSERT_TRUE(prepis.has_value());
    const auto seance = Seance::nacti(*v.id);
    ASSERT_TRUE(seance.has_value() && seance->konec.has_value());
    ASSERT_TRUE(seance->uctenka.has_value());
    const double delka = seance->uctenka->delka;
    EXPECT_GT(delka, 1.0);
    EXPECT_LT(delka, 4.0);
    // meta.json keeps whole seconds.
    EXPECT_NEAR(static_cast<double>(seance->zacatek.secsTo(*seance->konec)), delka, 1.0);
    EXPECT_NEAR(prepis->delka, delka, 0.5);
    // The log names what decoded, the receipt what the finished audio
    // measures: about 2.5 s both, so either may round to the other second.
    const QRegularExpression radek(QRegularExpression::escape(u("Zpracování ") + *v.id) +
                                   u(": délka podle převodu ([0-9]+) s místo ") +
                                   QRegularExpression::escape(slibena));
    QRegularExpressionMatch shoda;
    // The log is polled until the line appears. The match is kept outside the lambda, because the
    // number it captured is compared afterwards.
    ASSERT_TRUE(test::dockej([&] {
        shoda = radek.match(log.nove());
        return shoda.hasMatch();
    })) << log.nove().toStdString();
    EXPECT_NEAR(shoda.captured(1).toDouble(), delka, 1.0);
}

QString obalClaude(const QString& result) {
    // The naming program's reply is an envelope whose "result" is a string. Building it with
    // QJsonDocument escapes the quotes of the JSON answer placed inside.
    const QJsonObject o{{"type", "result"}, {"is_error", false}, {"result", result}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

class PipelineSClaudem : public Pipeline {
protected:
    void SetUp() override {
        Pipeline::SetUp();
        // Naming through the external program is switched on by three values together: the chosen
        // level, the consent from the wizard and the setting itself. TearDown sets them back,
        // since the settings outlive the test.
        Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "claude");
        Nastaveni::domena().nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, true);
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, true);
        // The project has to exist beforehand, so that the answer "Tarify" names a known project
        // and the transcript can be filed there.
        Projekty::uloz({{u("Tarify"), "", {}, "#4D9BFF", std::nullopt, false, false}});
        whisper_.nastavScenar(vysledek("Probereme nový ceník tarifů.", 200, 2500));
    }
    void TearDown() override {
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
        Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "server");
        Nastaveni::domena().nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, false);
        test::NahradniClaude::odinstaluj();
        Projekty::uloz({});
        Pipeline::TearDown();
    }
};

TEST_F(PipelineSClaudem, TheAnswerNamesAndFilesTheTranscript) {
    test::NahradniClaude::nainstaluj(obalClaude(
        R"({"projekt": "Tarify", "nazev": "Nový ceník tarifů", "popis": "Dohoda o cenách."})"));
    const Seance s = nahravka({Stopa::mono});
    const auto prepis = q_->zpracujHned(s.id);
    ASSERT_TRUE(prepis.has_value());
    EXPECT_EQ(prepis->nazev, u("Nový ceník tarifů"));
    EXPECT_EQ(prepis->projekt, u("Tarify"));
    EXPECT_EQ(prepis->popis, u("Dohoda o cenách."));
    // The project decides the folder too, so the saved file must lie in "Tarify" and not just
    // carry the name in its text.
    EXPECT_EQ(QFileInfo(prepis->url).dir().dirName(), u("Tarify"));
    // Shows that the recognised sentence was really passed to the naming program and that the
    // title was not made up without it.
    EXPECT_TRUE(test::NahradniClaude::vstup().contains(u("Probereme nový ceník tarifů.")));
    EXPECT_TRUE(ZpNepojmenovane::nacti().isEmpty());
}

TEST_F(PipelineSClaudem, AFailingProgramLeavesTheFallbackNameAndATryForLater) {
    // The substitute prints an error and exits with 1. A naming failure must not fail the run: the
    // transcript is saved under its fallback title, unfiled.
    test::NahradniClaude::nainstaluj({}, u("přetížení"), 1);
    const Seance s = nahravka({Stopa::mono});
    const test::TestovaciLog log;
    const auto prepis = q_->zpracujHned(s.id);
    ASSERT_TRUE(prepis.has_value());
    EXPECT_EQ(prepis->nazev, zpNahradniNazev(s.zacatek, {}, {}, {}));
    EXPECT_EQ(prepis->projekt, Projekt::nezarazeno);
    const auto cekajici = ZpNepojmenovane::nacti();
    // The waiting entry counts this run as the first attempt. It keeps the title it was given and
    // records that the project was not fixed by the user.
    ASSERT_EQ(cekajici.size(), 1);
    EXPECT_EQ(cekajici[0].id, s.id);
    EXPECT_EQ(cekajici[0].pokusu, 1);
    EXPECT_EQ(cekajici[0].nazev, prepis->nazev);
    EXPECT_FALSE(cekajici[0].zamcenyProjekt);
    EXPECT_TRUE(log.nove().contains(u("Zpracování ") + s.id + u(": pojmenováno bez cloudu (")));
    EXPECT_TRUE(log.nove().contains(u("), zkusím to znovu později")));
    // Takes the entry out again. The list is stored outside this test, and the next one expects
    // exactly one waiting transcript.
    ZpNepojmenovane::odeber(s.id);
}

TEST_F(PipelineSClaudem, ANamedRunLetsTheWaitingTranscriptsTakeTheirTurn) {
    test::NahradniClaude::nainstaluj({}, u("přetížení"), 1);
    const Seance cekajici = nahravka({Stopa::mono});
    ASSERT_TRUE(q_->zpracujHned(cekajici.id).has_value());
    ASSERT_EQ(ZpNepojmenovane::nacti().size(), 1);

    // From here on the program answers properly, so the earlier recording can be named on a second
    // try.
    test::NahradniClaude::nainstaluj(
        obalClaude(R"({"projekt": "Tarify", "nazev": "Nový ceník tarifů"})"));
    q_->zapniDopojmenovani();  // as the start-up recovery does
    const Seance s = nahravka({Stopa::mono});
    ASSERT_TRUE(q_->zpracujHned(s.id).has_value());
    // The waiting transcripts are named on a queue of their own after the run, so the test waits
    // for that queue before it looks. The substitute gives the same reply to both, hence the equal
    // title.
    q_->frontaPojmenovani().sync([] {});
    EXPECT_TRUE(ZpNepojmenovane::nacti().isEmpty());
    EXPECT_EQ(Sklad::najdi(cekajici.id)->nazev, u("Nový ceník tarifů"));
}

// The program itself, as a user runs it.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // These tests use the real recogniser, so both models have to be in place. With the second
        // one present, the log line about a missing VAD model must not appear.
        kopiruj(test::dataWhisperu(QStringLiteral("for-tests-ggml-tiny.bin")),
                Cesty::whisperModel());
        kopiruj(test::dataWhisperu(QStringLiteral("for-tests-silero-v6.2.0-ggml.bin")),
                Cesty::vadModel());
        Nastaveni::shared().zapis(PolozkyNastaveni::jazykPrepisu, QStringLiteral("cs"));
        // ggml's threads sleep instead of spinning while they wait, which
        // keeps the real recogniser quick on a crowded machine.
        prostredi_.insert(QStringLiteral("OMP_WAIT_POLICY"), QStringLiteral("passive"));
        // The settings and the log of this test program.
        for (const char* promenna : {"XDG_CONFIG_HOME", "KVELO_LOG"}) {
            prostredi_.insert(QLatin1String(promenna), qEnvironmentVariable(promenna));
        }
    }
    QProcessEnvironment prostredi_ = test::oddeleneProstredi();
};

TEST_F(Program, ImportsAWavWithTheRealRecogniser) {
    const test::TestovaciLog log;
    const test::Beh beh = test::spustKvelo({"--import", test::dataWhisperu("jfk.wav")}, prostredi_);
    ASSERT_EQ(beh.kod, 0) << beh.err.toStdString();
    // On success the program prints the path of the transcript, so its output can be used directly
    // to find the file.
    const QString cesta = QString::fromUtf8(beh.out).trimmed();
    const auto prepis = Prepis::nacti(cesta);
    ASSERT_TRUE(prepis.has_value()) << cesta.toStdString();
    const auto seance = Seance::nacti(prepis->id);
    ASSERT_TRUE(seance.has_value());
    EXPECT_EQ(seance->stav, StavSeance::hotovo);
    EXPECT_EQ(seance->zdroj, "import");
    EXPECT_EQ(seance->prepisCesta, cesta);
    const QDir slozka(seance->slozka());
    EXPECT_EQ(seance->segmenty, (QList<Segment>{{Stopa::mono, "mono-001.m4a", 0}}))
        << "the imported WAV is kept compressed";
    // A finished import leaves exactly these three files: the record, the mix and the compressed
    // segment. Neither the WAV nor any work file stays.
    EXPECT_EQ(slozka.entryList(QDir::Files), (QStringList{"meta.json", "mix.m4a", "mono-001.m4a"}));
    ASSERT_TRUE(seance->uctenka.has_value());
    EXPECT_NEAR(seance->uctenka->delka, 11, 0.01) << "the length that decoded";
    const QString radky = log.nove();
    // The log gives the kind of file, the id and the length, but not the file's name.
    EXPECT_TRUE(radky.contains(u("Import: [soubor .wav, seance ") + seance->id + u(", 11 s]")));
    EXPECT_TRUE(radky.contains(u("Zpracování ") + seance->id + u(": hotovo za ")));
    EXPECT_FALSE(radky.contains(u("VAD model chybí")));
}

TEST_F(Program, ImportsAnMp3IntoAProject) {
    const QString mp3 = test::TestovaciDomov::aktualni().novaSlozka("mp3") + "/porada.mp3";
    ASSERT_TRUE(ffmpeg({"-i", test::dataWhisperu("jfk.wav"), "-t", "4", mp3}));
    const test::Beh beh =
        test::spustKvelo({"--import", mp3, "--projekt", u("Klient A")}, prostredi_);
    ASSERT_EQ(beh.kod, 0) << beh.err.toStdString();
    const QString cesta = QString::fromUtf8(beh.out).trimmed();
    EXPECT_EQ(QFileInfo(cesta).dir().dirName(), u("Klient A"));
    const auto prepis = Prepis::nacti(cesta);
    ASSERT_TRUE(prepis.has_value());
    // An mp3 is already compressed and keeps its format, unlike the WAV in the test above, which
    // is stored as m4a.
    EXPECT_TRUE(QFile::exists(QDir(Seance::nacti(prepis->id)->slozka()).filePath("mono-001.mp3")));
}

TEST_F(Program, FailuresEndWithOne) {
    const int pred = pocetNahravek();
    test::Beh beh = test::spustKvelo({"--import", "/nikde/hovor.m4a"}, prostredi_);
    EXPECT_EQ(beh.kod, 1);
    EXPECT_EQ(beh.out, "Import selhal\n");
    EXPECT_EQ(pocetNahravek(), pred);

    // An id with no recording behind it. The message points to the log, since the program has
    // nothing to say about such a recording.
    beh = test::spustKvelo({"--zpracuj", "20260101-000000"}, prostredi_);
    EXPECT_EQ(beh.kod, 1);
    EXPECT_EQ(QString::fromUtf8(beh.out),
              u("Zpracování selhalo, viz ") + Cesty::logSoubor() + "\n");

    QFile::remove(Cesty::whisperModel());
    // The program does not print the new id on its own, so it is found by comparing the folder
    // names before and after.
    const QStringList predImportem =
        QDir(Cesty::nahravky()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    beh = test::spustKvelo({"--import", test::dataWhisperu("jfk.wav")}, prostredi_);
    // A parked recording still ends with code 1, because no transcript was made. A script can tell
    // it from a failure by the printed text.
    EXPECT_EQ(beh.kod, 1);
    QStringList nove = QDir(Cesty::nahravky()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : predImportem) {
        nove.removeAll(id);
    }
    ASSERT_EQ(nove.size(), 1);
    const auto cekajici = Seance::nacti(nove.first());
    ASSERT_TRUE(cekajici.has_value());
    EXPECT_EQ(cekajici->stav, StavSeance::ceka);
    EXPECT_EQ(cekajici->krok, u("Čeká na model pro přepis"));
    // Nothing failed: the recording waits, and the user learns for what and
    // how to go on.
    const QString ceka = u("Čeká na model pro přepis (") + Cesty::whisperModel() +
                         u(" zatím není). Nahrávka zůstává uložená; až tam model bude, "
                           "zpracuje ji příkaz kvelo --zpracuj ") +
                         cekajici->id + "\n";
    EXPECT_EQ(QString::fromUtf8(beh.out), ceka);
    // Trying again without the model gives the same instructions, and the recording goes on
    // waiting.
    beh = test::spustKvelo({"--zpracuj", cekajici->id}, prostredi_);
    EXPECT_EQ(beh.kod, 1);
    EXPECT_EQ(QString::fromUtf8(beh.out), ceka);
}

// A refused import tells the user why, on standard error, naming what
// really stands at the path; the log describes the file without letting any
// part of its name start a line of its own.
TEST_F(Program, ARefusedImportSaysWhyAndLeavesNothing) {
    const test::TestovaciLog log;
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("odmitnute");
    ASSERT_TRUE(QDir().mkpath(slozka + "/porada.m4a"));
    // A named pipe with no writer would block a plain open for reading, so the import has to
    // recognise what it is before opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(slozka + "/roura.mp3").constData(), 0600), 0);
    // A file name may contain a line break. Written to the log unchanged, its second half would
    // look like a genuine entry about a finished recording.
    const QString podvrh =
        u("a.x]\n2026-12-14 04:40:00 Zpracování 20261214-000000: hotovo za 1 s "
          "[nezařazeno");
    ASSERT_TRUE(test::zapisSoubor(slozka + "/" + podvrh, "Tohle není zvuk.\n"));
    ASSERT_TRUE(test::zapisSoubor(slozka + "/necitelny.wav", "RIFF"));
    // The owner may write the file but not read it, which makes opening fail although the file is
    // there.
    ASSERT_TRUE(QFile::setPermissions(slozka + "/necitelny.wav", QFile::WriteOwner));
    const struct {
        QStringList argumenty;
        QString chyba;
        bool jenBezRoota;  // root reads any file
    } pripady[] = {
        {{"--import", "/nikde/hovor.m4a"}, u("Soubor hovor.m4a už neexistuje."), false},
        {{"--import", slozka + "/porada.m4a"}, u("Soubor porada.m4a je složka, ne soubor."), false},
        {{"--import", slozka + "/roura.mp3"},
         u("Soubor roura.mp3 není obyčejný soubor (roura, zařízení nebo soket)."),
         false},
        {{"--import", slozka + "/" + podvrh},
         u("Soubor ") + podvrh + u(" nejde přečíst. Zkus ho převést na m4a, mp3 nebo wav."),
         false},
        {{"--import", slozka + "/necitelny.wav"}, u("Soubor necitelny.wav nejde otevřít: "), true},
    };
    const int pred = pocetNahravek();
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.chyba.toStdString());
        // Root ignores the permission bits, so this case could not fail as expected and is passed
        // over.
        if (p.jenBezRoota && ::geteuid() == 0) {
            continue;
        }
        const test::Beh beh = test::spustKvelo(p.argumenty, prostredi_);
        EXPECT_EQ(beh.kod, 1);
        EXPECT_EQ(beh.out, "Import selhal\n");
        // The reason goes to standard error and the fixed short line to standard output. The
        // beginning is compared because the unreadable file's message goes on with the system's
        // own explanation.
        EXPECT_TRUE(QString::fromUtf8(beh.err).startsWith(p.chyba)) << beh.err.toStdString();
    }
    EXPECT_EQ(pocetNahravek(), pred);
    const QString radky = log.nove();
    EXPECT_TRUE(radky.contains(u("Import: [soubor .m4a je složka]"))) << radky.toStdString();
    EXPECT_TRUE(radky.contains(u("Import: [soubor .mp3 není obyčejný soubor]")));
    EXPECT_TRUE(radky.contains(u("Import: [soubor nejde přečíst jako zvuk")));
    // The name may be mentioned in some form, but no line of the log may begin with the text
    // hidden in it.
    for (const QString& radek : radky.split(u'\n')) {
        EXPECT_FALSE(radek.startsWith(u("2026-12-14 04:40:00 Zpracování"))) << radek.toStdString();
    }
}

// A project named on the command line is filed under the very name its
// transcript carries: an existing project's own spelling, or a name the
// folder keeps unchanged; any other is refused before anything is copied.
TEST_F(Program, AForcedProjectIsAnExistingOneOrAFolderNameAsItIs) {
    const QString wav = test::dataWhisperu("jfk.wav");
    const int pred = pocetNahravek();
    // Names that a folder could not keep as they are: a step up, a path separator, an absolute
    // path, a colon, a line break, and 300 letters, which is more than common file systems allow
    // for one name.
    for (const QString& projekt :
         {u(".."), u("a/b"), u("/etc"), u("Klient: A"), QString(300, u'x'), u("Evil\nLine")}) {
        SCOPED_TRACE(projekt.toStdString());
        const test::Beh beh = test::spustKvelo({"--import", wav, "--projekt", projekt}, prostredi_);
        EXPECT_EQ(beh.kod, 1);
        EXPECT_EQ(beh.out, "Import selhal\n");
        EXPECT_TRUE(
            QString::fromUtf8(beh.err).startsWith(u("Projekt „") + projekt + u("“ nejde použít")))
            << beh.err.toStdString();
    }
    EXPECT_EQ(pocetNahravek(), pred);
    // The refusal must come before any folder is made, including one under a tidied-up version of
    // the name.
    EXPECT_FALSE(QFileInfo::exists(Cesty::prepisy() + u("/Bez názvu")));
    EXPECT_FALSE(QFileInfo::exists(Cesty::prepisy() + u("/a-b")));

    // An existing project spelled with decomposed letters goes in under its
    // own, composed name.
    Projekty::uloz({Projekt{u("Účtárna"), "", {}, "#4D9BFF", std::nullopt, false, false}});
    // The same name written with separate accent marks and with spaces around it. Compared letter
    // by letter it differs from the stored one, so it has to be normalised before the search.
    const test::Beh beh = test::spustKvelo(
        {"--import", wav, "--projekt", u("  U\u0301c\u030Cta\u0301rna ")}, prostredi_);
    ASSERT_EQ(beh.kod, 0) << beh.err.toStdString();
    const auto prepis = Prepis::nacti(QString::fromUtf8(beh.out).trimmed());
    ASSERT_TRUE(prepis.has_value());
    EXPECT_EQ(prepis->projekt, u("Účtárna"));
    EXPECT_EQ(QFileInfo(prepis->url).dir().dirName(), u("Účtárna"));
}

// Recording ids come from the command line and from meta.json files that
// anyone can leave in the recordings folder: none of them may make the run
// read, write or create anything outside that folder.
TEST_F(Program, RecordingIdsThatLeaveTheRecordingsFolderAreRefusedBeforeAnyWork) {
    const test::TestovaciLog log;
    // Two levels above the recordings folder, the same place that the relative ids starting with
    // "../../" lead to.
    const QString venku = QDir::cleanPath(Cesty::nahravky() + "/../../venku");
    const auto meta = [](const QString& id) {
        // Everything except the id is in order, and the folder holds real sound, so if a run is
        // refused the id or the folder is the reason.
        return QJsonDocument(
                   QJsonObject{{"id", id},
                               {"zacatek", "2026-01-01T12:00:00Z"},
                               {"konec", "2026-01-01T12:00:03Z"},
                               {"zdroj", "mac"},
                               {"stav", "ceka"},
                               {"segmenty", QJsonArray{QJsonObject{{"stopa", "mono"},
                                                                   {"soubor", "mono-001.wav"},
                                                                   {"offset", 0}}}}})
            .toJson();
    };
    const auto nahravka = [&](const QString& slozka, const QString& id) {
        test::wav(slozka + "/mono-001.wav", 3, 1200);
        test::zapisSoubor(slozka + "/meta.json", meta(id));
    };
    // A snapshot of a folder: each name with the first 32 bytes of the file as 64 hexadecimal
    // digits. Comparing two of them reveals added, removed or rewritten files.
    const auto obsah = [](const QString& slozka) {
        QStringList vysledek;
        for (const QFileInfo& i :
             QDir(slozka).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            vysledek << i.fileName() + ":" +
                            QString::fromLatin1(test::prectiSoubor(i.filePath()).toHex().left(64));
        }
        return vysledek;
    };
    // A folder outside with a recording in it, named by a relative id.
    nahravka(venku + "/rec", "../../venku/rec");
    // Real recording folders whose meta.json names a folder elsewhere.
    const QStringList cizi{"../../venku/rec2", "../../venku/vytvorena/hluboko", "20260101-120001"};
    for (int i = 0; i < cizi.size(); ++i) {
        // The folders are 20260101-120002 to -120004. The first names an existing place outside,
        // the second a folder that does not exist, and the third a valid id that belongs to
        // another folder.
        nahravka(Cesty::nahravky() + QStringLiteral("/20260101-12000%1").arg(i + 2), cizi[i]);
    }
    // A recording folder that is a link to a folder outside.
    nahravka(venku + "/odkaz", "20260101-120005");
    ASSERT_TRUE(QFile::link(venku + "/odkaz", Cesty::nahravky() + "/20260101-120005"));
    // Taken before the program runs, so the comparison at the end covers whatever any of the runs
    // may have changed.
    const QStringList predVenku = obsah(venku + "/rec") + obsah(venku + "/odkaz");
    QStringList predDoma;
    for (int i = 0; i < cizi.size(); ++i) {
        predDoma << obsah(Cesty::nahravky() + QStringLiteral("/20260101-12000%1").arg(i + 2));
    }

    // Covers the three ways in: a relative path, an absolute path, and well-formed ids whose
    // folder is a link or whose meta.json names something else.
    QStringList ids{"../../venku/rec", venku + "/rec", "20260101-120005"};
    for (int i = 0; i < cizi.size(); ++i) {
        ids << QStringLiteral("20260101-12000%1").arg(i + 2);
    }
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        const test::Beh beh = test::spustKvelo({"--zpracuj", id}, prostredi_);
        EXPECT_EQ(beh.kod, 1);
        EXPECT_EQ(QString::fromUtf8(beh.out),
                  u("Zpracování selhalo, viz ") + Cesty::logSoubor() + "\n");
    }
    EXPECT_EQ(obsah(venku + "/rec") + obsah(venku + "/odkaz"), predVenku)
        << "nothing was written outside the recordings folder";
    QStringList poDoma;
    for (int i = 0; i < cizi.size(); ++i) {
        poDoma << obsah(Cesty::nahravky() + QStringLiteral("/20260101-12000%1").arg(i + 2));
    }
    EXPECT_EQ(poDoma, predDoma);
    EXPECT_EQ(QDir(venku).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"odkaz", "rec"}))
        << "no folder was created from an id read from a file";
    // The id named inside 20260101-120004 must not bring a folder of its own into being.
    EXPECT_FALSE(QFileInfo::exists(Cesty::nahravky() + "/20260101-120001"));
    const QString radky = log.nove();
    // A refused path is not repeated in the log; the message just says that the id is not valid.
    EXPECT_FALSE(radky.contains("venku")) << radky.toStdString();
    EXPECT_TRUE(radky.contains(u("Zpracování: neplatné id nahrávky, nezpracovávám")));
    EXPECT_TRUE(
        radky.contains(u("Zpracování 20260101-120004: meta.json nejde přečíst: id "
                         "nahrávky v něm není název její složky")));
    EXPECT_TRUE(radky.contains(u("Zpracování 20260101-120005: složka nahrávky není její vlastní")));
}

// A copy of kvelo without a carried recogniser, so that it runs the
// substitute that KVELO_WHISPER names.
class ProgramSNahradnimWhisperem : public Program {
protected:
    void SetUp() override {
        Program::SetUp();
        // The base class has copied this model in, but the substitute has no use for it, so it is
        // taken away again.
        QFile::remove(Cesty::vadModel());
        const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("program");
        program_ = slozka + "/bin/kvelo";
        kopiruj(QStringLiteral(KVELO_PROGRAM), program_);
        // The libraries of its modes, which lie beside the recogniser.
        for (const char* rezim : {"kvelo-rezimy.so", "kvelo-mcp.so"}) {
            // The copy keeps the layout of the installed program, with bin beside libexec, because
            // the libraries are looked up relative to it.
            kopiruj(QFileInfo(QStringLiteral(KVELO_PROGRAM)).absolutePath() + "/../libexec/kvelo/" +
                        rezim,
                    slozka + "/libexec/kvelo/" + rezim);
        }
        QFile::setPermissions(program_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        prostredi_.insert("KVELO_WHISPER", whisper_.cesta());
        // The child gets a separate environment, so the path of the naming substitute has to be
        // handed over explicitly.
        prostredi_.insert("KVELO_CLAUDE",
                          QProcessEnvironment::systemEnvironment().value("KVELO_CLAUDE"));
    }

    // Shell code for a substitute: notes its pid and the pid of kvelo's
    // child (`dite`: itself, or the substitute program that ran this code
    // as a script of its own), shows the sign and waits.
    static QString cekej(const QString& znameni, const QString& dite = "$$") {
        // The sign is created last, so once it is visible both pid files are complete. exec puts
        // sleep in place of the shell under the same pid, so the number noted is that of the
        // process that waits.
        return "echo $$ >'" + znameni + ".pid'\necho " + dite + " >'" + znameni +
               ".dite'\ntouch '" + znameni + "'\nexec sleep 30\n";
    }

    static pid_t pid(const QString& soubor) {
        // A missing or empty file gives 0. The callers check for a positive number, because kill()
        // with 0 would signal the test's own process group.
        return static_cast<pid_t>(test::prectiSoubor(soubor).trimmed().toInt());
    }

    // Starts `kvelo --zpracuj id`, waits until the file `znameni` appears
    // and kills it there. Its child must end with it; what that child
    // started itself is killed here.
    void zabijPri(const QString& id, const QString& znameni) {
        QProcess proces;
        proces.setProcessEnvironment(prostredi_);
        proces.start(program_, {"--zpracuj", id});
        ASSERT_TRUE(proces.waitForStarted());
        // An EXPECT and not an ASSERT: even if the sign does not appear, the function goes on and
        // ends the program it started.
        EXPECT_TRUE(test::dockej([&] { return QFile::exists(znameni); }));
        // SIGKILL cannot be caught, so kvelo gets no chance to tidy up and the files stay as they
        // were at that moment.
        test::posliSignal(proces, SIGKILL);
        proces.waitForFinished();
        const pid_t dite = pid(znameni + ".dite");
        const pid_t cekajici = pid(znameni + ".pid");
        EXPECT_GT(dite, 0);
        if (dite > 0) {
            EXPECT_TRUE(test::dockejKonceProcesu(dite)) << "kvelo's child outlived it";
        }
        if (cekajici > 0 && !test::procesSkoncil(cekajici)) {
            ::kill(cekajici, SIGKILL);
        }
        // The same sign is used for several kills. If it were left, the next wait would end at
        // once, before the program had reached its place.
        for (const char* pripona : {"", ".pid", ".dite"}) {
            QFile::remove(znameni + pripona);
        }
    }

    test::NahradniWhisper whisper_{
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("whisper")) +
        QStringLiteral("/whisper-cli")};
    QString program_;
};

TEST_F(ProgramSNahradnimWhisperem, AKilledRunLeavesConsistentFilesAndTheNextRunFinishes) {
    Seance s =
        Seance::nova("mac", std::nullopt, std::nullopt, QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    const QString zvuk = QDir(s.slozka()).filePath("mono-001.wav");
    test::wav(zvuk, 3, 900);
    // The bytes are kept so that the sound can be compared after both kills, since an interrupted
    // run may not touch the original.
    const QByteArray puvodni = test::prectiSoubor(zvuk);
    s.segmenty = {Segment{Stopa::mono, "mono-001.wav", 0}};
    s.konec = s.zacatek.addSecs(3);
    s.stav = StavSeance::ceka;
    s.uloz();
    const QString znameni = whisper_.slozka() + "/bezi";

    // Killed while the recogniser runs (the substitute waits, its pid noted).
    whisper_.nastavScenar(cekej(znameni));
    zabijPri(s.id, znameni);
    auto meta = Seance::nacti(s.id);
    ASSERT_TRUE(meta.has_value()) << "meta.json stays readable";
    // The state stays at zpracovava because nobody was left to change it, and no transcript path
    // is stored before there is a transcript.
    EXPECT_EQ(meta->stav, StavSeance::zpracovava);
    EXPECT_EQ(meta->krok, u("Přepisuji nahrávku…"));
    EXPECT_EQ(meta->segmenty, s.segmenty);
    EXPECT_EQ(meta->prepisCesta, std::nullopt);

    // Killed while naming waits for the naming program, after recognition.
    whisper_.nastavScenar(vysledek("Dobrý den, začneme.", 100, 1500));
    Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "claude");
    Nastaveni::domena().nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, true);
    Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, true);
    test::NahradniClaude::nainstaluj("{}");
    // The naming substitute runs this code as a script of its own, so the child of kvelo is its
    // parent. $PPID notes that one.
    test::NahradniClaude::pridejBehem(cekej(znameni, "$PPID"));
    zabijPri(s.id, znameni);
    meta = Seance::nacti(s.id);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->stav, StavSeance::zpracovava);
    EXPECT_EQ(meta->krok, u("Rozpoznávám projekt a\u00A0název…"));
    EXPECT_EQ(meta->prepisCesta, std::nullopt);
    // The recognised text survives the kill in this work file, which is what the final run builds
    // on.
    EXPECT_TRUE(QFile::exists(QDir(s.slozka()).filePath("prevod-mono-001.json")));
    // Naming is switched off again, so the last run finishes without the external program.
    Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
    Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "server");
    Nastaveni::domena().nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, false);
    test::NahradniClaude::odinstaluj();

    EXPECT_EQ(test::prectiSoubor(zvuk), puvodni) << "the recording's audio is untouched";

    // The next run finishes, reusing what was recognised.
    const int volani = whisper_.pocetVolani();
    const test::Beh beh = test::spustKvelo({"--zpracuj", s.id}, prostredi_);
    EXPECT_EQ(beh.kod, 0) << beh.err.toStdString();
    // No new call: the result stored before the second kill is reused.
    EXPECT_EQ(whisper_.pocetVolani(), volani);
    meta = Seance::nacti(s.id);
    EXPECT_EQ(meta->stav, StavSeance::hotovo);
    EXPECT_EQ(meta->prepisCesta, QString::fromUtf8(beh.out).trimmed());
    const auto prepis = Prepis::nacti(*meta->prepisCesta);
    ASSERT_TRUE(prepis.has_value());
    EXPECT_EQ(odstavce(*prepis),
              (QList<QPair<QString, QString>>{{u("Mluvčí"), u("Dobrý den, začneme.")}}));
    // Compression of the segment belongs to a completed run. Both killed runs left the WAV in
    // place, and now it is listed as m4a.
    EXPECT_EQ(meta->segmenty, (QList<Segment>{{Stopa::mono, "mono-001.m4a", 0}}));
}

// The next start of the application finishes what a killed run, the queue
// and a crash during a recording left behind: the start-up recovery queues
// each again and the pipeline run in this process completes them all.
TEST_F(ProgramSNahradnimWhisperem, TheRecoveryAtTheNextStartFinishesEveryRecording) {
    const QDateTime hodinuZpet = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const auto nahravka = [&](int minuta, StavSeance stav) {
        // The start lies ten minutes before the hour mark, plus the given minute, so the three
        // recordings begin 70, 69 and 68 minutes ago and do not share a start time.
        Seance s =
            Seance::nova("mac", std::nullopt, std::nullopt, hodinuZpet.addSecs(60 * (minuta - 10)));
        test::wav(QDir(s.slozka()).filePath("mono-001.wav"), 3, 900);
        s.segmenty = {Segment{Stopa::mono, "mono-001.wav", 0}};
        s.stav = stav;
        // A recording in progress has no end yet. The recovery has to supply one, which the last
        // check confirms.
        if (stav != StavSeance::nahrava) {
            s.konec = s.zacatek.addSecs(3);
        }
        s.uloz();
        return s;
    };
    const QString znameni = whisper_.slozka() + "/bezi";
    const Seance zabita = nahravka(0, StavSeance::ceka);
    whisper_.nastavScenar(cekej(znameni));
    zabijPri(zabita.id, znameni);
    ASSERT_EQ(Seance::nacti(zabita.id)->stav, StavSeance::zpracovava);
    const Seance cekajici = nahravka(1, StavSeance::ceka);
    // Cut short by a crash while recording: no end, audio written an hour ago.
    const Seance prerusena = nahravka(2, StavSeance::nahrava);
    QFile zvuk(QDir(prerusena.slozka()).filePath("mono-001.wav"));
    // Qt can change a file's time only while the file is open, and the recording helper has just
    // written it with the current time.
    ASSERT_TRUE(zvuk.open(QIODevice::ReadWrite));
    ASSERT_TRUE(zvuk.setFileTime(hodinuZpet, QFileDevice::FileModificationTime));
    zvuk.close();

    whisper_.nastavScenar(vysledek("Dobrý den, začneme.", 100, 1500));
    ::setenv("KVELO_WHISPER", whisper_.cesta().toUtf8().constData(), 1);
    // This queue runs in the test process, so the substitute's path has to be in the process
    // environment; prostredi_ reaches started programs only.
    const auto fronta = Zpracovani::nova();
    zpNainstalujBeh(*fronta);
    // The recovery is called away from the main thread and returns once it has queued its work.
    // The sync() after it then waits for those runs, so the checks see finished files.
    test::mimoHlavniVlakno([&] { fronta->obnovNedokoncene(); });
    fronta->fronta().sync([] {});
    ::unsetenv("KVELO_WHISPER");

    for (const Seance* s : {&zabita, &cekajici, &prerusena}) {
        SCOPED_TRACE(s->id.toStdString());
        const auto meta = Seance::nacti(s->id);
        ASSERT_TRUE(meta.has_value());
        EXPECT_EQ(meta->stav, StavSeance::hotovo);
        ASSERT_TRUE(meta->prepisCesta.has_value());
        const auto prepis = Prepis::nacti(*meta->prepisCesta);
        ASSERT_TRUE(prepis.has_value());
        EXPECT_EQ(odstavce(*prepis),
                  (QList<QPair<QString, QString>>{{u("Mluvčí"), u("Dobrý den, začneme.")}}));
    }
    EXPECT_TRUE(Seance::nacti(prerusena.id)->konec.has_value());
}

// kvelo --zpracuj on a call with echo, with the real kvelo-aec carried
// beside the program: the run cleans the microphone and finishes with both
// speakers.
TEST_F(ProgramSNahradnimWhisperem, ATwoTrackCallIsCleanedByTheKveloAecBesideTheProgram) {
    // No variable points to kvelo-aec here, so the program has to find it in its own folder.
    kopiruj(QStringLiteral(KVELO_AEC_PATH), QFileInfo(program_).dir().filePath("kvelo-aec"));
    QFile::setPermissions(QFileInfo(program_).dir().filePath("kvelo-aec"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    whisper_.nastavScenar(scenarDvouStop());
    Seance s =
        Seance::nova("mac", std::nullopt, std::nullopt, QDateTime(QDate(2026, 6, 2), QTime(10, 0)));
    aec::test::zapisWav(QDir(s.slozka()).filePath("mic-001.wav"), test::HovorDvouStop::jeden().mic);
    aec::test::zapisWav(QDir(s.slozka()).filePath("system-001.wav"),
                        test::HovorDvouStop::jeden().system);
    s.segmenty = {{Stopa::mic, "mic-001.wav", 0}, {Stopa::system, "system-001.wav", 0}};
    s.konec = s.zacatek.addSecs(25);
    s.stav = StavSeance::ceka;
    s.uloz();
    const test::TestovaciLog log;

    QProcess kvelo;
    // The copied program is started directly, because it is the one with kvelo-aec beside it.
    kvelo.setProcessEnvironment(prostredi_);
    kvelo.start(program_, {"--zpracuj", s.id});
    // One run covers echo removal, two recognitions and the mix of a 25 s call, hence the generous
    // minute.
    ASSERT_TRUE(kvelo.waitForFinished(60000));

    const QString radky = log.nove();
    EXPECT_EQ(kvelo.exitCode(), 0)
        << kvelo.readAllStandardError().toStdString() << radky.toStdString();
    EXPECT_TRUE(radky.contains(u("Ozvěna ") + s.id + u(": mic-001.wav — potlačena (")))
        << radky.toStdString();
    EXPECT_TRUE(radky.contains(u("Mix ") + s.id + u(": "))) << radky.toStdString();
    const auto meta = Seance::nacti(s.id);
    ASSERT_TRUE(meta.has_value() && meta->prepisCesta.has_value());
    EXPECT_EQ(meta->stav, StavSeance::hotovo);
    const auto prepis = Prepis::nacti(*meta->prepisCesta);
    ASSERT_TRUE(prepis.has_value());
    // Both speakers must be there in the order they spoke, which shows that the cleaned microphone
    // track kept its place in time.
    EXPECT_EQ(odstavce(*prepis),
              (QList<QPair<QString, QString>>{{u("Já"), u("Dobrý den, tady Petr z účtárny.")},
                                              {u("Ostatní"), u("Dobrý den, slyším vás dobře.")}}))
        << radky.toStdString();
}

}  // namespace
}  // namespace kvelo
