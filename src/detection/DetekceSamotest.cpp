#include "detection/DetekceSamotest.h"

#include "detection/DetektorHovoru.h"

#include <cmath>
#include <utility>

namespace kvelo {

namespace {

using Procesy = std::vector<DetekceProces>;
using WebRTC = std::optional<Procesy>;
using Hovory = std::vector<std::pair<double, DetekceHovor>>;

struct Zaznam {
    double cas = 0;
    DetekceUdalost udalost;
};

DetekceProces proces(qint32 pid, const char* id, std::optional<qint32> odpovednyPID,
                     std::optional<QString> odpovednyID, bool mikrofon, bool vystup) {
    return {pid,
            QString::fromUtf8(id),
            std::nullopt,
            odpovednyPID,
            std::move(odpovednyID),
            QString(),
            mikrofon,
            vystup};
}

const QString chromeID = QStringLiteral("com.google.Chrome");
const QString zoomID = QStringLiteral("us.zoom.xos");
const QString safariID = QStringLiteral("com.apple.Safari");

const DetekceProces chromeHovor = proces(100, "com.google.Chrome", 100, chromeID, true, true);
const DetekceProces chromeMikrofon = proces(100, "com.google.Chrome", 100, chromeID, true, false);
const DetekceProces chromePomocnik =
    proces(102, "com.google.Chrome.helper", 100, chromeID, false, true);
const DetekceProces chromeDrzitel =
    proces(100, "com.google.Chrome", std::nullopt, std::nullopt, false, false);
const DetekceProces zoomHovor = proces(200, "us.zoom.xos", 200, zoomID, true, true);
const DetekceProces zoomHraje = proces(200, "us.zoom.xos", 200, zoomID, false, true);
const DetekceProces safariHovor = proces(301, "com.apple.WebKit.GPU", 300, safariID, true, true);
const DetekceProces safariHraje = proces(301, "com.apple.WebKit.GPU", 300, safariID, false, true);
const DetekceProces safariMikrofon =
    proces(301, "com.apple.WebKit.GPU", 300, safariID, true, false);
const DetekceProces whatsapp =
    proces(400, "net.whatsapp.WhatsApp", 400, QStringLiteral("net.whatsapp.WhatsApp"), true, false);
const DetekceProces telegram =
    proces(410, "ru.keepcoder.Telegram", 410, QStringLiteral("ru.keepcoder.Telegram"), true, false);
const DetekceProces prehravac =
    proces(600, "com.apple.Music", std::nullopt, std::nullopt, false, true);

WebRTC nic(double) {
    return std::nullopt;
}
WebRTC nikdo(double) {
    return Procesy{};
}
WebRTC drzitel(double) {
    return Procesy{chromeDrzitel};
}

// Samples every `krok` seconds from 0 to `konec` (the last whole step
// included) and logs what the automaton answers; reports of unknown
// applications only when `vsechny`.
std::vector<Zaznam> prehraj(DetekceSamotestAutomat& automat, double konec,
                            const std::function<Procesy(double)>& procesy,
                            const std::function<WebRTC(double)>& webrtc, double krok = 1.5,
                            bool vsechny = false) {
    std::vector<Zaznam> log;
    for (double t = 0; t <= konec + 0.0001; t += krok) {
        for (DetekceUdalost& u : automat.zpracuj({t, procesy(t), webrtc(t)})) {
            if (vsechny || !std::holds_alternative<DetekceNeznamy>(u)) {
                log.push_back({t, std::move(u)});
            }
        }
    }
    return log;
}

template <typename Druh>
Hovory vyber(const std::vector<Zaznam>& log) {
    Hovory h;
    for (const Zaznam& z : log) {
        if (const auto* u = std::get_if<Druh>(&z.udalost)) {
            h.emplace_back(z.cas, u->hovor);
        }
    }
    return h;
}

Hovory zacatky(const std::vector<Zaznam>& log) {
    return vyber<DetekceZacatek>(log);
}

Hovory konce(const std::vector<Zaznam>& log) {
    return vyber<DetekceKonec>(log);
}

QString casy(const Hovory& hovory) {
    QList<double> c;
    for (const auto& [cas, hovor] : hovory) {
        c.append(cas);
    }
    return SamotestHodnota::seznamCisel(c);
}

QString casyZaznamu(const std::vector<Zaznam>& log) {
    QList<double> c;
    for (const Zaznam& z : log) {
        c.append(z.cas);
    }
    return SamotestHodnota::seznamCisel(c);
}

QString ano(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString ladici(const DetekceHovor& h) {
    return QStringLiteral("DetekceHovor(aplikace: \"") + h.aplikace.bundleID +
           QStringLiteral("\", popis: \"") + h.aplikace.popis + QStringLiteral("\", pid: ") +
           QString::number(h.pid) + QStringLiteral(", webrtc: ") + ano(h.webrtc) +
           QStringLiteral(", jisty: ") + ano(h.jisty) + QStringLiteral(", povyseni: ") +
           ano(h.povyseni) + u')';
}

QString ladici(const std::vector<DetekceUdalost>& udalosti) {
    QStringList casti;
    for (const DetekceUdalost& u : udalosti) {
        if (const auto* z = std::get_if<DetekceZacatek>(&u)) {
            casti.append(QStringLiteral("zacatek(") + ladici(z->hovor) + u')');
        } else if (const auto* k = std::get_if<DetekceKonec>(&u)) {
            casti.append(QStringLiteral("konec(") + ladici(k->hovor) + u')');
        } else {
            const auto& n = std::get<DetekceNeznamy>(u);
            casti.append(QStringLiteral("neznamy(pid: ") + QString::number(n.pid) +
                         QStringLiteral(", bundleID: \"") + n.bundleID + QStringLiteral("\")"));
        }
    }
    return u'[' + casti.join(QStringLiteral(", ")) + u']';
}

std::vector<DetekceUdalost> udalosti(const std::vector<Zaznam>& log) {
    std::vector<DetekceUdalost> u;
    for (const Zaznam& z : log) {
        u.push_back(z.udalost);
    }
    return u;
}

bool mezi(double cas, double od, double do_) {
    return cas >= od && cas <= do_;
}

// Each start as its time and certainty, and with `povyseni` its promotion.
QString zacatkySJistotou(const Hovory& z, bool povyseni = false) {
    QStringList casti;
    for (const auto& [cas, h] : z) {
        QString text = SamotestHodnota::cislo(cas) + QStringLiteral(" jistý ") + ano(h.jisty);
        if (povyseni) {
            text += QStringLiteral(" povýšení ") + ano(h.povyseni);
        }
        casti.append(text);
    }
    return SamotestHodnota::seznam(casti);
}

void zakladniScenare(Kontroly& k, const DetekceSamotestZdroje& zdroje) {
    {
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
            k.over(h.aplikace.bundleID == zoomID &&
                       h.aplikace.popis == QStringLiteral("Hovor v Zoomu") && h.pid == 200 &&
                       h.jisty && !h.povyseni,
                   [&] { return QStringLiteral("hovor 60 s: ") + ladici(h); });
        }
        if (!kc.empty()) {
            const double cas = kc.front().first;
            const DetekceHovor& h = kc.front().second;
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
            return std::find_if(h.begin(), h.end(),
                                [&](const auto& p) { return p.second.aplikace.bundleID == id; });
        };
        if (const auto s = prvni(z, safariID); s != z.end()) {
            k.over(mezi(s->first, 15, 18), [&] {
                return QStringLiteral("dva prohlížeče: Safari začalo v ") +
                       SamotestHodnota::cislo(s->first) + QStringLiteral(" s");
            });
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
        const Procesy vlastni = {proces(999, "us.zoom.xos", std::nullopt, std::nullopt, true, true),
                                 proces(1000, "com.google.Chrome.helper", 999,
                                        QStringLiteral("com.kvelo.mac"), true, false)};
        const auto log = prehraj(
            *a, 60, [&](double) { return vlastni; }, nic, 1.5, true);
        k.over(log.empty(), [&] {
            return QStringLiteral("vlastní proces: přišly události ") + ladici(udalosti(log));
        });
    }
    {
        auto a = zdroje.automat();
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
    struct Radek {
        const char* id;
        std::optional<QString> zCesty;
        std::optional<qint32> odpovednyPID;
        std::optional<QString> odpovednyID;
        std::optional<QString> ocekavano;
    };
    const std::optional<QString> zadna;
    const auto s = [](const char* t) { return std::optional<QString>(QString::fromUtf8(t)); };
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
        // the catalogue's either.
        {"org.chromium.Chromium", zadna, 7, s("org.gnome.Terminal"), zadna},
    };
    for (const Radek& r : radky) {
        DetekceProces p = proces(1, r.id, r.odpovednyPID, r.odpovednyID, true, false);
        p.aplikaceZCesty = r.zCesty;
        const std::optional<DetekceAplikace> a = DetekceKatalog::normalizuj(p);
        const std::optional<QString> vysledek =
            a ? std::optional<QString>(a->bundleID) : std::nullopt;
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

using Podminka = std::function<bool(double, const DetekceHovor&)>;

bool vzdy(double, const DetekceHovor&) {
    return true;
}

// Exactly one call of the list, and it passes `podminka`; otherwise the
// prefix and the times of the list.
void jediny(Kontroly& k, const Hovory& h, const Podminka& podminka, const char* predpona) {
    k.over(h.size() == 1 && podminka(h.front().first, h.front().second),
           [&] { return QString::fromUtf8(predpona) + casy(h); });
}

Podminka doCasu(double do_, const Podminka& dalsi = vzdy) {
    return [=](double cas, const DetekceHovor& h) { return cas <= do_ && dalsi(cas, h); };
}

Podminka vCase(double od, double do_, const Podminka& dalsi = vzdy) {
    return [=](double cas, const DetekceHovor& h) { return mezi(cas, od, do_) && dalsi(cas, h); };
}

Podminka poCase(double po, double do_, const Podminka& dalsi = vzdy) {
    return
        [=](double cas, const DetekceHovor& h) { return cas > po && cas <= do_ && dalsi(cas, h); };
}

bool jisty(double, const DetekceHovor& h) {
    return h.jisty;
}

bool nejisty(double, const DetekceHovor& h) {
    return !h.jisty;
}

bool sWebRTC(double, const DetekceHovor& h) {
    return h.webrtc;
}

// A muted browser call: microphone and sound until 60 s, then only the
// helper's playback until `do_` (with `pauza` taking it away for a moment),
// nothing afterwards.
std::function<Procesy(double)> ztlumenyChrome(double do_, bool pauza = false) {
    return [=](double t) {
        if (t <= 60) {
            return Procesy{chromeHovor};
        }
        if (t <= do_ && !(pauza && t > 100 && t < 103.5)) {
            return Procesy{chromePomocnik};
        }
        return Procesy{};
    };
}

void scenareWebRTC(Kontroly& k, const DetekceSamotestZdroje& zdroje) {
    const auto beh = [&](double konec, const std::function<Procesy(double)>& procesy,
                         const std::function<WebRTC(double)>& webrtc, double krok = 1.5) {
        auto a = zdroje.automat();
        return prehraj(*a, konec, procesy, webrtc, krok);
    };
    const auto stale = [](const DetekceProces& p) { return [p](double) { return Procesy{p}; }; };
    const auto dokud = [](double do_, const DetekceProces& p) {
        return [=](double t) { return t <= do_ ? Procesy{p} : Procesy{}; };
    };

    jediny(k, zacatky(beh(30, stale(chromeHovor), nikdo)),
           vCase(12, 13.5, [](double, const DetekceHovor& h) { return !h.webrtc && h.jisty; }),
           "WebRTC chybí: začátek ");
    jediny(k, zacatky(beh(30, stale(chromeHovor), drzitel)), doCasu(6.5, sWebRTC),
           "WebRTC je: začátek ");
    jediny(k, zacatky(beh(30, stale(chromeMikrofon), drzitel)), doCasu(6.5, jisty),
           "WebRTC bez přehrávání: začátek ");
    jediny(k, zacatky(beh(30, stale(chromeHovor), nic)), doCasu(6.5), "WebRTC nečitelné: začátek ");
    {
        const Hovory z = zacatky(beh(30, stale(zoomHovor), nikdo));
        k.over(!z.empty() && z.front().first <= 6.5,
               [&] { return QStringLiteral("WebRTC se netýká Zoomu: začátek ") + casy(z); });
    }
    const auto drzitelDo = [](double do_) {
        return [=](double t) { return t <= do_ ? drzitel(t) : nikdo(t); };
    };
    jediny(k, konce(beh(300, ztlumenyChrome(200), drzitelDo(200))), poCase(200, 206.5, sWebRTC),
           "WebRTC drží hovor: konec ");
    {
        const Hovory kc = konce(beh(1260, ztlumenyChrome(1e9), drzitel));
        k.over(kc.empty(), [&] {
            return QStringLiteral("ztlumení 20 min v prohlížeči nesmí hovor ukončit: konce ") +
                   casy(kc);
        });
    }
    jediny(k, konce(beh(11400, ztlumenyChrome(1e9), drzitel, 15)), vCase(10860, 10890),
           "WebRTC strop: konec ");
    jediny(k,
           konce(beh(
               1500, [](double t) { return Procesy{t <= 60 ? safariHovor : safariHraje}; }, nic)),
           vCase(960, 963), "prohlížeč bez WebRTC: přehrávání má držet 15 min, konec ");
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
    jediny(k, konce(beh(200, dokud(60, zoomHovor), nic)), vCase(80, 81.5),
           "Zoom bez mikrofonu i přehrávání: konec ");
    {
        const Hovory kc = konce(beh(1200, dokud(60, chromeHovor), drzitel));
        k.over(kc.size() == 1 && mezi(kc.front().first, 80, 81.5), [&] {
            return QStringLiteral("cizí PeerConnection bez přehrávání: konec ") + casy(kc) +
                   QStringLiteral(" (čekal jsem 80–81,5)");
        });
    }
    {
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
        if (z.size() == 2 && kc.size() == 2) {
            const double konecA = kc[0].first;
            const DetekceHovor& hovorA = kc[0].second;
            k.over(konecA >= 65 && konecA < 70 && hovorA.webrtc, [&] {
                return QStringLiteral("Meet→Meet: konec A v ") + SamotestHodnota::cislo(konecA) +
                       QStringLiteral(" s (čekal jsem 65–70, před B)");
            });
            const double zacatekB = z[1].first;
            const DetekceHovor& hovorB = z[1].second;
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
    const Podminka po200 = [](double cas, const DetekceHovor&) { return cas > 200; };
    jediny(k,
           konce(beh(300, ztlumenyChrome(200),
                     [](double t) {
                         return t <= 200 && !(t > 100 && t < 103.5) ? drzitel(t) : nikdo(t);
                     })),
           po200, "výpadek aserce při ztlumení: konce ");
    jediny(k, konce(beh(300, ztlumenyChrome(200, true), drzitelDo(200))), po200,
           "výpadek přehrávání při ztlumení: konce ");
}

// System speech services, which the automaton reports once and never as a
// call, and applications outside the catalogue, reported again only after a
// quiet spell.
void systemoveANeznameAplikace(Kontroly& k, const DetekceSamotestZdroje& zdroje) {
    const QString coreSpeech = QStringLiteral("com.apple.CoreSpeech");
    const auto sluzba = [&](qint32 pid) {
        return proces(pid, "com.apple.CoreSpeech", std::nullopt, std::nullopt, true, false);
    };
    {
        auto a = zdroje.automat();
        int hlaseni = 0;
        int hovorove = 0;
        const auto spocitej = [&](const std::vector<DetekceUdalost>& udalosti) {
            for (const DetekceUdalost& u : udalosti) {
                if (const auto* n = std::get_if<DetekceNeznamy>(&u)) {
                    ++hlaseni;
                    k.over(n->bundleID == coreSpeech,
                           [&] { return QStringLiteral("neznámý: ") + n->bundleID; });
                } else {
                    ++hovorove;
                }
            }
        };
        for (double t = 0; t <= 3600; t += 1.5) {
            // Six seconds of every 21, under a new process id every ten
            // minutes, as such services come and go.
            const Procesy p = std::fmod(t, 21) < 6
                                  ? Procesy{sluzba(50 + static_cast<qint32>(t / 600))}
                                  : Procesy{};
            spocitej(a->zpracuj({t, p, std::nullopt}));
        }
        a->reset();
        for (const DetekceUdalost& u : a->zpracuj({4000, {sluzba(77)}, std::nullopt})) {
            hlaseni += std::holds_alternative<DetekceNeznamy>(u) ? 1 : 0;
        }
        k.over(hlaseni == 1 && hovorove == 0, [&] {
            return QStringLiteral("systémová služba: hlášena ") + QString::number(hlaseni) +
                   QStringLiteral("× za hodinu (čekal jsem 1×), hovorových událostí ") +
                   QString::number(hovorove);
        });
    }
    {
        bool spravne = true;
        for (const auto& [id, systemovy] :
             {std::pair{"com.apple.CoreSpeech", true}, std::pair{"com.apple.corespeechd", true},
              std::pair{"com.apple.assistantd", true}, std::pair{"com.viber.osx", false},
              std::pair{"com.apple.FaceTime", false}, std::pair{"us.zoom.xos", false}}) {
            if (DetekceAutomat::jeSystemovy(QString::fromUtf8(id)) != systemovy) {
                spravne = false;
                break;
            }
        }
        k.over(spravne, "rozpoznání systémových služeb");
    }
    auto a = zdroje.automat();
    {
        const DetekceProces viber =
            proces(80, "com.viber.osx", std::nullopt, std::nullopt, true, false);
        QList<double> hlaseno;
        for (double t = 0; t <= 1500; t += 1.5) {
            const bool mluvi = t <= 60 || (t >= 120 && t <= 180) || t >= 900;
            for (const DetekceUdalost& u :
                 a->zpracuj({t, mluvi ? Procesy{viber} : Procesy{}, std::nullopt})) {
                if (std::holds_alternative<DetekceNeznamy>(u)) {
                    hlaseno.append(t);
                }
            }
        }
        k.over(hlaseno.size() == 2 && hlaseno[0] == 0 && mezi(hlaseno[1], 900, 903), [&] {
            return QStringLiteral("neznámá aplikace: hlášena v ") +
                   SamotestHodnota::seznamCisel(hlaseno) +
                   QStringLiteral(" (čekal jsem 0 a 900 s)");
        });
    }
    {
        const DetekceProces hudba =
            proces(60, "com.apple.Music", std::nullopt, std::nullopt, false, true);
        const std::vector<DetekceUdalost> u = a->zpracuj({100, {hudba}, std::nullopt});
        k.over(u.empty() && !a->sleduje(),
               [&] { return QStringLiteral("neznámý proces jen přehrává: ") + ladici(u); });
    }
}

void kratkaPouziti(Kontroly& k, const DetekceSamotestZdroje& zdroje) {
    const auto beh = [&](double konec, const std::function<Procesy(double)>& procesy,
                         const std::function<WebRTC(double)>& webrtc = nikdo) {
        auto a = zdroje.automat();
        return prehraj(*a, konec, procesy, webrtc);
    };
    const auto dokud = [](double do_, const DetekceProces& p) {
        return [=](double t) { return t <= do_ ? Procesy{p} : Procesy{}; };
    };
    const auto bezUdalosti = [&](const std::vector<Zaznam>& log, const char* predpona) {
        k.over(log.empty(), [&] { return QString::fromUtf8(predpona) + casyZaznamu(log); });
    };

    bezUdalosti(beh(80, dokud(25, whatsapp)), "hlasová zpráva WhatsApp 25 s: ");
    bezUdalosti(beh(80,
                    [](double t) {
                        DetekceProces p = whatsapp;
                        p.vystup = t == 0;
                        return t <= 25 ? Procesy{p} : Procesy{};
                    }),
                "hlasová zpráva s pípnutím: ");
    bezUdalosti(beh(60, dokud(8, safariMikrofon)), "mikrofon v Safari 8 s: ");
    {
        const auto log = beh(120, dokud(45, telegram));
        const Hovory z = zacatky(log);
        const Hovory kc = konce(log);
        k.over(z.size() == 1 && mezi(z.front().first, 30, 31.5) && !z.front().second.jisty, [&] {
            return QStringLiteral("hlasová zpráva Telegram 45 s: začátky ") + zacatkySJistotou(z);
        });
        jediny(k, kc, vCase(65, 66.5), "hlasová zpráva Telegram 45 s: konce ");
    }
    {
        const Hovory z = zacatky(beh(120, dokud(60, chromeMikrofon)));
        k.over(z.size() == 1 && mezi(z.front().first, 30, 31.5) && !z.front().second.jisty, [&] {
            return QStringLiteral("diktování v Chrome 60 s: začátky ") + zacatkySJistotou(z);
        });
    }
    {
        DetekceProces hovor = whatsapp;
        hovor.vystup = true;
        jediny(k, zacatky(beh(60, [&](double) { return Procesy{hovor}; })), doCasu(6.5, jisty),
               "hovor WhatsApp: začátky ");
    }
    jediny(k,
           zacatky(beh(30,
                       [](double) {
                           return Procesy{chromeMikrofon, chromePomocnik};
                       })),
           vCase(12, 13.5, jisty), "Chrome mikrofon + přehrávání v pomocníkovi: začátky ");
    {
        const Hovory z = zacatky(beh(25, [](double) { return Procesy{whatsapp, prehravac}; }));
        k.over(z.empty(),
               [&] { return QStringLiteral("hudba v jiné aplikaci: začátky ") + casy(z); });
    }
    {
        const auto log = beh(
            200,
            [](double t) {
                return t < 40     ? Procesy{chromeMikrofon}
                       : t <= 120 ? Procesy{chromeHovor}
                                  : Procesy{};
            },
            [](double t) { return t >= 40 && t <= 120 ? drzitel(t) : nikdo(t); });
        const Hovory z = zacatky(log);
        k.over(z.size() == 2 && vCase(30, 31.5, nejisty)(z[0].first, z[0].second) &&
                   vCase(45, 47, jisty)(z[1].first, z[1].second) && z[1].second.povyseni,
               [&] {
                   return QStringLiteral("čekárna → hovor: začátky ") + zacatkySJistotou(z, true);
               });
        jediny(k, konce(log), vCase(125, 126.5), "čekárna → hovor: konce ");
    }
    systemoveANeznameAplikace(k, zdroje);
    {
        auto a = zdroje.automat();
        prehraj(
            *a, 30, [](double) { return Procesy{zoomHovor}; }, nic);
        const std::vector<DetekceUdalost> u = a->zpracuj({330, {}, std::nullopt});
        k.over(u.size() == 1 && std::holds_alternative<DetekceKonec>(u.front()),
               [&] { return QStringLiteral("spánek: ") + ladici(u); });
        const std::vector<QString> aktivni = a->aktivniBundleID();
        k.over(aktivni.empty(), [&] {
            return QStringLiteral("spánek: zůstalo aktivní ") +
                   SamotestHodnota::seznam(QStringList(aktivni.begin(), aktivni.end()));
        });
    }
    {
        auto a = zdroje.automat();
        prehraj(
            *a, 30, [](double) { return Procesy{zoomHovor}; }, nic);
        a->reset();
        const std::vector<DetekceUdalost> u = a->zpracuj({100, {}, std::nullopt});
        k.over(u.empty() && !a->sleduje(), [&] { return QStringLiteral("reset: ") + ladici(u); });
    }
}

}  // namespace

QStringList samotestDetekce(const DetekceSamotestZdroje& zdroje) {
    Kontroly k;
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
