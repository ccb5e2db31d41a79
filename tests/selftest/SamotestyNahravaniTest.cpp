#include "recorder/CafCteni.h"
#include "recorder/Nahravac.h"
#include "recorder/NahravacSamotest.h"
#include "recorder/NahravacZapis.h"
#include "selftest/SamotestTestuPrepnuti.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace kvelo {
namespace {

QString radky(const QStringList& selhani) {
    return selhani.join(u'\n');
}

bool obsahujeZacatek(const QStringList& selhani, const QString& zacatek) {
    return std::any_of(selhani.begin(), selhani.end(),
                       [&](const QString& s) { return s.startsWith(zacatek); });
}

TEST(Samotesty, TestPrepnuti) {
    const QStringList selhani = samotestTestuPrepnuti();
    EXPECT_EQ(radky(selhani).toStdString(), "");
}

// On a disk that refuses the data after a few kilobytes no segment file is
// written whole. A file that could not be written is absent for the seam
// measurements, which fail with nothing measured; the foreign sound's file
// was made, so its case runs too and fails, rather than passing unseen.
TEST(Samotesty, TestPrepnutiNaPlnemDisku) {
    // Run in a process of its own: the limit holds for every file the
    // process writes.
    const auto naPlnemDisku = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit mez{};
        ::getrlimit(RLIMIT_FSIZE, &mez);
        mez.rlim_cur = 32 << 10;
        ::setrlimit(RLIMIT_FSIZE, &mez);
        const QStringList selhani = samotestTestuPrepnuti();
        const QStringList ocekavana{
            QStringLiteral("spojitý předěl má vyjít bez ztráty: nil"),
            QStringLiteral("chybějících 120 ms nepoznal: nil"),
            QStringLiteral("zdvojených 80 ms nepoznal: nil"),
            QStringLiteral("24 kHz segment se ztrátou 60 ms: nil"),
            QStringLiteral("cizí zvuk má vyjít jako nenalezený: nil"),
        };
        std::fputs(qPrintable(radky(selhani)), stderr);
        std::exit(selhani == ocekavana ? 0 : 1);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(naPlnemDisku(), ::testing::ExitedWithCode(0), "");
}

TEST(Samotesty, Nahravani) {
    const QStringList selhani = Nahravac::samotest();
    EXPECT_EQ(radky(selhani).toStdString(), "");
}

// Each run works in a fresh folder of its own and removes it; a given folder
// stays with the segment files the recorder wrote, in the rate, channels,
// sample format and length the suite fed, as a tool outside the project
// reads them.
TEST(Samotesty, NahravaniNechaSegmentyVDaneSlozce) {
    // A temporary folder of this test's own: other test programs running
    // beside it make and remove their self-test folders in the shared one.
    QTemporaryDir vlastni;
    ASSERT_TRUE(vlastni.isValid());
    const QByteArray puvodni = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(vlastni.path()));
    const auto vratTmpdir = qScopeGuard([&] {
        if (puvodni.isNull()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", puvodni);
        }
    });
    const QDir temp = QDir::temp();
    const auto samotestoveSlozky = [&] {
        return temp.entryList({QStringLiteral("kvelo-samotest-*")}, QDir::Dirs);
    };
    const QStringList predtim = samotestoveSlozky();
    EXPECT_EQ(radky(Nahravac::samotest()).toStdString(), "");
    EXPECT_EQ(samotestoveSlozky().join(u' ').toStdString(), predtim.join(u' ').toStdString());

    QTemporaryDir slozka;
    ASSERT_TRUE(slozka.isValid());
    EXPECT_EQ(radky(Nahravac::samotest(slozka.path())).toStdString(), "");
    const struct {
        const char* soubor;
        const char* frekvence;
        const char* kanaly;
        const char* snimku;
    } pripady[] = {
        {"mic-001.caf", "48000", "1", "100800"},
        {"mic-002.caf", "48000", "1", "14400"},
        {"mic-003.caf", "16000", "1", "16000"},
        {"mic-004.caf", "44100", "2", "44100"},
        {"system-001.caf", "48000", "4", "24000"},
        {"system-002.caf", "48000", "1", "14400"},
        {"predani/mic-001.caf", "48000", "2", "72000"},
        {"predani/mic-002.caf", "24000", "1", "7200"},
        {"predani/system-002.caf", "48000", "1", "28800"},
        {"ticho/system-002.caf", "48000", "1", "484800"},
        {"fronta/mic-002.caf", "48000", "2", "28800"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.soubor);
        const QString cesta = QDir(slozka.path()).filePath(QString::fromUtf8(p.soubor));
        const auto soxi = [&](const char* volba) {
            QProcess proces;
            proces.start(QStringLiteral("soxi"), {QString::fromUtf8(volba), cesta});
            proces.waitForFinished();
            return proces.readAllStandardOutput().trimmed().toStdString();
        };
        EXPECT_EQ(soxi("-r"), p.frekvence);
        EXPECT_EQ(soxi("-c"), p.kanaly);
        EXPECT_EQ(soxi("-b"), "16");
        EXPECT_EQ(soxi("-e"), "Signed Integer PCM");
        EXPECT_EQ(soxi("-s"), p.snimku);
    }
}

