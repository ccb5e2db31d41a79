/*
 * Drives the CAF writer with buffers stamped in host time and checks the frames it writes, the
 * silence it puts into gaps and the bytes that end up on disk. The file's timeline starts at h0
 * and advances by written frames, and each stamp is compared with it to decide on a fill. Closing
 * stores the real data size, so tests that parse the file themselves close the writer first; the
 * ffmpeg test also reads it while it is still open. An external ffprobe and ffmpeg are needed for
 * that last test.
 */
#include "recorder/NahravacZapis.h"

#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "Zvuk.h"
#include "recorder/CafCteni.h"
#include "recorder/NahravacChyba.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <vector>

namespace kvelo {
namespace {

using test::buffer;
using test::konstantni;
using test::mono48;

// Turns milliseconds into a span of host time that can be added to or taken from a stamp.
HostCas ms(double milisekund) {
    return NahravacCas::host(milisekund / 1000.0);
}

class NahravacZapisTest : public ::testing::Test {
protected:
    QString soubor(const QString& nazev = QStringLiteral("mic-001.caf")) const {
        return slozka + QLatin1Char('/') + nazev;
    }

    // Members are initialised in the order they are declared, so the test clock exists before h0
    // is read. Tests move it with posun.
    test::TestovaciHodiny hodiny;
    // Each test gets a folder of its own, so the same file names can be used again.
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("zapis"));
    const HostCas h0 = NahravacCas::ted();
};

TEST_F(NahravacZapisTest, GapsAreFilledAboveTheirThreshold) {
    struct Krok {
        double poKonciMs;    // buffer start after the end of the written data
        std::int64_t ticha;  // frames of silence expected in front of it
    };
    // The first buffer of a segment is held to 20 ms, later ones to 100 ms.
    const Krok kroky[] = {{30, 1440}, {80, 0}, {150, 7200}, {-50, 0}};
    NahravacZapis z(soubor(), mono48(), h0);
    std::int64_t cekano = 0;
    for (const Krok& k : kroky) {
        SCOPED_TRACE(k.poKonciMs);
        // The gap counts from the frames in the file (48 per ms), not from konecHost. After the
        // unfilled 80 ms step the file holds 2400 frames, so its timeline ends at 50 ms though
        // konecHost is at 130 ms. The next start, 200 ms, is 150 ms past the file's end and gets
        // 7200 frames.
        const double konecMs = static_cast<double>(z.pocetSnimku()) / 48.0;
        const HostCas start = h0 + ms(konecMs) + (k.poKonciMs >= 0 ? ms(k.poKonciMs) : 0) -
                              (k.poKonciMs < 0 ? ms(-k.poKonciMs) : 0);
        EXPECT_FALSE(z.zapis(konstantni(mono48(), 480, 0.1f), start));
        cekano += k.ticha + 480;
        EXPECT_EQ(z.pocetSnimku(), cekano);
        // The host end follows the stamp of the last buffer plus its 10 ms, also when a gap was
        // left unfilled or the buffer overlaps written data.
        EXPECT_EQ(*z.konecHost(), start + ms(10));
    }
}

TEST_F(NahravacZapisTest, AStartMoreThanASecondAheadIsNotBridged) {
    NahravacZapis z(soubor(), mono48(), h0);
    z.zapis(konstantni(mono48(), 480, 0.1f), h0 + ms(2000));
    EXPECT_EQ(z.pocetSnimku(), 480);
    // The distance is measured from the end of the written frames, 10 ms after h0, so the skipped
    // time still shows up as a gap.
    EXPECT_NEAR(z.mezera(h0 + ms(2000)), 2.0 - 0.01, 1e-9);
}

TEST_F(NahravacZapisTest, ACapCutsTheBufferAndTheFill) {
    NahravacZapis z(soubor(), mono48(), h0);
    EXPECT_FALSE(z.zapis(konstantni(mono48(), 900, 0.1f), h0, 0, 1000));
    // Only 100 of these 480 frames fit under the cap of 1000. The result true says that the file
    // is full.
    EXPECT_TRUE(z.zapis(konstantni(mono48(), 480, 0.1f), h0 + ms(900.0 / 48), 0, 1000));
    EXPECT_EQ(z.pocetSnimku(), 1000);
    EXPECT_TRUE(z.zapis(konstantni(mono48(), 480, 0.1f), std::nullopt, 0, 1000));
    EXPECT_EQ(z.pocetSnimku(), 1000);

    // A fill longer than the room left stops at the cap too.
    NahravacZapis z2(soubor(QStringLiteral("mic-002.caf")), mono48(), h0);
    z2.zapis(konstantni(mono48(), 480, 0.1f), h0);
    // The gap of 490 ms would need 23520 frames, but only 1520 fit, so the silence alone reaches
    // the cap and no frame of the buffer follows it.
    EXPECT_TRUE(z2.zapis(konstantni(mono48(), 480, 0.1f), h0 + ms(500), 0, 2000));
    EXPECT_EQ(z2.pocetSnimku(), 2000);
}

TEST_F(NahravacZapisTest, WritingFromAFrameOnKeepsTheTimeline) {
    NahravacZapis z(soubor(), mono48(), h0);
    // Frames 240… of a buffer stamped 5 ms early start exactly at h0.
    z.zapis(konstantni(mono48(), 480, 0.1f), h0 - ms(5), 240);
    EXPECT_EQ(z.pocetSnimku(), 240);
    EXPECT_EQ(*z.konecHost(), h0 + ms(5));
    // Out-of-range starts write nothing.
    EXPECT_FALSE(z.zapis(konstantni(mono48(), 480, 0.1f), std::nullopt, 480));
    EXPECT_FALSE(z.zapis(konstantni(mono48(), 480, 0.1f), std::nullopt, -1));
    EXPECT_EQ(z.pocetSnimku(), 240);
    // Without host times the data continues where it ended.
    z.zapis(konstantni(mono48(), 480, 0.1f), std::nullopt);
    // 240 + 480 frames are 15 ms at 48 kHz.
    EXPECT_EQ(*z.konecHost(), h0 + ms(15));
}

TEST_F(NahravacZapisTest, OnlyTheFirstTwentyFillsAreLogged) {
    // The log is shared, so only the text added after this mark is examined.
    const qsizetype znacka = test::logText().size();
    NahravacZapis z(soubor(QStringLiteral("mic-007.caf")), mono48(), h0);
    for (int i = 0; i < 22; ++i) {
        const HostCas konec = h0 + ms(static_cast<double>(z.pocetSnimku()) / 48.0);
        z.zapis(konstantni(mono48(), 480, 0.1f), konec + ms(i == 0 ? 30 : 200));
        // Each later round adds 210 ms to the file (200 of silence, 10 of sound). Moving the clock
        // by 250 ms keeps the stamps from running ahead of it, which would end the filling once
        // they were more than a second ahead.
        hodiny.posun(0.25);
    }
    const QString log = test::logOd(znacka);
    EXPECT_TRUE(log.contains(
        QStringLiteral("Nahrávač: mic-007.caf dorovnáno ticho 30 ms na 0.000 s souboru\n")));
    // The second fill starts after 1440 + 480 = 1920 frames, which is 0.040 s.
    EXPECT_TRUE(log.contains(
        QStringLiteral("Nahrávač: mic-007.caf dorovnáno ticho 200 ms na 0.040 s souboru\n")));
    EXPECT_EQ(log.count(QStringLiteral("mic-007.caf dorovnáno ticho")), 20);
    EXPECT_EQ(log.count(QStringLiteral("(další dorovnání v tomto souboru se už nelogují)\n")), 1);
}

TEST_F(NahravacZapisTest, ALongFillIsWrittenInSeconds) {
    NahravacZapis z(soubor(), mono48(), h0);
    z.zapis(konstantni(mono48(), 480, 0.1f), h0);
    // The clock has to pass the stamp at 2.51 s first; a start that far ahead of it would get no
    // fill. The gap is then 2500 ms, or 120000 frames.
    hodiny.posun(3);
    z.zapis(konstantni(mono48(), 480, 0.1f), h0 + ms(10 + 2500));
    EXPECT_EQ(z.pocetSnimku(), 480 + 120000 + 480);
}

// A handover may drop the digital silence at the end of a segment for a
// later source's sound: only frames silent in every channel may go, and the
// file stays one that reads back whole.
TEST_F(NahravacZapisTest, OnlyTheDigitalSilenceAtTheEndIsCutBack) {
    const FormatZvuku stereo{48000, 2, DruhVzorku::float32, true};
    NahravacZapis z(soubor(), stereo, h0);
    // 100 frames of sound, 50 with sound in the right channel only, 30 silent.
    z.zapis(
        buffer(stereo, 180,
               [](std::int64_t k, int l) { return k < 100 || (k < 150 && l == 1) ? 0.1F : 0.0F; }),
        h0);
    EXPECT_EQ(z.tichyKonec(), 30);
    // The stamp continues right after the 180 frames, so no silence is filled in and the silent
    // end grows to 30 + 480.
    z.zapis(konstantni(stereo, 480, 0.0F), h0 + ms(180 / 48.0));
    EXPECT_EQ(z.tichyKonec(), 510);
    // Asking for more than there is cuts just the silent frames and returns how many went: 660 -
    // 510 leaves 150.
    EXPECT_EQ(z.zkrat(100000), 510);
    EXPECT_EQ(z.pocetSnimku(), 150);
    EXPECT_EQ(z.tichyKonec(), 0);
    // The host end moves back with the cut. Otherwise the next buffer, stamped with it, would seem
    // to start after a gap.
    EXPECT_NEAR(NahravacCas::sekundy(h0, *z.konecHost()), 150 / 48000.0, 1e-6);
    // The last frame left is silent on the left but not on the right, so it must stay.
    EXPECT_EQ(z.zkrat(1), 0);
    // The next buffer follows the cut without a filled gap.
    EXPECT_FALSE(z.zapis(konstantni(stereo, 48, 0.2F), *z.konecHost()));
    z.zavri();

    const test::SouborCaf caf = test::nactiCaf(soubor());
    ASSERT_EQ(caf.vzorky.size(), 2u * 198);
    // Frame 149 is the last one kept: 0.1 * 32768 = 3276.8 rounds to 3277 on the right. Frame 150
    // is the new buffer, with 0.2 * 32768 = 6553.6 rounded to 6554.
    EXPECT_EQ(caf.vzorky[2 * 149], 0);
    EXPECT_EQ(caf.vzorky[2 * 149 + 1], 3277);
    EXPECT_EQ(caf.vzorky[2 * 150], 6554);
    QFile f(soubor());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The size of the data chunk is a big-endian 64-bit number after the 8-byte file header, the
    // 44-byte description chunk and the 4-byte chunk type. It counts the 4-byte edit count as well
    // as the 4 bytes of each frame.
    const QByteArray velikost = f.readAll().mid(56, 8);
    std::uint64_t bajtu = 0;
    for (const char c : velikost) {
        bajtu = bajtu << 8 | static_cast<std::uint8_t>(c);
    }
    EXPECT_EQ(bajtu, 4u + 198u * 4u);
}

// Every sample is rounded to 16 bits as std::nearbyint rounds it (halves to
// even) and clipped, whatever layout its buffer has: the values next to and
// on the halves of each step, the bounds, beyond them, and what is not a
// number, in runs whose lengths are not whole fours (the converter's last
// samples take another road than the rest).
TEST_F(NahravacZapisTest, SamplesRoundHalvesToEvenAndClip) {
    std::vector<float> vzorky;
    // 65540 steps of four values and nine extras make 262169 samples. One channel alone ends in a
    // run of one, two interleaved channels in a run of two. The halves are exact in a float,
    // because they need few bits and the divisor is a power of two.
    for (int k = -32770; k <= 32769; ++k) {
        const float pulka = (static_cast<float>(k) + 0.5f) / 32768.0f;
        vzorky.insert(vzorky.end(), {pulka, std::nextafter(pulka, -2.0f),
                                     std::nextafter(pulka, 2.0f), static_cast<float>(k) / 32768.0f});
    }
    vzorky.insert(vzorky.end(),
                  {-0.0f, 1e-30f, -1e-30f, 3.0f, -3.0f, INFINITY, -INFINITY, NAN, NAN});
    // Odd: both layouts end in a run shorter than four.
    ASSERT_EQ(vzorky.size() % 2, 1u);
    // Halves go to the even neighbour: 0.5 becomes 0, 1.5 becomes 2. The upper half 32767.5 rounds
    // to 32768 and is then clipped to 32767. NaN is handled first, as clamp would let it through.
    const auto cekany = [](float x) -> float {
        if (std::isnan(x)) {
            return 0;
        }
        return std::clamp(std::nearbyint(x * 32768.0f), -32768.0f, 32767.0f) / 32768.0f;
    };
    const auto n = static_cast<std::int64_t>(vzorky.size());
    for (const bool prokladany : {true, false}) {
        SCOPED_TRACE(prokladany);
        // Two channels: the samples forwards in the first, backwards in the
        // second.
        const FormatZvuku f{48000, 2, DruhVzorku::float32, prokladany};
        const QString cesta = soubor(prokladany ? QStringLiteral("mic-001.caf")
                                                : QStringLiteral("mic-002.caf"));
        NahravacZapis z(cesta, f, h0);
        z.zapis(buffer(f, n,
                       [&](std::int64_t k, int l) {
                           return vzorky[static_cast<std::size_t>(l ? n - 1 - k : k)];
                       }),
                std::nullopt);
        z.zavri();
        const std::optional<CafCteni> caf = CafCteni::otevri(cesta);
        ASSERT_TRUE(caf);
        const std::optional<std::vector<float>> precteno = caf->cti(0, n);
        ASSERT_TRUE(precteno);
        int chyb = 0;
        for (std::int64_t k = 0; k < n && chyb < 5; ++k) {
            for (int l = 0; l < 2; ++l) {
                const float x = vzorky[static_cast<std::size_t>(l ? n - 1 - k : k)];
                const float v = (*precteno)[static_cast<std::size_t>(2 * k + l)];
                // Exact comparison works here, because 16-bit values divided by 32768 have no
                // rounding error in a float.
                if (v != cekany(x)) {
                    ADD_FAILURE() << "vzorek " << x << " zapsán jako " << v * 32768.0f;
                    ++chyb;
                }
            }
        }
    }
}

TEST_F(NahravacZapisTest, AClosedWriterWritesNothing) {
    NahravacZapis z(soubor(), mono48(), h0);
    z.zapis(konstantni(mono48(), 480, 0.1f), h0);
    z.zavri();
    // Closing twice is allowed.
    z.zavri();
    EXPECT_FALSE(z.otevreny());
    // A closed writer gives the same answer as a full file, and the frame count stays readable.
    EXPECT_TRUE(z.zapis(konstantni(mono48(), 480, 0.1f), h0 + ms(10)));
    EXPECT_EQ(z.pocetSnimku(), 480);
}

TEST_F(NahravacZapisTest, BadFormatsAndFoldersFailWithoutAFile) {
    // A rate of zero and a channel count of zero are both refused before a file is created.
    for (const FormatZvuku& f : {FormatZvuku{0, 1}, FormatZvuku{48000, 0}}) {
        try {
            NahravacZapis z(soubor(), f, h0);
            ADD_FAILURE() << "no error";
        } catch (const NahravacChyba& e) {
            EXPECT_EQ(e.druh(), NahravacChyba::Druh::soubor);
            EXPECT_TRUE(e.detail().startsWith(QStringLiteral("neplatný formát ")));
        }
        EXPECT_FALSE(QFile::exists(soubor()));
    }
    EXPECT_THROW(NahravacZapis(slozka + QStringLiteral("/chybi/mic-001.caf"), mono48(), h0),
                 std::system_error);
}

TEST_F(NahravacZapisTest, DescriptionsOfFormats) {
    const std::pair<FormatZvuku, const char*> pripady[] = {
        {{48000, 1, DruhVzorku::float32, false}, "48000 Hz, 1 k"},
        {{44100, 2, DruhVzorku::float32, true}, "44100 Hz, 2 k, prokl."},
        {{16000, 2, DruhVzorku::int16, false}, "16000 Hz, 2 k"},
    };
    for (const auto& [format, text] : pripady) {
        EXPECT_EQ(NahravacZapis::popis(format), QString::fromUtf8(text));
    }
    // Formats that differ only in interleaving are not compatible, even with a single channel,
    // where the samples lie the same way.
    EXPECT_TRUE(NahravacZapis::kompatibilni(pripady[0].first, pripady[0].first));
    EXPECT_FALSE(NahravacZapis::kompatibilni(pripady[0].first,
                                             FormatZvuku{48000, 1, DruhVzorku::float32, true}));
}

TEST_F(NahravacZapisTest, CuttingFrames) {
    const FormatZvuku stereo{48000, 2, DruhVzorku::float32, false};
    // Each sample carries its own position: the frame number, plus 1000 in the second channel. A
    // cut from the wrong place or channel therefore shows in the values.
    const BufferPcm b = buffer(stereo, 100, [](std::int64_t k, int l) { return k + 1000.0f * l; });
    struct Pripad {
        std::int64_t od, pocet;
        bool jde;
    };
    // An empty cut, a negative start and an end past the buffer (90 + 11 > 100) give no value; a
    // cut that ends exactly at frame 100 is valid.
    for (const Pripad& p : {Pripad{10, 0, false}, Pripad{-1, 5, false}, Pripad{90, 11, false},
                            Pripad{90, 10, true}, Pripad{0, 100, true}}) {
        SCOPED_TRACE(p.od * 1000 + p.pocet);
        const auto v = NahravacZapis::vyrez(b, p.od, p.pocet);
        ASSERT_EQ(v.has_value(), p.jde);
        if (v) {
            EXPECT_EQ(v->delka(), p.pocet);
            EXPECT_EQ(v->plovouci(0)[0], static_cast<float>(p.od));
            EXPECT_EQ(v->plovouci(1)[p.pocet - 1], static_cast<float>(p.od + p.pocet - 1 + 1000));
        }
    }
}

// The files must read in ffprobe and ffmpeg both while they are being
// written (data size -1) and after closing (real size).
class NahravacZapisFfmpegTest : public NahravacZapisTest {
protected:
    // Runs a program found on the path and returns its standard output. A timeout or a nonzero
    // exit code fails the test but does not stop it; the error output is shown with the failure.
    static QByteArray spust(const QString& program, const QStringList& argumenty) {
        QProcess p;
        p.start(program, argumenty);
        EXPECT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }
    static QByteArray probe(const QString& cesta) {
        return spust(
            QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("stream=codec_name,sample_rate,channels:format=format_name"),
             QStringLiteral("-of"), QStringLiteral("default=nw=1"), cesta});
    }
    // Decodes the file to raw 16-bit little-endian samples, interleaved by channel, without a
    // header.
    static QByteArray pcm(const QString& cesta) {
        return spust(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), cesta,
                      QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
    }
};

