#include "recorder/NahravacStopa.h"

#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"
#include "Zvuk.h"
#include "PocitadloAlokaci.h"
#include "core/Hodiny.h"
#include "recorder/Nahravac.h"
#include "recorder/NahravacMicBuffer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <future>
#include <thread>

namespace kvelo {
namespace {

using test::konstantni;
using test::mono48;

HostCas ms(double milisekund) {
    return NahravacCas::host(milisekund / 1000.0);
}

class NahravacStopaTest : public ::testing::Test {
protected:
    std::shared_ptr<NahravacStopa> nova(const QString& kam) {
        NahravacStopa::Zpetna z;
        z.ohlas = [this](const Segment& s) { segmenty.push_back(s); };
        z.chyba = [this](const QString& t) {
            // Told with the track's lock let go, as the recorder's handler
            // needs: it takes locks that the recorder holds while it asks the
            // track. Asked under the lock, this question would never return.
            stopa->stav(0);
            chyby.push_back(t);
        };
        z.zmena = [this] { ++zmen; };
        z.predani = [this](const NahravacPredani& p) { predani.push_back(p); };
        return NahravacStopa::create(Stopa::mic, kam, zacatek, std::move(z));
    }

    // Delivers `sekund` of 10 ms buffers from source `id`, each when its
    // last frame has been captured, contiguous from host time `od`. Returns
    // the host time after the last one.
    HostCas dodej(int id, HostCas od, double sekund, float hodnota = 0.1f) {
        const int pocet = static_cast<int>(std::lround(sekund * 100));
        for (int i = 0; i < pocet; ++i) {
            hodiny.posun(0.01);
            stopa->prijmi(konstantni(mono48(), 480, hodnota), od, id, nahravacUptime());
            od += ms(10);
        }
        return od;
    }

    QString log() const { return test::logOd(znacka); }

    std::int64_t snimkuSouboru(const QString& nazev) const {
        return (QFileInfo(slozka + QLatin1Char('/') + nazev).size() - 68) / 2;
    }

