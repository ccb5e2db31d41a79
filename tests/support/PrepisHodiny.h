/*
 * Builds a repeatable transcript for tests by drawing sentences from a fixed list with a seeded
 * generator. prepisHodiny gathers sentences into paragraphs until the word count is reached, gives
 * each paragraph a speaker, and only then spreads the start times, since these depend on how many
 * paragraphs came out. The finished list goes through telo into the transcript's body. Every draw
 * comes from one generator in a fixed order, so adding, removing or moving a draw changes all the
 * text after it.
 */
#pragma once

#include "store/Odstavec.h"
#include "store/Prepis.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

#include <cmath>

// A one-hour work call as a transcript: about 8,000 words in some two hundred
// paragraphs of two people and a third who joins later, with the sentences
// of real talk (short answers, long explanations, numbers and names), for
// the detail's renders and its benchmark.
namespace kvelo::test {

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Sentences are picked by index: adding, removing or reordering them changes the generated
// transcript. There must be at least six different ones, as a paragraph may ask for six without
// repeats.
inline const QStringList& vetyHovoru() {
    static const QStringList vety = {
        QStringLiteral("Dobrý den, slyšíme se dobře?"),
        QStringLiteral("Jo, slyším tě dobře, jen mi trochu seká obraz."),
        QStringLiteral("Tak začneme rozpočtem na příští čtvrtletí, ať to máme z krku."),
        QStringLiteral("Podle posledního přehledu jsme na osmdesáti procentech plánu."),
        QStringLiteral("Zařízení do skladu v Ostravě dorazí nejdřív v březnu, spíš v dubnu."),
        QStringLiteral("Cena se od minula nezměnila, jen doprava je zhruba o desetinu dražší."),
        QStringLiteral("Potřebujeme ještě podklady od účetní a podepsanou smlouvu od klienta."),
        QStringLiteral("Web spustíme až po testech, určitě ne dřív než v pátek."),
        QStringLiteral("Kdo za to bude odpovídat, až tady nebudu?"),
        QStringLiteral("Myslím, že by to měl převzít Petr, ten to zná nejlíp."),
        QStringLiteral("Dobře, tak to uzavřeme a já se ozvu e-mailem."),
        QStringLiteral("Můžeš mi prosím poslat tu tabulku ještě dneska odpoledne?"),
        QStringLiteral("Jasně, pošlu ji hned po obědě."),
        QStringLiteral("S dodavatelem jsem mluvila v úterý a slíbil nám slevu pět procent."),
        QStringLiteral("To je dobrá zpráva, ale chtěl bych to mít písemně."),
        QStringLiteral("Technik přijede ve čtvrtek v deset a podívá se na tu kameru u vrat."),
        QStringLiteral("Reklamace z minulého měsíce jsou pořád otevřené, čekáme na náhradní díly."),
        QStringLiteral("Kampaň na sociálních sítích běží od pondělí a zatím má slušné výsledky."),
        QStringLiteral("Návštěvnost webu vzrostla asi o třetinu, hlavně z mobilů."),
        QStringLiteral("Jenom pro pořádek, faktura číslo 2025 0142 ještě není zaplacená."),
        QStringLiteral("Splatnost byla čtrnáct dní, takže jsme týden po termínu."),
        QStringLiteral("Zkusím tam zavolat a připomenout jim to."),
        QStringLiteral("A ještě jedna věc: školení nových kolegů posuneme na květen."),
        QStringLiteral("To mi vyhovuje, v dubnu máme stejně plno."),
        QStringLiteral("Hm, a co ta nová verze aplikace, kdy ji můžeme čekat?"),
        QStringLiteral("Vývojáři mají ještě pár chyb v databázi, odhadují to na dva týdny."),
        QStringLiteral("Dva týdny jsou v pohodě, hlavně ať to funguje."),
        QStringLiteral("Přesně tak, radši o týden později než s chybami."),
        QStringLiteral("Tak jo, myslím, že to je ode mě všechno."),
        QStringLiteral("Ještě se zeptám, jestli někdo neviděl poslední verzi nabídky pro Brno."),
        QStringLiteral("Tu jsem upravoval včera večer, je ve sdílené složce."),
        QStringLiteral("Díky, podívám se na ni a dám vědět do zítřka."),
        QStringLiteral("Ohledně personálních věcí se domluvíme zvlášť, to sem nepatří."),
        QStringLiteral("Souhlasím, tohle probereme ve středu na poradě vedení."),
        QStringLiteral("Ano."),
        QStringLiteral("Přesně."),
        QStringLiteral("No, nevím, jestli to stihneme."),
    };
    return vety;
}

// About `slov` words over `sekund` seconds; the same text every time.
inline Prepis prepisHodiny(const QString& id, int slov = 8000, double sekund = 3600) {
    // A fresh generator with a constant seed in each call makes the result independent of earlier
    // calls.
    QRandomGenerator nahoda(38);
    Prepis p;
    p.id = id;
    p.nazev = QStringLiteral("Porada s dodavatelem o rozpočtu a termínech dodávek");
    p.datum = QDateTime(QDate(2026, 3, 5), QTime(9, 7));
    p.delka = sekund;
    p.zdroj = QStringLiteral("mac");
    p.aplikace = QStringLiteral("Google Meet");
    p.popis = QStringLiteral(
        "Rozpočet na příští čtvrtletí, zpožděná dodávka do skladu v Ostravě a školení nových "
        "kolegů.");
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    const QStringList lide = {QStringLiteral("Já"), QStringLiteral("Ostatní"),
                              QStringLiteral("Petr Dvořák")};
    QList<Odstavec> odstavce;
    int napsano = 0;
    const QStringList& vety = vetyHovoru();
    // The count is checked between paragraphs, so the last one may overshoot `slov`. With `slov`
    // of 0 or less no paragraph is made.
    while (napsano < slov) {
        QStringList text;
        // bounded(6) gives 0 to 5, so a paragraph has one to six sentences.
        const int pocetVet = 1 + nahoda.bounded(6);
        for (int i = 0; i < pocetVet; ++i) {
            QString veta = vety.at(nahoda.bounded(vety.size()));
            // Nobody says the same sentence twice in one breath.
            while (text.contains(veta)) {
                veta = vety.at(nahoda.bounded(vety.size()));
            }
            text.append(veta);
        }
        const QString t = text.join(QLatin1Char(' '));
        // Words are counted as pieces between spaces: "Ano. Přesně." adds 2, and a number written
        // in two groups adds 2 as well.
        napsano += static_cast<int>(t.split(QLatin1Char(' ')).size());
        // Paragraph numbers start at 0; even ones go to the first name in `lide` and odd ones to
        // the second. From number 41 on, a draw of 0 out of five gives the paragraph to the third
        // name instead. Up to number 40 the condition stops before the draw, so those paragraphs
        // take nothing from the generator here.
        const int cislo = static_cast<int>(odstavce.size());
        // The third joins after the first quarter of an hour.
        const int kdo = cislo > 40 && nahoda.bounded(5) == 0 ? 2 : cislo % 2;
        odstavce.append({cislo, 0, lide.at(kdo), t});
    }
    // Start times are even steps in whole seconds, whatever the paragraph's length: with 200
    // paragraphs over 3600 s, number 1 starts at 18 and number 199 at 3582. The first is at 0. An
    // empty list skips the loop, so nothing is divided by zero.
    for (qsizetype i = 0; i < odstavce.size(); ++i) {
        odstavce[i].cas = std::floor(sekund * static_cast<double>(i) /
                                     static_cast<double>(odstavce.size()));
    }
    // This comes after the loop above because the paragraphs hold a time of 0 until then.
    p.telo = telo(odstavce);
    return p;
}

}  // namespace kvelo::test
