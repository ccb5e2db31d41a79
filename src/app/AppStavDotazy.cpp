// The questions of a running recording ("Schůzka asi skončila", "Pořád
// nahráváš?") and the afterrun of a meeting whose application let go of the
// microphone.
#include "app/AppStav.h"

#include "app/OknaAplikace.h"
#include "brand/Znacka.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "platform/oznameni/Oznameni.h"

namespace kvelo {

namespace {

// Turns a position in the recording into clock time: 90.5 becomes 90,500 ms after zacatek. The
// cast drops any fraction of a millisecond.
QDateTime poStartu(const Seance& s, double sekundy) {
    return s.zacatek.addMSecs(static_cast<qint64>(sekundy * 1000.0));
}

}  // namespace

void AppStav::zacniDoznivani(const ZjistenyHovor& hovor) {
    if (!seance_) {
        return;
    }
    // Seconds since the start of the recording, the same scale as the cas that krokDoznivani()
    // later gets from the tick.
    const double cas = double(seance_->zacatek.msecsTo(Hodiny::ted())) / 1000.0;
    doznivani_.skoncila(hovor.bundleID, cas);
    detektor_->sledujPrehravani(hovor.bundleID);
    log(QStringLiteral("Schůzka v ") + hovor.bundleID + QStringLiteral(" asi skončila (") +
        Format::casovaZnacka(cas) +
        QStringLiteral("): nahrávám dál, ptám se a 5 min čekám, jestli nepokračuje"));
    ukazDotaz(DotazNahravani::schuzkaSkoncila(seance_->aplikace, false, Hodiny::ted()));
}

// Called from hlidejSpolehlivost() while the afterrun runs. It reads seance_ without a check, so
// the caller must have made sure that a recording exists.
void AppStav::krokDoznivani(double cas) {
    const std::optional<QString> bundleID = doznivani_.bundleID;
    if (!bundleID) {
        return;
    }
    // The order matters: hraje(cas) is reached only when the application is playing and
    // oknoOstatni_ holds sound, and vyprsiV() below is read after it.
    const bool hraje =
        detektor_->prehrava(*bundleID) && oknoOstatni_.maObsah() && doznivani_.hraje(cas);
    if (!dotaz_ || dotaz_->druh != DotazNahravani::Druh::schuzkaSkoncila ||
        !dotaz_->vyprsi.has_value() != hraje) {
        return;
    }
    if (hraje) {
        log(QStringLiteral("Schůzka v ") + *bundleID +
            QStringLiteral(": aplikace dál přehrává, nahrávám dál a konec posouvám"));
    }
    // The afterrun counts its end in seconds of the recording, while the question carries a clock
    // time. Without an end the value stays empty.
    std::optional<QDateTime> vyprsi;
    if (const auto v = doznivani_.vyprsiV()) {
        vyprsi = poStartu(*seance_, *v);
    }
    setDotaz(DotazNahravani::schuzkaSkoncila(seance_->aplikace, hraje, ted_, vyprsi));
}

void AppStav::ukazDotaz(const DotazNahravani& dotaz) {
    setDotaz(dotaz);
    if (dotaz.druh == DotazNahravani::Druh::poradNahravas) {
        Oznameni::zverejni(Znacka::nazev(), dotaz.titulek, dotaz.text, std::nullopt);
    }
    if (oteviraOkna()) {
        oknaAplikace("AppStav::ukazDotaz").ukazDotaz();
    }
}

// Does nothing when no question is open, so callers such as hovorZacal() and krokPojistky() need
// not check first.
void AppStav::zavriDotaz() {
    if (!dotaz_) {
        return;
    }
    setDotaz(std::nullopt);
    oknaAplikace("AppStav::zavriDotaz").skryjDotaz();
}

void AppStav::odpovedNahravatDal() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!dotaz_ || !seance_) {
        return;
    }
    const QString id = seance_->id;
    const double cas = double(seance_->zacatek.msecsTo(Hodiny::ted())) / 1000.0;
    if (dotaz_->druh == DotazNahravani::Druh::schuzkaSkoncila) {
        doznivani_.zrus();
        detektor_->sledujPrehravani(std::nullopt);
        // Untied from detection, the recording no longer passes the check in hovorSkoncil(). The
        // remembered id lets hovorZacal() tie it again when the same application starts a certain
        // call.
        if (seanceZDetekce_ == id) {
            seanceZDetekce_.reset();
            odpojenaOdDetekce_ = id;
        }
        // The guard starts afresh from the moment of the answer, not from 0 as in a new recording.
        pojistka_ = PojistkaZapomenute(cas);
        log(QStringLiteral("Nahrávka ") + id +
            QStringLiteral(": uživatel po konci schůzky nahrává dál, odteď ji zastaví ručně"));
    } else {
        pojistka_.potvrzeno(cas);
        log(QStringLiteral("Ruční nahrávka ") + id + QStringLiteral(": uživatel nahrává dál"));
    }
    zavriDotaz();
}

void AppStav::odpovedZastavit() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!dotaz_) {
        return;
    }
    log(QStringLiteral("Nahrávka ") + (seance_ ? seance_->id : QStringLiteral("?")) +
        QStringLiteral(": uživatel na otázku „") + dotaz_->titulek +
        QStringLiteral("“ odpověděl Zastavit"));
    if (dotaz_->druh == DotazNahravani::Druh::poradNahravas && seance_ &&
        seanceZDetekce_ == seance_->id) {
        // Copied before zastavit(), so that the zapomen() call does not depend on the session
        // still being there. krokPojistky() asks about a detected recording only while playback
        // alone holds its call.
        const std::optional<QString> bundleID = seance_->bundleID;
        zastavit();
        if (bundleID) {
            detektor_->zapomen(*bundleID);
        }
        return;
    }
    zastavit();
}

}  // namespace kvelo
