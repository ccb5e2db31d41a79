/*
 * Runs the echo stage on a two-track call and checks what it hands to the later stages. The
 * fixture writes both tracks as 16 kHz WAV files and builds the timeline osa; spust() passes it to
 * zpPotlacOzvenu(), which points the microphone piece to the cleaned file when it succeeds. The
 * canceller is chosen through environment variables, so the same stage runs with the real program,
 * with substitutes that misbehave, or with none. Apart from the successful run, the tests expect
 * the raw paths to stay in osa.
 */
#include "HovorDvouStop.h"
#include "NahradniAec.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "processing/ZpPotlaceniOzveny.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace kvelo {
namespace {

constexpr size_t fs = 16000;

// What the later stages read of each timeline piece.
QStringList cesty(const QList<Prevedeny>& osa) {
    // Two strings per piece, the WAV path and the base path for work files, so a single comparison
    // shows whether the stage redirected any piece.
    QStringList c;
    for (const Prevedeny& p : osa) {
        c << p.wav << p.zaklad;
    }
    return c;
}

// Sets an environment variable for one scope.
class Promenna {
public:
    // Only the pointer to the name is stored, so the name must outlive the object; the tests pass
    // string literals.
    Promenna(const char* nazev, const QString& hodnota) : nazev_(nazev) {
        qputenv(nazev_, hodnota.toUtf8());
    }
    // The variable is removed, not set back to an earlier value. Copying is forbidden because the
    // end of a copy would remove it while the first object still needs it.
    ~Promenna() { qunsetenv(nazev_); }
    Promenna(const Promenna&) = delete;
    Promenna& operator=(const Promenna&) = delete;

private:
    const char* nazev_;
};

// A two-track call as the pipeline has it at its echo stage: two converted
// pieces of 25 s at 0 s.
class ZpPotlaceniOzvenyTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The samples are only borrowed from the shared call and are the same for all tests here,
        // hence the pointers to const; nothing in the fixture frees them.
        mic_ = &test::HovorDvouStop::jeden().mic;
        system_ = &test::HovorDvouStop::jeden().system;
    }

    void SetUp() override {
        // The folder has the same name as the recording id that spust() passes, the id the
        // expected log lines begin with.
        slozka = test::TestovaciDomov::aktualni().novaSlozka("20261213-101500");
        osa = {kus(Stopa::mic, "mic-001.caf", 0, *mic_),
               kus(Stopa::system, "system-001.caf", 0, *system_)};
    }

    // Writes the samples as the converted file and describes it as a timeline piece: "mic-001.caf"
    // becomes "prevod-mic-001.wav". The segment file itself is not created. The duration comes
    // from the sample count, so 400000 samples give 25 s.
    Prevedeny kus(Stopa stopa, const QString& soubor, double offset,
                  const std::vector<int16_t>& vzorky) {
        const QString zaklad = slozka + "/prevod-" + QFileInfo(soubor).completeBaseName();
        aec::test::zapisWav(zaklad + ".wav", vzorky);
        return {{stopa, soubor, offset},
                zaklad + ".wav",
                zaklad,
                static_cast<double>(vzorky.size()) / fs,
                {soubor}};
    }

    // Works on the member osa, so a test that needs the old paths must copy them before the call.
    // Each progress report is kept in kroky as its number and text.
    ZpVysledekOzveny spust(bool prepsat = false) {
        return zpPotlacOzvenu(osa, "20261213-101500", prepsat,
                              [this](double postup, const QString& krok) {
                                  kroky.append(QString::number(postup) + " " + krok);
                              });
    }

    // Work files left in the recording's folder.
    QStringList soubory() const { return QDir(slozka).entryList(QDir::Files, QDir::Name); }

    QString slozka;
    QList<Prevedeny> osa;
    QStringList kroky;
    static inline const std::vector<int16_t>* system_ = nullptr;
    static inline const std::vector<int16_t>* mic_ = nullptr;
};

