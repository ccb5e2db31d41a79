// The questions of a running recording ("Schůzka asi skončila", "Pořád
// nahráváš?"), their answers, and the afterrun of a meeting whose
// application let go of the microphone.
#include "app/HlidaniNahravky.h"

#include "app/OknaAplikace.h"
#include "app/OvladacNabidky.h"
#include "app/OvladacNahravani.h"
#include "app/ZverejnenyStav.h"
#include "brand/Znacka.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "platform/oznameni/Oznameni.h"

namespace kvelo {

namespace {

// Seconds into the recording become a wall-clock moment. The cast cuts off fractions of a
// millisecond: 12.3456 s adds 12345 ms.
QDateTime poStartu(const Seance& s, double sekundy) {
    return s.zacatek.addMSecs(static_cast<qint64>(sekundy * 1000.0));
}

// The reverse direction, read from the clock now: 1500 ms since the start give 1.5. It is on the
// same scale as the `cas` the tick passes in, so the two can be compared.
double casOdStartu(const Seance& s) {
    return double(s.zacatek.msecsTo(Hodiny::ted())) / 1000.0;
}

}  // namespace

// Each safeguard is replaced rather than adjusted, so nothing measured in the previous recording
// counts in this one; the guard starts again from 0 s.
void HlidaniNahravky::novaNahravka(bool varovanoOMistu) {
    hlidacMista_ = HlidacMista(varovanoOMistu);
    pojistka_ = PojistkaZapomenute(0);
    oknoOstatni_ = OknoZvuku();
    doznivani_.zrus();
    zavriDotaz();
}

void HlidaniNahravky::konecNahravky() {
    doznivani_.zrus();
    detektor().sledujPrehravani(std::nullopt);
    zavriDotaz();
}

void HlidaniNahravky::zacniDoznivani(const ZjistenyHovor& hovor) {
    const std::optional<Seance>& seance = stav_.seance();
    if (!seance) {
        return;
    }
    const double cas = casOdStartu(*seance);
    // The end is noted in seconds of the recording, because krokDoznivani() later asks about it
    // with the tick's time.
    doznivani_.skoncila(hovor.bundleID, cas);
    detektor().sledujPrehravani(hovor.bundleID);
    log(QStringLiteral("Schůzka v ") + hovor.bundleID + QStringLiteral(" asi skončila (") +
        Format::casovaZnacka(cas) +
        QStringLiteral("): nahrávám dál, ptám se a 5 min čekám, jestli nepokračuje"));
    // The first form assumes the application is silent; krokDoznivani() switches it when playback
    // is heard.
    ukazDotaz(DotazNahravani::schuzkaSkoncila(seance->aplikace, false, Hodiny::ted()));
}

void HlidaniNahravky::krokDoznivani(double cas) {
    const std::optional<QString> bundleID = doznivani_.bundleID;
    if (!bundleID) {
        return;
    }
    // All three must hold, and the order matters: doznivani_.hraje(cas) is asked only when the
    // detector reports playback and the window of the others' sound has content.
    const bool hraje =
        detektor().prehrava(*bundleID) && oknoOstatni_.maObsah() && doznivani_.hraje(cas);
    // The question is rebuilt only when its form no longer tells the truth:
    // no end shown while the application plays, a countdown once it stopped.
    const std::optional<DotazNahravani>& dotaz = stav_.dotaz();
    // Having an end and playing must exclude each other. With an end shown and `hraje` true the
    // form is wrong and gets rebuilt; with an end shown and `hraje` false it stays. A closed
    // question or one of another kind is left alone.
    if (!dotaz || dotaz->druh != DotazNahravani::Druh::schuzkaSkoncila ||
        dotaz->vyprsi.has_value() != hraje) {
        return;
    }
    if (hraje) {
        log(QStringLiteral("Schůzka v ") + *bundleID +
            QStringLiteral(": aplikace dál přehrává, nahrávám dál a konec posouvám"));
    }
    const Seance& seance = *stav_.seance();
    std::optional<QDateTime> vyprsi;
    if (const auto v = doznivani_.vyprsiV()) {
        vyprsi = poStartu(seance, *v);
    }
    // Set directly, not through ukazDotaz(), so that a change of form does not ask the windows to
    // show the panel again.
    stav_.setDotaz(DotazNahravani::schuzkaSkoncila(seance.aplikace, hraje, stav_.ted(), vyprsi));
}

void HlidaniNahravky::ukazDotaz(const DotazNahravani& dotaz) {
    // Published before the panel is shown, since the panel takes its content from the published
    // state. It is set even where oteviraOkna() keeps the panel from opening.
    stav_.setDotaz(dotaz);
    if (dotaz.druh == DotazNahravani::Druh::poradNahravas) {
        Oznameni::zverejni(Znacka::nazev(), dotaz.titulek, dotaz.text, std::nullopt);
    }
    if (oteviraOkna()) {
        oknaAplikace("HlidaniNahravky::ukazDotaz").ukazDotaz();
    }
}

// Callers need not know whether a question is up: without one the windows are not reached at all,
// so none need be installed.
void HlidaniNahravky::zavriDotaz() {
    if (!stav_.dotaz()) {
        return;
    }
    stav_.setDotaz(std::nullopt);
    oknaAplikace("HlidaniNahravky::zavriDotaz").skryjDotaz();
}

void HlidaniNahravky::odpovedNahravatDal() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const std::optional<DotazNahravani>& dotaz = stav_.dotaz();
    const std::optional<Seance>& seance = stav_.seance();
    if (!dotaz || !seance) {
        return;
    }
    const QString id = seance->id;
    const double cas = casOdStartu(*seance);
    // After a meeting the recording is cut loose from detection and the guard counts afresh from
    // now: an answer at 3600 s gives it 3600 as its new start, not 0.
    if (dotaz->druh == DotazNahravani::Druh::schuzkaSkoncila) {
        doznivani_.zrus();
        detektor().sledujPrehravani(std::nullopt);
        nahravani_.odpojOdDetekce();
        pojistka_ = PojistkaZapomenute(cas);
        log(QStringLiteral("Nahrávka ") + id +
            QStringLiteral(": uživatel po konci schůzky nahrává dál, odteď ji zastaví ručně"));
    } else {
        pojistka_.potvrzeno(cas);
        log(QStringLiteral("Ruční nahrávka ") + id + QStringLiteral(": uživatel nahrává dál"));
    }
    zavriDotaz();
}

void HlidaniNahravky::odpovedZastavit() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const std::optional<DotazNahravani>& dotaz = stav_.dotaz();
    if (!dotaz) {
        return;
    }
    const std::optional<Seance>& seance = stav_.seance();
    log(QStringLiteral("Nahrávka ") + (seance ? seance->id : QStringLiteral("?")) +
        QStringLiteral(": uživatel na otázku „") + dotaz->titulek +
        QStringLiteral("“ odpověděl Zastavit"));
    if (dotaz->druh == DotazNahravani::Druh::poradNahravas && seance &&
        nahravani_.seanceZDetekce() == seance->id) {
        // Copied before the stop, because `seance` refers into the published state, which stopping
        // may change.
        const std::optional<QString> bundleID = seance->bundleID;
        nahravani_.zastavit(std::nullopt);
        if (bundleID) {
            detektor().zapomen(*bundleID);
        }
        return;
    }
    nahravani_.zastavit(std::nullopt);
}

}  // namespace kvelo
