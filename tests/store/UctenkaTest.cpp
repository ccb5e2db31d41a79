/*
 * Checks which problems a recording's measurements lead to, and the Czech sentences that the
 * summary and the notification build. The problem rules run through the static problemyPro with
 * plain values, while the texts come from Uctenka objects whose fields are set by hand, so the two
 * halves are tested apart from each other. Whole strings and whole lists are compared, so a
 * changed word, a different kind of space or a different order of problems makes a test fail.
 */
#include "store/Uctenka.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

const QString mikrofon = QStringLiteral(
    "Mikrofon nedodal žádný zvuk, tvůj hlas v\u00A0přepisu chybí. Zkontroluj vstup "
    "v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.");
const QString ostatni = QStringLiteral(
    "Ostatní účastníci nejsou v\u00A0nahrávce slyšet. Zkontroluj výstup v\u00A0Nastavení "
    "systému\u00A0›\u00A0Zvuk.");
const QString konec = QStringLiteral(
    "Konec nahrávky se nepřepsal, i\u00A0když v\u00A0něm je zvuk. V\u00A0knihovně u\u00A0přepisu "
    "zvol „Další akce“ a\u00A0„Přepsat celou nahrávku“.");
// The length is part of the sentence, so this text fits only cases with delka = 9.
const QString kratka9 = QStringLiteral(
    "Schůzka se nahrála jen 9 s. Jestli trvala déle, příště ji nahraj ručně tlačítkem „Nahrát“.");
const QString neprepsanyJa = QStringLiteral(
    "Stopa Já se nepřepsala: po odstranění ozvěny v\u00A0ní nezbyl žádný hlas. Jestli "
    "v\u00A0ní někdo mluvil, jeho slova v\u00A0přepisu chybí.");
const QString bezReci = QStringLiteral(
    "V\u00A0nahrávce nezazněla žádná řeč. Jestli se mluvilo, zkontroluj vstup "
    "v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.");

