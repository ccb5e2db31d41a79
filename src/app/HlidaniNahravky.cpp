// The tick's safeguards: the test recording's cap, the disk watch, the
// meeting's afterrun running out and the forgotten-recording guard.
#include "app/HlidaniNahravky.h"

#include "app/OvladacNabidky.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUpozorneni.h"
#include "app/ZkusebniNahravka.h"
#include "app/ZverejnenyStav.h"
#include "brand/Znacka.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/MistoNabidky.h"
#include "core/PravidlaVlaken.h"
#include "core/SeriovaFronta.h"
#include "core/Zkratky.h"
#include "platform/oznameni/Oznameni.h"
#include "recorder/Pripravenost.h"

#include <QPointer>
#include <QProcessEnvironment>
#include <QThreadPool>

namespace kvelo {

namespace {

// Posted straight to the desktop, not through oznam(): these are the
// safeguards' own messages, never shown in the notice panel.
void upozorni(const QString& titulek, const QString& text) {
    Oznameni::zverejni(Znacka::nazev(), titulek, text, std::nullopt);
}

}  // namespace

HlidaniNahravky::HlidaniNahravky(ZverejnenyStav& stav, ZkusebniNahravka& zkusebni,
                                 OvladacNahravani& nahravani, OvladacNabidky& nabidky)
    : stav_(stav), zkusebni_(zkusebni), nahravani_(nahravani), nabidky_(nabidky) {}

DetektorHovoru& HlidaniNahravky::detektor() {
    return nabidky_.detektor();
}

// Call only while a recording is published, since the record is dereferenced unchecked. `cas` is
// the position in the recording in seconds. The order matters: a step that stops the recording
// returns at once, so later steps never work with a record that has ended.
void HlidaniNahravky::krok(double cas) {
    const QString id = stav_.seance()->id;
    if (zkusebni_.hlidejStrop(id, cas)) {
        return;
    }

    // Measurements are spaced by the monotonic clock, so a change of the system time does not
    // disturb them.
    if (hlidacMista_.maMerit(Hodiny::monotonni())) {
        // The file system may take its time; the answer comes back to the
        // main thread and is dropped when another recording runs by then.
        // The controllers live as long as the published state.
        QThreadPool::globalInstance()->start([this, ja = QPointer(&stav_), id] {
            const auto volno =
                MistoNaDisku::volno(Cesty::nahravky(), QProcessEnvironment::systemEnvironment());
            SeriovaFronta::naHlavnimVlakne([this, ja, volno, id] {
                if (ja) {
                    vyhodnotMisto(volno, id);
                }
            });
        });
    }

    oknoOstatni_.pridej(cas, stav_.urovenSystem() >= PojistkaZapomenute::prahSystem);

    // This step may change the afterrun, so its expiry and its running state are both asked anew
    // below.
    if (doznivani_.bezi()) {
        krokDoznivani(cas);
    }
    // The value is where the meeting's content ended, not the current time. Passing it on keeps
    // the audio recorded while waiting for a continuation out of the transcript.
    if (const auto konec = doznivani_.vyprselo(cas)) {
        log(QStringLiteral("Schůzka do 5 min nepokračovala, zastavuji nahrávku ") + id +
            QStringLiteral(" (přepíše se do ") + Format::casovaZnacka(*konec) + QLatin1Char(')'));
        nahravani_.zastavit(*konec);
        return;
    }
    // The forgotten-recording guard leaves out the test recording, which has its own cap, and a
    // running afterrun, which has its own time limit.
    if (zkusebni_.seance() != id && !doznivani_.bezi()) {
        krokPojistky(cas);
    }
}

// Asks the guard what to do and carries it out: ask, stop, withdraw the question, or remind and go
// on. Recordings started by detection reach the guard only when the detector holds them by
// playback alone.
void HlidaniNahravky::krokPojistky(double cas) {
    const Seance& seance = *stav_.seance();
    const QString id = seance.id;
    bool jenPrehravani = false;
    if (nahravani_.seanceZDetekce() == id) {
        // With no known application, or with one held by more than playback, the detected
        // recording is taken as alive. The guard is told so, and a question still on screen is
        // closed if it says so.
        if (!seance.bundleID || !detektor().drziJenPrehravani(*seance.bundleID)) {
            if (pojistka_.zije(cas)) {
                zavriDotaz();
            }
            return;
        }
        jenPrehravani = true;
    }
    // The last argument is true for recordings not started by detection and false for those held
    // by playback alone.
    const PojistkaZapomenute::Akce akce =
        pojistka_.krok(cas, stav_.urovenMic(), stav_.urovenSystem(), !jenPrehravani);
    if (const auto* zeptat = std::get_if<PojistkaZapomenute::Zeptat>(&akce)) {
        log(QStringLiteral("Nahrávka ") + id + QStringLiteral(": ") +
            (zeptat->duvod == PojistkaZapomenute::Duvod::ticho
                 ? QStringLiteral("10 min ticha na obou stopách")
                 : QStringLiteral("běží 3 h")) +
            QStringLiteral(", ptám se „Pořád nahráváš?“"));
        ukazDotaz(DotazNahravani::poradNahravas(zeptat->duvod, stav_.ted()));
    } else if (const auto* zastav = std::get_if<PojistkaZapomenute::Zastavit>(&akce)) {
        // A log line keeps its plain spaces: it is read and matched as written.
        log(QStringLiteral("Nahrávka ") + id + QStringLiteral(": 5 min bez odpovědi, zastavuji") +
            (zastav->zpracovatDo ? QStringLiteral(" (ticho od ") +
                                       Format::casovaZnacka(*zastav->zpracovatDo) +
                                       QStringLiteral(" se nepřepisuje, zvuk zůstává)")
                                 : QString()));
        // Copied before the stop, because `seance` refers to the published record, which the stop
        // ends.
        const std::optional<QString> bundleID = seance.bundleID;
        nahravani_.zastavit(zastav->zpracovatDo);
        if (jenPrehravani && bundleID) {
            detektor().zapomen(*bundleID);
        }
        upozorni(
            QStringLiteral("Nahrávání se zastavilo"),
            QStringLiteral("Na otázku „Pořád nahráváš?“ nikdo 5\u00A0minut neodpověděl. Nahrávka "
                           "je uložená a\u00A0přepíše se."));
    } else if (std::holds_alternative<PojistkaZapomenute::ZrusitDotaz>(akce)) {
        log(QStringLiteral("Nahrávka ") + id + QStringLiteral(": zvuk se vrátil, dotaz ruším"));
        zavriDotaz();
    } else if (std::holds_alternative<PojistkaZapomenute::Pripomenout>(akce)) {
        log(QStringLiteral("Nahrávka ") + id +
            QStringLiteral(": na dotaz po 3 h nikdo neodpověděl, ale v nahrávce se pořád něco "
                           "děje, nahrávám dál"));
        // Only the question goes away; the recording continues, and the message gives its length
        // so far and how to stop it.
        zavriDotaz();
        upozorni(
            QStringLiteral("Nahrávání běží dál"),
            QStringLiteral("Nahrávka má už ") + Format::delka(cas) +
                QStringLiteral(" a\u00A0pořád v\u00A0ní něco zní, proto pokračuje. Zastavíš ji ") +
                MistoNabidky::vNabidce(stav_.bezListy()) + QStringLiteral(" nebo zkratkou\u00A0") +
                Zkratky::text(Zkratky::nahravani) + QLatin1Char('.'));
    }
}

// Takes the measured free space back on the main thread. The first test covers both a recording
// that ended and a different one that began during the measurement. An empty `volno` is passed on
// for hlidacMista_ to judge.
void HlidaniNahravky::vyhodnotMisto(std::optional<std::int64_t> volno, const QString& id) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!stav_.seance() || stav_.seance()->id != id) {
        return;
    }
    const HlidacMista::Akce akce = hlidacMista_.vyhodnot(volno);
    if (const auto* varovat = std::get_if<HlidacMista::Varovat>(&akce)) {
        const QString veta = MistoNaDisku::vetaVarovani(varovat->volno);
        log(QStringLiteral("Nahrávání ") + id + QStringLiteral(": ") + veta);
        // A warning leaves the recording running; only the branch below ends it.
        stav_.setUpozorneni(veta);
        OvladacUpozorneni::oznam(QStringLiteral("Dochází místo na disku"), veta, std::nullopt,
                                 true);
    } else if (const auto* zastav = std::get_if<HlidacMista::Zastavit>(&akce)) {
        const QString veta = MistoNaDisku::vetaZastaveni(zastav->volno);
        log(QStringLiteral("Nahrávání ") + id + QStringLiteral(": ") + veta);
        // No processing end is given here, unlike in the stops after silence. The notice is set
        // after the stop, so that clearing the recording's own warnings cannot take it away.
        nahravani_.zastavit(std::nullopt);
        stav_.setUpozorneni(veta);
        // Marks the critical disk state as announced just now in the readiness check, since the
        // message below already tells the user.
        Pripravenost::uzOznameno(QStringLiteral("misto-kriticke"), Hodiny::ted());
        OvladacUpozorneni::oznam(QStringLiteral("Nahrávání se zastavilo, disk je skoro plný"), veta,
                                 std::nullopt, true);
    }
}

}  // namespace kvelo