TEST_F(NahravacZapisFfmpegTest, OpenAndClosedFilesReadBack) {
    const FormatZvuku stereo{44100, 2, DruhVzorku::float32, true};
    NahravacZapis z(soubor(QStringLiteral("system-001.caf")), stereo, h0);
    // Left a ramp, right its negative; then a clipped pair and a pair that is
    // not a number.
    z.zapis(
        buffer(stereo, 441, [](std::int64_t k, int l) { return (l ? -1.0f : 1.0f) * k / 1000.0f; }),
        h0);
    z.zapis(buffer(stereo, 1, [](std::int64_t, int l) { return l ? -2.0f : 2.0f; }), std::nullopt);
    z.zapis(buffer(stereo, 1, [](std::int64_t, int) { return NAN; }), std::nullopt);
    const QByteArray cekane = [] {
        QByteArray b;
        // The bytes are copied as they lie in memory, which matches s16le on a little-endian
        // machine.
        auto pridej = [&b](std::int16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); };
        for (int k = 0; k < 441; ++k) {
            pridej(static_cast<std::int16_t>(std::nearbyint(k / 1000.0f * 32768.0f)));
            pridej(static_cast<std::int16_t>(std::nearbyint(-k / 1000.0f * 32768.0f)));
        }
        pridej(32767);
        pridej(-32768);
        pridej(0);
        pridej(0);
        return b;
    }();
    const QByteArray popis =
        "codec_name=pcm_s16le\nsample_rate=44100\nchannels=2\nformat_name=caf\n";
    // The open state has to come first, as closing is final. What was written must already be
    // readable by another process at that point.
    for (bool zavreny : {false, true}) {
        SCOPED_TRACE(zavreny);
        if (zavreny) {
            z.zavri();
        }
        EXPECT_EQ(probe(z.url()), popis);
        EXPECT_EQ(pcm(z.url()), cekane);
    }
}

}  // namespace
}  // namespace kvelo
