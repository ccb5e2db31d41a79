/*
 * Runs a synthetic timeline of meeting applications through detection and the rules for a
 * meeting's end, then checks the recordings that come out and saves them with real audio. schuzky
 * steps the time; at each step vzorek builds the processes of that moment and Casova turns the
 * detection events into starts, continuations and stops. A finished recording moves from bezi_ to
 * hotove, which over compares with the expected times and uloz turns into records on disk. Both
 * report into one list of failures, and that list decides the exit status.
 */
#include "main/SimulaceScenare.h"

#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Samotest.h"
#include "detection/DetekceAutomat.h"
#include "detection/DetektorHovoru.h"
#include "main/Vypis.h"
#include "recorder/DotazNahravani.h"
#include "recorder/DoznivaniSchuzky.h"

#include <QDir>
#include <QSet>

#include <cmath>
#include <variant>

namespace kvelo::Simulace {

namespace {

using SamotestHodnota::cislo;

const QString zoomID = QStringLiteral("us.zoom.xos");
const QString chromeID = QStringLiteral("com.google.Chrome");

DetekceProces proces(qint32 pid, const QString& bundleID, std::optional<qint32> odpovedny,
                     bool mikrofon, bool vystup) {
    return {pid,
            bundleID,
            std::nullopt,
            odpovedny,
            odpovedny ? std::optional<QString>(bundleID) : std::nullopt,
            QString(),
            mikrofon,
            vystup};
}

// The processes of one moment of the timeline: Zoom speaking, muted for 20
// minutes, speaking, a 90-second dropout, speaking, gone; then Google Meet
// in Chrome; a system speech service on and off every 21 s throughout.
DetekceVzorek vzorek(double t) {
    DetekceVzorek v{t, {}, std::vector<DetekceProces>{}};
    // Muting and dropping out differ in the sample: from 600 to 1800 the Zoom process stays, with
    // output but no microphone, while from 2100 to 2190 and from 2400 on it is missing altogether.
    const bool zoomMluvi = t < 600 || (t >= 1800 && t < 2100) || (t >= 2190 && t < 2400);
    if (zoomMluvi) {
        v.procesy.push_back(proces(200, zoomID, 200, true, true));
    } else if (t >= 600 && t < 1800) {
        v.procesy.push_back(proces(200, zoomID, 200, false, true));
    }
    if (t >= 2480 && t < 2700) {
        v.procesy.push_back(proces(100, chromeID, 100, true, true));
        v.webrtc = std::vector<DetekceProces>{proces(100, chromeID, std::nullopt, false, false)};
    }
    // On for the first 6 s of each 21 s period: t = 47 leaves 5 and adds the service, t = 48
    // leaves 6 and does not.
    if (std::fmod(t, 21) < 6) {
        v.procesy.push_back(
            proces(50, QStringLiteral("com.apple.CoreSpeech"), std::nullopt, true, false));
    }
    return v;
}

// `od` and `konec` are times on the timeline, but `zpracovatDo` counts seconds from `od`. It stays
// empty when the whole recording is to be processed, and `konec` stays empty while the recording
// runs.
struct Nahravka {
    QString bundleID;
    QString aplikace;
    double od = 0;
    std::optional<double> konec;
    std::optional<double> zpracovatDo;
};

// The timeline through detection and the meeting-end rules, as the
// application runs them while recording.
class Casova {
public:
    QList<Nahravka> hotove;
    int neznamych = 0;