    test::TestovaciHodiny hodiny;
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("stopa"));
    const QDateTime zacatek = Hodiny::ted();
    const qsizetype znacka = test::logText().size();
    std::vector<Segment> segmenty;
    QStringList chyby;
    std::vector<NahravacPredani> predani;
    std::atomic<int> zmen = 0;
    std::shared_ptr<NahravacStopa> stopa = nova(slozka);
};

TEST_F(NahravacStopaTest, TheFirstSourceTakesOverWithItsFirstBufferEvenWhenSilent) {
    hodiny.posun(2);
    const int id = stopa->novyZdroj();
    EXPECT_EQ(stopa->stav(id), NahravacStavZdroje::cekajici);
    dodej(id, NahravacCas::ted(), 0.01, 0.0f);
    EXPECT_EQ(stopa->stav(id), NahravacStavZdroje::aktivni);
    // The buffer was captured 2 s after the start and delivered 10 ms later.
    ASSERT_EQ(segmenty.size(), 1u);
    EXPECT_EQ(segmenty[0].soubor, QStringLiteral("mic-001.caf"));
    EXPECT_NEAR(segmenty[0].offset, 2.0, 1e-6);
    const QString l = log();
    EXPECT_TRUE(
        l.contains(QStringLiteral("Nahrávač: nový segment mic-001.caf (48000 Hz, 1 k, "
                                  "offset 2.000 s)\n")));
    EXPECT_TRUE(l.contains(QStringLiteral("Nahrávač: mic zdroj %1 převzal nahrávání (první "
                                          "buffer)\n")
                               .arg(id)));
    EXPECT_TRUE(stopa->dorucila());
    EXPECT_FALSE(stopa->slysiZvuk());
    EXPECT_EQ(zmen, 1);
    EXPECT_TRUE(predani.empty());
}

TEST_F(NahravacStopaTest, ASilentNewSourceWaitsUntilTheOldOneIsSilentAndTheOldOneRunsOut) {
    const int a = stopa->novyZdroj();
    HostCas h = dodej(a, NahravacCas::ted(), 1.0);
    const int b = stopa->novyZdroj();
    // Both deliver: b's zeros don't replace a.
    for (int i = 0; i < 10; ++i) {
        hodiny.posun(0.01);
        stopa->prijmi(konstantni(mono48(), 480, 0.0f), h, b, nahravacUptime());
        stopa->prijmi(konstantni(mono48(), 480, 0.1f), h, a, nahravacUptime());
        h += ms(10);
    }
    EXPECT_EQ(stopa->stav(b), NahravacStavZdroje::cekajici);
    // a stops; b keeps delivering zeros, each buffer captured in the 10 ms
    // before it arrives, and takes over once a has been silent for 0.3 s.
    // a is then owed the time up to the start of that buffer.
    const HostCas konecA = h;
    for (int i = 0; i < 40 && stopa->stav(b) != NahravacStavZdroje::aktivni; ++i) {
        hodiny.posun(0.01);
        stopa->prijmi(konstantni(mono48(), 480, 0.0f), h, b, nahravacUptime());
        h += ms(10);
    }
    ASSERT_EQ(stopa->stav(b), NahravacStavZdroje::aktivni);
    const double chybiMs = NahravacCas::sekundy(konecA, h - ms(10)) * 1000;
    EXPECT_NEAR(chybiMs, 295, 10);
    EXPECT_EQ(stopa->stav(a), NahravacStavZdroje::dobiha);
    EXPECT_TRUE(log().contains(QRegularExpression(
        QStringLiteral("zdroj %1 převzal nahrávání \\(předchozí 3\\d\\d ms mlčí\\) od zdroje %2\n")
            .arg(b)
            .arg(a))));
    stopa->vyprsDobihani(0.6, nahravacUptime() + 0.59);
    EXPECT_EQ(stopa->stav(a), NahravacStavZdroje::dobiha);
    stopa->vyprsDobihani(0.6, nahravacUptime() + 0.6);
    EXPECT_EQ(stopa->stav(a), NahravacStavZdroje::konec);
    ASSERT_EQ(predani.size(), 1u);
    EXPECT_EQ(predani[0].stary, QStringLiteral("mic-001.caf"));
    EXPECT_EQ(predani[0].novy, QStringLiteral("mic-002.caf"));
    EXPECT_NEAR(predani[0].chybiMs, chybiMs, 0.05);
    EXPECT_TRUE(log().contains(QStringLiteral("Nahrávač: předání mic-001.caf → mic-002.caf: ") +
                               QString::asprintf("mezera %.0f ms", chybiMs) +
                               QStringLiteral(" (předchozí zdroj nedoběhl), offset")));
}

TEST_F(NahravacStopaTest, AnOverlappingNewSourceSkipsWhatTheOldOneAlreadyWrote) {
    struct Pripad {
        double prekryvMs, delkaMs;
        std::int64_t zapsanoB;  // frames of the new source's first buffer in its file
        const char* vynechano;
    };
    const Pripad pripady[] = {
        {200, 500, 14400, ", vynechán začátek 200.0 ms"},
        {1500, 2000, 96000, nullptr},  // more than 1 s: the buffer's start counts, no skip
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.prekryvMs);
        const QString kam = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("prekryv"));
        stopa = nova(kam);
        predani.clear();
        segmenty.clear();
        const qsizetype od = test::logText().size();
        const int a = stopa->novyZdroj();
        const HostCas h = dodej(a, NahravacCas::ted(), 2.0);
        const int b = stopa->novyZdroj();
        const std::int64_t n = std::llround(p.delkaMs * 48);
        stopa->prijmi(konstantni(mono48(), n, 0.2f), h - ms(p.prekryvMs), b, nahravacUptime());
        EXPECT_EQ(stopa->stav(b), NahravacStavZdroje::aktivni);
        // The old source is capped at what it has and closed at once.
        EXPECT_EQ(stopa->stav(a), NahravacStavZdroje::konec);
        ASSERT_EQ(predani.size(), 1u);
        EXPECT_EQ(predani[0].chybiMs, 0);
        const QString l = test::logOd(od);
        EXPECT_TRUE(
            l.contains(QStringLiteral("předání mic-001.caf → mic-002.caf: navazuje bez "
                                      "mezery")));
        EXPECT_EQ(l.contains(QStringLiteral(", vynechán začátek")), p.vynechano != nullptr);
        if (p.vynechano) {
            EXPECT_TRUE(l.contains(QString::fromUtf8(p.vynechano) + QLatin1Char('\n')));
        }
        stopa->zavri();
        EXPECT_EQ((QFileInfo(kam + QStringLiteral("/mic-002.caf")).size() - 68) / 2, p.zapsanoB);
    }
}

// Two streams of one device record the same noise; the new one's
// timestamps err as a busy server's do. The segments must still join at
// the exact frame: the first frame of the new segment is the frame that
// follows the old segment's last one.
// Samples can't be matched across formats: a new source in another format
// takes over with its first sound at once, even while the old source still
// delivers and its data already reach past that buffer's start.
TEST_F(NahravacStopaTest, ANewSourceInAnotherFormatIsNotHeldForASampleMatch) {
    const int a = stopa->novyZdroj();
    const HostCas h = dodej(a, NahravacCas::ted(), 1.0);
    const int b = stopa->novyZdroj();
    const FormatZvuku mono24{24000, 1, DruhVzorku::float32, false};
    double faze = 0;
    hodiny.posun(0.01);
    stopa->prijmi(nahravacSinus(mono24, 2400, 0.5F, 440, faze), h - ms(50), b, nahravacUptime());
    EXPECT_EQ(stopa->stav(b), NahravacStavZdroje::aktivni);
    EXPECT_EQ(stopa->stav(a), NahravacStavZdroje::konec);
    ASSERT_EQ(predani.size(), 1u);
    EXPECT_EQ(predani[0].chybiMs, 0);
    ASSERT_EQ(segmenty.size(), 2u);
    EXPECT_NEAR(segmenty[1].offset - segmenty[0].offset, 1.0, 1e-6);
    // The 50 ms the old source already wrote are skipped.
    stopa->zavri();
    EXPECT_EQ(snimkuSouboru(QStringLiteral("mic-002.caf")), 1200);
}