TEST_F(ZpPotlaceniOzvenyTest, TheRealAecCleansTheMicrophoneAndTheCleanedTrackIsKept) {
    const Promenna aec("KVELO_AEC", QStringLiteral(KVELO_AEC_PATH));
    const test::TestovaciLog log;
    // Copied before the run, because osa[0].wav names the cleaned file afterwards while suroveMic
    // must still give the raw one.
    const QString surova = osa[0].wav;
    const ZpVysledekOzveny v = spust(true);

    EXPECT_EQ(kroky, QStringList{"0.05 Odstraňuji ozvěnu…"});
    EXPECT_TRUE(log.nove().contains(
        "Ozvěna 20261213-101500: mic-001.caf — potlačena (když Ostatní hráli: mikrofon "))
        << log.nove().toStdString();
    EXPECT_EQ(osa[0].wav, slozka + "/prevod-mic-001-aec.wav");
    EXPECT_EQ(osa[0].zaklad, slozka + "/prevod-mic-001-aec");
    EXPECT_EQ(osa[1].wav, slozka + "/prevod-system-001.wav");
    EXPECT_EQ(v.suroveMic, (QList<QPair<double, QString>>{{0, surova}}));
    // Two cleaned files come out: "-aec.wav" takes the raw file's place in the timeline, and
    // "-aec-mix.wav" is offered for the mix together with the segments it covers.
    EXPECT_EQ(v.cisteMic,
              (QList<ZpCistyMic>{{slozka + "/prevod-mic-001-aec-mix.wav", 0, {"mic-001.caf"}}}));
    EXPECT_TRUE(v.oknaBezOzveny.isEmpty());
    EXPECT_TRUE(v.preskocit.isEmpty());
    EXPECT_EQ(v.urovenJa.druh, ZpUrovenJa::Druh::zmerena);
    EXPECT_TRUE(v.urovenJa.db.has_value());
    EXPECT_EQ(soubory(), (QStringList{"prevod-mic-001-aec-mix.wav", "prevod-mic-001-aec.wav",
                                      "prevod-mic-001.wav", "prevod-system-001.wav"}));
}

TEST_F(ZpPotlaceniOzvenyTest, EveryFailureOfTheCancellerKeepsTheRawMicrophone) {
    const QString nahradni = test::TestovaciDomov::aktualni().novaSlozka("nahradni");
    // The variable differs by case: KVELO_BEZ_AEC turns the canceller off, while KVELO_AEC names a
    // program to run instead. The expected line is only a part of the log; one of them stops
    // before the measured level, which depends on the audio.
    const struct {
        const char* nazev;
        const char* promenna;
        QString hodnota;
        QString radek;
    } pripady[] = {
        {"KVELO_BEZ_AEC", "KVELO_BEZ_AEC", "1",
         "Ozvěna 20261213-101500: kvelo-aec není k dispozici, přepisuji surovou stopu mikrofonu"},
        {"a substitute of another version", "KVELO_AEC",
         test::nahradniAec(nahradni, "verze", test::ChovaniAec::kopie, "1.2"),
         "Ozvěna 20261213-101500: mic-001.caf — nechávám surovou stopu (kvelo-aec je ve verzi "
         "1.2, zapojení je ověřené s 1.1)"},
        {"a substitute that removes the voice", "KVELO_AEC",
         test::nahradniAec(nahradni, "ticho", test::ChovaniAec::ticho),
         "Ozvěna 20261213-101500: mic-001.caf — nechávám surovou stopu (můj hlas po potlačení "
         "ozvěny zmizel (před "},
        {"a substitute that crashes", "KVELO_AEC",
         test::nahradniAec(nahradni, "pad", test::ChovaniAec::pad),
         "Ozvěna 20261213-101500: mic-001.caf — nechávám surovou stopu (kvelo-aec skončil s "
         "kódem 11: kvelo-aec: čtení reference selhalo)"},
    };
    const QList<Prevedeny> puvodni = osa;
    const QStringList puvodniCesty = cesty(osa);
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Lives for one pass of the loop only. If KVELO_BEZ_AEC stayed set, the substitutes that
        // follow would not get their turn.
        const Promenna promenna(p.promenna, p.hodnota);
        const test::TestovaciLog log;
        // The stage may rewrite osa, so each case starts again from the untouched timeline.
        osa = puvodni;
        kroky.clear();
        const ZpVysledekOzveny v = spust();
        EXPECT_TRUE(log.nove().contains(p.radek)) << log.nove().toStdString();
        EXPECT_EQ(cesty(osa), puvodniCesty);
        EXPECT_TRUE(v.suroveMic.isEmpty());
        EXPECT_TRUE(v.cisteMic.isEmpty());
        EXPECT_EQ(v.urovenJa.druh, ZpUrovenJa::Druh::zmerena);
        // The user's level is still measured when cancelling fails, so the mix can be levelled all
        // the same.
        EXPECT_TRUE(v.urovenJa.db.has_value());
        // Just the two inputs remain: neither a reference nor a half-made output is left behind by
        // a failed run.
        EXPECT_EQ(soubory(), (QStringList{"prevod-mic-001.wav", "prevod-system-001.wav"}));
    }
}