    // Events come before the check for an expired wait, so a meeting that returns in this very
    // step is offered to zacala first and can still continue the recording.
    void krok(double t) {
        for (const DetekceUdalost& u : automat_.zpracuj(vzorek(t))) {
            if (const auto* z = std::get_if<DetekceZacatek>(&u)) {
                zacatek(z->hovor.aplikace, t);
            } else if (const auto* k = std::get_if<DetekceKonec>(&u)) {
                konec(k->hovor.aplikace, t);
            } else if (const auto* n = std::get_if<DetekceNeznamy>(&u)) {
                ++neznamych;
                vypis(Format::casovaZnacka(t) +
                      QStringLiteral(" log: mikrofon používá neznámá aplikace ") + n->bundleID);
            }
        }
        if (bezi_) {
            // The wait is measured in seconds from the start of the recording, the same scale that
            // konec hands to skoncila; mixing in timeline time would shift the expiry of the
            // second recording by its `od`.
            if (const auto e = doznivani_.vyprselo(t - bezi_->od)) {
                vypis(Format::casovaZnacka(t) + QStringLiteral(" schůzka do 5 min nepokračovala"));
                zastav(t, e);
            }
        }
    }

private:
    void zacni(const DetekceAplikace& a, double t) {
        bezi_ = Nahravka{a.bundleID, a.nazev, t, std::nullopt, std::nullopt};
        vypis(Format::casovaZnacka(t) + QStringLiteral(" NAHRAVKA ") + a.nazev +
              QStringLiteral(" začala"));
    }

    void zacatek(const DetekceAplikace& a, double t) {
        aktivni_.insert(a.bundleID);
        vypis(Format::casovaZnacka(t) + QStringLiteral(" detekce: začátek ") + a.nazev);
        // With no recording running there is nothing to continue, so a leftover wait is dropped
        // before zacala is asked.
        if (!bezi_) {
            doznivani_.zrus();
        }
        switch (doznivani_.zacala(a.bundleID)) {
            case KonecSchuzky::PriZacatku::pokracovat:
                vypis(Format::casovaZnacka(t) +
                      QStringLiteral(" schůzka pokračuje, nahrává se dál do stejné seance"));
                break;
            case KonecSchuzky::PriZacatku::ukoncitAZacitNovou:
                // The old recording ends now but is processed only up to the end of its own
                // meeting. If Zoom ended at 2420 and Meet is detected at 2490, the first recording
                // lasts until 2490 with content to 2420, and the new one starts at 2490.
                zastav(t, doznivani_.konecObsahu());
                zacni(a, t);
                break;
            case KonecSchuzky::PriZacatku::nic:
                // A second application that starts during a running recording is only noted in
                // aktivni_.
                if (!bezi_) {
                    zacni(a, t);
                }
                break;
        }
    }

    void konec(const DetekceAplikace& a, double t) {
        aktivni_.remove(a.bundleID);
        vypis(Format::casovaZnacka(t) + QStringLiteral(" detekce: konec ") + a.nazev);
        // The end of an application that is not the recorded one changes aktivni_ but leaves the
        // recording alone.
        if (!bezi_ || bezi_->bundleID != a.bundleID) {
            return;
        }
        // The ended application has already left aktivni_, so a set that is not empty means
        // another meeting is still on.
        switch (KonecSchuzky::poKonci(!aktivni_.isEmpty())) {
            case KonecSchuzky::PoKonci::doznivat:
                doznivani_.skoncila(a.bundleID, t - bezi_->od);
                vypis(Format::casovaZnacka(t) + QStringLiteral(" DOTAZ ") +
                      DotazNahravani::schuzkaSkoncila(a.nazev, false, Hodiny::tedUtc()).titulek +
                      QStringLiteral(" (nahrává se dál, 5 min se čeká)"));
                break;
            case KonecSchuzky::PoKonci::zastavitANavazat:
                zastav(t, doznivani_.konecObsahu());
                break;
        }
    }

    // Stops the running recording at `t`, processed up to `obsah` (seconds
    // from its start) when that leaves something out and is not a mere
    // moment.
    void zastav(double t, std::optional<double> obsah) {
        if (!bezi_) {
            return;
        }
        Nahravka n = *bezi_;
        const double delka = t - n.od;
        // For a recording of 2490 s, content to 2420 is kept as the limit. Content to 2489.5 would
        // spare less than a second and content to 2 is under the 3 s minimum, so either leaves the
        // limit empty and the whole recording is processed.
        if (obsah && *obsah >= 3 && *obsah < delka - 1) {
            n.zpracovatDo = obsah;
        }
        doznivani_.zrus();
        n.konec = t;
        hotove.append(n);
        bezi_.reset();
        vypis(Format::casovaZnacka(t) + QStringLiteral(" NAHRAVKA ") + n.aplikace +
              QStringLiteral(" zastavena, délka ") + Format::casovaZnacka(delka) +
              QStringLiteral(", přepíše se ") +
              Format::casovaZnacka(n.zpracovatDo.value_or(delka)));
    }