TEST_F(NahravacStopaTest, StreamsOfTheSameSoundAreCutWhereTheirSamplesMeet) {
    struct Pripad {
        const char* nazev;
        std::int64_t zacatekNoveho;  // the new stream's first frame in the noise
        double chybaCasuMs;          // how far its timestamps err (positive: late)
        // How far they err from its second buffer on: a busy machine makes
        // a new stream's first delivery late, and the dating of the later
        // ones corrects that.
        double pozdejiChybaMs;
    };
    // The old stream has delivered frames 0 … 47999 when the new one's
    // first buffer comes.
    const Pripad pripady[] = {
        {"the old stream already holds the new one's start", 43200, 50, 50},
        {"the old stream has yet to deliver the new one's start", 50400, -40, -40},
        {"the old stream is ahead by more than a buffer and the new one's dating is corrected",
         43200, 50, 20},
    };
    using test::sum;
    const auto kus = [&](std::int64_t od, std::int64_t pocet) {
        return test::buffer(mono48(), pocet, [&](std::int64_t k, int) { return sum(od + k); });
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString kam = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("shoda"));
        stopa = nova(kam);
        predani.clear();
        const qsizetype od = test::logText().size();
        const HostCas h0 = NahravacCas::ted();
        const auto host = [&](std::int64_t snimek, double chybaMs) {
            return h0 + ms(static_cast<double>(snimek) / 48.0 + chybaMs);
        };
        const int a = stopa->novyZdroj();
        std::int64_t staryKonec = 0;
        for (; staryKonec < 48000; staryKonec += 480) {
            hodiny.posun(0.01);
            stopa->prijmi(kus(staryKonec, 480), host(staryKonec, 0), a, nahravacUptime());
        }
        const int b = stopa->novyZdroj();
        std::int64_t novyKonec = p.zacatekNoveho;
        for (int i = 0; i < 30; ++i) {
            hodiny.posun(0.01);
            stopa->prijmi(kus(novyKonec, 480),
                          host(novyKonec, i == 0 ? p.chybaCasuMs : p.pozdejiChybaMs), b,
                          nahravacUptime());
            novyKonec += 480;
            stopa->prijmi(kus(staryKonec, 480), host(staryKonec, 0), a, nahravacUptime());
            staryKonec += 480;
        }
        stopa->vyprsDobihani(0.0, nahravacUptime() + 1);
        stopa->zavri();
        ASSERT_EQ(predani.size(), 1u);
        EXPECT_TRUE(predani[0].podleVzorku);
        EXPECT_EQ(predani[0].chybiMs, 0);
        EXPECT_TRUE(test::logOd(od).contains(QStringLiteral("podle shody vzorků")));
        EXPECT_TRUE(test::logOd(od).contains(QStringLiteral(
            "předání mic-001.caf → mic-002.caf: navazuje bez mezery (ověřeno shodou vzorků)")));

        const std::vector<float> stary = test::prvniKanal(test::nactiCaf(kam + "/mic-001.caf"));
        const std::vector<float> novy = test::prvniKanal(test::nactiCaf(kam + "/mic-002.caf"));
        ASSERT_GE(novy.size(), 480u);
        // The old segment holds the noise from frame 0 on without a gap, so
        // the new one must begin with the noise's frame at the old one's end.
        const auto n = static_cast<std::int64_t>(stary.size());
        for (std::int64_t k = 0; k < 480; ++k) {
            ASSERT_NEAR(stary[static_cast<std::size_t>(n - 480 + k)], sum(n - 480 + k), 1e-4);
            ASSERT_NEAR(novy[static_cast<std::size_t>(k)], sum(n + k), 1e-4) << k;
        }
    }
}