TEST_F(ZpPotlaceniOzvenyTest, PiecesWithoutEchoWork) {
    const QString nahradni = test::TestovaciDomov::aktualni().novaSlozka("nahradni");
    const Promenna aec("KVELO_AEC",
                       test::nahradniAec(nahradni, "kvelo-aec", test::ChovaniAec::kopie));
    // 0.9 × 16000 = 14400 samples.
    const std::vector<int16_t> kratky(static_cast<size_t>(0.9 * fs), 1000);

    // A microphone piece of 0.9 s gets nothing; one that the computer's sound
    // does not reach is a window without echo, measured on its own.
    osa = {kus(Stopa::mic, "mic-001.caf", 0, kratky), kus(Stopa::mic, "mic-002.caf", 40, *mic_),
           kus(Stopa::system, "system-001.caf", 0, *system_)};
    const QList<Prevedeny> puvodni = osa;
    const QStringList puvodniCesty = cesty(osa);
    const test::TestovaciLog log;
    const ZpVysledekOzveny v = spust();
    EXPECT_EQ(cesty(osa), puvodniCesty);
    // The system track covers 0 to 25 s and the second microphone piece starts at 40 s, so they do
    // not meet. Its window is the offset plus the 25 s length: 40 to 65.
    EXPECT_EQ(v.oknaBezOzveny, (QList<QPair<double, double>>{{40, 65}}));
    EXPECT_EQ(v.urovenJa.druh, ZpUrovenJa::Druh::zmerena);
    EXPECT_TRUE(v.urovenJa.db.has_value());
    EXPECT_FALSE(log.nove().contains("mic-001.caf"));
    EXPECT_EQ(soubory(),
              (QStringList{"prevod-mic-001.wav", "prevod-mic-002.wav", "prevod-system-001.wav"}));

    // One track alone: no echo stage, no step, the level not measured.
    for (const Stopa jedina : {Stopa::mic, Stopa::system}) {
        // Index 1 is the 25 s microphone piece and not the short one, so its length cannot be the
        // reason why the stage is left out.
        osa = {puvodni[jedina == Stopa::mic ? 1 : 2]};
        kroky.clear();
        EXPECT_EQ(spust().urovenJa, ZpUrovenJa::nezmerena());
        EXPECT_TRUE(kroky.isEmpty());
    }
}

TEST_F(ZpPotlaceniOzvenyTest, AReferenceThatCannotBeWrittenKeepsTheRawPiece) {
    const QString nahradni = test::TestovaciDomov::aktualni().novaSlozka("nahradni");
    const Promenna aec("KVELO_AEC",
                       test::nahradniAec(nahradni, "kvelo-aec", test::ChovaniAec::kopie));
    // The reference's name is taken by a folder.
    QDir().mkpath(slozka + "/prevod-mic-001-ref.wav/x");
    const QList<Prevedeny> puvodni = osa;
    const QStringList puvodniCesty = cesty(osa);
    const test::TestovaciLog log;
    const ZpVysledekOzveny v = spust();
    EXPECT_EQ(cesty(osa), puvodniCesty);
    EXPECT_TRUE(
        log.nove().contains("Ozvěna 20261213-101500: mic-001.caf — referenci nejde "
                            "připravit (soubor prevod-mic-001-ref.wav nejde vytvořit), "
                            "nechávám surovou stopu"))
        << log.nove().toStdString();
    // This is a measurement that found no value, which differs from nezmerena(), the result when
    // the stage does not run at all.
    EXPECT_EQ(v.urovenJa, ZpUrovenJa::zmerena(std::nullopt));
}

}  // namespace
}  // namespace kvelo