// A folder where no segment file can be made: the first segment fails, the
// suite says why in one line and runs no further recorder checks.
TEST(Samotesty, NahravaniKonciPoPrvnimNezalozenemSegmentu) {
    QTemporaryDir slozka;
    ASSERT_TRUE(slozka.isValid());
    const QString soubor = QDir(slozka.path()).filePath(QStringLiteral("soubor"));
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QStringList selhani = Nahravac::samotest(soubor + QStringLiteral("/nahravky"));
    ASSERT_EQ(selhani.size(), 1) << radky(selhani).toStdString();
    EXPECT_TRUE(selhani.front().startsWith(QStringLiteral("zahajSegment: ")) &&
                selhani.front().contains(QStringLiteral("mic-001.caf")))
        << selhani.front().toStdString();
}

// A writer that closes up a gap of half a second instead of filling it with
// silence leaves the microphone's first segment 0.5 s short, with sound
// where the gap was: the read-back checks must name both.
TEST(Samotesty, NahravaniPoznaNedorovnanouMezeru) {
    QTemporaryDir slozka;
    ASSERT_TRUE(slozka.isValid());
    const FormatZvuku mono48{48000, 1, DruhVzorku::float32, false};
    {
        NahravacZapis zapis(QDir(slozka.path()).filePath(QStringLiteral("mic-001.caf")), mono48, 0);
        double faze = 0;
        // 0 … 1.1 s, then 1.6 … 2.1 s, written one behind the other.
        for (int i = 0; i < 16; ++i) {
            zapis.zapis(nahravacSinus(mono48, 4800, 0.5F, 440, faze), std::nullopt);
        }
    }
    Kontroly k;
    NahravacSamotest::souboryZpet(k, QDir(slozka.path()));
    EXPECT_TRUE(
        k.selhani().contains(QStringLiteral("mic-001: 76800 snímků, čekáno 100800 (2,1 s)")))
        << radky(k.selhani()).toStdString();
    EXPECT_TRUE(obsahujeZacatek(
        k.selhani(), QStringLiteral("mic-001 dorovnaná mezera 1,1–1,6 s není ticho: 0.35")))
        << radky(k.selhani()).toStdString();
}

// An analysis that reads every segment as if it ran at the reference's rate
// measures the 24 kHz segment's seam wrongly: the suite must report that
// case, and only that one.
TEST(Samotesty, TestPrepnutiPoznaAnalyzuBezFrekvence) {
    QTemporaryDir prepsane;
    ASSERT_TRUE(prepsane.isValid());
    const AnalyzaPredelu bezFrekvence = [&](const QString& p, double offsetP, const QString& n,
                                            double offsetN, const std::vector<float>& ref,
                                            const std::vector<double>& energie, double rRef,
                                            double posunReference, double rozsah) {
        const auto caf = CafCteni::otevri(n);
        QString jakoReference = n;
        if (caf && caf->frekvence() != rRef) {
            const FormatZvuku f{rRef, caf->kanaly(), DruhVzorku::float32, true};
            auto b = BufferPcm::novy(f, caf->snimku());
            const auto vzorky = caf->cti(0, caf->snimku());
            std::copy(vzorky->begin(), vzorky->end(), b->plovouci(0));
            b->nastavDelku(caf->snimku());
            jakoReference = QDir(prepsane.path()).filePath(QStringLiteral("n.caf"));
            NahravacZapis zapis(jakoReference, f, 0);
            zapis.zapis(*b, std::nullopt);
        }
        return testObsahPredelu(p, offsetP, jakoReference, offsetN, ref, energie, rRef,
                                posunReference, rozsah);
    };
    const QStringList selhani = samotestTestuPrepnuti(bezFrekvence);
    ASSERT_EQ(selhani.size(), 1) << radky(selhani).toStdString();
    EXPECT_TRUE(selhani.front().startsWith(QStringLiteral("24 kHz segment se ztrátou 60 ms: ")))
        << selhani.front().toStdString();
}

}  // namespace
}  // namespace kvelo
