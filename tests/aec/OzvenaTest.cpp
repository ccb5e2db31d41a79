#include "Pripravky.h"
#include "TestovaciDomov.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace kvelo::aec {
namespace {

constexpr size_t fs = 16000;
constexpr size_t ramec = 160;

const char* dalekyText =
    "Good morning everyone, thank you for joining the call. Today we will go through the "
    "results of the last quarter, then we will talk about the plans for the summer. Sales "
    "grew in every region, and the new product line did better than we expected. The team in "
    "the north opened two new offices, and hiring is going well. Next, I would like to hear "
    "from each of you about the risks you see for the coming months.";
const char* blizkyText =
    "Dobrý den, tady je Petr z brněnské kanceláře. Mám k tomu dvě otázky a jednu poznámku k "
    "rozpočtu na léto.";

// Speech is made once for the whole suite; each test lays it out on its own
// timeline.
class OzvenaTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        daleko_ = new std::vector<float>(test::rec(dalekyText, "en"));
        blizko_ = new std::vector<float>(test::rec(blizkyText, "cs"));
    }
    static void TearDownTestSuite() {
        delete daleko_;
        delete blizko_;
    }

    void SetUp() override { slozka = kvelo::test::TestovaciDomov::aktualni().novaSlozka("ozvena"); }

    // The far side's speech repeated to fill `delka` samples.
    static std::vector<float> dalekaRec(size_t delka) {
        std::vector<float> r(delka);
        for (size_t i = 0; i < delka; ++i) {
            r[i] = (*daleko_)[i % daleko_->size()];
        }
        return r;
    }

    struct Beh {
        QByteArray radek;
        std::vector<float> vystup;
    };
    Beh spust(const std::vector<float>& mic, const std::vector<float>& ref) {
        test::zapisWav(slozka + "/mic.wav", test::naCela(mic));
        test::zapisWav(slozka + "/ref.wav", test::naCela(ref));
        const auto v = test::spustAec({"--mic", slozka + "/mic.wav", "--ref", slozka + "/ref.wav",
                                       "--out", slozka + "/out.wav"});
        EXPECT_EQ(v.kod, 0) << v.chyby.toStdString();
        EXPECT_EQ(v.chyby, "");
        Beh b{v.vystup, {}};
        for (const int16_t s : test::prectiWav(slozka + "/out.wav")) {
            b.vystup.push_back(s / 32768.0f);
        }
        EXPECT_EQ(b.vystup.size(), mic.size());
        return b;
    }

    static double cislo(const QByteArray& radek, const char* klic) {
        const auto m =
            QRegularExpression(QString("\"%1\":(-?[0-9.]+)").arg(klic)).match(QString(radek));
        EXPECT_TRUE(m.hasMatch()) << klic;
        return m.captured(1).toDouble();
    }

    // Energy ratio in dB of `a` over `b` over the 10 ms frames from `od` on in
    // which `kde` is louder than `prah` dBFS.
    static double pomer(const std::vector<float>& a, const std::vector<float>& b,
                        const std::vector<float>& kde, double prah, size_t od, size_t po) {
        double ea = 0;
        double eb = 0;
        for (size_t z = od; z + ramec <= po; z += ramec) {
            if (test::uroven(kde, z, z + ramec) > prah) {
                ea += std::pow(10, test::uroven(a, z, z + ramec) / 10);
                eb += std::pow(10, test::uroven(b, z, z + ramec) / 10);
            }
        }
        return 10 * std::log10(ea / eb);
    }

    // The near end's speech once, from `zacatek` on, in `n` samples of silence.
    static std::vector<float> blizkoOd(size_t n, size_t zacatek) {
        std::vector<float> r(n, 0.0f);
        std::copy(blizko_->begin(), blizko_->end(), r.begin() + static_cast<long>(zacatek));
        return r;
    }
    // `a` less `b`, sample by sample.
    static std::vector<float> odecti(std::vector<float> a, const std::vector<float>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            a[i] -= b[i];
        }
        return a;
    }
    static std::vector<float> soucet(std::vector<float> a, const std::vector<float>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            a[i] += b[i];
        }
        return a;
    }

    QString slozka;
    static inline std::vector<float>* daleko_ = nullptr;
    static inline std::vector<float>* blizko_ = nullptr;
};

TEST_F(OzvenaTest, FarEndAloneIsRemovedAndTheAlignmentMatchesTheRoom) {
    const size_t n = 64 * fs;
    const std::vector<float> ref = dalekaRec(n);
    const test::Mistnost mistnost{45, 40, 0.5, 100};
    const std::vector<float> echo = test::ozvena(ref, mistnost, n);
    const std::vector<float> mic = soucet(echo, test::sum(n, -65, 21));

    const Beh b = spust(mic, ref);
    const double erle = pomer(mic, b.vystup, echo, -50, 5 * fs, n);
    EXPECT_GE(erle, 25) << b.radek.toStdString();
    EXPECT_NEAR(cislo(b.radek, "zp_ms_zacatek"), 45, 1);
    EXPECT_NEAR(cislo(b.radek, "zp_ms_konec"), 45 + 40e-3 * 64, 1);
    EXPECT_NEAR(cislo(b.radek, "zp_ppm"), 40, 10);
    EXPECT_EQ(cislo(b.radek, "zp_skoku"), 0);
}