// On Linux the applications' streams move to a new default output at once,
// so the old output's monitor records digital zeros until the new monitor's
// source takes over. Where the old source's overlap with the new one is such
// zeros, the new source's sound is what the far side said there and must be
// kept; the two segments still join without a frame doubled or lost.
TEST_F(NahravacStopaTest, TheNewSourcesSoundReplacesTheOldSourcesDigitalSilenceAtAHandover) {
    struct Pripad {
        const char* nazev;
        std::int64_t staryZvukDo;  // the old stream records zeros from this frame on
        std::int64_t novyZvukOd;   // the new stream records zeros before this frame
        std::int64_t staryKonec;   // frames of the old segment after the handover
        const char* radek;
    };
    // The old stream has delivered frames 0 … 71999; the new stream's first
    // buffer holds frames 62400 … 86399 (200 ms of overlap).
    constexpr std::int64_t zacatekNoveho = 62400;
    const Pripad pripady[] = {
        {"the old stream fell silent before the new one began", 48000, zacatekNoveho, 62400,
         ", místo ticha předchozího zdroje 200.0 ms nového zvuku"},
        {"the old stream fell silent within the overlap", 67200, 67200, 67200,
         ", vynechán začátek 100.0 ms, místo ticha předchozího zdroje 100.0 ms nového zvuku"},
        {"both streams are silent in the overlap", 48000, 72000, 72000,
         ", vynechán začátek 200.0 ms\n"},
    };
    using test::sum;
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString kam = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("ticho"));
        stopa = nova(kam);
        predani.clear();
        segmenty.clear();
        const qsizetype od = test::logText().size();
        const auto kus = [](std::int64_t zacatek, std::int64_t pocet, std::int64_t zvukOd,
                            std::int64_t zvukDo) {
            return test::buffer(mono48(), pocet, [&](std::int64_t k, int) {
                const std::int64_t snimek = zacatek + k;
                return snimek >= zvukOd && snimek < zvukDo ? sum(snimek) : 0.0F;
            });
        };
        const HostCas h0 = NahravacCas::ted();
        const auto host = [&](std::int64_t snimek) { return h0 + ms(snimek / 48.0); };
        const int a = stopa->novyZdroj();
        for (std::int64_t k = 0; k < 72000; k += 480) {
            hodiny.posun(0.01);
            stopa->prijmi(kus(k, 480, 0, p.staryZvukDo), host(k), a, nahravacUptime());
        }
        const int b = stopa->novyZdroj();
        hodiny.posun(0.01);
        stopa->prijmi(kus(zacatekNoveho, 24000, p.novyZvukOd, 1 << 30), host(zacatekNoveho), b,
                      nahravacUptime());
        ASSERT_EQ(stopa->stav(b), NahravacStavZdroje::aktivni);
        EXPECT_EQ(stopa->stav(a), NahravacStavZdroje::konec);
        stopa->zavri();
        const QString l = test::logOd(od);
        EXPECT_TRUE(l.contains(QString::fromUtf8(p.radek))) << l.toStdString();
        ASSERT_EQ(predani.size(), 1u);
        EXPECT_EQ(predani[0].chybiMs, 0);

        // Read back to back the two segments are the far side's sound as
        // either stream heard it, each frame once.
        std::vector<float> oba = test::prvniKanal(test::nactiCaf(kam + "/mic-001.caf"));
        ASSERT_EQ(static_cast<std::int64_t>(oba.size()), p.staryKonec);
        const std::vector<float> novy = test::prvniKanal(test::nactiCaf(kam + "/mic-002.caf"));
        EXPECT_EQ(static_cast<std::int64_t>(novy.size()), zacatekNoveho + 24000 - p.staryKonec);
        oba.insert(oba.end(), novy.begin(), novy.end());
        for (std::size_t k = 0; k < oba.size(); ++k) {
            const auto snimek = static_cast<std::int64_t>(k);
            const bool zvuk = snimek < p.staryZvukDo || snimek >= p.novyZvukOd;
            ASSERT_NEAR(oba[k], zvuk ? sum(snimek) : 0.0F, 1e-4) << k;
        }
        ASSERT_EQ(segmenty.size(), 2u);
        EXPECT_NEAR(segmenty[1].offset - segmenty[0].offset,
                    static_cast<double>(p.staryKonec) / 48000.0, 1e-6);
    }
}

TEST_F(NahravacStopaTest, AContinuationCloseToTheClockKeepsItsPosition) {
    struct Pripad {
        double posunSteny;  // how far the wall clock is set back before the handover
        std::optional<double> rozdilMs;
        const char* text;
    };
    const Pripad pripady[] = {
        {0.12, 120.0, ", offset +120.0 ms proti hodinám"},
        {0.8, std::nullopt, ", offset podle hodin"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.posunSteny);
        stopa = nova(test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("hodiny")));
        predani.clear();
        segmenty.clear();
        const int a = stopa->novyZdroj();
        const HostCas h = dodej(a, NahravacCas::ted(), 1.0);
        hodiny.nastavTed(hodiny.ted().addMSecs(-std::llround(p.posunSteny * 1000)));
        const int b = stopa->novyZdroj();
        hodiny.posun(0.01);
        stopa->prijmi(konstantni(mono48(), 480, 0.2f), h, b, nahravacUptime());
        ASSERT_EQ(predani.size(), 1u);
        ASSERT_EQ(segmenty.size(), 2u);
        if (p.rozdilMs) {
            EXPECT_NEAR(*predani[0].rozdilHodinMs, *p.rozdilMs, 1e-3);
            EXPECT_NEAR(segmenty[1].offset, segmenty[0].offset + 1.0, 1e-9);
        } else {
            EXPECT_FALSE(predani[0].rozdilHodinMs);
            EXPECT_NEAR(segmenty[1].offset, segmenty[0].offset + 1.0 - p.posunSteny, 1e-3);
        }
        EXPECT_TRUE(log().contains(QString::fromUtf8(p.text) + QLatin1Char('\n')));
        stopa->zavri();
    }
}

