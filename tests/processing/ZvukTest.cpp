/*
 * Checks the audio toolkit Zvuk: decoding, conversion to 16 kHz mono WAV, mixing to M4A, speech
 * level, and the gain and limiter arithmetic. Inputs are made by the real ffmpeg program, mostly
 * once for the whole fixture, in one folder shared by all tests; results are decoded again and
 * compared with values worked out from the input's formula. Where the pipeline's zpPrevedNaWav()
 * does the same job, its outcome is checked too. KVELO_BEZ_FFMPEG applies to the whole process, so
 * a test that sets it must unset it before it ends, or later tests would run without the program.
 */
#include "Pomoc.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/ZpPrevod.h"
#include "processing/Zvuk.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kvelo {
namespace {

using test::vzorky;

// The folder is created on the first call and kept in the static variable, so the fixture's inputs
// and the tests' outputs share it. Reusing an input's name for an output would change what later
// tests read.
QString cesta(const QString& nazev) {
    static const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("zvuk");
    return slozka + "/" + nazev;
}

// Makes a test file with the real ffmpeg program from a lavfi source.
QString vyrob(const QString& nazev, const QStringList& argumenty) {
    return test::vyrobFfmpegem(cesta(nazev), argumenty);
}

// Decodes a whole file at 48 kHz (0: its own rate) with the toolkit.
std::vector<float> precti(const QString& soubor, int frekvence = 48000) {
    // dalsi() hands out one block at a time and an empty optional at the end. A ZvukChyba is not
    // caught here, so a decoding error fails the calling test.
    Zvuk::Ctecka ctecka(soubor, frekvence);
    std::vector<float> vse;
    while (auto blok = ctecka.dalsi()) {
        vse.insert(vse.end(), blok->begin(), blok->end());
    }
    return vse;
}

// The range is od up to but not including do_, cut to the length of v. An empty range gives 0, so
// a check for silence also passes on a file that is too short.
float spicka(const std::vector<float>& v, size_t od = 0, size_t do_ = SIZE_MAX) {
    float m = 0;
    for (size_t i = od; i < std::min(do_, v.size()); ++i) {
        m = std::max(m, std::fabs(v[i]));
    }
    return m;
}

class ZvukBezFfmpeg : public ::testing::Test {
protected:
    // Runs once before the fixture's first test. The tests write their results under other names,
    // so these inputs stay the same whatever order the tests run in.
    static void SetUpTestSuite() {
        vyrob("stereo.wav", {"-i", "aevalsrc=0.5|0.1:s=44100:d=1", "-c:a", "pcm_f32le"});
        // Full scale in the first half second and beyond it in the second. Float samples can hold
        // -1.2, which leaves the clipping to the conversion under test. The commas are escaped
        // because a bare one would end the filter.
        vyrob("krajni.wav",
              {"-i", "aevalsrc=if(lt(t\\,0.5)\\,1.0\\,-1.2):s=16000:d=1", "-c:a", "pcm_f32le"});
        vyrob("video.mp4", {"-i", "testsrc=d=1:s=64x64:r=5", "-c:v", "mpeg4"});
        vyrob("ton.m4a", {"-i", "aevalsrc=0.6*sin(2*PI*440*t):s=48000:d=1", "-c:a", "aac"});
        vyrob("ton06.wav", {"-i", "aevalsrc=0.6*sin(2*PI*440*t):s=48000:d=1", "-c:a", "pcm_f32le"});
        vyrob("ton10.wav", {"-i", "aevalsrc=sin(2*PI*440*t):s=48000:d=1", "-c:a", "pcm_f32le"});
        test::zapisSoubor(cesta("poskozeny.m4a"), QByteArray(4096, '\x5a'));
    }
};

TEST(Zvuk, ToolsAreSwitchedOffOnlyByANonEmptyVariable) {
    ::setenv("KVELO_BEZ_FFMPEG", "1", 1);
    EXPECT_EQ(Zvuk::ffmpeg(), std::nullopt);
    EXPECT_EQ(Zvuk::ffprobe(), std::nullopt);
    ::setenv("KVELO_BEZ_FFMPEG", "", 1);
    // An empty value counts as not set. The answer changes within one process, so the variable has
    // to be looked up again on each call.
    EXPECT_EQ(Zvuk::ffmpeg(), QString("/usr/bin/ffmpeg"));
    EXPECT_EQ(Zvuk::ffprobe(), QString("/usr/bin/ffprobe"));
    ::unsetenv("KVELO_BEZ_FFMPEG");
}

TEST(Zvuk, WavHeader) {
    // 32000 bytes of data are one second: 16000 samples of 2 bytes each.
    const QByteArray h = Zvuk::hlavickaWav(32000);
    ASSERT_EQ(h.size(), 44);
    // WAV fields are little-endian at fixed offsets, so they are read byte-exact, whatever the
    // order of the machine.
    const auto u32 = [&](int i) { return qFromLittleEndian<quint32>(h.constData() + i); };
    const auto u16 = [&](int i) { return qFromLittleEndian<quint16>(h.constData() + i); };
    EXPECT_EQ(h.mid(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 + 32000 = 32036.
    EXPECT_EQ(u32(4), 32036u);
    EXPECT_EQ(h.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1);
    EXPECT_EQ(u16(22), 1);
    EXPECT_EQ(u32(24), 16000u);
    // Bytes per second, 16000 * 1 channel * 2 bytes. It equals the data size below only because
    // the test asks for one second.
    EXPECT_EQ(u32(28), 32000u);
    EXPECT_EQ(u16(32), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(h.mid(36, 4), "data");
    EXPECT_EQ(u32(40), 32000u);
}

TEST_F(ZvukBezFfmpeg, ConversionTakesTheChannelMeanAndClipsFullScale) {
    const QString wav = cesta("stereo-16k.wav");
    ASSERT_EQ(Zvuk::naWav16k(cesta("stereo.wav"), wav), std::nullopt);
    auto v = vzorky(wav);
    // Resampling 44100 samples to 16 kHz may give or lose a sample at the ends, hence the
    // tolerance of 2.
    EXPECT_NEAR(static_cast<double>(v.size()), 16000, 2);
    // (0.5 + 0.1) / 2 of full scale, away from the resampler's edges.
    EXPECT_NEAR(v[8000], std::lround(0.3 * 32767), 2);

    // The ffmpeg program's conversion agrees.
    const QString zFfmpeg = cesta("stereo-ffmpeg.wav");
    ASSERT_EQ(zpPrevedNaWav(cesta("stereo.wav"), zFfmpeg).kod, 0);
    EXPECT_NEAR(vzorky(zFfmpeg)[8000], v[8000], 2);

    ASSERT_EQ(Zvuk::naWav16k(cesta("krajni.wav"), wav), std::nullopt);
    v = vzorky(wav);
    // Sample 100 lies in the half at 1.0 and sample 15000 in the half at -1.2, as the change comes
    // at 8000. Both end at the limits of 16 bits instead of wrapping round.
    EXPECT_EQ(v[100], 32767);
    EXPECT_EQ(v[15000], -32768);
}

// Read at its own rate, a file keeps every frame: 44.1 kHz stereo comes back
// as 44100 mono samples a second, the mean of its channels.
TEST_F(ZvukBezFfmpeg, TheFilesOwnRateKeepsEveryFrame) {
    EXPECT_EQ(Zvuk::Ctecka(cesta("stereo.wav"), 0).frekvence(), 44100);
    const std::vector<float> vse = precti(cesta("stereo.wav"), 0);
    ASSERT_EQ(vse.size(), 44100u);
    // The tolerance can be this tight because the samples are neither resampled nor rounded to 16
    // bits on the way.
    EXPECT_NEAR(vse[22050], 0.3, 1e-6);
    EXPECT_EQ(Zvuk::Ctecka(cesta("stereo.wav"), 16000).frekvence(), 16000);
}

TEST_F(ZvukBezFfmpeg, FilesWithoutUsableAudio) {
    const QString wav = cesta("vysledek.wav");
    const struct {
        const char* nazev;
        QString zdroj;
        QString chyba;
        // Three answers: true for a sound track, false for a file that opens but has none, and
        // nullopt for one that cannot be opened at all.
        std::optional<bool> maZvuk;
    } pripady[] = {
        {"video without audio", cesta("video.mp4"), QString::fromUtf8("soubor nemá zvukovou stopu"),
         false},
        {"damaged", cesta("poskozeny.m4a"), QString::fromUtf8("soubor nejde otevřít jako zvuk"),
         std::nullopt},
        {"missing", cesta("neni.m4a"), QString::fromUtf8("soubor nejde otevřít jako zvuk"),
         std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        QFile(wav).open(QIODevice::WriteOnly);  // an old target goes in any case
        EXPECT_EQ(Zvuk::naWav16k(p.zdroj, wav), p.chyba);
        EXPECT_FALSE(QFile::exists(wav));
        EXPECT_EQ(Zvuk::maZvukovouStopu(p.zdroj), p.maZvuk);
        // The silent video still has a length, so delka() is empty only where the file could not
        // be opened.
        EXPECT_EQ(Zvuk::delka(p.zdroj).has_value(), p.maZvuk.has_value());
        // The ffmpeg program fails on them too; the caller sees its code.
        EXPECT_NE(zpPrevedNaWav(p.zdroj, wav).kod, 0);
    }
    EXPECT_NEAR(*Zvuk::delka(cesta("ton.m4a")), 1.0, 0.05);
    EXPECT_EQ(Zvuk::maZvukovouStopu(cesta("ton.m4a")), true);
}

TEST_F(ZvukBezFfmpeg, ANameIsNeverAProtocolOrAnOption) {
    // A file named like a protocol is read as the file it is.
    const QString divny = cesta("concat:ton.m4a");
    ASSERT_TRUE(QFile::copy(cesta("ton.m4a"), divny));
    EXPECT_EQ(Zvuk::maZvukovouStopu(divny), true);
    const QString pomlcka = cesta("-y.wav");
    // Both converters read the name with the colon and write the name with the dash, the second
    // one over the first one's result.
    EXPECT_EQ(zpPrevedNaWav(divny, pomlcka).kod, 0);
    EXPECT_EQ(Zvuk::naWav16k(divny, pomlcka), std::nullopt);
}

TEST_F(ZvukBezFfmpeg, MixOffsetsGainsAndLimiter) {
    const QString m4a = cesta("mix.m4a");
    // The limiter shows in the tone's RMS: a sine of peak A has an RMS of
    // A / sqrt(2); through the limiter a peak of 1.0 would keep 0.56 and a
    // peak of 1.2 keeps 0.594 instead of 0.85. AAC at 48 kbit/s keeps a
    // full-scale tone just under full scale, at an RMS of about 0.64.
    const auto rms = [](const std::vector<float>& v, double od, double do_) {
        double soucet = 0;
        const auto a = static_cast<size_t>(od * 48000);
        const auto b = static_cast<size_t>(do_ * 48000);
        for (size_t i = a; i < b; ++i) {
            soucet += static_cast<double>(v.at(i)) * v.at(i);
        }
        return std::sqrt(soucet / static_cast<double>(b - a));
    };
    const struct {
        const char* nazev;
        // Each input is a path, its start in seconds and a gain in dB. 6.0206 dB doubles the tone
        // of 0.6 to a peak of 1.2. The two tones reach the same 1.2: half a second is 220 whole
        // periods of 440 Hz, so they add in phase.
        QList<Zvuk::VstupMixu> vstupy;
        double rms;
    } pripady[] = {
        {"one input at 0 dB is not limited", {{cesta("ton10.wav"), 0, 0}}, 0.64},
        {"a gain is limited", {{cesta("ton06.wav"), 0, 6.0206}}, 0.594},
        {"two inputs are limited",
         {{cesta("ton06.wav"), 0, 0}, {cesta("ton06.wav"), 0.5, 0}},
         0.594},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        ASSERT_EQ(Zvuk::mixDoM4a(p.vstupy, m4a), std::nullopt);
        // The window lies where both tones of the last case sound, after the second starts at 0.5
        // s and before the first ends at 1 s.
        EXPECT_NEAR(rms(precti(m4a), 0.6, 0.9), p.rms, 0.05);
    }

    // 2.5 s of silence before the input; the file ends with it.
    ASSERT_EQ(Zvuk::mixDoM4a({{cesta("ton.m4a"), 2.5, 0}, {cesta("neni.wav"), 0, 0}}, m4a),
              std::nullopt);
    // The unreadable second input was skipped without an error, since one readable input is
    // enough.
    const auto v = precti(m4a);
    // The checks stop 0.1 s before the tone's start at 2.5 s and resume 0.1 s after it, as AAC
    // smears a sharp edge a little.
    EXPECT_LT(spicka(v, 0, 48000 * 2.4), 0.01f);
    EXPECT_GT(spicka(v, 48000 * 2.6), 0.5f);
    EXPECT_NEAR(*Zvuk::delka(m4a), 3.5, 0.05);

    EXPECT_EQ(Zvuk::mixDoM4a({}, m4a), QString::fromUtf8("žádný vstup"));
    EXPECT_EQ(Zvuk::mixDoM4a({{cesta("neni.wav"), 0, 0}}, m4a),
              QString::fromUtf8("žádný vstup nejde přečíst"));
    // The good mix from above is gone: a failed call leaves no older result that could be taken
    // for its own.
    EXPECT_FALSE(QFile::exists(m4a));
}

TEST_F(ZvukBezFfmpeg, SpeechLevelNeedsASecondOfSoundAndIgnoresSilence) {
    const QString ton = vyrob("ton1s.wav", {"-i", "sine=f=300:r=16000:d=1"});
    const QString kratky = vyrob("ton05.wav", {"-i", "sine=f=300:r=16000:d=0.5"});
    const QString ticho = vyrob("ticho.wav", {"-i", "anullsrc=r=16000:cl=mono", "-t", "2"});
    const QString tichy =
        vyrob("tichy.wav", {"-i", "sine=f=300:r=16000:d=2", "-af", "volume=-80dB"});
    const QString sTichem =
        vyrob("ton-ticho.wav", {"-i", "sine=f=300:r=16000:d=1", "-af", "apad=pad_dur=5"});

    const auto uroven = Zvuk::urovenReci({ton});
    ASSERT_TRUE(uroven.has_value());
    // The tone's RMS is 0.125 / sqrt(2), about 0.088, which is close to -21 dB.
    EXPECT_NEAR(*uroven, 20 * std::log10(0.125 / std::sqrt(2.0)), 1.0);  // sine's default 1/8
    EXPECT_EQ(Zvuk::urovenReci({kratky}), std::nullopt);
    // This file and the next last two seconds, so they are refused for their level and not for
    // their length.
    EXPECT_EQ(Zvuk::urovenReci({ticho}), std::nullopt);
    EXPECT_EQ(Zvuk::urovenReci({tichy}), std::nullopt);
    EXPECT_EQ(Zvuk::urovenReci({cesta("poskozeny.m4a")}), std::nullopt);
    // Five seconds of added silence must not move the level at all. Averaged over all six seconds
    // it would fall by almost 8 dB.
    EXPECT_EQ(Zvuk::urovenReci({sTichem}), uroven);
}

TEST_F(ZvukBezFfmpeg, WithoutTheProgramThePipelineUsesTheToolkit) {
    ::setenv("KVELO_BEZ_FFMPEG", "1", 1);
    // The failure text checked below is the one Zvuk::naWav16k() gives for the same video, which
    // shows that the toolkit did the work.
    const auto v = zpPrevedNaWav(cesta("video.mp4"), cesta("bez.wav"));
    const auto dobre = zpPrevedNaWav(cesta("stereo.wav"), cesta("bez.wav"));
    ::unsetenv("KVELO_BEZ_FFMPEG");
    EXPECT_EQ(v.kod, 1);
    EXPECT_EQ(v.chyba, QString::fromUtf8("soubor nemá zvukovou stopu"));
    EXPECT_EQ(dobre.kod, 0);
    EXPECT_TRUE(dobre.chyba.isEmpty());
}

TEST_F(ZvukBezFfmpeg, ADecodeStopsAtItsDeadline) {
    // A decode that would go on for ever ends at its deadline on the
    // system's clock instead of holding the processing queue.
    test::TestovaciHodiny hodiny;
    // The clock is replaced before the reader is made, so that the start of its 10 seconds and the
    // later checks use the same time.
    Zvuk::Ctecka ctecka(cesta("ton.m4a"), 16000, 10);
    EXPECT_TRUE(ctecka.dalsi().has_value());
    hodiny.posun(11);
    try {
        // The file lasts one second, so a reader that ignored the deadline would reach its end and
        // the loop would finish normally.
        while (ctecka.dalsi()) {
        }
        ADD_FAILURE() << "read to the end after its deadline";
    } catch (const Zvuk::ZvukChyba& chyba) {
        EXPECT_EQ(chyba.kod(), 4);
    }
}

TEST(Zvuk, MixGainAndLimiter) {
    // The gain lifts or lowers the level to -20 dB, rounded to tenths. -30 needs 10; -45 would
    // need 25 but stops at nejvys, 12; -5 would need -15 but stops at -12, whatever nejvys is.
    // -20.04 rounds to 0.0 and -20.06 to 0.1. An unknown or NaN level gives 0.
    const struct {
        std::optional<double> uroven;
        double nejvys;
        double zisk;
    } pripady[] = {
        {-30, 20, 10.0}, {-45, 12, 12.0},   {-5, 20, -12.0},   {std::nullopt, 20, 0},
        {NAN, 20, 0},    {-20.04, 20, 0.0}, {-20.06, 20, 0.1},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.uroven.value_or(999));
        EXPECT_DOUBLE_EQ(Zvuk::ziskMixu(p.uroven, p.nejvys), p.zisk);
    }
    // Up to 0.45 of full scale the limiter returns the sample exactly, with its sign.
    EXPECT_EQ(Zvuk::omez(0.45f), 0.45f);
    EXPECT_EQ(Zvuk::omez(-0.3f), -0.3f);
    EXPECT_LE(Zvuk::omez(5.0f), 0.7f);
    // Just above that threshold the curve goes on without a jump, which would be heard as
    // distortion; higher up it keeps rising, but not past 0.7.
    EXPECT_NEAR(Zvuk::omez(-0.4501f), -0.4501f, 1e-4);
    EXPECT_GT(Zvuk::omez(0.6f), Zvuk::omez(0.5f));
}

}  // namespace
}  // namespace kvelo
