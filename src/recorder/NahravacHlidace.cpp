/*
 * Holds the decisions of the capture watchdogs: when to restart, when to switch the source, when
 * to warn and when to keep quiet. Each tick or event feeds in what was observed, and the answer
 * depends on the counters left by earlier calls, so skipped or repeated calls change the outcome.
 */
#include "recorder/NahravacHlidace.h"

#include <algorithm>

namespace kvelo {

NahravacMrtvyMic::Vysledek NahravacMrtvyMic::restart(bool mrtvy) {
    if (!mrtvy) {
        poSobe = 0;
        return {};
    }
    ++poSobe;
    // The second dead restart in a row asks for the built-in microphone, and later ones keep
    // asking. Exactly the third reports, so the user is told once per run.
    return {poSobe > 1, poSobe == 3};
}

bool NahravacSelhaniIOProc::aktivni(int id, bool ioProc) {
    if (posledniAktivni == id) {
        return false;
    }
    posledniAktivni = id;
    if (ioProc) {
        poSobe = 0;
    }
    return true;
}

bool NahravacHlidaniSpanku::pozastavit(bool uspano, std::optional<std::uint32_t> schopnosti) {
    if (schopnosti && (*schopnosti & cpu) != 0) {
        return (*schopnosti & grafika) == 0 && (uspano || (*schopnosti & zvuk) == 0);
    }
    return uspano;
}

bool NahravacHlidaniSpanku::hlidat(double ted, double spanek,
                                   std::optional<std::uint32_t> schopnosti) {
    // The first reading only sets the baseline. After it, 10.0 to 10.3 counts as sleep and 10.0 to
    // 10.1 does not.
    const bool spalo = posledniSpanek && spanek - *posledniSpanek > 0.2;
    posledniSpanek = spanek;
    bool pauza;
    if (schopnosti && (*schopnosti & cpu) != 0) {
        pauza = (*schopnosti & grafika) != 0 ? spalo : uspano || (*schopnosti & zvuk) == 0 || spalo;
    } else {
        pauza = uspano || spalo;
    }
    if (pauza) {
        klidDo = ted + klidPoProbuzeni;
        bylPozastaven = true;
        return false;
    }
    return ted >= klidDo;
}

NahravacNulyMic::Akce NahravacNulyMic::krok(bool dodava, bool zvuk, double bezZvuku,
                                            bool ztlumeno) {
    if (ztlumeno || zvuk) {
        stupen = 0;
        return Akce::nic;
    }
    if (dodava && bezZvuku >= limit && stupen <= 1) {
        ++stupen;
        return stupen == 1 ? Akce::restart : Akce::upozornit;
    }
    return Akce::nic;
}

bool NahravacHlidaniNul::krok(double dt, bool dodava, bool ticho, bool prehrava) {
    if (!dodava) {
        return false;
    }
    if (!ticho) {
        vynuluj();
        return false;
    }
    if (prehrava) {
        // A pause in playback holds the sum; sound clears it.
        nuly += std::max(dt, 0.0);
        if (!ohlaseno && nuly >= limit) {
            ohlaseno = true;
            return true;
        }
    }
    return false;
}

}  // namespace kvelo
