/*
 * Replays made-up timelines of sound use and WebRTC locks through the detection automaton and
 * checks when calls start and end. Each scenario gives two functions of time, one for the
 * processes and one for the lock holders; the local runner feeds both to a new automaton, and the
 * log is reduced to starts or ends and compared with a time window. The scenarios share no state,
 * so their order matters only for the order of the reports.
 */
#include "detection/DetekceSamotestScenar.h"

// How the WebRTC locks and playback start and hold calls: the start with
// and without a lock, muted participants in a browser and in a native
// application, the hard cap, and short gaps that must not end a call.
namespace kvelo::DetekceScenar {

namespace {

// A muted browser call: microphone and sound until 60 s, then only the
// helper's playback until `do_` (with `pauza` taking it away for a moment),
// nothing afterwards.
std::function<Procesy(double)> ztlumenyChrome(double do_, bool pauza = false) {
    // Captured by value, because the returned function outlives this call and its parameters.
    return [=](double t) {
        if (t <= 60) {
            return Procesy{chromeHovor};
        }
        // With samples every 1.5 s the pause removes exactly two of them, 100.5 and 102; the one
        // at 103.5 has playback again.
        if (t <= do_ && !(pauza && t > 100 && t < 103.5)) {
            return Procesy{chromePomocnik};
        }
        return Procesy{};
    };
}

}  // namespace

void scenareWebRTC(Kontroly& k, const DetekceSamotestZdroje& zdroje) {
    const auto beh = [&](double konec, const std::function<Procesy(double)>& procesy,
                         const std::function<WebRTC(double)>& webrtc, double krok = 1.5) {
        // A new automaton for every run, so that a call or a cooldown from one scenario cannot
        // leak into the next.
        auto a = zdroje.automat();
        return prehraj(*a, konec, procesy, webrtc, krok);
    };
    const auto stale = [](const DetekceProces& p) { return [p](double) { return Procesy{p}; }; };
    const auto dokud = [](double do_, const DetekceProces& p) {
        return [=](double t) { return t <= do_ ? Procesy{p} : Procesy{}; };
    };

    // Readable locks with no holder only delay a browser's start: it still has to come, as a
    // certain call without WebRTC.
    jediny(k, zacatky(beh(30, stale(chromeHovor), nikdo)),
           vCase(12, 13.5, [](double, const DetekceHovor& h) { return !h.webrtc && h.jisty; }),
           "WebRTC chybí: začátek ");
    jediny(k, zacatky(beh(30, stale(chromeHovor), drzitel)), doCasu(6.5, sWebRTC),
           "WebRTC je: začátek ");
    // With the lock held, the microphone alone has to be enough for a certain start, without any
    // playback.
    jediny(k, zacatky(beh(30, stale(chromeMikrofon), drzitel)), doCasu(6.5, jisty),
           "WebRTC bez přehrávání: začátek ");
    // Unreadable locks must not count as "none held": the start may not wait until 12 s as it does
    // above.
    jediny(k, zacatky(beh(30, stale(chromeHovor), nic)), doCasu(6.5), "WebRTC nečitelné: začátek ");
    {
        const Hovory z = zacatky(beh(30, stale(zoomHovor), nikdo));
        k.over(!z.empty() && z.front().first <= 6.5,
               [&] { return QStringLiteral("WebRTC se netýká Zoomu: začátek ") + casy(z); });
    }
    // After the limit the locks stay readable but empty, which is evidence that the call is over;
    // unreadable locks would not be.
    const auto drzitelDo = [](double do_) {
        return [=](double t) { return t <= do_ ? drzitel(t) : nikdo(t); };
    };
    // The microphone is gone from 60 s on, so the call has to survive 140 s on playback and the
    // lock, then end soon after both stop.
    jediny(k, konce(beh(300, ztlumenyChrome(200), drzitelDo(200))), poCase(200, 206.5, sWebRTC),
           "WebRTC drží hovor: konec ");
    {
        // Playback until 1e9 s outlasts the run, which stops at 1260 s, 20 minutes after the last
        // microphone sample.
        const Hovory kc = konce(beh(1260, ztlumenyChrome(1e9), drzitel));
        k.over(kc.empty(), [&] {
            return QStringLiteral("ztlumení 20 min v prohlížeči nesmí hovor ukončit: konce ") +
                   casy(kc);
        });
    }
    // The limit 10860 is 60 + 10800 s, three hours after the last microphone sample. Steps of 15 s
    // keep the long run short, and the window is two steps wide.
    jediny(k, konce(beh(11400, ztlumenyChrome(1e9), drzitel, 15)), vCase(10860, 10890),
           "WebRTC strop: konec ");
    // With unreadable locks playback holds a browser call for a limited time only: 60 + 900 s
    // gives 960.
    jediny(k,
           konce(beh(
               1500, [](double t) { return Procesy{t <= 60 ? safariHovor : safariHraje}; }, nic)),
           vCase(960, 963), "prohlížeč bez WebRTC: přehrávání má držet 15 min, konec ");
    // Silence lasts 40 minutes here, well over the 15 allowed to a browser above, and playback
    // must still hold the native application's call.
    jediny(k,
           konce(beh(
               2600,
               [](double t) {
                   return t <= 60 ? Procesy{zoomHovor} : t <= 2460 ? Procesy{zoomHraje} : Procesy{};
               },
               nic)),
           poCase(2460, 2468), "ztlumený účastník v Zoomu: konec až po konci přehrávání, přišlo ");
    {
        const auto log = beh(
            900, [](double t) { return Procesy{t <= 60 || t >= 600 ? zoomHovor : zoomHraje}; },
            nic);
        const Hovory z = zacatky(log);
        const Hovory kc = konce(log);
        k.over(z.size() == 1 && kc.empty(), [&] {
            return QStringLiteral("ztlumení a návrat v Zoomu: začátky ") + casy(z) +
                   QStringLiteral(", konce ") + casy(kc);
        });
    }
    // The microphone is last seen at 60 s and nothing plays, so the end is due 20 s later.
    jediny(k, konce(beh(200, dokud(60, zoomHovor), nic)), vCase(80, 81.5),
           "Zoom bez mikrofonu i přehrávání: konec ");
    {
        // The lock is held for the whole run, yet without playback it must not prolong the call:
        // the end comes at 80 s, as for Zoom without a lock.
        const Hovory kc = konce(beh(1200, dokud(60, chromeHovor), drzitel));
        k.over(kc.size() == 1 && mezi(kc.front().first, 80, 81.5), [&] {
            return QStringLiteral("cizí PeerConnection bez přehrávání: konec ") + casy(kc) +
                   QStringLiteral(" (čekal jsem 80–81,5)");
        });
    }
    {
        // Two calls in a row: A until 60 s, nothing, the microphone alone without a lock from 70
        // s, then B with the lock from 80 to 150 s.
        const auto log = beh(
            200,
            [](double t) {
                if (t <= 60 || (t >= 80 && t <= 150)) {
                    return Procesy{chromeHovor};
                }
                if (t >= 70 && t < 80) {
                    return Procesy{chromeMikrofon};
                }
                return Procesy{};
            },
            [](double t) { return t <= 61 || (t >= 80 && t <= 150) ? drzitel(t) : nikdo(t); });
        const Hovory z = zacatky(log);
        const Hovory kc = konce(log);
        k.over(z.size() == 2 && kc.size() == 2, [&] {
            return QStringLiteral("Meet→Meet: začátky ") + casy(z) + QStringLiteral(", konce ") +
                   casy(kc) + QStringLiteral(" (čekal jsem dva hovory)");
        });
        // The lists are indexed below, so a wrong count, already reported above, must stop here.
        if (z.size() == 2 && kc.size() == 2) {
            const double konecA = kc[0].first;
            const DetekceHovor& hovorA = kc[0].second;
            // A has to end about 5 s after its last sample, not 20, because its lock is gone too;
            // otherwise the microphone returning at 70 s would join both calls into one.
            k.over(konecA >= 65 && konecA < 70 && hovorA.webrtc, [&] {
                return QStringLiteral("Meet→Meet: konec A v ") + SamotestHodnota::cislo(konecA) +
                       QStringLiteral(" s (čekal jsem 65–70, před B)");
            });
            const double zacatekB = z[1].first;
            const DetekceHovor& hovorB = z[1].second;
            // The first sample of B falls at 81 s. Its start must be certain at once, not an
            // uncertain one promoted later.
            k.over(mezi(zacatekB, 85, 88) && hovorB.jisty && !hovorB.povyseni, [&] {
                return QStringLiteral("Meet→Meet: začátek B v ") +
                       SamotestHodnota::cislo(zacatekB) + QStringLiteral(" s ") + ladici(hovorB);
            });
            k.over(mezi(kc[1].first, 155, 156.5), [&] {
                return QStringLiteral("Meet→Meet: konec B v ") +
                       SamotestHodnota::cislo(kc[1].first) + QStringLiteral(" s");
            });
        }
    }
    // No upper limit: what matters is that the single end does not fall into the gap around 100 s.
    const Podminka po200 = [](double cas, const DetekceHovor&) { return cas > 200; };
    jediny(k,
           konce(beh(300, ztlumenyChrome(200),
                     [](double t) {
                         return t <= 200 && !(t > 100 && t < 103.5) ? drzitel(t) : nikdo(t);
                     })),
           po200, "výpadek aserce při ztlumení: konce ");
    // The reverse gap: playback drops out for two samples while the lock stays held.
    jediny(k, konce(beh(300, ztlumenyChrome(200, true), drzitelDo(200))), po200,
           "výpadek přehrávání při ztlumení: konce ");
}

}  // namespace kvelo::DetekceScenar
