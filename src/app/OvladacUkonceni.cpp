#include "app/OvladacUkonceni.h"

#include "app/OknaAplikace.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUpozorneni.h"
#include "app/Rizeni.h"
#include "app/ZverejnenyStav.h"
#include "brand/Znacka.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "platform/plocha/Dialogy.h"

#include <QCoreApplication>

namespace kvelo {

namespace {

// The question of a quit while recording: true to stop and quit. Return
// stops, Escape keeps recording.
bool zastavitAUkoncit() {
    Otazka o;
    o.znak = Otazka::Znak::varovani;
    o.text = QStringLiteral("Probíhá nahrávání. Zastavit a\u00A0ukončit?");
    o.informace = QStringLiteral("Nahrávka se uloží a\u00A0přepíše se po dalším spuštění Kvela.");
    o.tlacitka = {{QStringLiteral("Zastavit a\u00A0ukončit"), Otazka::Role::prijmout},
                  {QStringLiteral("Nahrávat dál"), Otazka::Role::odmitnout}};
    o.vychozi = 0;
    o.zruseni = 1;
    o.nadOkny = true;
    return Dialogy::aktualni().otazka(o) == 0;
}

}  // namespace

OvladacUkonceni::OvladacUkonceni(const ZverejnenyStav& stav, OvladacNahravani& nahravani)
    : stav_(stav), nahravani_(nahravani) {}

bool OvladacUkonceni::ukoncit(std::optional<std::uint32_t> duvod) {
    KVELO_JEN_HLAVNI_VLAKNO();
    const bool zeptatSe = !bezDotazu_ && !Rizeni::ukonceniSystemem(duvod);
    // An unsaved edit in the library window asks first, as leaving it there
    // does; after "Uložit" the quit comes again once the save went through.
    if (zeptatSe &&
        !oknaAplikace("OvladacUkonceni::ukoncit").smiUkoncit([this, duvod] { ukoncit(duvod); })) {
        return false;
    }
    if (stav_.nahrava()) {
        if (zeptatSe && !zastavitAUkoncit()) {
            return false;
        }
        log(QStringLiteral("Ukončení během nahrávání: zastavuji a ukládám"));
        nahravani_.zastavit(std::nullopt);
    }
    if (nahravani_.cekaNaPrepis()) {
        // Processing never runs after the quit: what waits for it stays
        // saved and is taken up at the next start; the user may wait for a
        // transcript otherwise.
        log(QStringLiteral("Ukončení: nepřepsané nahrávky počkají na další spuštění"));
        OvladacUpozorneni::oznam(
            QStringLiteral("Přepis se dokončí po dalším spuštění"),
            QStringLiteral("Co ještě nebylo přepsané, je uložené a\u00A0přepíše se, až ") +
                Znacka::nazev() + QStringLiteral(" znovu spustíš."));
    }
    // The quit steps run when the event loop has ended.
    QCoreApplication::quit();
    return true;
}

void OvladacUkonceni::ukoncitZMenu() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (stav_.nahrava()) {
        nahravani_.zastavit(std::nullopt);
    }
    ukoncit();
}

void OvladacUkonceni::priSIGTERM() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (bezDotazu_) {
        return;
    }
    log(QStringLiteral("Signál SIGTERM: ukončuji řádně"));
    bezDotazu_ = true;
    ukoncit();
}

void OvladacUkonceni::poInstalaciAktualizace() {
    KVELO_JEN_HLAVNI_VLAKNO();
    bezDotazu_ = true;
    ukoncit();
}

}  // namespace kvelo
