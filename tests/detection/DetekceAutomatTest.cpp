/*
 * Feeds a DetekceAutomat with made-up samples of processes and WebRTC locks and checks which
 * events come out and at which sample time. Most tests go through beh, which steps a simulated
 * clock, lets a lambda build the sample for that time and stores the returned events; zacatek and
 * konecHovoru then open the stored variants. The automaton carries state from sample to sample, so
 * a case that needs a clean start builds its own instance. Nothing arrives between samples, so a
 * limit shows as the first multiple of 1.5 s at or past it.
 */
#include "detection/DetekceAutomat.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvelo {
namespace {

constexpr qint32 vlastni = 4242;

DetekceProces proces(const char* id, qint32 pid, bool mikrofon, bool vystup) {
    return {.pid = pid, .bundleID = QString::fromUtf8(id), .mikrofon = mikrofon, .vystup = vystup};
}

// One event of a run with the sample time it came at.
struct Zaznam {
    double cas;
    DetekceUdalost udalost;
};

// Feeds samples 1.5 s apart from 0 up to `konec` and collects the events.
std::vector<Zaznam> beh(DetekceAutomat& automat, double konec,
                        const std::function<DetekceVzorek(double)>& vzorek) {
    std::vector<Zaznam> vysledek;
    // The time is i * 1.5 and not a running sum. Both 1.5 and these products are exact in binary,
    // so the tests may compare times with EXPECT_EQ. The end is inclusive: `konec` 6 gives the
    // five samples 0, 1.5, 3, 4.5 and 6.
    for (int i = 0; i * 1.5 <= konec + 1e-9; ++i) {
        const double cas = i * 1.5;
        DetekceVzorek v = vzorek(cas);
        // Replaces the time the lambda set, which is why the lambdas can put 0 there.
        v.cas = cas;
        for (DetekceUdalost& u : automat.zpracuj(v)) {
            vysledek.push_back({cas, std::move(u)});
        }
    }
    return vysledek;
}

// Null when the record holds another kind of event, so a test can assert on the kind. The pointer
// leads into the record and lives no longer than it.
const DetekceHovor* zacatek(const Zaznam& z) {
    const auto* u = std::get_if<DetekceZacatek>(&z.udalost);
    return u ? &u->hovor : nullptr;
}

const DetekceHovor* konecHovoru(const Zaznam& z) {
    const auto* u = std::get_if<DetekceKonec>(&z.udalost);
    return u ? &u->hovor : nullptr;
}

// Starts: a strong signal needs 5 s, a Chromium browser that plays without a
// readable WebRTC lock 12 s, the microphone alone 30 s.
TEST(DetekceAutomat, CasyZacatku) {
    // An empty list means the locks were read and nobody holds one; std::nullopt means they could
    // not be read. Only with the empty list does Chrome have to wait 12 s.
    const std::vector<DetekceProces> zadneWebRTC;
    const struct {
        const char* popis;
        const char* aplikace;
        bool vystup;
        bool webrtcCitelne;
        // Sample time of the start, not the limit: 5 s falls between the samples at 4.5 and 6, so
        // it shows as 6.
        double ocekavano;
        bool jisty;
    } pripady[] = {
        {"Zoom mluví i hraje", "us.zoom.xos", true, true, 6, true},
        {"Chrome hraje bez WebRTC, zámky čitelné", "com.google.Chrome", true, true, 12, true},
        {"Chrome hraje, zámky nečitelné", "com.google.Chrome", true, false, 6, true},
        {"Firefox hraje bez WebRTC", "org.mozilla.firefox", true, true, 6, true},
        {"Safari hraje bez WebRTC", "com.apple.Safari", true, true, 6, true},
        {"jen mikrofon", "us.zoom.xos", false, true, 30, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        DetekceAutomat automat(vlastni);
        const auto udalosti = beh(automat, 40, [&](double) {
            return DetekceVzorek{0,
                                 {proces(p.aplikace, 100, true, p.vystup)},
                                 p.webrtcCitelne ? std::optional(zadneWebRTC) : std::nullopt};
        });
        ASSERT_EQ(udalosti.size(), 1u);
        ASSERT_TRUE(zacatek(udalosti[0]));
        EXPECT_EQ(udalosti[0].cas, p.ocekavano);
        EXPECT_EQ(zacatek(udalosti[0])->jisty, p.jisty);
        EXPECT_FALSE(zacatek(udalosti[0])->povyseni);
        EXPECT_EQ(zacatek(udalosti[0])->pid, 100);
    }
}

TEST(DetekceAutomat, SlabyHovorSePovysi) {
    DetekceAutomat automat(vlastni);
    // The microphone alone gives the uncertain start at 30. Sound begins at 31.5, and at 36 the
    // strong signal is only 4.5 s old, so the upgrade comes at 37.5, as a second DetekceZacatek
    // with povyseni set.
    const auto u = beh(automat, 45, [](double t) {
        return DetekceVzorek{0, {proces("us.zoom.xos", 100, true, t >= 31.5)}, std::nullopt};
    });
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[0].cas, 30);
    EXPECT_FALSE(zacatek(u[0])->jisty);
    EXPECT_EQ(u[1].cas, 37.5);
    EXPECT_TRUE(zacatek(u[1])->jisty);
    EXPECT_TRUE(zacatek(u[1])->povyseni);
}

// A pending start needs an unbroken run of microphone samples; a strong run
// needs an unbroken strong signal.
TEST(DetekceAutomat, PreruseniZacinaPocitatZnovu) {
    DetekceAutomat automat(vlastni);
    // The empty sample at 10.5 throws away the 9 s counted so far. The run begins again at 12, and
    // 12 + 30 gives 42.
    auto u = beh(automat, 45, [](double t) {
        return DetekceVzorek{0, t == 10.5 ? std::vector<DetekceProces>{}
                                          : std::vector{proces("us.zoom.xos", 100, true, false)}};
    });
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].cas, 42);

    DetekceAutomat silny(vlastni);
    // The microphone stays and only the sound is missing at 3. The strong run restarts at 4.5, its
    // limit falls at 9.5 and the next sample is 10.5.
    u = beh(silny, 20, [](double t) {
        return DetekceVzorek{0, {proces("us.zoom.xos", 100, true, t != 3)}};
    });
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].cas, 10.5);
}