// The old source's file runs apart from what it heard before a long gap:
// its second delivery overlaps the first by 98 ms, or comes 50 ms after it
// ends, and the writer keeps both as they are. Draining across the filled
// gap still ends exactly at the handover point, and the next segment sits
// there on the clock.
TEST_F(NahravacStopaTest, AHandoverAfterAFileDriftedFromItsTimestampsCutsByTheTimestamps) {
    for (const double posun : {-0.098, 0.05}) {
        SCOPED_TRACE(posun);
        const QString kam = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("drift"));
        stopa = nova(kam);
        predani.clear();
        segmenty.clear();
        const HostCas h0 = NahravacCas::ted();
        const auto dej = [&](int id, double t) {
            stopa->prijmi(konstantni(mono48(), 4800, 0.1f), h0 + ms(t * 1000), id,
                          nahravacUptime());
        };
        const int a = stopa->novyZdroj();
        hodiny.posun(0.1);
        dej(a, 0);
        hodiny.posun(0.1);
        dej(a, 0.1 + posun);
        hodiny.posun(10.2);
        const int b = stopa->novyZdroj();
        dej(b, 10.4);
        ASSERT_EQ(stopa->stav(a), NahravacStavZdroje::dobiha);
        hodiny.posun(0.01);
        dej(a, 10.35);
        EXPECT_EQ(stopa->stav(a), NahravacStavZdroje::konec);
        ASSERT_EQ(segmenty.size(), 2u);
        EXPECT_EQ((QFileInfo(kam + QLatin1Char('/') + segmenty[0].soubor).size() - 68) / 2,
                  std::llround(10.4 * 48000));
        EXPECT_NEAR(segmenty[1].offset - segmenty[0].offset, 10.4, 1e-6);
        ASSERT_EQ(predani.size(), 1u);
        EXPECT_EQ(predani[0].chybiMs, 0);
        EXPECT_LT(std::abs(predani[0].rozdilHodinMs.value_or(0)), 1e-3);
        stopa->zavri();
    }
}

TEST_F(NahravacStopaTest, SleepAndLongGapsStartASegmentByTheClock) {
    struct Pripad {
        const char* nazev;
        std::function<void(test::TestovaciHodiny&)> mezitim;
        const char* radek;
    };
    const Pripad pripady[] = {
        {"sleep", [](test::TestovaciHodiny& h) { h.spi(600); },
         "mic počítač spal, začínám nový segment"},
        {"gap", [](test::TestovaciHodiny& h) { h.posun(40); },
         "mic mezera 40 s, začínám nový segment"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        stopa = nova(test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("spanek")));
        segmenty.clear();
        const int a = stopa->novyZdroj();
        dodej(a, NahravacCas::ted(), 0.5);
        p.mezitim(hodiny);
        dodej(a, NahravacCas::ted(), 0.01);
        ASSERT_EQ(segmenty.size(), 2u);
        EXPECT_EQ(segmenty[1].soubor, QStringLiteral("mic-002.caf"));
        EXPECT_NEAR(segmenty[1].offset, zacatek.msecsTo(hodiny.ted()) / 1000.0 - 0.01, 1e-6);
        EXPECT_TRUE(log().contains(QStringLiteral("Nahrávač: ") + QString::fromUtf8(p.radek)));
        stopa->zavri();
    }
}

TEST_F(NahravacStopaTest, ATakenFileNameIsSkipped) {
    const int a = stopa->novyZdroj();
    dodej(a, NahravacCas::ted(), 0.1);
    ASSERT_TRUE(test::zapisSoubor(slozka + QStringLiteral("/mic-002.caf"), {}));
    hodiny.posun(40);
    dodej(a, NahravacCas::ted(), 0.01);
    ASSERT_EQ(segmenty.size(), 2u);
    EXPECT_EQ(segmenty[1].soubor, QStringLiteral("mic-003.caf"));
}

TEST_F(NahravacStopaTest, AnEmptySegmentIsReusedByTheNextSource) {
    struct Pripad {
        FormatZvuku format;
        bool znovu;
    };
    for (const Pripad& p : {Pripad{mono48(), false}, Pripad{{48000, 2}, true}}) {
        SCOPED_TRACE(p.znovu);
        stopa = nova(test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("prazdny")));
        segmenty.clear();
        predani.clear();
        const qsizetype od = test::logText().size();
        stopa->zahajSegment(mono48());
        const int b = stopa->novyZdroj();
        hodiny.posun(0.01);
        stopa->prijmi(konstantni(p.format, 480, 0.2f), NahravacCas::ted() - ms(10), b,
                      nahravacUptime());
        EXPECT_EQ(stopa->stav(b), NahravacStavZdroje::aktivni);
        ASSERT_EQ(segmenty.size(), 1u);
        EXPECT_TRUE(stopa->aktualniSoubor()->endsWith(QStringLiteral("/mic-001.caf")));
        EXPECT_EQ(*stopa->aktualniFormat(), p.format);
        ASSERT_EQ(predani.size(), 1u);
        EXPECT_EQ(predani[0], (NahravacPredani{Stopa::mic, std::nullopt,
                                               QStringLiteral("mic-001.caf"), 0, std::nullopt}));
        EXPECT_EQ(test::logOd(od).contains(QStringLiteral(
                      "Nahrávač: mic-001.caf znovu založen ve formátu 48000 Hz, 2 k\n")),
                  p.znovu);
        stopa->zavri();
    }
}

TEST_F(NahravacStopaTest, AFormatChangeContinuesInANewSegment) {
    const int a = stopa->novyZdroj();
    const HostCas h = dodej(a, NahravacCas::ted(), 1.0);
    const FormatZvuku f44{44100, 1};
    hodiny.posun(0.01);
    stopa->prijmi(konstantni(f44, 441, 0.1f), h, a, nahravacUptime());
    ASSERT_EQ(segmenty.size(), 2u);
    EXPECT_NEAR(segmenty[1].offset, segmenty[0].offset + 1.0, 1e-9);
    EXPECT_TRUE(log().contains(
        QStringLiteral("Nahrávač: mic změna formátu 48000 Hz, 1 k → 44100 Hz, 1 k\n")));
}

