/*
 * Replays scripted timelines of microphone and sound use through the call-detection state machine
 * and compares the logged events with the expected times, applications and process ids. A scenario
 * feeds a new state machine through prehraj and splits the log into starts and ends; a separate
 * table checks how processes map to catalogue applications. One Kontroly passes through the
 * sections in turn and gathers the failure texts that samotestDetekce returns. A failed check does
 * not stop the run, so code that reads a log entry must first make sure there is one.
 */
#include "detection/DetekceSamotest.h"

#include "detection/DetekceSamotestScenar.h"
#include "detection/DetektorHovoru.h"

#include <algorithm>

// The suite's frame, and its first scenarios: a short use, a plain call, a
// gap, two browsers at once, this program's own processes, a browser's
// helper, and which application a process is given to.
namespace kvelo {

namespace DetekceScenar {

// Each block builds its own automaton, so no call leaks from one scenario into the next, and the
// block can still ask the automaton about its state after the replay.
void zakladniScenare(Kontroly& k, const DetekceSamotestZdroje& zdroje) {
    {
        // Zoom has both microphone and output but is gone from 4.4 s on, short of the 5 s at which
        // the 60 s call below may start at the earliest.
        auto a = zdroje.automat();
        const auto log = prehraj(
            *a, 60, [](double t) { return t < 4.4 ? Procesy{zoomHovor} : Procesy{}; }, nic);
        k.over(log.empty(), [&] {
            return QStringLiteral("krátké použití: čekal jsem žádnou událost, přišlo ") +
                   QString::number(log.size());
        });
    }
    {
        auto a = zdroje.automat();
        // The replay runs on to 120 s because the end is reported with a delay and would be
        // missing from a log that stopped with the call.
        const auto log = prehraj(
            *a, 120, [](double t) { return t <= 60 ? Procesy{zoomHovor} : Procesy{}; }, nic);
        const Hovory z = zacatky(log);
        const Hovory kc = konce(log);
        k.over(z.size() == 1 && kc.size() == 1, [&] {
            return QStringLiteral("hovor 60 s: začátků ") + QString::number(z.size()) +
                   QStringLiteral(", konců ") + QString::number(kc.size());
        });
        if (!z.empty()) {
            const double cas = z.front().first;
            const DetekceHovor& h = z.front().second;
            k.over(mezi(cas, 5, 6.5), [&] {
                return QStringLiteral("hovor 60 s: začátek v ") + SamotestHodnota::cislo(cas) +
                       QStringLiteral(" s");
            });
            // Microphone and output in one process make the call certain from its first report, so
            // it must not be marked as a promotion.
            k.over(h.aplikace.bundleID == zoomID &&
                       h.aplikace.popis == QStringLiteral("Hovor v Zoomu") && h.pid == 200 &&
                       h.jisty && !h.povyseni,
                   [&] { return QStringLiteral("hovor 60 s: ") + ladici(h); });
        }
        if (!kc.empty()) {
            const double cas = kc.front().first;
            const DetekceHovor& h = kc.front().second;
            // Zoom is last seen at 60 s and must be quiet for 20 s before the call counts as over,
            // so the end is due at 80 s; the other 1.5 s leave room for the next sample.
            k.over(mezi(cas, 80, 81.5), [&] {
                return QStringLiteral("hovor 60 s: konec v ") + SamotestHodnota::cislo(cas) +
                       QStringLiteral(" s (čekal jsem 80–81,5)");
            });
            k.over(h.aplikace.bundleID == zoomID, [&] {
                return QStringLiteral("hovor 60 s: konec patří ") + h.aplikace.bundleID;
            });
        }
        k.over(!a->sleduje(), "hovor 60 s: po konci automat pořád něco sleduje");
    }
    {
        auto a = zdroje.automat();
        const auto log = prehraj(
            *a, 150,
            [](double t) {
                // The gap from 30 to 48 s lasts 18 s, less than the 20 s of quiet that end a call,
                // so it must be bridged. The one end is counted from 90 s and cannot come before
                // 110 s.
                return t <= 30 || (t >= 48 && t <= 90) ? Procesy{zoomHovor} : Procesy{};
            },
            nic);
        const Hovory z = zacatky(log);
        const Hovory kc = konce(log);
        k.over(z.size() == 1,
               [&] { return QStringLiteral("výpadek: začátků ") + QString::number(z.size()); });
        k.over(kc.size() == 1 && kc.front().first >= 110, [&] {
            return QStringLiteral("výpadek: konce ") + casy(kc) +
                   QStringLiteral(" (čekal jsem jeden až po 110 s)");
        });
    }
    {
        auto a = zdroje.automat();
        const auto log = prehraj(
            *a, 120,
            [](double t) {
                Procesy p;
                // Chrome runs from 0 to 60 s and Safari from 10 to 40 s. With 20 s of quiet added,
                // Safari's end falls due at about 60 s and Chrome's at about 80 s, so the ends
                // come in the reverse order of the starts.
                if (t <= 60) {
                    p.push_back(chromeHovor);
                }
                if (t >= 10 && t <= 40) {
                    p.push_back(safariHovor);
                }
                return p;
            },
            nic);
        const auto idcka = [](const Hovory& h) {
            QStringList s;
            for (const auto& [cas, hovor] : h) {
                s.append(hovor.aplikace.bundleID);
            }
            return s;
        };
        const Hovory z = zacatky(log);
        const Hovory kc = konce(log);
        k.over(idcka(z) == QStringList{chromeID, safariID}, [&] {
            return QStringLiteral("dva prohlížeče: začátky ") + SamotestHodnota::seznam(idcka(z));
        });
        k.over(idcka(kc) == QStringList{safariID, chromeID}, [&] {
            return QStringLiteral("dva prohlížeče: konce ") + SamotestHodnota::seznam(idcka(kc));
        });
        const auto prvni = [](const Hovory& h, const QString& id) {
            // Yields the first event of that application or the end of h, so the caller must
            // compare the result with the end of the same list.
            return std::find_if(h.begin(), h.end(),
                                [&](const auto& p) { return p.second.aplikace.bundleID == id; });
        };
        if (const auto s = prvni(z, safariID); s != z.end()) {
            k.over(mezi(s->first, 15, 18), [&] {
                return QStringLiteral("dva prohlížeče: Safari začalo v ") +
                       SamotestHodnota::cislo(s->first) + QStringLiteral(" s");
            });
            // The sound comes from the WebKit process 301, but the call must be reported under
            // 300, the process responsible for it.
            k.over(s->second.pid == 300, [&] {
                return QStringLiteral("dva prohlížeče: Safari pid ") +
                       QString::number(s->second.pid) +
                       QStringLiteral(" (čekal jsem hostitele 300)");
            });
        }
        if (const auto c = prvni(kc, chromeID); c != kc.end()) {
            k.over(mezi(c->first, 80, 81.5), [&] {
                return QStringLiteral("dva prohlížeče: Chrome skončil v ") +
                       SamotestHodnota::cislo(c->first) + QStringLiteral(" s");
            });
        }
    }
    {
        auto a = zdroje.automat();
        // The automaton holds 999 as its own process id. The first process has that id itself, the
        // second names it as responsible, so both must be ignored although their bundle ids look
        // like call applications.
        const Procesy vlastni = {proces(999, "us.zoom.xos", std::nullopt, std::nullopt, true, true),
                                 proces(1000, "com.google.Chrome.helper", 999,
                                        QStringLiteral("com.kvelo.mac"), true, false)};
        // The final true keeps events about unknown applications in the log, so an own process
        // reported in that way fails the check too.
        const auto log = prehraj(
            *a, 60, [&](double) { return vlastni; }, nic, 1.5, true);
        k.over(log.empty(), [&] {
            return QStringLiteral("vlastní proces: přišly události ") + ladici(udalosti(log));
        });
    }
    {
        auto a = zdroje.automat();
        // Identity and process id must both come from the responsible Chrome, 100, and not from
        // the helper, 101. Ten seconds are enough for a start.
        const DetekceProces pomocnik =
            proces(101, "com.google.Chrome.helper", 100, chromeID, true, true);
        const Hovory z = zacatky(prehraj(
            *a, 10, [&](double) { return Procesy{pomocnik}; }, nic));
        k.over(z.size() == 1 && z.front().second.aplikace.bundleID == chromeID &&
                   z.front().second.pid == 100,
               [&] {
                   QStringList s;
                   for (const auto& [cas, h] : z) {
                       s.append(h.aplikace.bundleID + QStringLiteral(" pid ") +
                                QString::number(h.pid));
                   }
                   return QStringLiteral("helper: ") + SamotestHodnota::seznam(s);
               });
    }
}

void normalizace(Kontroly& k) {
    // An empty ocekavano means that the process must map to no catalogue application. A
    // responsible process may have a known id and still lack a bundle id.
    struct Radek {
        const char* id;
        std::optional<QString> zCesty;
        std::optional<qint32> odpovednyPID;
        std::optional<QString> odpovednyID;
        std::optional<QString> ocekavano;
    };
    const std::optional<QString> zadna;
    const auto s = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };
    // The WebKit rows share one bundle id and differ in the responsible process: a Safari web app,
    // or no responsible process, gives Safari, while Mail, or process 5 without a bundle id, gives
    // nothing. GoogleUpdater shows that sharing the com.google prefix is not enough.
    const Radek radky[] = {
        {"com.google.Chrome.helper.renderer", zadna, {}, zadna, s("com.google.Chrome")},
        {"com.google.Chrome.app.kjgfgldnnfoeklkmfkjfagphfepbbdan",
         zadna,
         {},
         zadna,
         s("com.google.Chrome")},
        {"com.google.GoogleUpdater", zadna, {}, zadna, zadna},
        {"company.thebrowser.browser.helper", zadna, {}, zadna, s("company.thebrowser.Browser")},
        {"company.thebrowser.dia", zadna, {}, zadna, s("company.thebrowser.dia")},
        {"com.microsoft.edgemac.helper", zadna, {}, zadna, s("com.microsoft.edgemac")},
        {"com.microsoft.teams2.helper", zadna, {}, zadna, s("com.microsoft.teams2")},
        {"com.microsoft.teams", zadna, {}, zadna, s("com.microsoft.teams2")},
        {"com.apple.avconferenced", zadna, {}, zadna, s("com.apple.FaceTime")},
        {"us.zoom.CptHost", zadna, {}, zadna, s("us.zoom.xos")},
        {"com.apple.Safari.WebApp.E15B5623-9EF0-44AB-89E3-5799D76A3865",
         zadna,
         {},
         zadna,
         s("com.apple.Safari")},
        {"com.apple.WebKit.GPU", zadna, 5, s("com.apple.Safari.WebApp.X"), s("com.apple.Safari")},
        {"com.apple.WebKit.GPU", zadna, {}, zadna, s("com.apple.Safari")},
        {"com.apple.WebKit.GPU", zadna, 5, s("com.apple.mail"), zadna},
        {"com.apple.WebKit.GPU", zadna, 5, zadna, zadna},
        {"", s("org.mozilla.firefox"), 1, zadna, s("org.mozilla.firefox")},
        {"org.mozilla.plugincontainer", zadna, {}, zadna, s("org.mozilla.firefox")},
        {"net.whatsapp.WhatsApp", zadna, {}, zadna, s("net.whatsapp.WhatsApp")},
        {"com.apple.CoreSpeech", zadna, {}, zadna, zadna},
        // A terminal of this desktop that started a browser: the terminal
        // is no call application, so the browser it started is not one of
        // the catalogue's either. Chromium is one on Linux, so a browser
        // the catalogue does not list stands for it.
        {"org.gnome.Epiphany", zadna, 7, s("org.gnome.Terminal"), zadna},
    };
    for (const Radek& r : radky) {
        DetekceProces p = proces(1, r.id, r.odpovednyPID, r.odpovednyID, true, false);
        p.aplikaceZCesty = r.zCesty;
        const std::optional<DetekceAplikace> a = DetekceKatalog::normalizuj(p);
        const std::optional<QString> vysledek =
            a ? std::optional<QString>(a->bundleID) : std::nullopt;
        // Two empty optionals compare equal, so a row that expects nothing passes when nothing is
        // found.
        k.over(vysledek == r.ocekavano, [&] {
            const QString stitek = !p.bundleID.isEmpty() ? p.bundleID
                                   : p.aplikaceZCesty    ? *p.aplikaceZCesty
                                                         : QStringLiteral("?");
            return QStringLiteral("normalizace ") + stitek + QStringLiteral(": ") +
                   vysledek.value_or(QStringLiteral("nil")) + QStringLiteral(", čekal jsem ") +
                   r.ocekavano.value_or(QStringLiteral("nil"));
        });
    }
}

}  // namespace DetekceScenar

QStringList samotestDetekce(const DetekceSamotestZdroje& zdroje) {
    using namespace DetekceScenar;
    Kontroly k;
    // Apart from normalizace, the sections need zdroje handed on; without it a replaced automaton
    // or name function would go unused.
    zakladniScenare(k, zdroje);
    normalizace(k);
    scenareWebRTC(k, zdroje);
    kratkaPouziti(k, zdroje);
    samotestKaretAKatalogu(k, zdroje);
    return k.selhani();
}

QStringList DetektorHovoru::samotest() {
    return samotestDetekce();
}

}  // namespace kvelo
