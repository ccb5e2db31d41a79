// Clean-up of old audio: the audio and work files of processed recordings
// go after the days the user keeps them; meta.json, and so the record and
// its transcript, stay.
#include "processing/Zpracovani.h"

#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "processing/ZpSlozkaSeance.h"

#include <algorithm>

namespace kvelo {

namespace {

// Old when both its end (or start) and the last change of its record lie
// before the limit: a recording processed again lately keeps its audio.
bool stara(const Seance& s, const QDateTime& limit) {
    const QDateTime konec = s.konec.value_or(s.zacatek);
    const QDateTime zmena = zpDatumZmeny(s.metaURL()).value_or(s.zacatek);
    return std::max(konec, zmena) < limit;
}

}  // namespace

void Zpracovani::uklidStareAudio() {
    KVELO_MIMO_HLAVNI_VLAKNO();
    const int dni = Nastaveni::shared().cti(PolozkyNastaveni::uchovatAudioDni);
    if (dni <= 0) {
        return;
    }
    const QDateTime limit = Hodiny::tedUtc().addSecs(-86400LL * dni);
    const auto drziFronta = [this](const QString& id) {
        const Zamek z(zamek_);
        return cache_.contains(id) || cekajici_.contains(id) || bezici_ == id;
    };
    int nahravek = 0;
    std::int64_t uvolneno = 0;
    for (const Seance& s : zpSeanceVeVlastnichSlozkach()) {
        // Asked again for each recording, not once before the walk: one that
        // the queue took meanwhile keeps its audio too.
        if (s.stav != StavSeance::hotovo || drziFronta(s.id) || !stara(s, limit)) {
            continue;
        }
        const auto vyprazdneno = zpVyprazdniSlozku(s.id);
        if (!vyprazdneno || vyprazdneno->polozek == 0) {
            continue;
        }
        uvolneno += vyprazdneno->bajtu;
        ++nahravek;
    }
    if (nahravek == 0) {
        return;
    }
    log(QStringLiteral("Úklid audia: %1 nahrávek starších než %2 dní, uvolněno ")
            .arg(nahravek)
            .arg(dni) +
        Format::velikost(uvolneno));
    oznam(true);
}

}  // namespace kvelo
