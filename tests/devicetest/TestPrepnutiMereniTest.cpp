/*
 * Checks the reading and measuring of recorded segments against sounds whose silences and cuts are
 * known to the frame. Most tests build samples in memory, write them through the recorder's own
 * writer into a temporary folder and pass the path to the reader or to a measuring function. The
 * fixture holds one reference noise with its energies; the content tests cut their segments out of
 * that noise, so the right answer follows from the cut positions alone.
 */
#include "TestovaciSoubory.h"
#include "devicetest/TestPrepnutiMereni.h"
#include "devicetest/TestovaciSum.h"
#include "recorder/CafCteni.h"
#include "recorder/NahravacZapis.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace kvelo {
namespace {

// Writes mono samples as a segment file the way the recorder does.
QString zapisSegment(const QString& cesta, const std::vector<float>& vzorky, double frekvence,
                     int kanaly = 1) {
    const FormatZvuku f{frekvence, kanaly, DruhVzorku::float32, true};
    auto b = BufferPcm::novy(f, static_cast<std::int64_t>(vzorky.size()));
    float* d = b->plovouci(0);
    for (std::size_t i = 0; i < vzorky.size(); ++i) {
        for (int c = 0; c < kanaly; ++c) {
            // Channels are interleaved and all get the same value: with two channels, sample 3
            // fills indexes 6 and 7. A later average over the channels therefore gives back the
            // original sample.
            d[i * kanaly + c] = vzorky[i];
        }
    }
    // The length is in frames, not floats, so it does not grow with the number of channels.
    b->nastavDelku(static_cast<std::int64_t>(vzorky.size()));
    NahravacZapis z(cesta, f, 0);
    z.zapis(*b, std::nullopt);
    // The segment is closed before its path is returned, because callers read the file at once;
    // the unclosed form is a separate case in the test of damaged files.
    z.zavri();
    return cesta;
}

// Takes the half-open range from od up to but not including po, so the result has po - od samples.
// Both ends must lie within s.
std::vector<float> vyrez(const std::vector<float>& s, std::size_t od, std::size_t po) {
    return {s.begin() + static_cast<std::ptrdiff_t>(od),
            s.begin() + static_cast<std::ptrdiff_t>(po)};
}

QString zapisBajty(const QString& cesta, const QByteArray& data) {
    test::zapisSoubor(cesta, data);
    return cesta;
}

// Damaged segment files are refused or read only as far as they hold whole
// frames; a file its writer never closed reads to its end.
TEST(CafCteni, PoskozeneSoubory) {
    QTemporaryDir t;
    std::vector<float> s(1000, 0.25f);
    const QByteArray dobry = test::prectiSoubor(zapisSegment(t.filePath("a.caf"), s, 48000, 2));
    const qsizetype data = dobry.indexOf("data");
    ASSERT_GT(data, 0);
    QByteArray neuzavreny = dobry;
    // The eight bytes after the chunk name are its size. All ones is -1, the CAF mark for a data
    // chunk whose size is not known yet.
    neuzavreny.replace(data + 4, 8, QByteArray(8, '\xff'));
    QByteArray spatnaFrekvence = dobry;
    // The chunk name and size take 12 bytes, so the description's first field, the 64-bit sample
    // rate, starts there.
    spatnaFrekvence.replace(dobry.indexOf("desc") + 12, 8, QByteArray(8, '\0'));
    QByteArray kanaly = dobry;
    // The channel count comes 24 bytes into the description, after the rate and four 32-bit
    // fields. CAF numbers are big-endian, so these bytes set the sign bit of the count.
    kanaly.replace(dobry.indexOf("desc") + 12 + 24, 4, QByteArray("\x80\0\0\0", 4));

    // A stereo frame takes 4 bytes in the file. Losing 3 bytes spoils one frame and leaves 999;
    // losing 400 bytes leaves 900. Data begins with a 4-byte edit count, so data + 16 ends just
    // before the first frame and data + 12 before the edit count; both still open, with no frames.
    // An empty optional means the file must be refused.
    const struct {
        const char* nazev;
        QByteArray data;
        std::optional<std::int64_t> snimku;
    } pripady[] = {
        {"cely", dobry, 1000},
        {"useknuty uprostred snimku", dobry.left(dobry.size() - 3), 999},
        {"bez konce dat", neuzavreny.left(neuzavreny.size() - 400), 900},
        {"bez snimku", dobry.left(data + 16), 0},
        {"bez poctu uprav", dobry.left(data + 12), 0},
        {"prazdny", QByteArray(), std::nullopt},
        {"jiny format", QByteArray("RIFF") + dobry.mid(4), std::nullopt},
        {"nulova frekvence", spatnaFrekvence, std::nullopt},
        {"zaporne kanaly", kanaly, std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString cesta = zapisBajty(t.filePath("b.caf"), p.data);
        const auto caf = CafCteni::otevri(cesta);
        ASSERT_EQ(caf.has_value(), p.snimku.has_value());
        if (caf) {
            EXPECT_EQ(caf->snimku(), *p.snimku);
            // Reading at the end gives nothing instead of padding. For a file without frames this
            // asks for frame 0.
            EXPECT_FALSE(caf->cti(caf->snimku(), 1));
        }
        if (caf && caf->snimku() > 0) {
            const auto posledni = caf->cti(caf->snimku() - 1, 1);
            ASSERT_TRUE(posledni);
            // Index 1 is the second channel, so the last frame has to be there in full.
            EXPECT_NEAR((*posledni)[1], 0.25f, 1e-4);
        }
    }
}

TEST(TestovaciSum, StejnyOhraniceny) {
    const auto a = TestovaciSum::vzorky(48000);
    // The default length is 24 s: 24 * 48000 = 1152000 samples.
    EXPECT_EQ(a.size(), 1'152'000u);
    // Two calls must agree sample for sample, since a recording can only be compared with a noise
    // that can be made again.
    EXPECT_EQ(a, TestovaciSum::vzorky(48000, 24));
    float nejvic = 0;
    for (float v : a) {
        nejvic = std::max(nejvic, std::abs(v));
    }
    EXPECT_LE(nejvic, 0.35f);
    // The lower bound keeps an all-zero result from passing.
    EXPECT_GT(nejvic, 0.05f);
    EXPECT_TRUE(TestovaciSum::vzorky(48000, 0).empty());
}

// Gives each test its own folder and a fresh six-second reference.
class Mereni : public ::testing::Test {
protected:
    QString soubor(const char* nazev) { return slozka.filePath(QString::fromLatin1(nazev)); }

    QTemporaryDir slozka;
    const std::vector<float> ref = TestovaciSum::vzorky(48000, 6);
    // Computed from ref, so it must stay declared after it: members are initialised in the order
    // of declaration.
    const std::vector<double> energie = testEnergie(ref);
};

TEST_F(Mereni, BehyNul) {
    std::vector<float> s(48000, 0.1f);
    std::fill(s.begin() + 9600, s.begin() + 9600 + 2880, 0.0f);   // 60 ms
    std::fill(s.begin() + 24000, s.begin() + 24000 + 912, 0.0f);  // 19 ms
    std::fill(s.end() - 1440, s.end(), 0.0f);                     // 30 ms at the end
    // With a limit of 20 ms the 19 ms run is left out. The others start at 9600 / 48000 = 0.2 s
    // and 46560 / 48000 = 0.97 s; the second has no sound after it and must still be reported.
    const auto behy = testBehyNul(zapisSegment(soubor("a.caf"), s, 48000, 2), 0.02);
    ASSERT_EQ(behy.size(), 2u);
    EXPECT_DOUBLE_EQ(behy[0].od, 0.2);
    EXPECT_DOUBLE_EQ(behy[0].delka, 0.06);
    EXPECT_NEAR(behy[1].od, 0.97, 1e-9);
    EXPECT_NEAR(behy[1].delka, 0.03, 1e-9);

    // A segment that opens with silence has its run at 0.
    std::vector<float> t(4800, 0.2f);
    std::fill(t.begin(), t.begin() + 1200, 0.0f);
    const auto zacatek = testBehyNul(zapisSegment(soubor("b.caf"), t, 48000), 0.02);
    ASSERT_EQ(zacatek.size(), 1u);
    EXPECT_EQ(zacatek[0].od, 0.0);
    EXPECT_TRUE(testBehyNul(soubor("chybi.caf"), 0.02).empty());
}

TEST_F(Mereni, NactiMonoPrumerujeAPrevzorkuje) {
    std::vector<float> s(4800);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<float>(i % 100) / 200.0f;
    }
    const QString f = zapisSegment(soubor("a.caf"), s, 24000, 2);
    const auto stejne = testNactiMono(f, 10, 100, 24000);
    ASSERT_TRUE(stejne);
    ASSERT_EQ(stejne->size(), 100u);
    // Counting starts at frame 10, and both channels are equal, so the average is s[10] = 0.05.
    EXPECT_NEAR((*stejne)[0], s[10], 1e-4);
    const auto dvojnasobne = testNactiMono(f, 0, 100, 48000);
    ASSERT_TRUE(dvojnasobne);
    ASSERT_EQ(dvojnasobne->size(), 200u);
    // At twice the rate, output 3 falls on source position 1.5, halfway between s[1] and s[2]:
    // (0.005 + 0.01) / 2 = 0.0075.
    EXPECT_NEAR((*dvojnasobne)[3], (s[1] + s[2]) / 2, 1e-4);
    EXPECT_FALSE(testNactiMono(f, -1, 10, 24000));
    EXPECT_FALSE(testNactiMono(f, 0, 0, 24000));
    // The range would end at frame 4810 of 4800; it is refused as a whole, not shortened.
    EXPECT_FALSE(testNactiMono(f, 4790, 20, 24000));
    EXPECT_FALSE(testNactiMono(soubor("chybi.caf"), 0, 10, 24000));
}

// A previous segment up to a cut in the reference and the next one from
// the cut plus `ztrata` frames (negative: repeated), both at the reference's
// timeline: the measured loss must be the cut.
TEST_F(Mereni, ObsahPredelu) {
    const std::size_t rez = 2 * 48000;
    const struct {
        const char* nazev;
        std::ptrdiff_t ztrataSnimku;
        double frekvenceDalsiho;
        double ocekavanoMs;
    } pripady[] = {
        {"bez ztraty", 0, 48000, 0},
        {"chybi 120 ms", 5760, 48000, 120},
        {"zdvojeno 80 ms", -3840, 48000, -80},
        {"dalsi v 24 kHz, chybi 60 ms", 2880, 24000, 60},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString pred = zapisSegment(soubor("mic-001.caf"), vyrez(ref, 0, rez), 48000);
        // A negative loss steps back before the cut: 96000 - 3840 = 92160, so 3840 / 48 = 80 ms of
        // the noise is in both segments.
        const std::size_t od = rez + p.ztrataSnimku;
        std::vector<float> dalsi = vyrez(ref, od, od + 2 * 48000);
        if (p.frekvenceDalsiho != 48000) {
            std::vector<float> pul(dalsi.size() / 2);
            for (std::size_t i = 0; i < pul.size(); ++i) {
                // Keeping every second sample turns the 48 kHz cut into a 24 kHz one of the same
                // duration, so the expected loss stays in milliseconds of the reference.
                pul[i] = dalsi[2 * i];
            }
            dalsi = pul;
        }
        const QString po = zapisSegment(soubor("mic-002.caf"), dalsi, p.frekvenceDalsiho);
        // The next segment sits right after the previous one on the
        // recording's timeline; the reference started 0.5 s into it.
        const auto obsah = testObsahPredelu(pred, 0.5, po, 0.5 + 2.0, ref, energie, 48000, 0.5);
        const auto* z = std::get_if<ObsahZmeren>(&obsah);
        ASSERT_NE(z, nullptr);
        EXPECT_NEAR(z->ztrataMs, p.ocekavanoMs, 1.0);
        EXPECT_GT(z->korelacePred, 0.9);
        EXPECT_GT(z->korelacePo, 0.9);
    }
}

TEST_F(Mereni, ObsahKratkyANenalezeny) {
    const QString pred = zapisSegment(soubor("a.caf"), vyrez(ref, 0, 48000), 48000);
    // 11000 frames are about 0.23 s, too little to measure. A missing file gives the same answer
    // as a short one.
    const QString kratky = zapisSegment(soubor("b.caf"), vyrez(ref, 48000, 48000 + 11000), 48000);
    EXPECT_EQ(testObsahPredelu(kratky, 0, pred, 1, ref, energie, 48000, 0),
              TestObsahPredelu(ObsahKratky{}));
    EXPECT_EQ(testObsahPredelu(pred, 0, soubor("chybi.caf"), 1, ref, energie, 48000, 0),
              TestObsahPredelu(ObsahKratky{}));

    std::vector<float> jiny(48000);
    for (std::size_t i = 0; i < jiny.size(); ++i) {
        // A steady tone of about 380 Hz is loud but unrelated to the noise. One side that cannot
        // be found is enough for the whole result to be "not found", and it still carries both
        // correlations.
        jiny[i] = 0.3f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    }
    const QString cizi = zapisSegment(soubor("c.caf"), jiny, 48000);
    const auto obsah = testObsahPredelu(pred, 0, cizi, 1, ref, energie, 48000, 0);
    const auto* n = std::get_if<ObsahNenalezen>(&obsah);
    ASSERT_NE(n, nullptr);
    EXPECT_GT(n->korelacePred, 0.9);
    EXPECT_LT(n->korelacePo, 0.25);

    // Digital silence has no energy: nothing to find on either side.
    const QString ticho = zapisSegment(soubor("d.caf"), std::vector<float>(48000), 48000);
    EXPECT_EQ(testObsahPredelu(ticho, 0, ticho, 1, ref, energie, 48000, 0),
              TestObsahPredelu(ObsahNenalezen{0, 0}));
}

}  // namespace
}  // namespace kvelo
