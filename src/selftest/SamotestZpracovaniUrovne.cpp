/*
 * Runs the echo removal of the transcript over three short hand-made segment lists and checks
 * which microphone segments are left. A case joins a list with a level curve of the cleaned track
 * and, optionally, a curve of the raw track and a test for windows without echo. mikrofon passes
 * them to zpOdstranOzvenu and keeps the microphone texts, which the case's own predicate then
 * judges. Text and timing stay the same across several cases, so the difference between the two
 * curves decides the outcome.
 */
#include "core/Samotest.h"
#include "selftest/SamotestPomoc.h"
#include "selftest/SamotestZpracovani.h"
#include "transcription/ZpOzvena.h"
#include "transcription/ZpShoda.h"

namespace kvelo::SamotestZpracovani {

namespace {

// A level in dBFS by the start of the window: one value for each of the
// bands under 4 s, 4–5 s, 5–10 s, 10–20 s and from 20 s.
ZpUroven pasma(std::array<double, 5> db) {
    // Only the start of the window counts; its end is ignored. Lower bounds belong to their band,
    // so a segment starting at exactly 10 s reads db[3], and one at 9 s reads db[2].
    return [db](double od, double) -> std::optional<double> {
        const size_t i = od < 4 ? 0 : od < 5 ? 1 : od < 10 ? 2 : od < 20 ? 3 : 4;
        return db[i];
    };
}

// For the microphone segment at 10 s in seznamS the cleaned level is −41 dBFS. surovaA puts the
// raw level at −22, so 19 dB were taken away; surovaB puts it at −36, a loss of just 5 dB.
const ZpUroven cistaA = pasma({-24, -24, -41, -41, -25});
const ZpUroven surovaA = pasma({-24, -24, -22, -22, -21});
const ZpUroven surovaB = pasma({-24, -24, -36, -36, -21});
// Used with seznamR, whose second microphone segment starts at 6 s and reads −34 here. The raw
// curves give −33.5 (0.5 dB removed) and −19 (15 dB removed).
const ZpUroven cistaC = pasma({-22, -34, -34, -34, -34});
const ZpUroven surovaC1 = pasma({-22, -33.5, -33.5, -33.5, -33.5});
const ZpUroven surovaC2 = pasma({-22, -19, -19, -19, -19});
const ZpUroven cistaD = pasma({-42, -42, -42, -22, -22});
const ZpUroven surovaD = pasma({-20, -20, -20, -22, -22});

// The default text at 10–13 s is a garbled form of the system sentence at 9–16 s that surrounds
// it: similar, not equal. The last microphone segment also lies inside system speech but has words
// of its own, so it must survive.
std::vector<ZpUsek> seznamS(const QString& vDeset = QStringLiteral("Výroba hlasí spoždění vůli.")) {
    return {
        {Stopa::mic, 1, 4, QStringLiteral("Tak začneme poradu.")},
        {Stopa::system, 9, 16,
         QStringLiteral("Výroba hlásí zpoždění kvůli chybějícím součástkám.")},
        {Stopa::mic, 10, 13, vDeset},
        {Stopa::system, 19, 26, QStringLiteral("Marketing připravil kampaň na sociálních sítích.")},
        {Stopa::mic, 20, 24, QStringLiteral("Počkejte, k tomu mám ještě jednu otázku.")},
    };
}

// Both strings must stay defined above seznamR, which copies them during initialisation in order
// of definition.
const QString pozdrav = QStringLiteral("Dobrý den, tady Novák.");
const QString zasedacka = QStringLiteral("Ve čtvrtek v deset v zasedačce, dobře.");

const std::vector<ZpUsek> seznamR = {
    {Stopa::mic, 0, 3, pozdrav},
    {Stopa::system, 5, 9, QStringLiteral("Sejdeme se ve čtvrtek v deset v zasedačce.")},
    {Stopa::mic, 6, 9.5, zasedacka},
};

// The microphone greeting shares just its opening words with the longer system sentence. The list
// is deliberately usable out of time order: the segment at 20 s comes first.
const std::vector<ZpUsek> seznamG = {
    {Stopa::mic, 20, 23, QStringLiteral("Tak se mějte.")},
    {Stopa::system, 0.4, 6,
     QStringLiteral("Dobrý den, tady Dvořáková, dívala jsem se do systému.")},
    {Stopa::mic, 0.5, 2, QStringLiteral("Dobrý den, tady")},
};

QStringList mikrofon(const std::vector<ZpUsek>& useky, const ZpUroven& uroven,
                     const ZpUroven& surova, const ZpBezOzveny& bezOzveny = {}) {
    return SamotestPomoc::texty(zpOdstranOzvenu(useky, uroven, surova, bezOzveny), Stopa::mic);
}

}  // namespace

void ozvenaSUrovnemi(Kontroly& k) {
    using SamotestHodnota::seznam;
    struct Pripad {
        std::vector<ZpUsek> useky;
        ZpUroven uroven;
        ZpUroven surova;
        ZpBezOzveny bezOzveny;
        // A predicate rather than a list, so a case can ask for a count, an exact result or one
        // particular text.
        std::function<bool(const QStringList&)> ocekavany;
        QString text;
        bool sTexty;
    };
    const auto pocet = [](qsizetype n) {
        return [n](const QStringList& t) { return t.size() == n; };
    };
    const auto presne = [](QStringList o) { return [o](const QStringList& t) { return t == o; }; };
    const QString faktura = QStringLiteral("Počkej, to je špatně, faktura přišla včera.");
    // The first three cases differ in the raw curve alone: the similar sentence goes when 19 dB
    // were removed, and stays with no raw curve or a loss of 5 dB.
    const QList<Pripad> prvni = {
        {seznamS(),
         cistaA,
         surovaA,
         {},
         presne({QStringLiteral("Tak začneme poradu."),
                 QStringLiteral("Počkejte, k tomu mám ještě jednu otázku.")}),
         QStringLiteral("zbytek ozvěny po potlačení: "),
         true},
        {seznamS(),
         cistaA,
         {},
         {},
         pocet(3),
         QStringLiteral("bez potlačení ozvěny se úsek s jen podobným textem nemaže: "),
         true},
        {seznamS(),
         cistaA,
         surovaB,
         {},
         pocet(3),
         QStringLiteral("tichá vlastní řeč při hovoru Ostatních zůstává: "),
         true},
        {seznamS(faktura),
         cistaA,
         surovaA,
         {},
         [faktura](const QStringList& t) { return t.size() == 3 && t[1] == faktura; },
         QStringLiteral("tichá věta s vlastním textem pod ozvěnou zůstává: "),
         true},
        {seznamS(QStringLiteral("Kdo si vezme na starost přípravu")),
         cistaA,
         surovaA,
         {},
         pocet(3),
         QStringLiteral("věta časově posunutá do řeči Ostatních zůstává"),
         false},
    };
    // With seznamR the repeated sentence goes without further information or after a 15 dB loss,
    // and stays when the predicate reports no echo or the loss is 0.5 dB.
    const QList<Pripad> druhe = {
        {seznamR,
         cistaC,
         {},
         {},
         pocet(1),
         QStringLiteral("bez dalších informací se tiché opakování bere jako ozvěna"),
         false},
        {seznamR,
         cistaC,
         {},
         [](double, double) { return true; },
         presne({pozdrav, zasedacka}),
         QStringLiteral("ve stopě bez ozvěny opakování zůstává: "),
         true},
        {seznamR,
         cistaC,
         surovaC1,
         {},
         pocet(2),
         QStringLiteral("opakování, ze kterého potlačení nic neubralo, zůstává: "),
         true},
        {seznamR,
         cistaC,
         surovaC2,
         {},
         pocet(1),
         QStringLiteral("tichá shoda textu, ze které potlačení ubralo 15 dB, je ozvěna: "),
         true},
        {seznamG,
         cistaD,
         surovaD,
         {},
         pocet(2),
         QStringLiteral("pozdrav shodný jen ve výplňových slovech zůstává"),
         false},
        {seznamG,
         cistaD,
         {},
         {},
         pocet(1),
         QStringLiteral("bez potlačení ozvěny je tichý shodný pozdrav ozvěna"),
         false},
    };
    const auto proved = [&](const QList<Pripad>& pripady) {
        for (const Pripad& p : pripady) {
            const QStringList texty = mikrofon(p.useky, p.uroven, p.surova, p.bezOzveny);
            k.over(p.ocekavany(texty),
                   [&] { return p.text + (p.sTexty ? seznam(texty) : QString()); });
        }
    };
    proved(prvni);
    // The words are given in lower case without diacritics. One differing letter is tolerated in
    // "spozdeni" but not in the two-letter "to".
    k.over(zpPodobnaSlova(QStringLiteral("spozdeni"), QStringLiteral("zpozdeni")) &&
               zpPodobnaSlova(QStringLiteral("hlasi"), QStringLiteral("hlasi")) &&
               !zpPodobnaSlova(QStringLiteral("faktura"), QStringLiteral("kampan")) &&
               !zpPodobnaSlova(QStringLiteral("to"), QStringLiteral("ta")) &&
               !zpPodobnaSlova(QStringLiteral("vyroba"), QStringLiteral("vyrobni linka")),
           QStringLiteral("podobnost slov"));
    proved(druhe);
}

}  // namespace kvelo::SamotestZpracovani
