/*
 * Checks how a finished run's measurements turn into an Uctenka and how that is put into one log
 * line. The middle test starts every case from one good linked recording and lets a small function
 * change both the inputs and the expected result, so a case shows only what differs. Its loop then
 * builds a Seance from the case, calls zpVyplnUctenku and compares field by field. The other two
 * tests call zpPocetSlov and zpRadekUctenky directly. Nothing is shared between tests except the
 * constant start time and the two builders.
 */
#include "processing/ZpUctenka.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

const QDateTime zacatek(QDate(2026, 11, 18), QTime(13, 0), Qt::UTC);

// Derives the total from the pieces, so a case can't state a sum that disagrees with them: {0,
// 2050} and {2790, 3000} give 2050 + 210 = 2260 s. An empty list gives 0 s, which is still a
// measurement and not the same as a missing track.
MereniStopy::Vysledek mereni(QList<MereniStopy::Usek> useky, int spicka = 9000) {
    MereniStopy::Vysledek v;
    v.useky = useky;
    for (const auto& u : useky) {
        v.sekundSeZvukem += u.konec - u.od;
    }
    v.spicka = spicka;
    v.vzorku = 16000;
    return v;
}

// One paragraph is enough for counting; its times are 0 because the count depends on the text
// alone.
QList<Odstavec> text(const QString& t) {
    return {{0, 0, QStringLiteral("Já"), t}};
}

TEST(ZpUctenka, WordsAreCountedBetweenSpacesAndLineBreaks) {
    const struct {
        QString text;
        qint64 slov;
    } pripady[] = {
        {"", 0},
        {"jedno", 1},
        {"  dvě   slova ", 2},
        {"a\nb\r\nc\rd", 4},
        {QStringLiteral("a\u2028b\u2029c\u0085d\u000Be\u000Cf"), 6},
        {"tab\tnení\u00A0oddělovač", 1},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(zpPocetSlov(text(p.text)), p.slov);
    }
    // Paragraphs are counted apart and added up, 2 + 1, and the speaker's label isn't counted.
    EXPECT_EQ(zpPocetSlov({{0, 0, "Já", "a b"}, {1, 5, "Ostatní", "c"}}), 3);
}