// Ends of a certain call whose microphone was last seen at 60.
TEST(DetekceAutomat, CasyKonce) {
    const struct {
        const char* popis;
        const char* aplikace;
        bool webrtcDrzel;         // held a WebRTC lock while it had the microphone
        bool webrtcCitelnePotom;  // the locks stay readable afterwards
        // Looked at only after 60, so 60 means silence from then on and 1e9 means sound to the end
        // of the run.
        double hrajeDo;           // keeps playing until (exclusive)
        bool webrtcDrziPotom;     // keeps the lock after the microphone is gone
        // Counted from the microphone's last sample at 60. Silence ends the call after 20 s, seen
        // at 81 because 79.5 is only 19.5 s away. A released lock shortens that to 66 in silence
        // and gives 90 with sound. A browser playing without a lock is held 900 s, to 960. The
        // last row plays until the sample at 99 and ends at 105.
        double ocekavano;
        bool konecWebRTC;
    } pripady[] = {
        {"nehraje", "us.zoom.xos", false, true, 60, false, 81, false},
        {"WebRTC pustila, nehraje", "com.google.Chrome", true, true, 60, false, 66, true},
        {"WebRTC pustila, hraje dál", "com.google.Chrome", true, true, 1e9, false, 90, true},
        {"WebRTC pak nečitelné", "com.google.Chrome", true, false, 60, false, 81, false},
        {"prohlížeč hraje bez WebRTC", "org.mozilla.firefox", false, true, 1e9, false, 960, false},
        {"konferenční aplikace přestane hrát v 100", "us.zoom.xos", false, true, 100, false, 105,
         false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        DetekceAutomat automat(vlastni);
        const auto u = beh(automat, 1200, [&](double t) {
            DetekceVzorek v;
            if (t <= 60) {
                v.procesy.push_back(proces(p.aplikace, 100, true, true));
                v.webrtc = std::vector<DetekceProces>{};
                if (p.webrtcDrzel) {
                    v.webrtc->push_back(proces(p.aplikace, 100, false, false));
                }
                return v;
            }
            if (t < p.hrajeDo) {
                v.procesy.push_back(proces(p.aplikace, 100, false, true));
            }
            // Outside this branch v.webrtc stays unset, which stands for unreadable locks. That
            // must not pass for a released lock: such a row ends at 81 with webrtc false, not at
            // 66.
            if (p.webrtcCitelnePotom) {
                v.webrtc = std::vector<DetekceProces>{};
                if (p.webrtcDrziPotom) {
                    v.webrtc->push_back(proces(p.aplikace, 100, false, false));
                }
            }
            return v;
        });
        ASSERT_EQ(u.size(), 2u);
        ASSERT_TRUE(konecHovoru(u[1]));
        EXPECT_EQ(u[1].cas, p.ocekavano);
        EXPECT_EQ(konecHovoru(u[1])->webrtc, p.konecWebRTC);
        EXPECT_TRUE(konecHovoru(u[1])->jisty);
    }
}

TEST(DetekceAutomat, ProhlizecSWebRTCDrziTriHodiny) {
    DetekceAutomat automat(vlastni);
    // Lock and sound never stop, so only maxDrzeniWebRTC can end the call. The exact comparison
    // below needs that limit to be a multiple of 1.5 s, and at most 10939.5 s to fall within this
    // run.
    const auto u = beh(automat, 11000, [](double t) {
        DetekceVzorek v{0,
                        {proces("com.google.Chrome", 100, t <= 60, true)},
                        std::vector{proces("com.google.Chrome", 100, false, false)}};
        return v;
    });
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[1].cas, 60 + DetekceAutomat::maxDrzeniWebRTC);
}

