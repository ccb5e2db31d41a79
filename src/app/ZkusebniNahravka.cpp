/*
 * Follows the wizard's test recording from the waiting attempt to its end. novyPokus() opens an
 * attempt, muzeZacit() settles it when the permission arrives, and zacala() stores the recording's
 * id in seance_. hlidejStrop(), priHovoru() and skoncila() compare their recording with that id
 * first, so they leave other recordings alone. A call caught by the test either takes the
 * recording over while it runs or is taken up after it ends.
 */
#include "app/ZkusebniNahravka.h"

#include "app/OvladacNabidky.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUpozorneni.h"
#include "app/Rizeni.h"
#include "app/ZverejnenyStav.h"
#include "core/Log.h"
#include "core/MistoNabidky.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"

#include <QMetaObject>

namespace kvelo {

ZkusebniNahravka::ZkusebniNahravka(ZverejnenyStav& stav, const Nastaveni& nastaveni,
                                   OvladacNahravani& nahravani, OvladacNabidky& nabidky)
    : stav_(stav), nastaveni_(nastaveni), nahravani_(nahravani), nabidky_(nabidky) {}

int ZkusebniNahravka::novyPokus() {
    return pokus_.novy();
}

void ZkusebniNahravka::zrus() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!pokus_.ceka()) {
        return;
    }
    pokus_.zrus();
    log(QStringLiteral("Zkušební nahrávka: čekající start zrušen"));
}

bool ZkusebniNahravka::muzeZacit(std::optional<int> pokus) {
    if (pokus_.dokonci(pokus.value_or(-1))) {
        return true;
    }
    log(QStringLiteral("Zkušební nahrávka: povolení přišlo po zrušení pokusu, nahrávání nezačíná"));
    OvladacUpozorneni::zavriPanel();
    stav_.setUpozorneni(std::nullopt);
    return false;
}

void ZkusebniNahravka::zacala(const std::optional<QString>& id) {
    seance_ = id;
}

bool ZkusebniNahravka::hlidejStrop(const QString& id, double cas) {
    // An empty seance_ differs from every id, so without a test recording this returns before the
    // time is looked at.
    if (seance_ != id || !ZkusebniPokus::prekrocenStrop(cas)) {
        return false;
    }
    log(QStringLiteral("Zkušební nahrávka ") + id + QStringLiteral(" běží přes ") +
        QString::number(static_cast<int>(ZkusebniPokus::stropSeance)) +
        QStringLiteral(" s, zastavuji ji"));
    // seance_ stays set here; skoncila() clears it once the end is reported.
    nahravani_.zastavit(std::nullopt);
    return true;
}

void ZkusebniNahravka::priHovoru(const Seance& s, const ZjistenyHovor& h,
                                 const QSet<QString>& odmitnuto) {
    const Nastaveni& nastaveni = nastaveni_;
    // All conditions must hold: this is the test recording, it belongs to the application that has
    // the call, the detection is certain, and the user's settings and refusals let such a call be
    // recorded. If one fails, the recording goes on as a test with its cap.
    if (seance_ != s.id || s.bundleID != h.bundleID || !h.jisty ||
        !Rizeni::zkusebniPokracujeJakoHovor(h, nastaveni.cti(PolozkyNastaveni::rezim),
                                            nastaveni.cti(PolozkyNastaveni::vzdyNahravat),
                                            nastaveni.cti(PolozkyNastaveni::nikdyNenabizet),
                                            odmitnuto)) {
        return;
    }
    // From here on the recording is an ordinary one: the cap no longer stops it, and skoncila()
    // ignores its end.
    seance_.reset();
    nahravani_.nastavSeanciZDetekce(s.id);
    // `s` is const, so the test mark is removed from a copy. uloz() comes before setSeance(), so
    // observers are told only after the save.
    Seance hovoru = s;
    hovoru.zkusebni.reset();
    hovoru.uloz();
    stav_.setSeance(hovoru);
    log(QStringLiteral("Zkušební nahrávka ") + s.id +
        QStringLiteral(" pokračuje jako nahrávka hovoru ") + h.bundleID);
    OvladacUpozorneni::oznam(
        QStringLiteral("Nahrávám hovor"),
        QStringLiteral("Zkušební nahrávka pokračuje jako nahrávka schůzky. Skončí s\u00A0"
                       "ní, nebo ji zastav ") +
            MistoNabidky::vNabidce(stav_.bezListy()) + QLatin1Char('.'));
}

void ZkusebniNahravka::skoncila(const QString& id) {
    if (seance_ != id) {
        return;
    }
    seance_.reset();
    // The call is copied here and again into the lambda, so the queued step does not depend on
    // what the detector holds by then.
    if (const auto hovor = nabidky_.detektor().aktivni) {
        log(QStringLiteral("Po zkušební nahrávce běží hovor ") + hovor->bundleID +
            QStringLiteral(", navazuji na něj"));
        // The controllers live as long as the published state.
        QMetaObject::invokeMethod(
            &stav_,
            [this, hovor = *hovor] {
                // Checked when the queued step runs, not when it is posted: a recording or an
                // offer that appeared in between is left in place.
                if (!stav_.nahrava() && !stav_.nabidka()) {
                    nabidky_.hovorZacal(hovor);
                }
            },
            Qt::QueuedConnection);
    }
}

}  // namespace kvelo