TEST_F(NahravacStopaTest, AFailingSegmentIsRetriedEveryTwoSecondsWithANewNumber) {
    const QString text = QStringLiteral(
        "Nahrávku se nepodařilo zapsat na disk (mic-%1.caf: No such file or directory). "
        "Zkontroluj volné místo na disku.");
    // A new source that can't start its segment stays pending.
    stopa = nova(slozka + QStringLiteral("/chybi"));
    const int n = stopa->novyZdroj();
    dodej(n, NahravacCas::ted(), 0.5);
    EXPECT_EQ(chyby, QStringList{text.arg(QStringLiteral("001"))});
    EXPECT_EQ(stopa->stav(n), NahravacStavZdroje::cekajici);
    EXPECT_TRUE(
        log().contains(QStringLiteral("Nahrávač: mic segment nového zdroje nejde založit, "
                                      "nahrává dál předchozí: nahrávku se nepodařilo "
                                      "zapsat na disk (mic-001.caf: ")));

    // The active source drops its buffers while its next segment fails,
    // and tries again no sooner than 2 s later.
    chyby.clear();
    stopa = nova(slozka);
    const int a = stopa->novyZdroj();
    dodej(a, NahravacCas::ted(), 0.1);
    const QString jinam = slozka + QStringLiteral("-pryc");
    ASSERT_TRUE(QDir().rename(slozka, jinam));
    hodiny.posun(40);
    dodej(a, NahravacCas::ted(), 1.0);
    EXPECT_EQ(chyby, QStringList{text.arg(QStringLiteral("002"))});
    EXPECT_GE(stopa->bezDat(), 40.9);
    EXPECT_TRUE(
        log().contains(QStringLiteral("Nahrávač: mic segment nejde založit: nahrávku se "
                                      "nepodařilo zapsat na disk (mic-002.caf: ")));
    ASSERT_TRUE(QDir().rename(jinam, slozka));
    dodej(a, NahravacCas::ted(), 1.5);
    ASSERT_EQ(segmenty.size(), 2u);
    EXPECT_EQ(segmenty[1].soubor, QStringLiteral("mic-003.caf"));
    EXPECT_EQ(chyby.size(), 1);
    EXPECT_LT(stopa->bezDat(), 0.02);
}

// A disk that refuses data part way: the file-size limit of the process
// stands in for a full disk, and lets the first refused write land halfway.
TEST_F(NahravacStopaTest, RefusedWritesLoseTheirBuffersAndAreToldOncePerSegment) {
    const int a = stopa->novyZdroj();
    HostCas h = dodej(a, NahravacCas::ted(), 0.1);
    const QString soubor = *stopa->aktualniSoubor();
    const qint64 velikost = QFileInfo(soubor).size();
    ASSERT_EQ(velikost, 68 + 4800 * 2);
    rlimit puvodni{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &puvodni), 0);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit omezeni = puvodni;
    omezeni.rlim_cur = static_cast<rlim_t>(velikost + 500);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &omezeni), 0);
    h = dodej(a, h, 0.03);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &puvodni), 0);
    EXPECT_EQ(chyby, QStringList{QStringLiteral("Nahrávku se nepodařilo zapsat na disk (File too "
                                                "large). Zkontroluj volné místo na disku.")});
    // The half-written buffer was cut off again.
    EXPECT_EQ(QFileInfo(soubor).size(), velikost);
    dodej(a, h, 0.01);
    EXPECT_EQ(QFileInfo(soubor).size(), velikost + 480 * 2);
    EXPECT_EQ(chyby.size(), 1);
    const QString l = log();
    // The failures themselves are logged while the limit holds for the log
    // file too, so only the line after the recovery can be relied on.
    EXPECT_TRUE(
        l.contains(QStringLiteral("Nahrávač: zápis mic-001.caf zase jde, nezapsáno 3 bufferů\n")));
}

TEST_F(NahravacStopaTest, SourcesMoveThroughTheirStates) {
    const int n = stopa->novyZdroj();
    const int p = stopa->novyZdroj(false);
    EXPECT_EQ(stopa->stav(p), NahravacStavZdroje::cekajici);
    stopa->potvrdZdroj(p);  // displaces the pending source
    EXPECT_EQ(stopa->stav(n), NahravacStavZdroje::konec);
    stopa->dopis();  // the replacement takes effect behind what n had queued
    EXPECT_TRUE(log().contains(
        QStringLiteral("Nahrávač: mic zdroj %1 nahrazen dřív, než převzal nahrávání\n").arg(n)));
    const int q = stopa->novyZdroj(false);
    dodej(q, NahravacCas::ted(), 0.01);  // a prepared source is confirmed by its first buffer
    EXPECT_EQ(stopa->stav(q), NahravacStavZdroje::aktivni);
    EXPECT_EQ(stopa->stav(p), NahravacStavZdroje::konec);
    EXPECT_GT(stopa->bezZvuku(nahravacUptime() + 1), 0.99);
    EXPECT_TRUE(stopa->slysiZvuk(2.5, nahravacUptime() + 2.4));
    EXPECT_FALSE(stopa->slysiZvuk(2.5, nahravacUptime() + 2.5));
    EXPECT_TRUE(stopa->aktivniMlci(0.3, nahravacUptime() + 0.31));
    stopa->ukonciZdroj(q);
    EXPECT_EQ(stopa->stav(q), NahravacStavZdroje::konec);
    EXPECT_TRUE(
        log().contains(QStringLiteral("Nahrávač: mic zdroj %1 ukončen (mic-001.caf)\n").arg(q)));
    EXPECT_EQ(stopa->bezDat(), 0);
    stopa->zavri();
    EXPECT_EQ(stopa->stav(stopa->novyZdroj()), NahravacStavZdroje::konec);
}