TEST(DetekceAutomat, VlastniProcesySeNepocitaji) {
    DetekceAutomat automat(vlastni);
    // Three ways to belong to the own program: its pid under a catalogue identifier, another pid
    // whose responsible process is the own one, and its pid without an identifier. None may start
    // a call or be reported as unknown.
    const auto u = beh(automat, 40, [](double) {
        DetekceProces odpovedny = proces("us.zoom.xos", 300, true, true);
        odpovedny.odpovednyPID = vlastni;
        return DetekceVzorek{0,
                             {proces("us.zoom.xos", vlastni, true, true), odpovedny,
                              proces("", vlastni, true, false)}};
    });
    EXPECT_TRUE(u.empty());
    EXPECT_FALSE(automat.sleduje());
}

TEST(DetekceAutomat, NeznameAplikaceASystemoveSluzby) {
    DetekceAutomat automat(vlastni);
    // Present at 0 and 1.5, gone, then back from 700.5. The sample at 1.5 repeats no report; after
    // the long gap the tool is reported anew, the service is not.
    const auto neznamy = [](double t) {
        return DetekceVzorek{
            0, t < 3 || t >= 700 ? std::vector{proces("org.example.Tool", 7, true, false),
                                               proces("com.apple.corespeechd.xpc", 8, true, false)}
                                 : std::vector<DetekceProces>{}};
    };
    auto u = beh(automat, 705, neznamy);
    ASSERT_EQ(u.size(), 3u);
    EXPECT_EQ(u[0].cas, 0);
    EXPECT_EQ(std::get<DetekceNeznamy>(u[0].udalost), (DetekceNeznamy{7, "org.example.Tool"}));
    EXPECT_EQ(std::get<DetekceNeznamy>(u[1].udalost),
              (DetekceNeznamy{8, "com.apple.corespeechd.xpc"}));
    EXPECT_EQ(u[2].cas, 700.5);
    EXPECT_EQ(std::get<DetekceNeznamy>(u[2].udalost).bundleID, "org.example.Tool");
    // The system service is reported once for the automaton's life.
    automat.reset();
    const auto znovu = automat.zpracuj(neznamy(0));
    ASSERT_EQ(znovu.size(), 1u);
    EXPECT_EQ(std::get<DetekceNeznamy>(znovu[0]).bundleID, "org.example.Tool");
}

