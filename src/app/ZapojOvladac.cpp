/*
 * Connects the hooks of the processing queue, the store, the recorder and the call detector to the
 * signals of the single AppStav. Some hooks emit at once, others go through
 * SeriovaFronta::naHlavnimVlakne() first, because the signals are to be emitted on the main
 * thread. When all of it is connected, the step is marked as done in the object that
 * zapojeniOvladace() returns.
 */
#include "app/ZapojOvladac.h"

#include "app/AppStav.h"
#include "core/SeriovaFronta.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/Zpracovani.h"
#include "recorder/Nahravac.h"
#include "store/Sklad.h"

#include <QMetaObject>

namespace kvelo {

namespace {

KrokZapojeni ovladac("kvelo::zapojOvladac() (app/ZapojOvladac.h)",
                     "the application calls it at start, before anything reaches the "
                     "controller");

}  // namespace

const KrokZapojeni& zapojeniOvladace() {
    return ovladac;
}

void zapojOvladac() {
    // The state object lives as long as the process, so the hooks may hold it.
    AppStav& stav = AppStav::jedina();

    Zpracovani& fronta = Zpracovani::shared();
    fronta.onZmena = [&stav] { emit stav.zpracovaniZmena(); };
    fronta.onHotovo = [&stav](const Prepis& prepis) { emit stav.zpracovaniHotovo(prepis); };
    fronta.onSelhalo = [&stav](const Seance& seance) { emit stav.zpracovaniSelhalo(seance); };
    fronta.onCekaNaModel = [&stav] {
        SeriovaFronta::naHlavnimVlakne([&stav] { emit stav.zpracovaniCekaNaModel(); });
    };
    // Answers a question instead of reporting: the queue learns the id of the recording in
    // progress, or gets nothing when none runs.
    fronta.nahravanaSeance = [&stav]() -> std::optional<QString> {
        if (const auto& seance = stav.seance()) {
            return seance->id;
        }
        return std::nullopt;
    };

    // The inner lambda copies `popisSlozky`, since the reference need not outlive the hook's call
    // while the emit may come later.
    Sklad::nastavPriOdepreniPristupu([&stav](const QString& popisSlozky) {
        SeriovaFronta::naHlavnimVlakne(
            [&stav, popisSlozky] { emit stav.skladOdeprenPristup(popisSlozky); });
    });

    Nahravac& nahravac = stav.nahravac();
    nahravac.onSegment = [&stav](const Segment& segment) { emit stav.nahravacSegment(segment); };
    nahravac.onChyba = [&stav](const QString& text) { emit stav.nahravacChyba(text); };
    // `predani` is copied for the same reason: the hook may have returned before the signal is
    // emitted.
    nahravac.onPredani = [&stav](const NahravacPredani& predani) {
        SeriovaFronta::naHlavnimVlakne([&stav, predani] { emit stav.nahravacPredani(predani); });
    };

    DetektorHovoru& detektor = stav.detektor();
    detektor.onZacatek = [&stav](const ZjistenyHovor& hovor) { emit stav.detektorZacatek(hovor); };
    detektor.onKonec = [&stav](const ZjistenyHovor& hovor) { emit stav.detektorKonec(hovor); };

    // Recognition gives way while a recording runs.
    static QMetaObject::Connection priorita;
    // Makes a repeated call harmless: without it each further call would add a connection, and one
    // change of nahrava would set the priority several times. On the first call the handle is
    // empty and nothing is disconnected.
    QObject::disconnect(priorita);
    priorita = QObject::connect(&stav, &AppStav::nahravaChanged, &stav,
                                [](bool nahrava) { PrioritaPrepisu::nastavNahravani(nahrava); });

    // Stays last, so the step does not count as done while a hook is still unset.
    ovladac.oznacHotovo();
}

}  // namespace kvelo
