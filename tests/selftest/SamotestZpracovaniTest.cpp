/*
 * Runs the processing and audio self-test suites, then checks with real programs what those suites
 * check only on text. The suite cases list matching temporary entries before and after the run, so
 * a suite fails by reporting a line or by leaving something behind. The other two cases start
 * whisper-cli and ffmpeg on files in a fresh folder of the test home, and read the results back
 * through the project's own parsers and length reader. Both skip when their program is not there.
 */
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "core/Spust.h"
#include "processing/ZpMix.h"
#include "processing/Zvuk.h"
#include "selftest/SamotestyJadra.h"
#include "transcription/PrepisWhisperem.h"
#include "transcription/ZpWhisperJSON.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Matches files as well as folders. Callers compare two of these lists, so leftovers of an earlier
// run don't count as a failure, but a matching entry that another process makes or removes in
// between does.
QStringList zbyleSlozky() {
    return QDir::temp().entryList(
        {QStringLiteral("kvelo-samotest-*"), QStringLiteral("kvelo-osa-*"),
         QStringLiteral("kvelo-zvuk-test-*")},
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
}

// Each suite passes on this build and leaves nothing in the temporary folder.
TEST(Samotesty, Zpracovani) {
    const QStringList pred = zbyleSlozky();
    const QStringList selhani = samotestZpracovani();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
    EXPECT_EQ(zbyleSlozky(), pred);
}

TEST(Samotesty, ZvukBezFfmpeg) {
    const QStringList pred = zbyleSlozky();
    const QStringList selhani = samotestZvuku();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
    EXPECT_EQ(zbyleSlozky(), pred);
}

// The recogniser's own output, not the suite's hand-written JSON: the real
// whisper-cli of the build with whisper.cpp's test model and voice-activity
// model, read by the same parser and VAD-line reader the suite checks.
TEST(SamotestZpracovani, VystupSkutecnehoWhisperuSTestovacimModelemJdePrecist) {
    const QString whisper = QStringLiteral(KVELO_WHISPER_CLI);
    const QString data = QStringLiteral(KVELO_DATA_WHISPERU);
    if (!QFileInfo(whisper).isExecutable() ||
        !QFileInfo::exists(data + QStringLiteral("/for-tests-ggml-tiny.bin"))) {
        GTEST_SKIP() << "no whisper-cli or test model in this build";
    }
    const QString zaklad = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("whisper")) +
                           QStringLiteral("/jfk");
    // The value after -of is a path without an extension: whisper-cli appends .json itself, which
    // is why the parser below opens zaklad plus that suffix.
    const VysledekSpusteni beh = spust(
        whisper, {QStringLiteral("-m"), data + QStringLiteral("/for-tests-ggml-tiny.bin"),
                  QStringLiteral("-f"), data + QStringLiteral("/jfk.wav"), QStringLiteral("-l"),
                  QStringLiteral("en"), QStringLiteral("-oj"), QStringLiteral("-ojf"),
                  QStringLiteral("-of"), zaklad, QStringLiteral("--vad"), QStringLiteral("-vm"),
                  data + QStringLiteral("/for-tests-silero-v6.2.0-ggml.bin")});
    ASSERT_EQ(beh.kod, 0) << beh.chyby.toStdString();

    // The speech segments are picked out of the program's error output, where they stand among
    // other log lines; a line the reader doesn't recognise is skipped. The table must be complete
    // before the JSON is parsed, because the parser takes its times from it.
    std::vector<ZpVadUsek> tabulka;
    for (const QString& radek : beh.chyby.split(u'\n')) {
        if (const auto usek = zpParsujVadRadek(radek)) {
            tabulka.push_back(*usek);
        }
    }
    EXPECT_EQ(tabulka.size(), 4u);
    const auto useky = zpParsujWhisperJSON(test::prectiSoubor(zaklad + QStringLiteral(".json")), 0,
                                           Stopa::mic, ZpCasy::podleTabulky(tabulka));
    ASSERT_TRUE(useky.has_value());
    for (const ZpUsek& u : *useky) {
        EXPECT_LE(u.od, u.konec);
        EXPECT_FALSE(u.text.trimmed().isEmpty());
    }
}

// Writes 16000 equal samples, low byte first as WAV requires: 1000 is 0x03E8 and goes out as E8
// 03. That makes 32000 bytes of data, the size given to the header.
void wav(const QString& cesta, qint16 hodnota) {
    QByteArray data;
    for (int i = 0; i < 16000; ++i) {
        data.append(char(hodnota & 0xFF));
        data.append(char((hodnota >> 8) & 0xFF));
    }
    ASSERT_TRUE(test::zapisSoubor(cesta, Zvuk::hlavickaWav(quint32(data.size())) + data));
}

// The mix arguments the suite checks by text are ones the ffmpeg program
// takes: two 1 s tracks, one raised by 12 dB, give a 1 s mix.
TEST(SamotestZpracovani, ArgumentyMixuPrijmeSkutecneFfmpeg) {
    const auto ffmpeg = Zvuk::ffmpeg();
    if (!ffmpeg) {
        GTEST_SKIP() << "no ffmpeg program";
    }
    const QDir d(test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("mix")));
    wav(d.filePath(QStringLiteral("a.wav")), 1000);
    wav(d.filePath(QStringLiteral("b.wav")), 2000);
    const QString vystup = d.filePath(QStringLiteral("m.m4a"));
    const VysledekSpusteni beh =
        spust(*ffmpeg, zpArgumentyMixu({{d.filePath(QStringLiteral("a.wav")), 0, 0},
                                        {d.filePath(QStringLiteral("b.wav")), 0, 12}},
                                       vystup));
    ASSERT_EQ(beh.kod, 0) << beh.chyby.toStdString();
    const auto delka = Zvuk::delka(vystup);
    ASSERT_TRUE(delka.has_value());
    // Tracks laid one after the other instead of over each other would give about 2 s and fail
    // here.
    EXPECT_NEAR(*delka, 1.0, 0.1);
}

}  // namespace
}  // namespace kvelo