TEST_F(OzvenaTest, NearEndAlonePassesNearlyUnchanged) {
    const size_t n = blizko_->size() + 2 * fs;
    const std::vector<float> blizko = blizkoOd(n, fs);
    const std::vector<float> mic = soucet(blizko, test::sum(n, -65, 22));

    const Beh b = spust(mic, std::vector<float>(n, 0.0f));
    const std::vector<float> filtrovany = test::horniPropust(mic);
    const std::vector<float> rozdil = odecti(b.vystup, filtrovany);
    const double uroven = pomer(mic, b.vystup, blizko, -50, 0, n);
    const double odchylka = pomer(mic, rozdil, blizko, -50, 0, n);
    EXPECT_NEAR(uroven, 0, 1);
    // Sample for sample the same signal: no gain, no delay, no distortion.
    EXPECT_GE(odchylka, 30);
}

// While the far side is silent the canceller is left out: the near end comes
// out as it went in, and once the far side speaks again its echo is removed
// at once by the filters it had before the silence.
TEST_F(OzvenaTest, AfterALongSilenceOfTheFarEndItsEchoIsRemovedAtOnce) {
    const size_t n = 50 * fs;
    std::vector<float> ref = dalekaRec(n);
    const size_t tichoOd = 20 * fs;
    const size_t tichoDo = 40 * fs;
    std::fill(ref.begin() + static_cast<long>(tichoOd), ref.begin() + static_cast<long>(tichoDo),
              0.0f);
    const std::vector<float> echo = test::ozvena(ref, {45, 0, 0.5, 100}, n);
    const size_t zacatek = 25 * fs;
    const size_t konec = zacatek + blizko_->size();
    const std::vector<float> blizko = blizkoOd(n, zacatek);
    const std::vector<float> mic = soucet(soucet(echo, blizko), test::sum(n, -65, 24));

    const Beh b = spust(mic, ref);
    const std::vector<float> filtrovany = test::horniPropust(mic);
    const std::vector<float> rozdil = odecti(b.vystup, filtrovany);
    const double pred = pomer(mic, b.vystup, echo, -50, 5 * fs, tichoOd);
    const double po = pomer(mic, b.vystup, echo, -50, tichoDo, tichoDo + 3 * fs);
    const double odchylka = pomer(mic, rozdil, blizko, -50, zacatek, konec);
    EXPECT_GE(pred, 25) << b.radek.toStdString();
    EXPECT_GE(po, 25) << b.radek.toStdString();
    EXPECT_GE(odchylka, 30);
}

TEST_F(OzvenaTest, DoubleTalkKeepsTheNearEndWhileTheEchoIsSuppressed) {
    const size_t n = 30 * fs;
    const std::vector<float> ref = dalekaRec(n);
    const std::vector<float> echo = test::ozvena(ref, {60, -30, 0.5, 120}, n);
    const size_t zacatek = 16 * fs;
    const size_t konec = zacatek + blizko_->size();
    const std::vector<float> blizko = blizkoOd(n, zacatek);
    const std::vector<float> mic = soucet(soucet(echo, blizko), test::sum(n, -65, 23));

    const Beh b = spust(mic, ref);
    const std::vector<float> filtrovany = test::horniPropust(blizko);
    const std::vector<float> rozdil = odecti(b.vystup, filtrovany);
    // Until the near end starts, and once the canceller has converged.
    const double erle = pomer(mic, b.vystup, echo, -50, 5 * fs, zacatek);
    const double hlas = pomer(blizko, b.vystup, blizko, -45, zacatek, konec);
    const double zbytek = pomer(blizko, rozdil, blizko, -45, zacatek, konec);
    EXPECT_GE(erle, 25) << b.radek.toStdString();
    EXPECT_NEAR(hlas, 0, 2);
    // In the microphone the echo is only about 5 dB below the near end while
    // both talk; in the output everything but the near end must be far below.
    EXPECT_GE(zbytek, 12);
}

// The near end speaks over the far side most of the time, a little louder
// than its echo: the subtraction of the echo the adaptive filter leaves must not take
// the near end's voice with it. Its level is that of the part of the output
// that follows the near end alone as the program gives it while the far side
// is silent (high-passed), so the residual echo does not add to it.
TEST_F(OzvenaTest, NearEndIsAsLoudUnderDoubleTalkAsAlone) {
    const size_t n = 40 * fs;
    const std::vector<float> ref = dalekaRec(n);
    const std::vector<float> echo = test::ozvena(ref, {45, 0, 0.4, 100}, n);
    std::vector<float> blizko(n, 0.0f);
    for (size_t zacatek = 2 * fs; zacatek < n; zacatek += 10 * fs) {
        const size_t delka = std::min({blizko_->size(), 7 * fs, n - zacatek});
        std::copy_n(blizko_->begin(), delka, blizko.begin() + static_cast<long>(zacatek));
    }
    const std::vector<float> mic = soucet(soucet(echo, blizko), test::sum(n, -65, 25));

    const Beh b = spust(mic, ref);
    const std::vector<float> samo = test::horniPropust(blizko);
    double vstup = 0;
    double vystup = 0;
    for (size_t z = 0; z + ramec <= n; z += ramec) {
        if (test::uroven(samo, z, z + ramec) < -40 || test::uroven(echo, z, z + ramec) < -50) {
            continue;
        }
        double soucin = 0;
        double energie = 0;
        for (size_t i = z; i < z + ramec; ++i) {
            soucin += static_cast<double>(b.vystup[i]) * samo[i];
            energie += static_cast<double>(samo[i]) * samo[i];
        }
        vstup += energie;
        vystup += soucin * soucin / energie;
    }
    const double hlas = 10 * std::log10(vystup / vstup);
    EXPECT_GE(hlas, -0.5) << b.radek.toStdString();
    EXPECT_GE(cislo(b.radek, "utlum_db_ref_hraje"), 0) << b.radek.toStdString();
}

}  // namespace
}  // namespace kvelo::aec
