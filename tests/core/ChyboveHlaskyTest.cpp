/*
 * Checks the Czech messages shown when a transcript or a recording fails. A message is a
 * LidskaChyba of two parts: veta, the sentence chosen by the kind of failure, and podrobnosti,
 * optional details cleaned of references to the log. The tests compare whole sentences, including
 * the no-break spaces (U+00A0) after one-letter words, so a change of wording has to be made here
 * too.
 */
#include "core/ChyboveHlasky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using ChyboveHlasky::prepis;

TEST(ChyboveHlasky, SentenceFollowsTheStoredKind) {
    // The general sentence is the answer for a kind that is unknown, empty or absent. Kinds are
    // matched exactly, so ZVUK in capitals gets it as well.
    const QString obecna = ChyboveHlasky::prepisNepovedl;
    const struct {
        std::optional<QString> druh;
        QString veta;
    } pripady[] = {
        {QStringLiteral("zvuk"),
         QStringLiteral(
             "Přepis se nepovedl. V\u00A0nahrávce chybí zvuk, nebo je soubor poškozený.")},
        {QStringLiteral("ulozeni"),
         QStringLiteral(
             "Přepis se nepodařilo uložit. Nahrávka je v\u00A0pořádku. Zkontroluj složku "
             "přepisů v\u00A0Nastavení Kvela › Úložiště a\u00A0zkus to znovu.")},
        {QStringLiteral("soucast"),
         QStringLiteral(
             "Přepis teď není k\u00A0dispozici, v\u00A0aplikaci chybí součást pro přepis. Stáhni "
             "Kvelo znovu z\u00A0kvelo.cz. Nahrávka zůstala uložená.")},
        {QStringLiteral("ZVUK"), obecna},
        {QStringLiteral("neznamy"), obecna},
        {QString(), obecna},
        {std::nullopt, obecna},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.druh.value_or(QStringLiteral("(žádný)")).toStdString());
        EXPECT_EQ(prepis(p.druh, std::nullopt).veta, p.veta);
    }
}

TEST(ChyboveHlasky, DetailsLoseDeveloperReferences) {
    // Absent details and empty details are different results: nullopt stays nullopt, while a text
    // that held nothing but the reference becomes an empty string. In the case with A and B the
    // semicolon, the reference and its full stop go, and a single space is left between the two.
    const struct {
        std::optional<QString> chyba;
        std::optional<QString> podrobnosti;
    } pripady[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("ffmpeg skončil s kódem 1 Zkus to znovu; podrobnosti jsou v kvelo.log."),
         QStringLiteral("ffmpeg skončil s kódem 1")},
        {QStringLiteral("Převod selhal; podrobnosti jsou v kvelo.1.log"),
         QStringLiteral("Převod selhal")},
        {QStringLiteral("A; podrobnosti jsou v x.log. B"), QStringLiteral("A B")},
        // An error text that is only the reference stays present, as an empty text.
        {QStringLiteral("podrobnosti jsou v kvelo.log."), QString()},
        {QStringLiteral("  \nDisk je plný\n"), QStringLiteral("Disk je plný")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.chyba.value_or(QStringLiteral("(žádná)")).toStdString());
        EXPECT_EQ(prepis(QStringLiteral("zvuk"), p.chyba).podrobnosti, p.podrobnosti);
    }
}

TEST(ChyboveHlasky, KindsRoundTripThroughTheirTexts) {
    for (auto druh :
         {ChyboveHlasky::Druh::zvuk, ChyboveHlasky::Druh::ulozeni, ChyboveHlasky::Druh::soucast}) {
        // The stored text has to lead back to the same kind, or a failure saved earlier would
        // later be shown with the general sentence.
        EXPECT_EQ(ChyboveHlasky::druhZTextu(ChyboveHlasky::textDruhu(druh)), druh);
    }
    EXPECT_EQ(ChyboveHlasky::druhZTextu(QStringLiteral("Zvuk")), std::nullopt);
}

TEST(ChyboveHlasky, RecognisesTheNoSpeechBody) {
    const QString veta = ChyboveHlasky::prazdnyPrepisTelo;
    // Blank lines around the sentence do not count, but one more line of text after it makes the
    // body a real transcript.
    EXPECT_TRUE(ChyboveHlasky::jePrazdny(QStringLiteral("\n\n") + veta + QStringLiteral("\n \n")));
    EXPECT_FALSE(ChyboveHlasky::jePrazdny(veta + QStringLiteral("\nA pak něco řekl.")));
    EXPECT_FALSE(ChyboveHlasky::jePrazdny(QString()));
}

TEST(ChyboveHlasky, NoSpeechMessageListsProblemsInOrder) {
    // The second argument says whether the audio is still stored. It decides the end of the
    // sentence: with true the user is offered another transcription, with false told that it is
    // not possible.
    const LidskaChyba bez = ChyboveHlasky::prazdnyPrepis({}, true);
    EXPECT_EQ(bez.veta,
              QStringLiteral("V\u00A0nahrávce není žádná řeč. Zvuk zůstal uložený, můžeš si "
                             "ho přehrát dole nebo nechat přepsat znovu."));
    EXPECT_EQ(bez.podrobnosti, std::nullopt);

    const LidskaChyba se = ChyboveHlasky::prazdnyPrepis(
        {QStringLiteral("Mikrofon byl tichý"), QStringLiteral("Chybí zvuk počítače")}, false);
    EXPECT_EQ(se.veta,
              QStringLiteral(
                  "V\u00A0nahrávce není žádná řeč. Zvuk už není uložený, přepsat znovu nejde."));
    // The problems are joined by a line break in the order given; with an empty list the details
    // are absent, as above.
    EXPECT_EQ(se.podrobnosti, QStringLiteral("Mikrofon byl tichý\nChybí zvuk počítače"));
}

TEST(ChyboveHlasky, StartFailureAlwaysCarriesDetails) {
    const LidskaChyba chyba =
        ChyboveHlasky::nahravaniNespustilo(QStringLiteral("; podrobnosti jsou v kvelo.log."));
    EXPECT_EQ(chyba.veta, QStringLiteral("Nahrávání se nespustilo. Zkus to znovu, a\u00A0kdyby to "
                                         "nepomohlo, nahlas problém."));
    // The input was only a log reference, so nothing is left of it, yet the details must be
    // present: an absent value would not equal the empty string.
    EXPECT_EQ(chyba.podrobnosti, QString());
    // On a line of its own the recorder's half sentence starts as a sentence.
    EXPECT_EQ(ChyboveHlasky::nahravaniNespustilo(
                  QStringLiteral("mikrofon se nepodařilo spustit (zvukový server odmítl spojení)."))
                  .podrobnosti,
              QStringLiteral("Mikrofon se nepodařilo spustit (zvukový server odmítl spojení)."));
}

}  // namespace
}  // namespace kvelo
