/*
 * Checks how the kept versions of a transcript become rows and previews, and how a version that
 * belongs to a different transcript is refused on restore. Both tests go through the store on
 * disk: a transcript is saved twice, its versions are listed with `VerzePrepisu::seznam`, and that
 * list is handed on to `KNVerze`. The second test also compares the target's file and the log
 * around the refused restore.
 */
#include "app/knihovna/KNVerze.h"

#include "store/Knihovna.h"
#include "store/Sklad.h"

#include "SkladNaDisku.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using KNVerzeTest = test::SkladNaDisku;

// A transcript saved twice: its first text is kept as a version.
Prepis sVerzi(const Prepis& novy, const QString& noveTelo) {
    // The second save starts from what the first one returned, so it goes to the stored transcript
    // and pushes its first text among the versions.
    Prepis p = Sklad::uloz(novy);
    p.telo = noveTelo;
    return Sklad::uloz(p);
}

TEST_F(KNVerzeTest, RowsPreviewsAndTheCurrentText) {
    const Prepis p =
        sVerzi(novy(QStringLiteral("Porada")), QStringLiteral("**[00:00:01] Já:** Nové."));
    const auto zaznamy = VerzePrepisu::seznam(p.id);
    ASSERT_EQ(zaznamy.size(), 1);

    // The version's own date is passed as the present, so its title starts with "Dnes" on whatever
    // day the test runs.
    const auto radky = KNVerze::radky(zaznamy, zaznamy[0].datum);
    ASSERT_EQ(radky.size(), 2);
    EXPECT_EQ(radky[0], (KNVerze::Radek{KNVerze::soucasna, QStringLiteral("Současná verze"),
                                        QStringLiteral("takhle přepis vypadá teď")}));
    EXPECT_EQ(radky[1].id, zaznamy[0].id());
    EXPECT_TRUE(radky[1].titulek.startsWith(QStringLiteral("Dnes")));
    EXPECT_EQ(radky[1].popis, VerzePrepisu::popis(zaznamy[0].duvod));

    EXPECT_EQ(KNVerze::nahled(p, zaznamy, KNVerze::soucasna), p);
    EXPECT_TRUE(
        KNVerze::nahled(p, zaznamy, zaznamy[0].id())->telo.contains(QStringLiteral("Dobrý den.")));
    // With no selection or an unknown id the preview is empty; it does not fall back to the
    // current text.
    EXPECT_FALSE(KNVerze::nahled(p, zaznamy, std::nullopt));
    EXPECT_FALSE(KNVerze::nahled(p, zaznamy, QStringLiteral("neznama.md")));
    EXPECT_FALSE(KNVerze::zaznam(zaznamy, KNVerze::soucasna));

    // A version file that went bad previews as nothing.
    test::zapisSoubor(zaznamy[0].url, "\xff\xfe not a transcript");
    // The list still holds the old record, so the preview has to read the file when asked. The
    // bytes 0xff and 0xfe cannot occur in UTF-8.
    EXPECT_FALSE(KNVerze::nahled(p, zaznamy, zaznamy[0].id()));
    EXPECT_TRUE(KNVerze::Texty::vysvetleni().contains(QStringLiteral("na 30\u00A0dní uschová")));
}

TEST_F(KNVerzeTest, AVersionOfAnotherTranscriptIsRefusedAndLogged) {
    const Prepis a = sVerzi(novy(QStringLiteral("A")), QStringLiteral("**[00:00:01] Já:** A2."));
    const Prepis b = Sklad::uloz(novy(QStringLiteral("B")));
    const auto verzeA = VerzePrepisu::seznam(a.id);
    ASSERT_FALSE(verzeA.isEmpty());
    // Taken before the attempt, to show below that the refused restore left b's file as it was.
    const QByteArray predtim = test::prectiSoubor(b.url);

    const test::TestovaciLog log;
    const auto chyba = KNVerze::obnov(Knihovna::shared(), b, verzeA[0]);
    ASSERT_TRUE(chyba);
    EXPECT_TRUE(chyba->startsWith(QStringLiteral("Přepis nenalezen: verze přepisu ") + b.id +
                                  QStringLiteral(" nejde přečíst")))
        << chyba->toStdString();
    EXPECT_EQ(test::prectiSoubor(b.url), predtim);
    EXPECT_TRUE(log.nove().contains(QStringLiteral("Verze ") + b.id +
                                    QStringLiteral(": obnovení selhalo: nenalezeno")))
        << log.nove().toStdString();
}

}  // namespace
}  // namespace kvelo
