/*
 * Checks the building of a reference WAV for a time window from sources that lie at their own
 * offsets. Each test writes numbered source files with recognisable samples, calls
 * zpReferencniWav, and compares the whole output file with samples copied by hand. The three
 * outcomes are covered: a written file, silence without a file, and an error with a message.
 */
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "aec/Pripravky.h"
#include "processing/ZpReference.h"
#include "processing/Zvuk.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace kvelo {
namespace {

constexpr int fs = 16000;

// Samples that tell every source and every position apart.
std::vector<int16_t> vzorekZdroje(int zdroj, int delka) {
    std::vector<int16_t> v(static_cast<size_t>(delka));
    for (int i = 0; i < delka; ++i) {
        // Values stay between 1 and 30000, which fits int16_t and never equals the zero used for
        // silence. Sample 0 is 1001 for source 1 and 2001 for source 2.
        v[static_cast<size_t>(i)] = static_cast<int16_t>((i * 7 + zdroj * 1000) % 30000 + 1);
    }
    return v;
}

// The whole expected file: the pipeline's header, then the samples.
QByteArray ocekavany(const std::vector<int16_t>& vzorky) {
    // Each sample takes two bytes. They are copied as they lie in memory, which matches the WAV
    // byte order on a little-endian machine.
    return Zvuk::hlavickaWav(static_cast<quint32>(vzorky.size() * 2)) +
           QByteArray(reinterpret_cast<const char*>(vzorky.data()),
                      static_cast<qsizetype>(vzorky.size() * 2));
}

class ZpReferenceTest : public testing::Test {
protected:
    void SetUp() override {
        slozka = test::TestovaciDomov::aktualni().novaSlozka("reference");
        cil = slozka + "/prevod-mic-001-ref.wav";
    }
    // Takes the length in samples, not seconds, and returns the path to be used in a
    // ZpZdrojReference.
    QString zdroj(int cislo, int vzorku) {
        const QString cesta = slozka + QString("/prevod-system-%1.wav").arg(cislo);
        aec::test::zapisWav(cesta, vzorekZdroje(cislo, vzorku));
        return cesta;
    }
    QString slozka;
    QString cil;
};

TEST_F(ZpReferenceTest, LaysTheSourcesOnTheWindowByteForByteInEitherOrder) {
    const QString a = zdroj(1, 10 * fs);
    const QString b = zdroj(2, 5 * fs);
    // The window runs from 9.5 to 12.5 s, which is 48000 samples. Source a ends at 10 s, so its
    // samples from 9.5 * 16000 = 152000 onwards fill the first 8000 places. Source b starts at 11
    // s, that is at place (11 - 9.5) * 16000 = 24000, and fills the rest. The second between them
    // stays zero.
    std::vector<int16_t> ocekavane(48000, 0);
    const auto va = vzorekZdroje(1, 10 * fs);
    const auto vb = vzorekZdroje(2, 5 * fs);
    std::copy(va.begin() + 152000, va.begin() + 160000, ocekavane.begin());
    std::copy(vb.begin(), vb.begin() + 24000, ocekavane.begin() + 24000);

    // The same two sources in both orders must give the same bytes, so the result cannot depend on
    // the order of the caller's list.
    const QList<QList<ZpZdrojReference>> poradi{{{0, 10, a}, {11, 5, b}}, {{11, 5, b}, {0, 10, a}}};
    for (const auto& zdroje : poradi) {
        SCOPED_TRACE(zdroje.first().url.toStdString());
        EXPECT_EQ(zpReferencniWav(9.5, 3, zdroje, cil), ZpReference{ZpReference::Ok{}});
        EXPECT_EQ(test::prectiSoubor(cil).size(), 96044);
        EXPECT_EQ(test::prectiSoubor(cil), ocekavany(ocekavane));
    }
}

TEST_F(ZpReferenceTest, OverlapsShortSourcesAndLongSources) {
    // Source 1 holds only 0.5 s of its declared second; source 2 overlaps it
    // and runs past the window's end; source 3 begins before the window.
    const QString kratky = zdroj(1, fs / 2);
    const QString dlouhy = zdroj(2, 3 * fs);
    const QString predem = zdroj(3, fs);
    // The list is deliberately not in order of offset. Relative to the window start at 10 s, the
    // sources begin at samples 4000, 8000 and -8000; the window holds 32000.
    const QList<ZpZdrojReference> zdroje{{10.25, 1, kratky}, {10.5, 3, dlouhy}, {9.5, 1, predem}};
    ASSERT_EQ(zpReferencniWav(10, 2, zdroje, cil), ZpReference{ZpReference::Ok{}});

    std::vector<int16_t> ocekavane(2 * fs, 0);
    const auto v1 = vzorekZdroje(1, fs / 2);
    const auto v2 = vzorekZdroje(2, 3 * fs);
    const auto v3 = vzorekZdroje(3, fs);
    // 10.0–10.5 s: the source that began before the window (earliest offset).
    std::copy(v3.begin() + 8000, v3.begin() + 16000, ocekavane.begin());
    // 10.5–10.75 s: the short source goes on where the output ends, for the
    // samples its file really holds (its first 0.25 s lie under source 3).
    std::copy(v1.begin() + 4000, v1.begin() + 8000, ocekavane.begin() + 8000);
    // 10.75–12.0 s: the long source from where the output ends, cut at n.
    std::copy(v2.begin() + 4000, v2.begin() + 24000, ocekavane.begin() + 12000);
    EXPECT_EQ(test::prectiSoubor(cil), ocekavany(ocekavane));
}

TEST_F(ZpReferenceTest, NothingToLayGivesSilenceAndNoFile) {
    const QString a = zdroj(1, 10 * fs);
    const QString cizi = slozka + "/cizi.wav";
    // A well-formed WAV apart from its rate, so this case tests the sample rate and not a damaged
    // header.
    aec::test::zapisSoubor(cizi, aec::test::riff(aec::test::fmt(1, 1, 44100) +
                                                 aec::test::blok("data", QByteArray(8820, 1))));
    // Touching edges do not count as overlap: a source that ends at 10 s adds nothing to a window
    // starting there. 0.00003 s is 0.48 of a sample, which leaves no sample to write.
    const struct {
        const char* nazev;
        double zacatek;
        double delka;
        QList<ZpZdrojReference> zdroje;
    } pripady[] = {
        {"window starts where the only source ends", 10, 2, {{0, 10, a}}},
        {"window ends where the only source starts", -2, 2, {{0, 10, a}}},
        {"shorter than half a sample", 1, 0.00003, {{0, 10, a}}},
        {"the only source is 44.1 kHz", 0, 1, {{0, 1, cizi}}},
        {"the only source is missing", 0, 1, {{0, 1, slozka + "/neni.wav"}}},
        {"no sources", 0, 1, {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // An older reference is put in place first, so the check below proves that the silent
        // outcome deletes it. Otherwise a stale file could be taken for the reference of this
        // window.
        aec::test::zapisSoubor(cil, "stará reference");
        EXPECT_EQ(zpReferencniWav(p.zacatek, p.delka, p.zdroje, cil),
                  ZpReference{ZpReference::Ticho{}});
        EXPECT_FALSE(QFile::exists(cil));
    }
}

TEST_F(ZpReferenceTest, AFolderThatIsNotThereIsAnErrorNamingTheFile) {
    const QString a = zdroj(1, fs);
    // The source is valid and fills the window, so the missing folder is the only reason to fail.
    // The message carries the bare file name, and the folder must not be created on the way.
    const QString bezSlozky = slozka + "/neni/prevod-mic-001-ref.wav";
    EXPECT_EQ(zpReferencniWav(0, 1, {{0, 1, a}}, bezSlozky),
              ZpReference{ZpReference::Chyba{"soubor prevod-mic-001-ref.wav nejde vytvořit"}});
    EXPECT_FALSE(QDir(slozka + "/neni").exists());
}

}  // namespace
}  // namespace kvelo