// A slow disk holds the write queue: the takeover's notice blocks it until
// the test lets go, `drzet` s after the stop began.
class NahravacStopaZastaveniTest : public NahravacStopaTest {
protected:
    void zaplnFrontu() {
        NahravacStopa::Zpetna z;
        z.ohlas = [this](const Segment& s) { segmenty.push_back(s); };
        z.chyba = [this](const QString& t) { chyby.push_back(t); };
        z.zmena = [pusteno = pusteno] { pusteno.wait(); };
        stopa = NahravacStopa::create(Stopa::mic, slozka, zacatek, std::move(z));
        const int a = stopa->novyZdroj();
        HostCas h = NahravacCas::ted();
        for (int i = 0; i < 500; ++i) {  // 5 s of buffers
            stopa->zarad(konstantni(mono48(), 480, 0.1f), h, a);
            h += ms(10);
        }
    }

    std::promise<void> pust;
    std::shared_future<void> pusteno = pust.get_future().share();
};

TEST_F(NahravacStopaZastaveniTest, AStopWaitsForASlowDiskAndLosesNothing) {
    zaplnFrontu();
    std::thread disk([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        pust.set_value();
    });
    stopa->zavri();
    disk.join();
    ASSERT_EQ(segmenty.size(), 1u);
    EXPECT_EQ(snimkuSouboru(segmenty[0].soubor), 500 * 480);
    EXPECT_TRUE(chyby.empty());
}

TEST_F(NahravacStopaZastaveniTest, AudioLostPastTheLimitIsToldAsAProblem) {
    zaplnFrontu();
    stopa->zavri(0.05);
    pust.set_value();
    stopa->dopis();
    EXPECT_TRUE(log().contains(QStringLiteral(
        "Nahrávač: mic frontu zápisu se nepodařilo dopsat do 0.05 s, zbytek se zahodí\n")));
    ASSERT_EQ(segmenty.size(), 1u);
    EXPECT_EQ(snimkuSouboru(segmenty[0].soubor), 480);
    EXPECT_EQ(chyby, QStringList{QStringLiteral(
                         "Při zastavení se na disk nestihlo zapsat "
                         "posledních 5,0\u00A0s\u00A0stopy Já, nahrávka je o\u00A0ně "
                         "kratší.")});
}

TEST_F(NahravacStopaTest, BuffersQueuedByAWaitingSourceAreReceivedWhenAnotherReplacesIt) {
    // The write queue is held by the notice of a takeover until the test
    // lets go, so the waiting source's buffers are surely still queued when
    // the next source registers.
    std::promise<void> drzi;
    std::promise<void> pust;
    const std::shared_future<void> pusteno = pust.get_future().share();
    std::atomic<bool> zdrzet = false;
    NahravacStopa::Zpetna z;
    z.ohlas = [this](const Segment& s) { segmenty.push_back(s); };
    z.predani = [this](const NahravacPredani& p) { predani.push_back(p); };
    z.zmena = [&] {
        if (zdrzet.exchange(false)) {
            drzi.set_value();
            pusteno.wait();
        }
    };
    stopa = NahravacStopa::create(Stopa::mic, slozka, zacatek, std::move(z));
    HostCas h = dodej(stopa->novyZdroj(), NahravacCas::ted(), 0.1);
    zdrzet = true;
    const int drzitel = stopa->novyZdroj();
    stopa->zarad(konstantni(mono48(), 480, 0.2f), h, drzitel);
    h += ms(10);
    drzi.get_future().wait();

    const int a = stopa->novyZdroj();
    for (int i = 0; i < 20; ++i, h += ms(10)) {
        stopa->zarad(konstantni(mono48(), 480, 0.3f), h, a);
    }
    const int b = stopa->novyZdroj();
    for (int i = 0; i < 20; ++i, h += ms(10)) {
        stopa->zarad(konstantni(mono48(), 480, 0.4f), h, b);
    }
    pust.set_value();
    stopa->dopis();

    EXPECT_EQ(stopa->stav(b), NahravacStavZdroje::aktivni);
    ASSERT_EQ(segmenty.size(), 4u);
    EXPECT_EQ(snimkuSouboru(segmenty[2].soubor), 20 * 480);
    ASSERT_EQ(predani.size(), 3u);
    EXPECT_EQ(predani[2].stary, segmenty[2].soubor);
    EXPECT_EQ(predani[2].chybiMs, 0);
    EXPECT_FALSE(log().contains(QStringLiteral("zdroj %1 nahrazen").arg(a)));
    stopa->zavri();
}

