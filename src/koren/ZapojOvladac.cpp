/*
 * Turns what the processing queue, the store, the recorder and the call detector report into
 * signals of the root's ZpravyVrstev, and answers the queue's question about the running recording
 * from ZverejnenyStav. The callbacks are assigned rather than added, so a second run replaces
 * them. The step is marked done only at the end.
 */
#include "koren/ZapojOvladac.h"

#include "app/KontrolaPovoleniBeh.h"
#include "core/SeriovaFronta.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/Zpracovani.h"
#include "recorder/Nahravac.h"
#include "store/Sklad.h"

#include <QMetaObject>

namespace kvelo {

namespace {

KrokZapojeni ovladac("kvelo::zapojOvladac() (koren/ZapojOvladac.h)",
                     "the application calls it at start, before anything reaches the "
                     "controller");

}  // namespace

const KrokZapojeni& zapojeniOvladace() {
    return ovladac;
}

void zapojOvladac() {
    // The root lives as long as the process, so the hooks may hold what it
    // owns.
    AppStav& app = AppStav::jedina();
    ZpravyVrstev& zpravy = app.zpravy();
    ZverejnenyStav& stav = app.stav();

    Zpracovani& fronta = Zpracovani::shared();
    fronta.onZmena = [&zpravy] { emit zpravy.zpracovaniZmena(); };
    fronta.onHotovo = [&zpravy](const Prepis& prepis) { emit zpravy.zpracovaniHotovo(prepis); };
    fronta.onSelhalo = [&zpravy](const Seance& seance) { emit zpravy.zpracovaniSelhalo(seance); };
    fronta.onCekaNaModel = [&zpravy] {
        SeriovaFronta::naHlavnimVlakne([&zpravy] { emit zpravy.zpracovaniCekaNaModel(); });
    };
    // Asked afresh on every call, so the answer follows the published state: the id while a seance
    // is set there, nothing otherwise.
    fronta.nahravanaSeance = [&stav]() -> std::optional<QString> {
        if (const auto& seance = stav.seance()) {
            return seance->id;
        }
        return std::nullopt;
    };

    Sklad::nastavPriOdepreniPristupu([&zpravy](const QString& popisSlozky) {
        SeriovaFronta::naHlavnimVlakne(
            [&zpravy, popisSlozky] { emit zpravy.skladOdeprenPristup(popisSlozky); });
    });

    Nahravac& nahravac = app.ovladace().nahravani.nahravac();
    nahravac.onSegment = [&zpravy](const Segment& segment) {
        emit zpravy.nahravacSegment(segment);
    };
    nahravac.onChyba = [&zpravy](const QString& text) { emit zpravy.nahravacChyba(text); };
    // The closure takes predani by value, because the reference may be gone by the time the main
    // thread runs it.
    nahravac.onPredani = [&zpravy](const NahravacPredani& predani) {
        SeriovaFronta::naHlavnimVlakne(
            [&zpravy, predani] { emit zpravy.nahravacPredani(predani); });
    };

    DetektorHovoru& detektor = app.ovladace().nabidky.detektor();
    detektor.onZacatek = [&zpravy](const ZjistenyHovor& hovor) {
        emit zpravy.detektorZacatek(hovor);
    };
    detektor.onKonec = [&zpravy](const ZjistenyHovor& hovor) { emit zpravy.detektorKonec(hovor); };

    KontrolaPovoleni::nastavStav(stav);

    // Recognition gives way while a recording runs.
    static QMetaObject::Connection priorita;
    // Dropping the previous connection first keeps repeated calls from piling up handlers. On the
    // first call the handle is still empty and this does nothing.
    QObject::disconnect(priorita);
    priorita = QObject::connect(&stav, &ZverejnenyStav::nahravaChanged, &stav,
                                [](bool nahrava) { PrioritaPrepisu::nastavNahravani(nahrava); });

    // Stays last, so that the mark vouches for every hook above.
    ovladac.oznacHotovo();
}

}  // namespace kvelo