TEST(Uctenka, ProblemRules) {
    // A linked two-track meeting of 42 minutes with both sides heard.
    struct Vstup {
        // These defaults give no problem by themselves, so a case states only what it changes.
        // Lengths and sound are in seconds: 2520 / 60 = 42 minutes.
        double delka = 2520;
        bool dveStopy = true;
        bool navazana = true;
        // An empty value means the track was not measured. For the other side of a linked
        // two-track meeting the rules treat that like silence.
        std::optional<double> zvukJa = 900;
        std::optional<double> zvukOstatni = 1200;
        qint64 slov = 5000;
        bool micBezSignalu = false;
        double oriznutoJa = 0;
        double oriznutoOstatni = 0;
        bool zkusebni = false;
        QStringList neprepsaneStopy;
    };
    // Each call starts from a fresh Vstup, so a change made for one case cannot reach the next.
    const auto s = [](auto zmena) {
        Vstup v;
        zmena(v);
        return v;
    };
    const struct {
        const char* nazev;
        Vstup v;
        // The expected problems, in the order in which they must be returned.
        QStringList problemy;
    } pripady[] = {
        {"both sides heard: nothing", {}, {}},
        {"a silent listener with signal is no problem", s([](Vstup& v) { v.zvukJa = 0.2; }), {}},
        {"the other side at 0.3 s", s([](Vstup& v) { v.zvukOstatni = 0.3; }), {ostatni}},
        {"no computer sound at all", s([](Vstup& v) { v.zvukOstatni.reset(); }), {ostatni}},
        {"a manual recording without computer sound",
         s([](Vstup& v) {
             // Without a linked meeting there need not be another side, so the same missing sound
             // that gives ostatni above is fine here.
             v.navazana = false;
             v.zvukOstatni.reset();
         }),
         {}},
        {"a microphone without signal", s([](Vstup& v) { v.micBezSignalu = true; }), {mikrofon}},
        {"a track left out of recognition",
         s([](Vstup& v) { v.neprepsaneStopy = {QStringLiteral("Já")}; }),
         {neprepsanyJa}},
        {"a track left out of recognition in a short meeting without words",
         s([](Vstup& v) {
             // The missing words add no bezReci here, because the two other problems are already
             // reported.
             v.neprepsaneStopy = {QStringLiteral("Já")};
             v.zvukOstatni = 0.3;
             v.slov = 0;
         }),
         {neprepsanyJa, ostatni}},
        {"no signal in a one-track import is not reported",
         s([](Vstup& v) {
             // With dveStopy false, neither the missing signal nor the missing other side is
             // reported, even though navazana stays true.
             v.dveStopy = false;
             v.micBezSignalu = true;
             v.zvukOstatni.reset();
         }),
         {}},
        {"200 s of own sound past the limit of a linked meeting",
         s([](Vstup& v) { v.oriznutoJa = 200; }),
         {}},
        {"240 s of the other side past the limit",
         s([](Vstup& v) { v.oriznutoOstatni = 240; }),
         {konec}},
        {"400 s of own sound past the limit of a manual recording",
         s([](Vstup& v) {
             // Own sound past the limit is reported here at 400 s, while the linked meeting above
             // stays quiet at 200 s. For the other side 240 s is enough, and even 30 s in the case
             // that checks the order.
             v.navazana = false;
             v.oriznutoJa = 400;
         }),
         {konec}},
        {"a linked meeting of 9 s", s([](Vstup& v) { v.delka = 9; }), {kratka9}},
        {"a manual recording of 9 s without words",
         s([](Vstup& v) {
             // The short-length message belongs to linked meetings, and the missing words are not
             // reported for these nine seconds either.
             v.navazana = false;
             v.delka = 9;
             v.slov = 0;
         }),
         {}},
        {"15 s without words",
         s([](Vstup& v) {
             // A linked meeting of 15 s no longer counts as too short, so the missing words are
             // reported by themselves.
             v.delka = 15;
             v.slov = 0;
         }),
         {bezReci}},
        {"no words with another problem reports only that one",
         s([](Vstup& v) {
             // bezReci gives way to any problem found before it: the silent other side already
             // gives ostatni.
             v.slov = 0;
             v.zvukOstatni = 0;
         }),
         {ostatni}},
        {"rules in order",
         s([](Vstup& v) {
             // Four rules apply at once to fix their order. It matters to the user, because the
             // notification shows only the first problem.
             v.micBezSignalu = true;
             v.zvukOstatni = 0;
             v.oriznutoOstatni = 30;
             v.delka = 9;
         }),
         {mikrofon, ostatni, konec, kratka9}},
        {"the wizard's test recording never has problems",
         s([](Vstup& v) {
             // Outside a test recording these values would give mikrofon and ostatni; zkusebni
             // switches off both.
             v.zkusebni = true;
             v.micBezSignalu = true;
             v.zvukOstatni.reset();
         }),
         {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const Vstup& v = p.v;
        // Neighbouring arguments share a type, such as the two sounds or the two cut lengths, so a
        // swapped pair would still compile. Keep them in the order of the declaration.
        EXPECT_EQ(Uctenka::problemyPro(v.delka, v.dveStopy, v.navazana, v.zvukJa, v.zvukOstatni,
                                       v.slov, v.micBezSignalu, v.oriznutoJa, v.oriznutoOstatni,
                                       v.zkusebni, v.neprepsaneStopy),
                  p.problemy);
    }
}

TEST(Uctenka, SummaryAndNotification) {
    Uctenka u;
    u.delka = 2520;
    u.zvukJa = 900;
    u.zvukOstatni = 1200;
    u.slov = 5000;
    u.projekt = QStringLiteral("Nezařazeno");
    EXPECT_EQ(u.souhrn(), QStringLiteral("42 min, zvuk mají obě stopy. Uloženo do projektu "
                                         "Nezařazeno."));
    EXPECT_EQ(u.oznameni(QStringLiteral("Porada")),
              (Uctenka::Oznameni{QStringLiteral("Přepis hotový"),
                                 QStringLiteral("Porada, 42 min, projekt Nezařazeno"), false}));

    Uctenka s = u;
    // 2050 s is 34 min 10 s and 2790 s is 46 min 30 s. The 740 s between them are 12.3 minutes,
    // shown as 12. The 900 s left unprocessed are shown as 15 minutes.
    s.tichoOstatniOd = 2050;
    s.tichoOstatniDo = 2790;
    s.nezpracovano = 900;
    EXPECT_EQ(s.souhrn(), QStringLiteral("42 min, zvuk mají obě stopy. Uloženo do projektu "
                                         "Nezařazeno. Ostatní 12 min mlčeli (00:34:10 až "
                                         "00:46:30). Konec nahrávky (15 min) se nepřepisoval, "
                                         "zvuk zůstal celý."));
    // Half a second is too little to mention, so the whole sentence disappears.
    s.nezpracovano = 0.5;
    EXPECT_FALSE(s.souhrn().contains(QStringLiteral("Konec nahrávky")));

    Uctenka p = u;
    // Only the first problem reaches the notification, after the title, and the last member of
    // Oznameni turns true. The project and the length are left out.
    p.problemy = {ostatni, konec};
    EXPECT_EQ(p.oznameni(QStringLiteral("Porada")),
              (Uctenka::Oznameni{QStringLiteral("Přepis je hotový, ale nahrávka má problém"),
                                 QStringLiteral("Porada: ") + ostatni, true}));

    // A track with 0.5 s counts as quiet and one with 3 s as having sound. If one track is
    // unmeasured, nothing is said about either, unless osobni gives the summary its own sentence.
    const struct {
        const char* nazev;
        std::optional<double> ja;
        std::optional<double> ostatni;
        bool osobni;
        QString souhrn;
    } stopy[] = {
        {"only the other side", 0.5, 3, false, "1 min, zvuk jen ve stopě Ostatní."},
        {"only the microphone", 3, 0.5, false, "1 min, zvuk jen ve stopě Já."},
        {"both quiet", 0, 0, false, "1 min, obě stopy jsou tiché."},
        {"one track unmeasured", 3, std::nullopt, false, "1 min."},
        {"in person", 30, std::nullopt, true, "1 min, osobní schůzka bez zvuku z\u00A0počítače."},
    };
    for (const auto& r : stopy) {
        SCOPED_TRACE(r.nazev);
        Uctenka x;
        x.delka = 60;
        x.zvukJa = r.ja;
        x.zvukOstatni = r.ostatni;
        x.osobni = r.osobni;
        x.projekt = QStringLiteral("P");
        // The row's final full stop is cut off and put back with the project sentence, so the rows
        // need not repeat that sentence.
        EXPECT_EQ(x.souhrn(), r.souhrn.chopped(1) + QStringLiteral(". Uloženo do projektu P."));
    }
}

TEST(Uctenka, InPersonExample) {
    // The sound fields are left untouched: the sentence for a meeting in person does not depend on
    // them.
    Uctenka u;
    u.delka = 600;
    u.osobni = true;
    u.projekt = QStringLiteral("Nezařazeno");
    EXPECT_EQ(u.souhrn(),
              QStringLiteral("10 min, osobní schůzka bez zvuku z\u00A0počítače. Uloženo do "
                             "projektu Nezařazeno."));
}

}  // namespace
}  // namespace kvelo