TEST_F(NahravacStopaTest, ACaptureThreadAndControlCallsMeetSafely) {
    const int a = stopa->novyZdroj();
    const int b = stopa->novyZdroj();
    const HostCas h0 = NahravacCas::ted();
    // One capture thread delivers both sources' streams, as a sound server
    // connection does.
    std::thread zachyt([&] {
        for (int i = 0; i < 300; ++i) {
            stopa->zarad(konstantni(mono48(), 480, 0.1f), h0 + ms(10 * i), a);
            stopa->zarad(konstantni(mono48(), 480, 0.2f), h0 + ms(1500 + 10 * i), b);
        }
    });
    for (int i = 0; i < 200; ++i) {
        stopa->bezDat();
        stopa->slysiZvuk();
        stopa->stav(a);
        stopa->aktualniSoubor();
        stopa->uroven().aktualni();
        stopa->vyprsDobihaniPoZapisu();
    }
    zachyt.join();
    stopa->dopis();
    stopa->vyprsDobihani(0.6, nahravacUptime() + 1);
    EXPECT_EQ(stopa->stav(b), NahravacStavZdroje::aktivni);
    EXPECT_EQ(stopa->stav(a), NahravacStavZdroje::konec);
    stopa->zavri();
    for (const Segment& s : segmenty) {
        EXPECT_TRUE(QFileInfo::exists(slozka + QLatin1Char('/') + s.soubor));
    }
}

TEST_F(NahravacStopaTest, HandingACapturedBufferOverNeitherAllocatesNorLosesAFrame) {
    const int id = stopa->novyZdroj();
    const BufferPcm b = konstantni(mono48(), 4800, 0.1f);
    const auto prevod = NahravacMicBuffer::vytvor(48000, {4});
    ASSERT_TRUE(prevod);
    std::vector<float> ctyriKanaly(4800 * 4, 0.1f);
    const BlokZvuku blok{4, reinterpret_cast<std::byte*>(ctyriKanaly.data()),
                         ctyriKanaly.size() * sizeof(float)};
    HostCas h = NahravacCas::ted();
    int alokaci = 0;
    {
        const test::PocitadloAlokaci pocitadlo;
        for (int i = 0; i < 10; ++i, h += ms(100)) {
            stopa->zarad(b, h, id);
        }
        // The microphone's way: converted straight into the ring.
        for (int i = 0; i < 10; ++i, h += ms(100)) {
            const NahravacMicBuffer::Rozbor r = prevod->rozeber({&blok, 1});
            stopa->zarad(prevod->format(), r.snimku, h, id,
                         [&](std::int64_t od, std::int64_t pocet, std::byte* cil) {
                             prevod->prevedDo({&blok, 1}, od, pocet, reinterpret_cast<float*>(cil));
                         });
        }
        alokaci = pocitadlo.pocet();
    }
    EXPECT_EQ(alokaci, 0);
    stopa->dopis();
    ASSERT_EQ(segmenty.size(), 1u);
    EXPECT_EQ(snimkuSouboru(segmenty[0].soubor), 20 * 4800);
    const test::SouborCaf caf = test::nactiCaf(slozka + QLatin1Char('/') + segmenty[0].soubor);
    const std::vector<float> vzorky = test::prvniKanal(caf);
    ASSERT_EQ(vzorky.size(), 20u * 4800);
    EXPECT_NEAR(vzorky.front(), 0.1f, 1e-3);
    EXPECT_NEAR(vzorky.back(), 0.1f, 1e-3);
}

TEST_F(NahravacStopaTest, ADeliveryLargerThanTheRingsLargestFragmentGoesOverInParts) {
    // 4 s of stereo at once, as a paused sound server loop hands over what
    // it gathered: far more than one fragment of the ring.
    const FormatZvuku stereo{48000, 2, DruhVzorku::float32, false};
    const std::int64_t snimku = 192000;
    ASSERT_GT(snimku * 2 * 4, static_cast<std::int64_t>(stopa->zapisFronta().nejvetsi()));
    auto velky = BufferPcm::novy(stereo, snimku);
    ASSERT_TRUE(velky);
    velky->nastavDelku(snimku);
    for (std::int64_t k = 0; k < snimku; ++k) {
        velky->plovouci(0)[k] = static_cast<float>(k % 1000) / 1000.0f;
        velky->plovouci(1)[k] = -0.5f;
    }
    const int id = stopa->novyZdroj();
    const HostCas h = NahravacCas::ted();
    stopa->zarad(*velky, h, id);
    stopa->zarad(konstantni(stereo, 4800, 0.25f), h + ms(4000), id);
    stopa->dopis();
    ASSERT_EQ(segmenty.size(), 1u);
    const test::SouborCaf caf = test::nactiCaf(slozka + QLatin1Char('/') + segmenty[0].soubor);
    const std::vector<float> vlevo = test::prvniKanal(caf);
    // Every frame once, in order, and nothing filled in between the parts.
    ASSERT_EQ(vlevo.size(), static_cast<std::size_t>(snimku + 4800));
    for (std::int64_t k = 0; k < snimku; k += 997) {
        ASSERT_NEAR(vlevo[static_cast<std::size_t>(k)], static_cast<float>(k % 1000) / 1000.0f,
                    1e-3)
            << k;
    }
    EXPECT_NEAR(vlevo.back(), 0.25f, 1e-3);
    EXPECT_FALSE(log().contains(QStringLiteral("dorovn")));
}

}  // namespace
}  // namespace kvelo
