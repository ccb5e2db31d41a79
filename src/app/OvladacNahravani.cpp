/*
 * Builds the recording controller, steps a running recording at each tick and turns the user's
 * buttons into a start or a stop. nahrajTed() and prepni() choose the call and pass it to zacni().
 * Two ids tie a recording to its meeting: odpojOdDetekce() moves the id from seanceZDetekce_ to
 * odpojenaOdDetekce_, and znovuPripoj() moves it back.
 */
#include "app/OvladacNahravani.h"

#include "app/HlidaniNahravky.h"
#include "app/OvladacNabidky.h"
#include "app/OvladacUpozorneni.h"
#include "app/SeznamZpracovani.h"
#include "app/ZverejnenyStav.h"
#include "core/CasovacHodin.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "platform/energie/DrzeniSpanku.h"

namespace kvelo {

// The 3 in this text is written by hand and has to agree with nejkratsiNahravka, which zastavit()
// compares with.
const QString OvladacNahravani::zpravaKratka =
    QStringLiteral("Nahrávka byla kratší než 3\u00A0s, proto se neuložila ani nepřepíše.");
const QString OvladacNahravani::zpravaServerPrestal = QStringLiteral(
    "Zvukový server přestal běžet, a\u00A0tak nahrávání skončilo. Co se do té doby nahrálo, "
    "zůstalo uložené a\u00A0přepíše se. Nahrávat půjde znovu, až zvukový server poběží.");

// The recorder is built from the member `zvuk_`, not the moved-from parameter; this relies on
// `zvuk_` being declared before `nahravac_`.
OvladacNahravani::OvladacNahravani(ZverejnenyStav& stav, std::shared_ptr<ZvukovySystem> zvuk,
                                   SeznamZpracovani& zpracovani, OvladacUpozorneni& upozorneni,
                                   HlidaniNahravky& hlidani, ZkusebniNahravka& zkusebni,
                                   OvladacNabidky& nabidky)
    : stav_(stav),
      zpracovani_(zpracovani),
      upozorneni_(upozorneni),
      hlidani_(hlidani),
      zkusebni_(zkusebni),
      nabidky_(nabidky),
      zvuk_(std::move(zvuk)),
      nahravac_(std::make_unique<Nahravac>(zvuk_)) {}

OvladacNahravani::~OvladacNahravani() = default;

void OvladacNahravani::nahrad(std::shared_ptr<ZvukovySystem> zvuk) {
    zvuk_ = std::move(zvuk);
    nahravac_ = std::make_unique<Nahravac>(zvuk_, Nahravac::ZdrojSpanku{});
}

// Both times are milliseconds since the epoch, so time zones play no part: a start at 1 000 000
// and a `ted` of 1 012 300 give 12.3 s. The value moves only when `ted` is set, so tik() sets it
// first.
double OvladacNahravani::casNahravky() const {
    return stav_.seance() ? double(stav_.ted().toMSecsSinceEpoch() - zacatekMs_) / 1000.0 : 0.0;
}

void OvladacNahravani::tik() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // In UTC: ten times a second, a local time would be converted through the
    // time-zone rules at every comparison.
    stav_.setTed(Hodiny::tedUtc());
    stav_.setUrovenMic(nahravac_->urovenMic());
    stav_.setUrovenSystem(nahravac_->urovenSystem());
    if (stav_.seance()) {
        hlidani_.krok(casNahravky());
    }
    upozorneni_.hlidejTicho(hlidani_.doznivani().bezi());
}

void OvladacNahravani::prepni() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (stav_.nahrava()) {
        zastavit(std::nullopt);
        return;
    }
    // A call that is detected but not offered (declined, never to be
    // offered, or detection off) is not the hot key's: it records the
    // offered call, else by hand.
    zacni(stav_.nabidka());
}

void OvladacNahravani::nahrajTed() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Copied before zavri(), so that closing the offer cannot take away the call handed to
    // zacni().
    std::optional<ZjistenyHovor> hovor = stav_.nabidka();
    if (!hovor) {
        hovor = nabidky_.detektor().aktivni;
    }
    nabidky_.zavri();
    zacni(hovor);
}

bool OvladacNahravani::cekaNaPrepis() const {
    // `dobiha_` covers the gap after zastavit(), whose hand-over to the queue waits for a later
    // turn of the event loop; a quit asks in just that gap.
    return dobiha_.has_value() || zpracovani_.zarazuje() || !stav_.zpracovavane().isEmpty();
}

void OvladacNahravani::odpojOdDetekce() {
    const std::optional<Seance>& seance = stav_.seance();
    if (seance && seanceZDetekce_ == seance->id) {
        seanceZDetekce_.reset();
        odpojenaOdDetekce_ = seance->id;
    }
}

void OvladacNahravani::znovuPripoj(const Seance& s, const ZjistenyHovor& h) {
    // An uncertain call does not reattach the recording, because from then on the end of that call
    // ends the recording too.
    if (odpojenaOdDetekce_ != s.id || s.bundleID != h.bundleID || !h.jisty) {
        return;
    }
    odpojenaOdDetekce_.reset();
    seanceZDetekce_ = s.id;
    log(QStringLiteral("Schůzka v ") + h.bundleID + QStringLiteral(" začala znovu, nahrávka ") +
        s.id + QStringLiteral(" skončí s ní"));
}

}  // namespace kvelo
