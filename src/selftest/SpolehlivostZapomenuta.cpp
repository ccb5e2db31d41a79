/*
 * Plays made-up sound histories against the guard that asks about a forgotten recording and stops
 * it, and checks the sound window and the question's data. Time is simulated: beh steps a fresh
 * guard in tenths of a second and collects its actions, and scenare compares their order and times
 * with the expected ones. jednotlive drives guards by hand where a case needs another start time,
 * a jump in time or calls between steps. The three groups share no guard or window, so their order
 * is free.
 */
#include "core/Samotest.h"
#include "recorder/DotazNahravani.h"
#include "recorder/OknoZvuku.h"
#include "recorder/PojistkaZapomenute.h"
#include "selftest/SpolehlivostSekce.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kvelo {

namespace {

using P = PojistkaZapomenute;
using SamotestHodnota::cislo;

QString popis(const P::Akce& akce) {
    if (const auto* z = std::get_if<P::Zeptat>(&akce)) {
        return z->duvod == P::Duvod::ticho ? QStringLiteral("zeptat(.ticho)")
                                           : QStringLiteral("zeptat(.delka)");
    }
    if (const auto* z = std::get_if<P::Zastavit>(&akce)) {
        return QStringLiteral("zastavit(zpracovatDo: ") +
               (z->zpracovatDo ? cislo(*z->zpracovatDo) : QStringLiteral("nil")) + u')';
    }
    if (std::holds_alternative<P::ZrusitDotaz>(akce)) {
        return QStringLiteral("zrusitDotaz");
    }
    if (std::holds_alternative<P::Pripomenout>(akce)) {
        return QStringLiteral("pripomenout");
    }
    return QStringLiteral("nic");
}

struct Udalost {
    double cas;
    P::Akce akce;
};
using Udalosti = QList<Udalost>;

QString popis(const Udalosti& udalosti) {
    QStringList casti;
    for (const Udalost& u : udalosti) {
        casti.append(u'(' + cislo(u.cas) + QStringLiteral(", ") + popis(u.akce) + u')');
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

using Krok = std::function<P::Akce(P&, double)>;

// The lambda keeps its own copy of jeTicho, so the temporary lambda a caller passes in may be gone
// by the time beh runs the step.
Krok ticho(const std::function<bool(double)>& jeTicho) {
    return [jeTicho](P& p, double t) { return p.krok(t, jeTicho(t)); };
}

// Steps a guard started at 0 up to konec inclusive and returns the actions other than nic. A stop
// ends the run, so it can only be the last event. The answers are sorted because the loop looks
// only at the first one.
Udalosti beh(const Krok& krok, double konec, QList<double> odpovedi = {}) {
    P pojistka(0);
    std::sort(odpovedi.begin(), odpovedi.end());
    Udalosti udalosti;
    for (int k = 0;; ++k) {
        // Dividing an integer counter keeps rounding errors from adding up: step 6500 is exactly
        // 650, the time at which an answer may be due.
        const double t = k / 10.0;
        if (t > konec) {
            break;
        }
        // The answer goes in before the step of the same time, so that step already counts with
        // it. One answer is taken per step.
        if (!odpovedi.isEmpty() && odpovedi.first() <= t) {
            pojistka.potvrzeno(t);
            odpovedi.removeFirst();
        }
        const P::Akce akce = krok(pojistka, t);
        if (std::holds_alternative<P::Nic>(akce)) {
            continue;
        }
        udalosti.append({t, akce});
        if (std::holds_alternative<P::Zastavit>(akce)) {
            break;
        }
    }
    return udalosti;
}

bool kolem(const Udalost& u, double cas, double tolerance = 0.2) {
    return std::abs(u.cas - cas) <= tolerance;
}
bool jeDotaz(const Udalost& u, P::Duvod duvod) {
    return u.akce == P::Akce{P::Zeptat{duvod}};
}
// Gives nullopt both for another action and for a stop without a bound, so a caller that needs a
// stop asks jeZastaveni as well.
std::optional<double> zpracovatDo(const Udalost& u) {
    const auto* z = std::get_if<P::Zastavit>(&u.akce);
    return z ? z->zpracovatDo : std::nullopt;
}
bool jeZastaveni(const Udalost& u) {
    return std::holds_alternative<P::Zastavit>(u.akce);
}
bool zpracovatMezi(const Udalost& u, double od, double doKonce) {
    const auto z = zpracovatDo(u);
    return jeZastaveni(u) && z && *z >= od && *z <= doKonce;
}

void oknoZvuku(Kontroly& k) {
    OknoZvuku okno;
    // Samples 100 to 104 are the only sound: five tenths of a second, 0.5 s within the minute.
    for (int i = 0; i <= 599; ++i) {
        okno.pridej(i / 10.0, i >= 100 && i <= 104);
    }
    k.over(!okno.maObsah() && std::abs(okno.sekundZvuku() - 0.5) <= 0.01, [&] {
        return QStringLiteral("okno zvuku: klapnutí 0,5 s není obsah (") +
               cislo(okno.sekundZvuku()) + u')';
    });
    for (int i = 600; i <= 999; ++i) {
        okno.pridej(i / 10.0, i % 100 < 10);
    }
    k.over(okno.maObsah(), [&] {
        return QStringLiteral("okno zvuku: čtyři sekundové fráze za 40 s jsou obsah (") +
               cislo(okno.sekundZvuku()) + u')';
    });
    for (int i = 1000; i <= 1699; ++i) {
        okno.pridej(i / 10.0, false);
    }
    k.over(!okno.maObsah() && okno.sekundZvuku() < 0.01, [&] {
        return QStringLiteral("okno zvuku: po minutě ticha je prázdné (") +
               cislo(okno.sekundZvuku()) + u')';
    });
    // The previous sample was at 169.9, so counting the whole gap as sound would add over 4800 s.
    okno.pridej(5000, true);
    k.over(okno.sekundZvuku() <= 1.0,
           QStringLiteral("okno zvuku: skok v čase nesmí přičíst víc než sekundu"));
}

void scenare(Kontroly& k) {
    const auto vzdy = ticho([](double) { return true; });
    const auto nikdy = ticho([](double) { return false; });
    const auto over = [&k](const Udalosti& u, bool plati, const QString& text) {
        k.over(plati, [&] { return text + popis(u); });
    };

    Udalosti u = beh(vzdy, 2000);
    over(u, u.size() == 2 && jeDotaz(u[0], P::Duvod::ticho) && kolem(u[0], 600),
         QStringLiteral("zapomenutá: dotaz po 10 min ticha, přišlo "));
    over(u,
         !u.isEmpty() && u.last().akce == P::Akce{P::Zastavit{P::rezerva}} && kolem(u.last(), 900),
         QStringLiteral("zapomenutá: zastavení po 5 min bez odpovědi, přišlo "));

    // Sound until 1200 s, then silence: the question is due ten minutes later with up to a minute
    // of slack. The bound must lie between 1205 and 1265, after the sound ended and long before
    // the stop.
    u = beh(ticho([](double t) { return t >= 1200; }), 3000);
    over(u,
         u.size() == 2 && u[0].cas > 1800 && u[0].cas < 1861 &&
             std::abs(u[1].cas - u[0].cas - 300) <= 0.2 && zpracovatMezi(u[1], 1205, 1265),
         QStringLiteral("zapomenutá: řeč a pak ticho, přišlo "));

    u = beh(ticho([](double t) { return !(t >= 300 && t < 300.5); }), 700);
    over(u, !u.isEmpty() && jeDotaz(u[0], P::Duvod::ticho) && kolem(u[0], 600),
         QStringLiteral("zapomenutá: krátké klapnutí nesmí ticho přerušit, přišlo "));
    // Two seconds of sound restart the count at 302, so a question is not due before about 902,
    // past the end of the run at 700.
    u = beh(ticho([](double t) { return !(t >= 300 && t < 302); }), 700);
    over(u, u.isEmpty(),
         QStringLiteral("zapomenutá: dvě sekundy zvuku mají ticho přerušit, přišlo "));
    u = beh(ticho([](double t) { return std::fmod(t, 2) >= 1; }), 3000);
    over(u, u.isEmpty(),
         QStringLiteral("zapomenutá: řeč po sekundových frázích nesmí být ticho, přišlo "));
    u = beh(ticho([](double t) { return std::fmod(t, 2.9) >= 0.9; }), 3000);
    over(u, u.isEmpty(),
         QStringLiteral(
             "zapomenutá: krátké fráze s dvousekundovými pauzami nesmí být ticho, přišlo "));
    u = beh([](P& p, double t) { return p.krok(t, 0.1F, 0.0F, true); }, 3000);
    over(u, u.isEmpty(), QStringLiteral("zapomenutá: řeč na −45 dBFS nesmí být ticho, přišlo "));

    // The question stands from 600. Sound begins at 700 and is to cancel it near 702, not on the
    // first loud step.
    u = beh(ticho([](double t) { return !(t >= 700 && t < 715); }), 1500);
    over(u,
         u.size() >= 2 && jeDotaz(u[0], P::Duvod::ticho) &&
             u[1].akce == P::Akce{P::ZrusitDotaz{}} && kolem(u[1], 702, 0.3),
         QStringLiteral("zapomenutá: zvuk během dotazu má dotaz zrušit, přišlo "));
    // The old deadline of 900 must be gone. Silence starts again at 715, so a new question is due
    // near 1315 and no stop may come before 1300.
    over(u,
         std::none_of(u.begin(), u.end(),
                      [](const Udalost& x) { return jeZastaveni(x) && x.cas < 1300; }),
         QStringLiteral("zapomenutá: po zrušeném dotazu se nesmí hned zastavit, přišlo "));

    // The answer at 650 brings 1800 s of calm, so the second question falls at 2450. The run ends
    // at 2700, before that question's own deadline of 2750, hence two events and no stop.
    u = beh(vzdy, 2700, {650});
    over(u,
         u.size() == 2 && jeDotaz(u[0], P::Duvod::ticho) && jeDotaz(u[1], P::Duvod::ticho) &&
             kolem(u[1], 650 + P::klidPoOdpovedi, 0.3),
         QStringLiteral("zapomenutá: po odpovědi má být půl hodiny klid, přišlo "));
    // The second question comes at 631 + 1800 = 2431 and the stop 300 s later, at 2731. Silence
    // has lasted since 0, yet the bound may not lie before the answer.
    u = beh(vzdy, 4000, {631});
    over(u, u.size() == 3 && kolem(u[2], 2731, 0.3) && zpracovatMezi(u[2], 631, 640),
         QStringLiteral("zapomenutá: po „Nahrávat dál“ se nesmí oříznout před odpověď, přišlo "));

    // Sound without silence gets the question about length, and the stop after it carries no
    // bound, since there is no silent end to leave out.
    u = beh(nikdy, 12000);
    over(u,
         u.size() == 2 && jeDotaz(u[0], P::Duvod::delka) && kolem(u[0], P::limitDelky) &&
             jeZastaveni(u[1]) && !zpracovatDo(u[1]) &&
             kolem(u[1], P::limitDelky + P::limitOdpovedi),
         QStringLiteral("zapomenutá: 3 h stálého šumu, přišlo "));
    // The level switches between 0.45 and 0.08 every two seconds, unlike steady noise. The
    // unanswered question then leads to a reminder at 11100 instead of a stop, and the question
    // returns later.
    u = beh(
        [](P& p, double t) { return p.krok(t, std::fmod(t, 4) < 2 ? 0.45F : 0.08F, 0.0F, true); },
        14900);
    over(u,
         u.size() == 3 && jeDotaz(u[0], P::Duvod::delka) &&
             u[1].akce == P::Akce{P::Pripomenout{}} && kolem(u[1], 11100) &&
             jeDotaz(u[2], P::Duvod::delka) &&
             kolem(u[2], P::limitDelky + P::limitOdpovedi + P::dalsiDotazNaDelku),
         QStringLiteral("zapomenutá: živá nahrávka se po 3 h nesmí zastavit, přišlo "));
    u = beh(nikdy, 14500, {10850});
    over(u,
         u.size() == 2 && jeDotaz(u[1], P::Duvod::delka) &&
             kolem(u[1], 10850 + P::dalsiDotazNaDelku, 0.3),
         QStringLiteral("zapomenutá: po odpovědi na délku další dotaz za hodinu, přišlo "));
}

// Every action other than nic of the steps, as a text.
QString akce(const QList<P::Akce>& seznam) {
    QStringList casti;
    for (const P::Akce& a : seznam) {
        casti.append(popis(a));
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

void jednotlive(Kontroly& k) {
    const P::Akce nic = P::Nic{};
    const P::Akce naDelku = P::Zeptat{P::Duvod::delka};
    {
        // The guard is switched on at 14400 s, already past three hours. It may not ask at once
        // but an hour later, at 14400 + 3600 = 18000. The locals fix the order of the first two
        // steps.
        P p(14400);
        const bool a = p.krok(14400.1, false) == nic;
        const bool b = p.krok(17999, false) == nic;
        k.over(a && b && p.krok(18000, false) == naDelku,
               QStringLiteral("zapomenutá: pojistka zapnutá uprostřed dlouhé nahrávky"));
    }
    {
        P p(0);
        k.over(p.krok(P::limitDelky, false) == naDelku,
               QStringLiteral("zapomenutá: pojistka od začátku se ptá po 3 h"));
    }
    {
        P p(0);
        QList<P::Akce> prislo;
        for (int t = 0; t <= 12000; ++t) {
            const P::Akce a = p.krok(t, 0.5F, 0.3F, false);
            if (a != nic) {
                prislo.append(a);
            }
        }
        k.over(prislo.isEmpty(), [&] {
            return QStringLiteral("zapomenutá: schůzka z detekce se na délku neptá, přišlo ") +
                   akce(prislo);
        });
    }
    {
        P p(0);
        std::optional<double> dotaz;
        for (int i = 0; i <= 7000 && !dotaz; ++i) {
            if (p.krok(i / 10.0, true) == P::Akce{P::Zeptat{P::Duvod::ticho}}) {
                dotaz = i / 10.0;
            }
        }
        // zije changes the guard: at 610 it cancels the question and returns true, at 611 nothing
        // is left to cancel and it returns false. The state is therefore read into locals before
        // and after the first call.
        const bool ptalSe = p.ptaSe();
        const bool zije = p.zije(610);
        const bool zrusen = !p.ptaSe();
        k.over(dotaz && std::abs(*dotaz - 600) <= 0.2 && ptalSe && zije && zrusen && !p.zije(611),
               QStringLiteral("zapomenutá: držený mikrofon schůzky ruší dotaz na ticho"));
        QList<P::Akce> prislo;
        // Silence goes on from 611 to 1200, less than 600 s after the call at 610. A count kept
        // from the start would ask at once.
        for (int i = 6110; i <= 12000; ++i) {
            const P::Akce a = p.krok(i / 10.0, true);
            if (a != nic) {
                prislo.append(a);
            }
        }
        k.over(prislo.isEmpty(), [&] {
            return QStringLiteral(
                       "zapomenutá: po drženém mikrofonu se ticho počítá znovu od nuly, přišlo ") +
                   akce(prislo);
        });
    }
    {
        P p(0);
        p.krok(0, false);
        // Silence begins at 10.1 s and the steps pause at 300. The next one comes 3600 s later, so
        // by the clock the silence is far over ten minutes, though only about 290 s were stepped
        // through.
        for (int i = 1; i <= 3000; ++i) {
            p.krok(i / 10.0, i >= 101);
        }
        const bool a = p.krok(3900, true) == nic;
        k.over(a && p.krok(3900.1, true) == nic,
               QStringLiteral("zapomenutá: probuzení po hodině nesmí hned vyvolat dotaz"));
    }
    k.over(P::jeTicho(0, 0) && P::jeTicho(0.03F, 0.01F) && !P::jeTicho(0.1F, 0) &&
               !P::jeTicho(0, 0.2F),
           QStringLiteral("zapomenutá: práh ticha"));
    const QDateTime ted = QDateTime::fromSecsSinceEpoch(1000, QTimeZone::utc());
    const DotazNahravani d = DotazNahravani::poradNahravas(P::Duvod::ticho, ted);
    k.over(d.titulek == QStringLiteral("Pořád nahráváš?") && d.vyprsi == ted.addSecs(300) &&
               d.druh == DotazNahravani::Druh::poradNahravas,
           QStringLiteral("zapomenutá: text dotazu"));
}

}  // namespace

void samotestZapomenute(Kontroly& k) {
    oknoZvuku(k);
    scenare(k);
    jednotlive(k);
}

}  // namespace kvelo
