/*
 * Turns samples of audio use into call events by keeping one timed state per application. Each
 * sample is first reduced to who holds the microphone, who plays sound and who holds a WebRTC
 * lock; then the holders' states advance towards a start, and the states without a microphone
 * advance towards an end. Sound or a WebRTC lock makes a signal strong and shortens the wait for a
 * start. Samples must come in order of time, since all the thresholds are differences between
 * their times.
 */
#include "detection/DetekceAutomat.h"

#include <algorithm>

namespace kvelo {

namespace {

// A threshold counts as reached a millisecond early, so that samples taken a
// whisker before the exact multiple of their period still reach it.
constexpr double rezerva = 0.001;

// With a threshold of 5 s, 4.9995 s already counts and 4.99 s does not.
bool dosazeno(double uplynulo, double prah) {
    return uplynulo >= prah - rezerva;
}

const char* const systemoveSluzby[] = {
    "com.apple.CoreSpeech",
    "com.apple.corespeechd",
    "corespeechd",
    "com.apple.assistantd",
    "com.apple.assistant",
    "com.apple.siri",
    "com.apple.Siri",
    "com.apple.SpeechRecognitionCore",
    "com.apple.speech",
    "com.apple.VoiceControl",
    "com.apple.voicecontrol",
    "com.apple.accessibility",
    "com.apple.audiomxd",
    "com.apple.controlcenter",
};

// The process that stands for an application in one sample; `hlavni` says that the main process
// itself holds the microphone, not a helper.
struct Drzitel {
    DetekceAplikace aplikace;
    qint32 pid = 0;
    bool hlavni = false;
};

}  // namespace

DetekceAutomat::DetekceAutomat(qint32 vlastniPID) : vlastniPID_(vlastniPID) {}

bool DetekceAutomat::jeSystemovy(const QString& identifikator) {
    for (const char* s : systemoveSluzby) {
        const QString sluzba = QString::fromUtf8(s);
        // A name matches itself and its dotted children. The com.apple. names match as bare
        // prefixes too, so "com.apple.speechd" falls under "com.apple.speech", while
        // "corespeechd2" does not fall under "corespeechd".
        if (identifikator == sluzba || identifikator.startsWith(sluzba + u'.') ||
            (sluzba.startsWith(QLatin1String("com.apple.")) && identifikator.startsWith(sluzba))) {
            return true;
        }
    }
    return false;
}

std::vector<DetekceUdalost> DetekceAutomat::zpracuj(const DetekceVzorek& vzorek) {
    const double cas = vzorek.cas;
    std::map<QString, Drzitel> mikrofon;
    QSet<QString> hraji;
    std::vector<DetekceUdalost> neznamych;

    for (const DetekceProces& p : vzorek.procesy) {
        if (!p.mikrofon && !p.vystup) {
            continue;
        }
        // The application's own recording must not look like a call, nor that of a helper process
        // it is responsible for.
        if (p.pid == vlastniPID_ || (p.odpovednyPID && *p.odpovednyPID == vlastniPID_)) {
            continue;
        }
        const std::optional<DetekceAplikace> a = DetekceKatalog::normalizuj(p);
        if (p.vystup && a) {
            hraji.insert(a->bundleID);
        }
        if (!p.mikrofon) {
            continue;
        }
        if (a) {
            const qint32 pid = DetekceKatalog::hlavniPID(p, *a);
            const Drzitel novy{*a, pid, pid == p.pid};
            // Several processes of one application share one entry. A later one replaces it until
            // the main process is found holding the microphone, which then stays.
            auto [it, vlozeno] = mikrofon.try_emplace(a->bundleID, novy);
            if (!vlozeno && !it->second.hlavni) {
                it->second = novy;
            }
            continue;
        }
        const QString surovy = DetekceKatalog::surovyIdentifikator(p);
        if (jeSystemovy(surovy)) {
            // Reported once in the life of this object: the set is not emptied, not even by
            // reset().
            if (ohlaseneSystemove_.insert(surovy).second) {
                neznamych.push_back(DetekceNeznamy{p.pid, surovy});
            }
        } else {
            if (!neznami_.count(surovy)) {
                neznamych.push_back(DetekceNeznamy{p.pid, surovy});
            }
            neznami_[surovy] = cas;
        }
    }

    // The loop above has just renewed the times of those present, so this drops absent ones. Last
    // seen at 100 s, an identifier is forgotten in a sample at 700 s and reported anew when it
    // returns later.
    std::erase_if(neznami_, [&](const auto& n) { return !(cas - n.second < klidNeznamych); });

    QSet<QString> webrtc;
    if (vzorek.webrtc) {
        for (const DetekceProces& p : *vzorek.webrtc) {
            if (const auto a = DetekceKatalog::normalizuj(p)) {
                webrtc.insert(a->bundleID);
            }
        }
    }

    std::vector<DetekceUdalost> zacatky;
    for (const auto& [id, drzitel] : mikrofon) {
        auto it = stavy_.find(id);
        if (it == stavy_.end()) {
            it = stavy_.emplace(id, Stav{drzitel.aplikace, drzitel.pid, cas, cas}).first;
        }
        Stav& s = it->second;
        s.naposledy = cas;
        const bool maWebRTC = webrtc.contains(id);
        const bool hraje = hraji.contains(id);
        if (maWebRTC) {
            s.webrtcNaposledy = cas;
        }
        if (hraje) {
            s.prehravaloNaposledy = cas;
        }
        const bool silny = hraje || maWebRTC;
        // When the locks were read and a Chromium application plays sound without holding one, the
        // strong signal must last 12 s instead of 5 s. If the locks could not be read, their
        // absence proves nothing and 5 s stays.
        const double prah = hraje && !maWebRTC && s.aplikace.chromium && vzorek.webrtc
                                ? prahZacatkuBezWebRTC
                                : prahZacatku;
        if (silny) {
            // The start of an unbroken strong run; a single sample without sound and lock resets
            // it.
            if (!s.silnyOd) {
                s.silnyOd = cas;
            }
        } else {
            s.silnyOd.reset();
        }
        // A certain call has nothing left to announce, and its pid stays the one it was confirmed
        // with.
        if (s.jisty) {
            continue;
        }
        s.pid = drzitel.pid;
        const bool silnyZacatek = silny && dosazeno(cas - *s.silnyOd, prah);
        const bool bylAktivni = s.aktivni;
        // The microphone alone starts a weak call after 30 s; after that only a strong run brings
        // another event, the promotion. With the microphone from 0 s and sound from 40 s, the weak
        // start comes at 30 s and the promotion at 45 s.
        const bool zacatek =
            bylAktivni ? silnyZacatek : silnyZacatek || dosazeno(cas - s.od, prahZacatkuSlaby);
        if (zacatek) {
            s.aktivni = true;
            s.jisty = silnyZacatek;
            zacatky.push_back(
                DetekceZacatek{{s.aplikace, drzitel.pid, maWebRTC, silnyZacatek, bylAktivni}});
        }
    }

    std::vector<DetekceUdalost> konce;
    for (auto it = stavy_.begin(); it != stavy_.end();) {
        const QString& id = it->first;
        Stav& s = it->second;
        if (mikrofon.count(id)) {
            ++it;
            continue;
        }
        // Nothing was announced, so the state goes without an end event and a return of the
        // microphone counts from zero.
        if (!s.aktivni) {
            it = stavy_.erase(it);
            continue;
        }
        const bool maWebRTC = webrtc.contains(id);
        if (maWebRTC) {
            s.webrtcNaposledy = cas;
        }
        if (hraji.contains(id)) {
            s.prehravaloNaposledy = cas;
        }
        s.silnyOd.reset();
        // Sound heard less than about 5 s ago still counts as playing, which bridges short gaps.
        const bool hrajeNedavno =
            s.prehravaloNaposledy && cas - *s.prehravaloNaposledy < toleranceVypadku - rezerva;
        // For a call that once held a lock, when the locks were read and it holds none. Time runs
        // from the later of the last microphone and the last lock: 100 s and 102 s with no recent
        // sound give an end at 107 s. Recent sound raises the wait from 5 s to 30 s.
        const bool konecWebRTC =
            s.webrtcNaposledy && vzorek.webrtc && !maWebRTC &&
            dosazeno(cas - std::max(s.naposledy, *s.webrtcNaposledy),
                     hrajeNedavno ? prahKonceBezWebRTCPrehrava : prahKonceBezWebRTC);
        const double nepritomnost = cas - s.naposledy;
        bool konec;
        if (!hrajeNedavno) {
            konec = dosazeno(nepritomnost, prahKonce) || konecWebRTC;
        } else if (!s.aplikace.prohlizec) {
            // While another kind of application keeps playing, a missing microphone alone does not
            // end the call, however long it lasts.
            konec = konecWebRTC;
        } else {
            const bool webrtcNedavno =
                s.webrtcNaposledy && cas - *s.webrtcNaposledy < toleranceVypadku - rezerva;
            // Sound in a browser need not belong to the call, so it holds the call for 900 s at
            // most, or 10800 s when a lock was seen within the tolerance.
            const double limit = webrtcNedavno ? maxDrzeniWebRTC : maxDrzeniProhlizece;
            konec = konecWebRTC || (dosazeno(nepritomnost, prahKonce) && nepritomnost >= limit);
        }
        if (konec) {
            konce.push_back(DetekceKonec{{s.aplikace, s.pid, konecWebRTC, s.jisty, false}});
            it = stavy_.erase(it);
        } else {
            ++it;
        }
    }

    std::vector<DetekceUdalost> udalosti = std::move(neznamych);
    udalosti.insert(udalosti.end(), zacatky.begin(), zacatky.end());
    udalosti.insert(udalosti.end(), konce.begin(), konce.end());
    return udalosti;
}

// Ends no call by event: a caller that needs the active ones must ask aktivniBundleID() first.
void DetekceAutomat::reset() {
    stavy_.clear();
    neznami_.clear();
}

// If the application still holds the microphone, the next sample opens a fresh state and can
// announce the call again.
void DetekceAutomat::zapomen(const QString& bundleID) {
    stavy_.erase(bundleID);
}

QSet<QString> DetekceAutomat::bezMikrofonu(double cas) const {
    QSet<QString> vysledek;
    for (const auto& [id, s] : stavy_) {
        if (s.aktivni && dosazeno(cas - s.naposledy, prahKonce)) {
            vysledek.insert(id);
        }
    }
    return vysledek;
}

std::vector<QString> DetekceAutomat::aktivniBundleID() const {
    std::vector<QString> vysledek;
    for (const auto& [id, s] : stavy_) {
        if (s.aktivni) {
            vysledek.push_back(id);
        }
    }
    return vysledek;
}

}  // namespace kvelo