    DetekceAutomat automat_{999};
    DoznivaniSchuzky doznivani_;
    // Bundle IDs of applications whose start was detected and whose end was not, whether or not
    // they are the one being recorded.
    QSet<QString> aktivni_;
    std::optional<Nahravka> bezi_;
};

// Timeline times are never negative, so -1 marks a missing value in the messages.
QString volitelne(std::optional<double> hodnota) {
    return cislo(hodnota.value_or(-1));
}

// Returns one text for each broken expectation; an empty list means the timeline came out right.
// The count is checked first because the other checks index both recordings.
QStringList over(const Casova& c) {
    QStringList selhani;
    const QList<Nahravka>& h = c.hotove;
    if (h.size() != 2) {
        selhani.append(QStringLiteral("čekal jsem dvě nahrávky, vzniklo ") +
                       QString::number(h.size()));
    } else {
        const auto rozsah = [](const Nahravka& n) {
            return cislo(n.od) + QStringLiteral("–") + volitelne(n.konec);
        };
        const auto konec = [](const Nahravka& n) { return n.konec.value_or(-1); };
        // Moves the limit back onto the timeline by adding `od`. A missing limit adds 0, so a Zoom
        // recording begun at 0 yields 0 and fails the window of 2400 to 2430.
        const auto obsah = [](const Nahravka& n) { return n.od + n.zpracovatDo.value_or(0); };
        if (!(h[0].bundleID == zoomID && h[0].od < 10 && konec(h[0]) > 2480 &&
              konec(h[0]) < 2495)) {
            selhani.append(
                QStringLiteral("první nahrávka (Zoom) má trvat od začátku do začátku Meetu, je ") +
                rozsah(h[0]));
        }
        if (!(obsah(h[0]) > 2400 && obsah(h[0]) < 2430)) {
            selhani.append(
                QStringLiteral("první nahrávka se má přepsat jen do konce Zoomu (~2420 s), je ") +
                volitelne(h[0].zpracovatDo));
        }
        // Meet leaves the timeline at 2700 and five minutes of waiting lead to 3000; the window up
        // to 3020 leaves room for the delay of detection.
        if (!(h[1].bundleID == chromeID && konec(h[1]) > 2995 && konec(h[1]) < 3020)) {
            selhani.append(
                QStringLiteral("druhá nahrávka (Meet) má skončit 5 min po konci schůzky, je ") +
                rozsah(h[1]));
        }
        if (!(obsah(h[1]) > 2700 && obsah(h[1]) < 2715)) {
            selhani.append(QStringLiteral("druhá nahrávka se má přepsat jen do konce Meetu, je ") +
                           volitelne(h[1].zpracovatDo));
        }
    }
    // The speech service returns every 21 s, yet it must be reported just once over the whole
    // timeline.
    if (c.neznamych != 1) {
        selhani.append(QStringLiteral("Siri má být v logu jednou, je ") +
                       QString::number(c.neznamych) + QStringLiteral("×"));
    }
    return selhani;
}

// `cesta` is the source audio, `soubor` the name of its copy in the record's folder, and `offset`
// the second of the recording at which the segment begins.
struct Zdroj {
    QString soubor;
    Stopa stopa;
    QString cesta;
    double offset;
};

// The recordings found, as records waiting for processing, their segments
// cut from the given files.
QStringList uloz(const QList<Nahravka>& hotove, const QString& ja, const QString& ostatni,
                 const QString& poKonci, QStringList& selhani) {
    QStringList id;
    const auto n = hotove.size();
    for (qsizetype i = 0; i < n; ++i) {
        const Nahravka& r = hotove[i];
        const double delka = r.konec.value_or(r.od) - r.od;
        // Places the recordings in the past, an hour apart by their ends, so that they do not
        // overlap. Of two, a first one of 2490 s starts 9690 s ago and ends 7200 s ago; a second
        // of 520 s starts 4120 s ago.
        const QDateTime zacatek = Hodiny::tedUtc().addMSecs(
            -std::llround((static_cast<double>(n - i) * 3600 + delka) * 1000));
        std::optional<Seance> nova = novaSeance(r.aplikace, r.bundleID, zacatek);
        if (!nova) {
            selhani.append(QStringLiteral("nahrávka ") + r.aplikace +
                           QStringLiteral(" nejde založit"));
            continue;
        }
        Seance& seance = *nova;
        const double obsah = r.zpracovatDo.value_or(delka);
        QList<Zdroj> zdroje{
            {QStringLiteral("mic-001.caf"), Stopa::mic, ja, 2},
            {QStringLiteral("system-001.caf"), Stopa::system, ostatni, 12},
        };
        if (i == 0) {
            zdroje.append({QStringLiteral("mic-002.caf"), Stopa::mic, ja, 2200});
            // Starts 15 s past the end of the content, so with a limit of 2420 this audio begins
            // at 2435 and lies wholly outside the part to be processed.
            zdroje.append({QStringLiteral("mic-003.caf"), Stopa::mic, poKonci, obsah + 15});
        } else {
            // Starts 4 s before the end of the content, so a longer file crosses the limit.
            zdroje.append({QStringLiteral("mic-002.caf"), Stopa::mic, poKonci, obsah - 4});
        }
        for (const Zdroj& z : zdroje) {
            // A segment that cannot be written is left out and reported, while the record is still
            // saved with the others.
            if (orizni(z.cesta, QDir(seance.slozka()).filePath(z.soubor), 3600)) {
                seance.segmenty.append(Segment{z.stopa, z.soubor, z.offset});
            } else {
                selhani.append(QStringLiteral("segment ") + z.soubor +
                               QStringLiteral(" nejde zapsat"));
            }
        }
        seance.konec = seance.zacatek.addMSecs(std::llround(delka * 1000));
        seance.zpracovatDo = r.zpracovatDo;
        seance.stav = StavSeance::ceka;
        // The state and the segments must be set before saving, because nactiZpet judges the copy
        // on disk.
        seance.uloz();
        if (!nactiZpet(seance)) {
            selhani.append(QStringLiteral("nahrávka ") + seance.id +
                           QStringLiteral(" se nenačte zpět"));
        }
        id.append(seance.id);
    }
    return id;
}

}  // namespace

int schuzky(const QString& ja, const QString& ostatni, const QString& poKonci) {
    Casova casova;
    for (int k = 0;; ++k) {
        // Time is computed from the step number instead of being summed, so rounding errors do not
        // pile up over the run.
        const double t = k * DetektorHovoru::intervalVzorku;
        if (t > 3100) {
            break;
        }
        casova.krok(t);
    }
    QStringList selhani = over(casova);
    const QStringList id = uloz(casova.hotove, ja, ostatni, poKonci, selhani);

    logVyprazdni();
    for (const QString& i : id) {
        vypis(QStringLiteral("SEANCE ") + i);
    }
    for (const QString& text : selhani) {
        vypis(QStringLiteral("✗ ") + text);
    }
    if (!selhani.isEmpty()) {
        vypis(QStringLiteral("VYSLEDEK chyba"));
        return 1;
    }
    vypis(
        QStringLiteral("VYSLEDEK ok: ztlumení schůzku nerozpůlilo, výpadek navázal do stejné "
                       "seance, druhá schůzka má vlastní nahrávku"));
    return 0;
}

}  // namespace kvelo::Simulace
