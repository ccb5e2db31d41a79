/*
 * Pins down the exact report lines for a switch between two segments and the flags that go with
 * them, then the resolving of a path whose end does not exist yet. The tables sit on both sides of
 * the limits, so a changed limit, sign or number of decimals shows up as a different line.
 */
#include "devicetest/TestPrepnutiTexty.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(TestPrepnutiTexty, RadkyPredelu) {
    // Up to 0.5 ms either way counts as joined and is printed with its sign and two decimals.
    // Larger gaps are named with one decimal, and fail only above 50 ms. At -50.1 the minus
    // becomes the word for an overlap, and the number is printed without it.
    const struct {
        double mezeraMs;
        const char* text;
        bool chyba;
    } osa[] = {
        {0.5, "    ✓ časová osa: navazuje (+0.50 ms)", false},
        {-0.5, "    ✓ časová osa: navazuje (-0.50 ms)", false},
        {0.6, "    ✓ časová osa: mezera 0.6 ms", false},
        {50.0, "    ✓ časová osa: mezera 50.0 ms", false},
        {50.1, "    ✗ časová osa: mezera 50.1 ms", true},
        {-50.1, "    ✗ časová osa: překryv 50.1 ms", true},
    };
    for (const auto& p : osa) {
        SCOPED_TRACE(p.text);
        const RadekTestu r = testRadekOsy(p.mezeraMs);
        EXPECT_EQ(r.text, QString::fromUtf8(p.text));
        EXPECT_EQ(r.chyba, p.chyba);
    }
    EXPECT_EQ(testRadekNul(51).text,
              QStringLiteral("    ✗ bitové nuly u předělu: nejdelší 51 ms (dorovnání tichem = "
                             "chybějící zvuk)"));
    EXPECT_FALSE(testRadekNul(50).chyba);

    // Lost or doubled sound is an error, while a result that could not be measured only sets the
    // unverified flag. The loss decides the wording: 120.04 prints as 120.0 missing, -80 as 80.0
    // doubled. The case with mic set also gets the advice to raise the volume.
    const struct {
        TestObsahPredelu obsah;
        bool mic;
        const char* text;
        bool chyba;
        bool neovereno;
    } obsah[] = {
        {ObsahZmeren{120.04, 0.91, 0.88}, false,
         "    ✗ obsah: chybí 120.0 ms zvuku (korelace 0.91 / 0.88)", true, false},
        {ObsahZmeren{-80, 0.9, 0.9}, false,
         "    ✗ obsah: zdvojeno 80.0 ms zvuku (korelace 0.90 / 0.90)", true, false},
        {ObsahZmeren{0.2, 0.99, 0.98}, false,
         "    ✓ obsah: spojitý (+0.20 ms) (korelace 0.99 / 0.98)", false, false},
        {ObsahNenalezen{0.1, 0}, true,
         "    ? obsah: referenční šum nejde v nahrávce spolehlivě najít (korelace 0.10 / 0.00), "
         "mikrofon ho neslyší: zesil hlasitost",
         false, true},
        {ObsahNenalezen{0.1, 0.2}, false,
         "    ? obsah: referenční šum nejde v nahrávce spolehlivě najít (korelace 0.10 / 0.20)",
         false, true},
        {ObsahKratky{}, false, "    ? obsah: segment je na měření příliš krátký", false, true},
    };
    for (const auto& p : obsah) {
        SCOPED_TRACE(p.text);
        // Starts as false for each case, so that a flag set by one cannot carry over to the next.
        bool neovereno = false;
        const RadekTestu r = testRadekObsahu(p.obsah, p.mic, neovereno);
        EXPECT_EQ(r.text, QString::fromUtf8(p.text));
        EXPECT_EQ(r.chyba, p.chyba);
        EXPECT_EQ(neovereno, p.neovereno);
    }
}

TEST(TestPrepnutiTexty, KanonickaCestaRozresiOdkazy) {
    QTemporaryDir t;
    // The temporary folder may itself be reached through a link, so the expected path starts from
    // its canonical form.
    const QString skutecna = QDir(t.path()).canonicalPath() + QStringLiteral("/skutecna");
    ASSERT_TRUE(QDir().mkpath(skutecna));
    ASSERT_TRUE(QFile::link(skutecna, t.filePath(QStringLiteral("odkaz"))));
    // The folder "nova" does not exist, and QFileInfo's canonical path is empty for a missing
    // target. The existing part has to be resolved through the link, and "nova/.." cancelled out
    // of the rest.
    EXPECT_EQ(testKanonickaCesta(t.filePath(QStringLiteral("odkaz/nova/../dalsi"))),
              skutecna + QStringLiteral("/dalsi"));
}

}  // namespace
}  // namespace kvelo
