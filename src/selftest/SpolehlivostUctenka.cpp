/*
 * Checks the receipt of a processed recording in memory, from the rules that find problems to the
 * texts shown to the user. A table of synthetic recordings goes through Uctenka::problemyPro, and
 * each result must be empty or hold one expected problem. Then one sample receipt is changed step
 * by step, and its summary and notice are compared after each change. The fully filled receipt
 * finally travels through a recording's JSON and back, so the order of those steps matters.
 */
#include "core/Samotest.h"
#include "selftest/SpolehlivostSekce.h"
#include "store/Seance.h"
#include "store/Uctenka.h"

#include <QTimeZone>

#include <optional>

namespace kvelo {

namespace {

using SamotestHodnota::seznam;
using Sekund = std::optional<double>;

// One synthetic recording for the problem rules and what it must raise: no
// problem (an empty `obsahuje`), or exactly one that contains every text.
struct Pripad {
    // Seconds, as are the sound and trimmed values below: 2520 is a meeting of 42 minutes.
    double delka;
    bool dveStopy;
    bool navazana;
    // Seconds of sound in the track. Empty stands for a track that is missing, which is a
    // different case from a track with 0 seconds.
    Sekund zvukJa;
    Sekund zvukOstatni;
    qint64 slov;
    // Tells a dead microphone from a quiet person: 0 s with this flag must raise a problem, 0.2 s
    // without it must not.
    bool bezSignalu;
    // Seconds of sound in the part that was trimmed off, kept per track because the tracks count
    // differently. After a meeting, 200 s on the user's own track is just talk in the room, but
    // 240 s from the others means the meeting went on.
    double oriznutoJa;
    double oriznutoOstatni;
    bool zkusebni;
    QStringList obsahuje;
    // Label of the check. All but the first end in a colon and a space, because the problems found
    // are appended to them.
    QString text;
};

// Exactly one problem is required, so a case also fails when the right problem comes with a
// second, unwanted one.
bool sedi(const QStringList& problemy, const QStringList& obsahuje) {
    if (obsahuje.isEmpty()) {
        return problemy.isEmpty();
    }
    if (problemy.size() != 1) {
        return false;
    }
    for (const QString& t : obsahuje) {
        if (!problemy.first().contains(t)) {
            return false;
        }
    }
    return true;
}

// Many rows differ from a neighbour in a single respect, which pins down the rule. Without sound
// from the others, a 42-minute recording is a problem when `navazana` is true and none when it is
// false. In the same way 9 seconds is too short for a meeting but fine for a manual recording.
// When adding a rule, add both sides of it.
void problemy(Kontroly& k) {
    const std::nullopt_t bez = std::nullopt;
    const QString ostatni = QStringLiteral("Ostatní účastníci");
    const QString cele = QStringLiteral("Přepsat celou nahrávku");
    // clang-format off
    const Pripad pripady[] = {
        {2520, true, true, 900, 1400, 5000, false, 0, 0, false, {},
         QStringLiteral("účtenka: schůzka v pořádku nemá problém")},
        {2520, true, true, 900, 0.3, 800, false, 0, 0, false, {ostatni},
         QStringLiteral("účtenka: tichá stopa Ostatní u schůzky: ")},
        {2520, true, true, 900, bez, 800, false, 0, 0, false, {ostatni},
         QStringLiteral("účtenka: chybějící stopa Ostatní u schůzky: ")},
        {2520, true, false, 900, bez, 800, false, 0, 0, false, {},
         QStringLiteral("účtenka: osobní schůzka bez zvuku počítače není problém: ")},
        {2520, true, true, 0, 1400, 800, true, 0, 0, false, {QStringLiteral("Mikrofon")},
         QStringLiteral("účtenka: mikrofon bez signálu: ")},
        {3600, true, true, 0.2, 3000, 6000, false, 0, 0, false, {},
         QStringLiteral("účtenka: mlčící posluchač není vadný mikrofon: ")},
        {9, true, true, 8, 5, 12, false, 0, 0, false, {QStringLiteral("9 s"), QStringLiteral("ručně")},
         QStringLiteral("účtenka: krátká schůzka: ")},
        {9, true, false, 8, bez, 12, false, 0, 0, false, {},
         QStringLiteral("účtenka: krátká ruční nahrávka není problém: ")},
        {8, true, true, 0, 0, 0, true, 0, 0, true, {},
         QStringLiteral("účtenka: zkušební nahrávka průvodce nic nehlásí: ")},
        {960, true, true, 30, 900, 2000, false, 200, 5, false, {},
         QStringLiteral("účtenka: řeč v místnosti po konci schůzky není problém: ")},
        {960, true, true, 30, 900, 2000, false, 0, 240, false, {cele},
         QStringLiteral("účtenka: oříznutá schůzka, která pokračovala: ")},
        {300, true, false, 200, bez, 500, false, 400, 0, false, {cele},
         QStringLiteral("účtenka: oříznutá ruční nahrávka s řečí v konci: ")},
        {300, false, false, bez, bez, 0, false, 0, 0, false, {QStringLiteral("žádná řeč")},
         QStringLiteral("účtenka: import bez řeči: ")},
        {300, false, false, bez, bez, 40, false, 0, 0, false, {},
         QStringLiteral("účtenka: import v pořádku: ")},
    };
    // clang-format on
    bool prvni = true;
    for (const Pripad& p : pripady) {
        const QStringList vysledek =
            Uctenka::problemyPro(p.delka, p.dveStopy, p.navazana, p.zvukJa, p.zvukOstatni, p.slov,
                                 p.bezSignalu, p.oriznutoJa, p.oriznutoOstatni, p.zkusebni);
        // The first case names no list: its text is whole.
        k.over(sedi(vysledek, p.obsahuje),
               [&] { return prvni ? p.text : p.text + seznam(vysledek); });
        // Cleared only after the check, so that the first case is the one whose label stays
        // without a list.
        prvni = false;
    }
}

QString popis(const Uctenka::Oznameni& o) {
    return QStringLiteral("(titulek: \"") + o.titulek + QStringLiteral("\", text: \"") + o.text +
           QStringLiteral("\", hlasite: ") +
           (o.hlasite ? QStringLiteral("true") : QStringLiteral("false")) + u')';
}

void textyAZaznam(Kontroly& k) {
    // An ordinary meeting: 2520 s gives the 42 min in both texts, and both tracks have sound. The
    // empty values stand for things that did not happen, and the summary must not mention them.
    const Uctenka a{2520,         900,  1400,         std::nullopt,
                    std::nullopt, 5000, std::nullopt, QStringLiteral("MODRÁ PLACHTA"),
                    false,        {}};
    k.over(a.souhrn() ==
               QStringLiteral("42 min, zvuk mají obě stopy. Uloženo do projektu MODRÁ PLACHTA."),
           [&] { return QStringLiteral("účtenka: souhrn „") + a.souhrn() + QStringLiteral("“"); });
    const Uctenka::Oznameni bezProblemu = a.oznameni(QStringLiteral("Porada"));
    k.over(bezProblemu == Uctenka::Oznameni{QStringLiteral("Přepis hotový"),
                                            QStringLiteral("Porada, 42 min, projekt MODRÁ PLACHTA"),
                                            false},
           [&] { return QStringLiteral("účtenka: oznámení bez problému ") + popis(bezProblemu); });

    // The copy leaves `a` untouched and adds the two optional remarks. 900 s is the 15 min left
    // out. The silence runs from 2050 s (00:34:10) to 2790 s (00:46:30), which is 740 s or 12 min
    // 20 s and is shown as 12 min.
    Uctenka b = a;
    b.nezpracovano = 900;
    b.tichoOstatniOd = 2050;
    b.tichoOstatniDo = 2790;
    k.over(b.souhrn().contains(QStringLiteral("Konec nahrávky (15 min) se nepřepisoval")) &&
               b.souhrn().contains(QStringLiteral("Ostatní 12 min mlčeli (00:34:10 až 00:46:30)")),
           [&] {
               return QStringLiteral("účtenka: ořez a dlouhé ticho v souhrnu „") + b.souhrn() +
                      QStringLiteral("“");
           });
    // A single problem must turn the notice loud and replace the length and project in its text,
    // leaving the recording's name in front.
    b.problemy = {QStringLiteral("Ostatní účastníci nejsou v nahrávce slyšet.")};
    const Uctenka::Oznameni sProblemem = b.oznameni(QStringLiteral("Porada"));
    k.over(sProblemem.hlasite && sProblemem.titulek.contains(QStringLiteral("problém")) &&
               sProblemem.text ==
                   QStringLiteral("Porada: Ostatní účastníci nejsou v nahrávce slyšet."),
           [&] { return QStringLiteral("účtenka: oznámení s problémem ") + popis(sProblemem); });

    // An in-person meeting has no track of the others at all, and the summary must say so without
    // making it sound like a fault.
    const Uctenka c{600,          400, std::nullopt, std::nullopt,
                    std::nullopt, 900, std::nullopt, QStringLiteral("Nezařazeno"),
                    true,         {}};
    k.over(c.souhrn() == QStringLiteral("10 min, osobní schůzka bez zvuku z\u00A0počítače. Uloženo "
                                        "do projektu Nezařazeno."),
           [&] {
               return QStringLiteral("účtenka: osobní schůzka „") + c.souhrn() +
                      QStringLiteral("“");
           });

    Seance s;
    s.id = QStringLiteral("20200101-000000");
    s.zacatek = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    s.zdroj = QStringLiteral("mac");
    s.stav = StavSeance::nahrava;
    // `b` is used because by now it carries a trimmed end, a silence and a problem, so more fields
    // are put to the test than with `a`.
    s.uctenka = b;
    s.zpracovatDo = 1620;
    const std::optional<Seance> zpet = Seance::zBajtu(s.json());
    if (!zpet) {
        k.pridej(QStringLiteral("účtenka: seance s účtenkou nejde uložit a načíst"));
    } else {
        // Compares the whole receipt, so a field that is lost or altered on the way through JSON
        // shows up here.
        k.over(zpet->uctenka == b && zpet->zpracovatDo == 1620,
               QStringLiteral("účtenka: meta.json ji má zachovat"));
    }
    // A record with neither a receipt nor a processing limit still has to load, and both must come
    // back empty, not as zeros or defaults.
    const std::optional<Seance> stara = Seance::zBajtu(
        R"({"id":"20200101-000000","zacatek":"1970-01-01T00:00:00Z","zdroj":"mac","segmenty":[],"stav":"hotovo"})");
    if (!stara) {
        k.pridej(QStringLiteral("účtenka: starší meta.json bez nových polí se musí načíst"));
    } else {
        k.over(!stara->uctenka && !stara->zpracovatDo,
               QStringLiteral("účtenka: starší meta.json bez účtenky"));
    }
}

}  // namespace

void samotestUctenky(Kontroly& k) {
    problemy(k);
    textyAZaznam(k);
}

}  // namespace kvelo
