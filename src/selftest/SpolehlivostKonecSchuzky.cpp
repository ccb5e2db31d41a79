/*
 * Checks what happens to a recording once its meeting ends: the fade-out that waits for the
 * meeting to resume, its extension while sound plays on, and the wording of the prompts. The first
 * section drives one fade-out object with made-up times in seconds. The next two feed synthetic
 * process samples through call detection, and the webinar joins both by passing the detected end
 * into the fade-out. Time is an argument throughout these simulations, so they do not wait for a
 * real clock.
 */
#include "core/Samotest.h"
#include "detection/DetekceAutomat.h"
#include "recorder/DotazNahravani.h"
#include "recorder/DoznivaniSchuzky.h"
#include "recorder/MistoNaDisku.h"
#include "recorder/OknoZvuku.h"
#include "selftest/SpolehlivostSekce.h"

#include <QDateTime>

#include <algorithm>
#include <optional>
#include <variant>

namespace kvelo {

namespace {

using SamotestHodnota::cislo;
using P = KonecSchuzky::PriZacatku;

const QString zoom = QStringLiteral("us.zoom.xos");
const QString chrome = QStringLiteral("com.google.Chrome");
const QString safari = QStringLiteral("com.apple.Safari");

// Formats an optional for failure texts, with a missing value shown as nil, so that it cannot be
// mistaken for a time.
QString volitelneCislo(std::optional<double> hodnota) {
    return hodnota ? QStringLiteral("Optional(") + cislo(*hodnota) + u')' : QStringLiteral("nil");
}

// One story on one fade-out: a quiet start, Zoom ending and coming back,
// Zoom ending and Chrome starting, a plain expiry, then Safari playing on
// to its cap.
void konecSchuzky(Kontroly& k) {
    k.over(KonecSchuzky::poKonci(false) == KonecSchuzky::PoKonci::doznivat &&
               KonecSchuzky::poKonci(true) == KonecSchuzky::PoKonci::zastavitANavazat,
           QStringLiteral("konec schůzky: rozhodnutí po konci"));

    // The same object is carried through the steps below, so each check depends on the state the
    // one before it left behind. The idle state comes first: a starting application gets the
    // answer nic, and nothing expires however late it is asked.
    DoznivaniSchuzky d;
    k.over(!d.bezi() && !d.konecObsahu() && d.zacala(zoom) == P::nic && !d.vyprselo(9999),
           QStringLiteral("konec schůzky: klidový stav"));

    // The end at 600 s opens a wait of 300 s, so it would expire at 900 s and is still open at 700
    // s.
    d.skoncila(zoom, 600);
    k.over(d.bezi() && d.konecObsahu() == 600 && !d.vyprselo(700),
           QStringLiteral("konec schůzky: 5 min se čeká"));

    // The return of the same application clears the wait, which is why even 2000 s no longer
    // counts as expired.
    k.over(d.zacala(zoom) == P::pokracovat && !d.bezi() && !d.vyprselo(2000),
           QStringLiteral("konec schůzky: stejná aplikace → pokračovat ve stejné seanci"));

    d.skoncila(zoom, 900);
    // Another application does not clear the wait: the end of content stays at 900 s, available
    // for closing the old recording.
    k.over(d.zacala(chrome) == P::ukoncitAZacitNovou && d.konecObsahu() == 900,
           QStringLiteral("konec schůzky: jiná aplikace → ukončit a začít novou"));

    // The wait for Zoom is still open after the previous check and has to be cancelled before the
    // next story.
    d.zrus();
    d.skoncila(zoom, 1200);
    // The wait from 1200 s ends at exactly 1500 s. Expiry returns the end of the meeting, 1200,
    // not the time of asking, and it also ends the wait, so the calls must stay in this order.
    k.over(!d.vyprselo(1499.9) && d.vyprselo(1500) == 1200 && !d.bezi(),
           QStringLiteral("konec schůzky: po 5 min zastavit s ořezem na konec schůzky"));

    d.skoncila(safari, 960);
    // Playback at 1000 s moves the end of content from 960 to 1000 and the expiry from 1260 to
    // 1300, so 1290 is still too early. Since hraje changes the state, the expiry is read once
    // before it and once after.
    k.over(d.vyprsiV() == 1260 && d.hraje(1000) && d.konecObsahu() == 1000 && d.vyprsiV() == 1300 &&
               !d.vyprselo(1290),
           QStringLiteral("konec schůzky: přehrávání má čekání prodloužit"));

    // Sound reported each second up to 2400 s keeps pushing the expiry ahead, to 2700 s at last.
    // That is 1440 s past the meeting's end at 960 s, so the check also needs a cap no shorter
    // than that.
    for (int t = 1001; t <= 2400; ++t) {
        d.hraje(t);
    }
    k.over(!d.vyprselo(2699) && d.vyprselo(2700) == 2400,
           QStringLiteral(
               "konec schůzky: po utichnutí se zastaví za 5 min a přepíše se vše, co hrálo"));

    // The cap counts from the meeting's end at 100 s. Sound one second before it still extends the
    // wait, sound one second after is refused and leaves the end of content at 100 + strop - 1.
    // The expiry is then asked for one second after it falls due.
    const double strop = KonecSchuzky::maxProdlouzeni;
    d.skoncila(safari, 100);
    k.over(d.hraje(100 + strop - 1) && !d.hraje(100 + strop + 1) &&
               d.vyprselo(100 + strop + 300) == 100 + strop - 1,
           QStringLiteral("konec schůzky: strop prodlužování"));

    DoznivaniSchuzky nova;
    k.over(!nova.hraje(5), QStringLiteral("konec schůzky: bez čekání se nic neprodlužuje"));
}

// Fills the process's own pid and bundle ID in twice, in the first two fields and again in the
// fourth and fifth. The WebRTC holder in konce leaves that second pair empty.
DetekceProces proces(qint32 pid, const QString& bundleID, bool mikrofon, bool vystup) {
    return {pid, bundleID, std::nullopt, pid, bundleID, QString(), mikrofon, vystup};
}

// A listener with a muted microphone in a browser lecture that plays until
// 2400 s: detection gives the call up at its cap, the fade-out keeps the
// lecture.
void webinar(Kontroly& k) {
    DetekceAutomat automat(999);
    DoznivaniSchuzky d;
    OknoZvuku okno;
    std::optional<double> konec;
    std::optional<double> zastaveno;
    std::optional<double> konecObsahu;
    // Steps of half a second reach 4000 s at most, and the loop ends at the first expiry.
    for (int i = 0; i <= 8000 && !zastaveno; ++i) {
        const double t = i / 2.0;
        DetekceVzorek vzorek{t, {}, std::vector<DetekceProces>{}};
        // The microphone is in use until 60 s, then only the output until 2400 s. After that the
        // sample lists no process.
        if (t < 60) {
            vzorek.procesy = {proces(300, safari, true, true)};
        } else if (t < 2400) {
            vzorek.procesy = {proces(300, safari, false, true)};
        }
        // Detection is handled before playback, so an end reported in this step opens the wait
        // that sound at the same time can already extend.
        for (const DetekceUdalost& u : automat.zpracuj(vzorek)) {
            if (std::holds_alternative<DetekceKonec>(u)) {
                d.skoncila(safari, t);
                konec = t;
            }
        }
        // The window is fed from the first step, not from the start of the fade-out, so it already
        // holds earlier sound when the wait opens.
        okno.pridej(t, t < 2400);
        if (t < 2400 && d.bezi() && okno.maObsah()) {
            d.hraje(t);
        }
        // The last playing step is 2399.5 s, so the wait should expire at 2699.5 s and return
        // 2399.5. Both fall inside the ranges checked below.
        if (const auto obsah = d.vyprselo(t)) {
            zastaveno = t;
            konecObsahu = obsah;
        }
    }
    k.over(konec && *konec > 900 && *konec < 1000, [&] {
        return QStringLiteral("webinář: detekce má konec ohlásit po stropu 15 min, ohlásila v ") +
               cislo(konec.value_or(-1));
    });
    k.over(zastaveno && *zastaveno > 2690 && *zastaveno < 2710 && konecObsahu &&
               *konecObsahu > 2390 && *konecObsahu <= 2400,
           [&] {
               return QStringLiteral(
                          "webinář: ztlumený posluchač má mít nahrávku do konce "
                          "přednášky, zastaveno (") +
                      volitelneCislo(zastaveno) + QStringLiteral(", ") +
                      volitelneCislo(konecObsahu) + u')';
           });
}

// The times at which detection ends a muted Chrome call whose WebRTC holder
// is missing from 600 s to `vypadekDo`.
QList<double> konce(double vypadekDo) {
    // Samples come every 1.5 s up to 900 s, with the microphone in use before 120 s and the output
    // throughout. After 120 s the holder's presence is what changes between samples.
    DetekceAutomat automat(999);
    const DetekceProces drzitel{100,          chrome,    std::nullopt, std::nullopt,
                                std::nullopt, QString(), false,        false};
    QList<double> casy;
    for (int i = 0; i <= 600; ++i) {
        const double t = i * 1.5;
        // Both bounds are inclusive. An outage until 607 s covers the five samples from 600 to 606
        // s, one until 700 s lasts through the sample at 699 s.
        const bool vypadek = t >= 600 && t <= vypadekDo;
        const DetekceVzorek vzorek{
            t,
            {proces(100, chrome, t < 120, true)},
            vypadek ? std::vector<DetekceProces>{} : std::vector<DetekceProces>{drzitel}};
        const auto udalosti = automat.zpracuj(vzorek);
        // Anything but a start counts as an end, and a sample adds its time once even if it yields
        // several such events.
        if (std::any_of(udalosti.begin(), udalosti.end(), [](const DetekceUdalost& u) {
                return !std::holds_alternative<DetekceZacatek>(u);
            })) {
            casy.append(t);
        }
    }
    return casy;
}

void ztlumenyVChromu(Kontroly& k) {
    const QList<double> kratky = konce(607);
    k.over(kratky.isEmpty(), [&] {
        return QStringLiteral(
                   "ztlumený v Chromu: krátký výpadek WebRTC nesmí hovor ukončit, "
                   "konce ") +
               SamotestHodnota::seznamCisel(kratky);
    });
    const QList<double> dlouhy = konce(700);
    // The end must come 25 to 40 s into the outage that begins at 600 s. Requiring exactly one
    // also rules out a second end after the holder returns. The size is tested first because the
    // index needs an element.
    k.over(dlouhy.size() == 1 && dlouhy[0] > 625 && dlouhy[0] < 640, [&] {
        return QStringLiteral("ztlumený v Chromu: půlminutový výpadek WebRTC je konec, konce ") +
               SamotestHodnota::seznamCisel(dlouhy);
    });
}

void textyDotazu(Kontroly& k) {
    // A fixed start makes the expiry comparison exact, whatever the time of the run.
    const QDateTime pocatek = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    const QDateTime ted = QDateTime::currentDateTimeUtc();
    const DotazNahravani d1 =
        DotazNahravani::schuzkaSkoncila(QStringLiteral("Zoom"), false, pocatek);
    k.over(d1.titulek == QStringLiteral("Schůzka asi skončila") &&
               d1.text.contains(QStringLiteral("Zoom")) &&
               d1.vyprsi == pocatek.addSecs(static_cast<qint64>(KonecSchuzky::limitNavazani)),
           QStringLiteral("konec schůzky: text dotazu"));

    // With playback still going on the prompt has no expiry and a different wording. Without an
    // application name the text falls back to a general subject.
    const DotazNahravani d2 =
        DotazNahravani::schuzkaSkoncila(QStringLiteral("Google Chrome"), true, ted);
    const DotazNahravani d3 = DotazNahravani::schuzkaSkoncila(std::nullopt, false, ted);
    k.over(!d2.vyprsi &&
               d2.text.startsWith(
                   QStringLiteral("Google Chrome už nepoužívá mikrofon, ale pořád přehrává")) &&
               d1.text.contains(QStringLiteral("Mikrofon do té doby nahrává dál")) &&
               d3.text.startsWith(QStringLiteral("Aplikace schůzky")),
           QStringLiteral("konec schůzky: text při přehrávání a o mikrofonu"));

    const QStringList vety{
        d1.text,
        d1.titulek,
        DotazNahravani::poradNahravas(PojistkaZapomenute::Duvod::delka, ted).text,
        MistoNaDisku::vetaVarovani(5),
        MistoNaDisku::vetaZastaveni(5),
    };
    for (const QString& veta : vety) {
        k.over(!veta.contains(QStringLiteral("→")) && !veta.contains(QStringLiteral("·")), [&] {
            return QStringLiteral("text nesmí obsahovat šipku ani středníkovou tečku: ") + veta;
        });
    }
}

}  // namespace

void samotestKonceSchuzky(Kontroly& k) {
    konecSchuzky(k);
    webinar(k);
    ztlumenyVChromu(k);
    textyDotazu(k);
}

}  // namespace kvelo