TEST(ZpUctenka, FilledFromTheRunsMeasurements) {
    // Inputs and expected values sit side by side. The first members describe the Seance the loop
    // builds, p holds what the run measured, and cekana is compared with the result.
    struct Pripad {
        const char* nazev;
        double sekund = 3000;  // length of the recording
        std::optional<double> zpracovatDo;
        QString zdroj = "mac";
        bool navazana = true;
        bool zkusebni = false;
        ZpPodkladyUctenky p;
        Uctenka cekana;
    };
    // Sets up the good recording with its matching expectation, then applies the change. A change
    // that alters an input must therefore also correct each expected field that follows from it,
    // or the case fails on the defaults.
    const auto pripad = [](const char* nazev, auto zmena) {
        Pripad p;
        p.nazev = nazev;
        p.p.mic = mereni({{0, 900}});
        p.p.system = mereni({{0, 2050}, {2790, 3000}});
        p.p.odstavce = text("dobrý den všem");
        p.p.projekt = "Porady";
        p.cekana.delka = 3000;
        p.cekana.zvukJa = 900;
        p.cekana.zvukOstatni = 2260;
        // The gap between the two system pieces, 2790 - 2050 = 740 s, long enough to be reported.
        p.cekana.tichoOstatniOd = 2050;
        p.cekana.tichoOstatniDo = 2790;
        p.cekana.slov = 3;
        p.cekana.projekt = "Porady";
        zmena(p);
        return p;
    };
    const Pripad pripady[] = {
        pripad("a linked meeting with a long silence of the others", [](Pripad&) {}),
        pripad("a silence of 599.9 s is not written",
               [](Pripad& p) {
                   // Moving the second piece to 2649.9 shrinks the gap to 599.9 s, while the sound
                   // grows to 2050 + 350.1 = 2400.1 s. With the 740 s of the base case this
                   // brackets the limit from both sides.
                   p.p.system = mereni({{0, 2050}, {2649.9, 3000}});
                   p.cekana.zvukOstatni = 2400.1;
                   p.cekana.tichoOstatniOd.reset();
                   p.cekana.tichoOstatniDo.reset();
               }),
        pripad("not linked: no silence is looked for",
               [](Pripad& p) {
                   // The measurements stay as they were, so the 740 s gap still exists; only the
                   // missing link to an application keeps it out of the result.
                   p.navazana = false;
                   p.cekana.tichoOstatniOd.reset();
                   p.cekana.tichoOstatniDo.reset();
               }),
        pripad("the others under a second: no silence, the other-side problem",
               [](Pripad& p) {
                   // A track with merely half a second of sound is reported as a problem. The long
                   // stretches around that piece must not show up as a silence as well.
                   p.p.system = mereni({{10, 10.5}});
                   p.cekana.zvukOstatni = 0.5;
                   p.cekana.tichoOstatniOd.reset();
                   p.cekana.tichoOstatniDo.reset();
                   p.cekana.problemy = {QStringLiteral(
                       "Ostatní účastníci nejsou v\u00A0nahrávce slyšet. Zkontroluj výstup v\u00A0"
                       "Nastavení systému\u00A0›\u00A0Zvuk.")};
               }),
        pripad("no microphone piece: absent and without signal",
               [](Pripad& p) {
                   // A missing track leaves zvukJa unset instead of 0, and for a two-track
                   // recording it also raises the microphone problem.
                   p.p.mic.reset();
                   p.cekana.zvukJa.reset();
                   p.cekana.problemy = {
                       QStringLiteral("Mikrofon nedodal žádný zvuk, tvůj hlas v\u00A0přepisu "
                                      "chybí. Zkontroluj vstup "
                                      "v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.")};
               }),
        pripad("an import is no two-track recording",
               [](Pripad& p) {
                   // Both tracks are missing here, yet problemy stays empty: the source decides
                   // whether a missing track is a problem at all.
                   p.zdroj = "import";
                   p.navazana = false;
                   p.p.mic.reset();
                   p.p.system.reset();
                   p.cekana.zvukJa.reset();
                   p.cekana.zvukOstatni.reset();
                   p.cekana.tichoOstatniOd.reset();
                   p.cekana.tichoOstatniDo.reset();
               }),
        pripad("a processing limit: the untranscribed end and the sound past it",
               [](Pripad& p) {
                   // The length becomes the limit, and the rest, 3000 - 2100 = 900 s, is
                   // nezpracovano. The 210 s cut from the others match their second piece, 2790 to
                   // 3000, and that sound past the limit is what raises the problem. The expected
                   // silence keeps its end at 2790, beyond the limit.
                   p.zpracovatDo = 2100;
                   p.p.oriznutoOstatni = 210;
                   p.cekana.delka = 2100;
                   p.cekana.nezpracovano = 900;
                   p.cekana.problemy = {
                       QStringLiteral("Konec nahrávky se nepřepsal, i\u00A0když v\u00A0něm je "
                                      "zvuk. V\u00A0knihovně u\u00A0přepisu zvol „Další akce“ "
                                      "a\u00A0„Přepsat celou nahrávku“.")};
               }),
        pripad("a limit past the end leaves no untranscribed end",
               [](Pripad& p) {
                   // The limit lies half a second before the recorded end of 3000 s. The length
                   // follows it exactly, but so small a remainder isn't reported as nezpracovano.
                   p.zpracovatDo = 2999.5;
                   p.cekana.delka = 2999.5;
               }),
        pripad("in person and without words; the wizard's recording has no problems",
               [](Pripad& p) {
                   p.zkusebni = true;
                   p.p.osobni = true;
                   p.p.odstavce = {};
                   // Measured but empty: zvukOstatni is present and 0, in contrast to the reset
                   // tracks above. For a test recording even this silent track raises no problem.
                   p.p.system = mereni({}, 0);
                   p.cekana.zvukOstatni = 0;
                   p.cekana.tichoOstatniOd.reset();
                   p.cekana.tichoOstatniDo.reset();
                   p.cekana.slov = 0;
                   p.cekana.osobni = true;
               }),
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Seance s;
        s.id = "20261118-140000";
        s.zacatek = zacatek;
        s.konec = zacatek.addMSecs(static_cast<qint64>(p.sekund * 1000));
        s.zdroj = p.zdroj;
        // The link is expressed through bundleID alone; without it the field stays unset.
        if (p.navazana) {
            s.bundleID = "us.zoom.xos";
        }
        s.zpracovatDo = p.zpracovatDo;
        if (p.zkusebni) {
            s.zkusebni = true;
        }
        const Uctenka u = zpVyplnUctenku(s, p.p);
        EXPECT_EQ(u.delka, p.cekana.delka);
        // Presence is compared before the values, so an unset optional is never dereferenced, and
        // a field set on one side only still fails. The sums need a tolerance, because 2050 +
        // (3000 - 2649.9) needn't equal 2400.1 exactly in doubles.
        EXPECT_EQ(u.zvukJa.has_value(), p.cekana.zvukJa.has_value());
        if (u.zvukJa && p.cekana.zvukJa) {
            EXPECT_NEAR(*u.zvukJa, *p.cekana.zvukJa, 1e-6);
        }
        EXPECT_EQ(u.zvukOstatni.has_value(), p.cekana.zvukOstatni.has_value());
        if (u.zvukOstatni && p.cekana.zvukOstatni) {
            EXPECT_NEAR(*u.zvukOstatni, *p.cekana.zvukOstatni, 1e-6);
        }
        EXPECT_EQ(u.tichoOstatniOd, p.cekana.tichoOstatniOd);
        EXPECT_EQ(u.tichoOstatniDo, p.cekana.tichoOstatniDo);
        EXPECT_EQ(u.slov, p.cekana.slov);
        EXPECT_EQ(u.nezpracovano, p.cekana.nezpracovano);
        EXPECT_EQ(u.projekt, p.cekana.projekt);
        EXPECT_EQ(u.osobni, p.cekana.osobni);
        EXPECT_EQ(u.problemy, p.cekana.problemy);
    }
}

TEST(ZpUctenka, TheLogLineNeverNamesTheProject) {
    Uctenka u;
    // 2520 s are 42 whole minutes in the line.
    u.delka = 2520;
    u.zvukJa = 900;
    u.zvukOstatni = 1200;
    u.projekt = QStringLiteral("Tajný projekt");
    EXPECT_EQ(zpRadekUctenky("20261118-140000", u),
              QStringLiteral("Účtenka 20261118-140000: 42 min, zvuk mají obě stopy. "
                             "[zařazeno do projektu]"));
    // This one name is told apart from real projects and changes the bracketed note; any problems
    // follow it, joined by " | ".
    u.projekt = QStringLiteral("Nezařazeno");
    u.problemy = {QStringLiteral("první"), QStringLiteral("druhý")};
    EXPECT_EQ(zpRadekUctenky("x", u),
              QStringLiteral("Účtenka x: 42 min, zvuk mají obě stopy. [nezařazeno] PROBLÉM: "
                             "první | druhý"));
}

}  // namespace
}  // namespace kvelo