TEST(DetekceAutomat, PravidloSystemovychSluzeb) {
    // The rows pin the edges of the rule: case matters, endings such as .xpc and .agent are
    // accepted, corespeechd2 is no match for corespeechd, and com.apple alone is not enough, as
    // Safari shows.
    const struct {
        const char* id;
        bool systemovy;
    } pripady[] = {
        {"com.apple.speech.synthesisd", true},
        {"com.apple.assistantd.agent", true},
        {"corespeechd.xpc", true},
        {"corespeechd", true},
        {"corespeechd2", false},
        {"com.apple.Safari", false},
        {"com.apple.siriknowledged", true},
        {"COM.APPLE.SIRI", false},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(DetekceAutomat::jeSystemovy(QString::fromUtf8(p.id)), p.systemovy) << p.id;
    }
}

// A helper process of the application (its responsible process is the main
// one) and the main process in one sample make one state with the main pid,
// whichever comes first; two applications start in identifier order.
TEST(DetekceAutomat, JedenStavNaAplikaciAPoradiUdalosti) {
    for (bool pomocnikPrvni : {true, false}) {
        SCOPED_TRACE(pomocnikPrvni);
        DetekceAutomat automat(vlastni);
        // The main process has the microphone but no sound. Zoom can start by 6 only if the
        // helper's sound counts for the same state, since the microphone alone would need 30 s.
        const auto u = beh(automat, 6, [&](double) {
            DetekceProces pomocnik = proces("us.zoom.xos.helper", 200, true, true);
            pomocnik.odpovednyPID = 100;
            pomocnik.odpovednyBundleID = QStringLiteral("us.zoom.xos");
            DetekceProces hlavni = proces("us.zoom.xos", 100, true, false);
            DetekceProces slack = proces("com.tinyspeck.slackmacgap", 300, true, true);
            return DetekceVzorek{0, pomocnikPrvni ? std::vector{slack, pomocnik, hlavni}
                                                  : std::vector{hlavni, pomocnik, slack}};
        });
        ASSERT_EQ(u.size(), 2u);
        EXPECT_EQ(zacatek(u[0])->aplikace.bundleID, "com.tinyspeck.slackmacgap");
        EXPECT_EQ(zacatek(u[1])->aplikace.bundleID, "us.zoom.xos");
        EXPECT_EQ(zacatek(u[1])->pid, 100);
    }
}

TEST(DetekceAutomat, BezMikrofonuOdPrahuDoKonce) {
    DetekceAutomat automat(vlastni);
    std::vector<double> casy;
    beh(automat, 120, [&](double t) {
        // Sound up to 99 keeps the call open after the microphone has been gone for 20 s; without
        // it the call would end at 81 and leave no span to observe.
        DetekceVzorek v{0, {proces("us.zoom.xos", 100, t <= 60, t < 100)}};
        if (automat.bezMikrofonu(t).contains(QStringLiteral("us.zoom.xos"))) {
            casy.push_back(t);
        }
        return v;
    });
    // Asked before each sample is fed: listed from 81 (absence ≥ 19.999)
    // until the call's end at 105.
    ASSERT_FALSE(casy.empty());
    EXPECT_EQ(casy.front(), 81);
    EXPECT_EQ(casy.back(), 105);
    EXPECT_FALSE(automat.sleduje());
}

TEST(DetekceAutomat, ZapomenAResetZahodiStavBezUdalosti) {
    DetekceAutomat automat(vlastni);
    beh(automat, 9, [](double) {
        return DetekceVzorek{0, {proces("us.zoom.xos", 100, true, true)}};
    });
    ASSERT_EQ(automat.aktivniBundleID(), std::vector<QString>{"us.zoom.xos"});
    automat.zapomen(QStringLiteral("us.zoom.xos"));
    EXPECT_FALSE(automat.sleduje());
    // An empty sample long after the last one would end a call that was still tracked. No event
    // here shows that zapomen drops the call silently.
    EXPECT_TRUE(automat.zpracuj({100, {}}).empty());
}

}  // namespace
}  // namespace kvelo
