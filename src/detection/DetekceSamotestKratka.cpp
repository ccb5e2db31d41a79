/*
 * Pins down how long a microphone must be in use, and with what sound output, before it counts as
 * a call. Process fixtures are turned into functions of time, beh replays them on a new automaton,
 * and the resulting starts and ends are held against time windows. Scenarios about unknown
 * applications, sleep and reset call zpracuj themselves, since they need single samples, the
 * automaton's state or events that prehraj leaves out by default choice of the caller.
 */
#include "detection/DetekceSamotestScenar.h"

#include <cmath>

// Microphone uses that are no calls, uncertain calls and their promotion,
// system services, applications outside the catalogue, sleep and reset.
namespace kvelo::DetekceScenar {

namespace {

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
        // Whatever is not an unknown-application event counts as a call event, and the final check
        // wants none of those.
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
        // The hour holds 172 such bursts under the process ids 50 to 55, yet one report is
        // expected, so the memory of what was reported has to go by bundle id and not by process.
        for (double t = 0; t <= 3600; t += 1.5) {
            // Six seconds of every 21, under a new process id every ten
            // minutes, as such services come and go.
            const Procesy p = std::fmod(t, 21) < 6
                                  ? Procesy{sluzba(50 + static_cast<qint32>(t / 600))}
                                  : Procesy{};
            spocitej(a->zpracuj({t, p, std::nullopt}));
        }
        // The count must still be 1 after this sample, so the memory of reported services has to
        // survive reset, even for a new process id.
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
        // FaceTime shares the com.apple prefix but is a call application, so the prefix alone must
        // not make a process a system service.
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
            // The pause from 60 to 120 s is too short for a second report, while the 720 s of
            // quiet from 180 to 900 s are enough. That leaves reports at 0 s and at about 900 s.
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
        // Output without a microphone must cause no event of any kind, not even one about an
        // unknown application.
        const DetekceProces hudba =
            proces(60, "com.apple.Music", std::nullopt, std::nullopt, false, true);
        const std::vector<DetekceUdalost> u = a->zpracuj({100, {hudba}, std::nullopt});
        k.over(u.empty() && !a->sleduje(),
               [&] { return QStringLiteral("neznámý proces jen přehrává: ") + ladici(u); });
    }
}

}  // namespace

void kratkaPouziti(Kontroly& k, const DetekceSamotestZdroje& zdroje) {
    // Unless told otherwise, the replay uses nikdo, an empty list of WebRTC holders, and not nic,
    // which gives no list. The automaton is gone when beh returns, so a scenario that questions it
    // later builds its own.
    const auto beh = [&](double konec, const std::function<Procesy(double)>& procesy,
                         const std::function<WebRTC(double)>& webrtc = nikdo) {
        auto a = zdroje.automat();
        return prehraj(*a, konec, procesy, webrtc);
    };
    const auto dokud = [](double do_, const DetekceProces& p) {
        // Captures by value, because the returned function is called after the parameters are
        // gone.
        return [=](double t) { return t <= do_ ? Procesy{p} : Procesy{}; };
    };
    const auto bezUdalosti = [&](const std::vector<Zaznam>& log, const char* predpona) {
        k.over(log.empty(), [&] { return QString::fromUtf8(predpona) + casyZaznamu(log); });
    };

    bezUdalosti(beh(80, dokud(25, whatsapp)), "hlasová zpráva WhatsApp 25 s: ");
    bezUdalosti(beh(80,
                    [](double t) {
                        DetekceProces p = whatsapp;
                        // Output is on in the first sample alone; such a beep must not turn a
                        // voice message into a call.
                        p.vystup = t == 0;
                        return t <= 25 ? Procesy{p} : Procesy{};
                    }),
                "hlasová zpráva s pípnutím: ");
    bezUdalosti(beh(60, dokud(8, safariMikrofon)), "mikrofon v Safari 8 s: ");
    {
        // Microphone use without output becomes an uncertain start after 30 s, which is why the 25
        // s messages above stay silent. Use stops at 45 s, and 20 s of quiet put the end at 65 s.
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
    // Microphone and output sit in processes 100 and 102 of one application and must be taken
    // together, giving a certain start at 12 s instead of an uncertain one at 30 s.
    jediny(k,
           zacatky(beh(30,
                       [](double) {
                           return Procesy{chromeMikrofon, chromePomocnik};
                       })),
           vCase(12, 13.5, jisty), "Chrome mikrofon + přehrávání v pomocníkovi: začátky ");
    {
        // The output belongs to another application, so it must not count towards the WhatsApp
        // use. The run stops at 25 s, before the microphone alone would bring a start.
        const Hovory z = zacatky(beh(25, [](double) { return Procesy{whatsapp, prehravac}; }));
        k.over(z.empty(),
               [&] { return QStringLiteral("hudba v jiné aplikaci: začátky ") + casy(z); });
    }
    {
        // The microphone alone gives an uncertain start at 30 s. From 40 s Chrome also plays sound
        // and holds WebRTC, so a second, certain start marked as a promotion is due at 45 s. There
        // is still a single end, expected from 125 s: 5 s after the holder disappears, not the 20
        // s seen in the Telegram run.
        const auto log = beh(
            200,
            [](double t) {
                return t < 40     ? Procesy{chromeMikrofon}
                       : t <= 120 ? Procesy{chromeHovor}
                                  : Procesy{};
            },
            [](double t) { return t >= 40 && t <= 120 ? drzitel(t) : nikdo(t); });
        const Hovory z = zacatky(log);
        // The size is checked first, since z[0] and z[1] exist only when it holds.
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
        // The next sample comes 300 s after the last one, as after sleep. This one sample must
        // close the call with a single end and leave nothing active.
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
        // Reset drops the running call silently: unlike after sleep, the next empty sample must
        // bring no end event.
        a->reset();
        const std::vector<DetekceUdalost> u = a->zpracuj({100, {}, std::nullopt});
        k.over(u.empty() && !a->sleduje(), [&] { return QStringLiteral("reset: ") + ladici(u); });
    }
}

}  // namespace kvelo::DetekceScenar
