/*
 * Adapts the application's model manager and login switch to the interfaces the wizard uses.
 * Reading the state once and subscribing to it both go through the same conversion, so the wizard
 * gets one set of states either way. A subscription delivers the present state first and after
 * that only changes.
 */
#include "app/pruvodce/ModelPrepisuZeSpravce.h"

#include "models/SpravceModelu.h"
#include "startup/Spousteni.h"

namespace kvelo {

// The wizard knows fewer states than the manager: verifying counts as downloading, while finding
// out, missing and paused all count as waiting. Only a ready model leaves the switch and becomes
// done.
PruvodceStavModelu ModelPrepisuZeSpravce::prevod(const SouhrnModelu& souhrn) {
    using Druh = SouhrnModelu::Faze::Druh;
    switch (souhrn.faze.druh) {
        case Druh::chyba:
            return PruvodceStavModelu::selhal(souhrn.faze.chyba ? souhrn.faze.chyba->titulek()
                                                                : QString());
        case Druh::stahuje:
        case Druh::overuje:
            return PruvodceStavModelu::stahuje(souhrn.stazeno, souhrn.celkem);
        case Druh::zjistuje:
        case Druh::chybi:
        case Druh::pozastaveno:
            return PruvodceStavModelu::ceka(souhrn.stazeno, souhrn.celkem);
        case Druh::pripraven:
            break;
    }
    return PruvodceStavModelu::hotov();
}

PruvodceStavModelu ModelPrepisuZeSpravce::stav() {
    return prevod(spravce_.souhrn());
}

std::unique_ptr<OdberPruvodce> ModelPrepisuZeSpravce::sleduj(
    std::function<void(const PruvodceStavModelu&)> zmena) {
    struct Sledovani {
        std::function<void(const PruvodceStavModelu&)> zmena;
        std::optional<PruvodceStavModelu> posledni;
        void dorucit(const PruvodceStavModelu& s) {
            if (posledni != s) {
                // Stored before the callback runs, so a delivery of the same state made from
                // within it is not repeated.
                posledni = s;
                zmena(s);
            }
        }
    };
    auto sledovani = std::make_shared<Sledovani>(Sledovani{std::move(zmena), std::nullopt});
    SpravceModelu* spravce = &spravce_;
    const QList<ModelWhisper> modely = spravce_.modely();
    // Delivered before the connection exists, so zmena is called while sleduj is still running and
    // the caller does not yet hold the subscription.
    sledovani->dorucit(prevod(SouhrnModelu::z(modely, spravce_.stavy())));
    // The connection's closure shares ownership of sledovani, which keeps the last state alive
    // after this method returns. With the manager as context object, the connection also ends when
    // the manager is destroyed.
    const QMetaObject::Connection spojeni = QObject::connect(
        spravce, &SpravceModelu::stavyZmeneny, spravce, [sledovani, spravce, modely] {
            sledovani->dorucit(prevod(SouhrnModelu::z(modely, spravce->stavy())));
        });
    return std::make_unique<OdberPruvodce>([spojeni] { QObject::disconnect(spojeni); });
}

void ModelPrepisuZeSpravce::pokracovat() {
    spravce_.spust();
}

bool SluzbaSpousteniKvelo::zapnuto() {
    return Spousteni::zapnuto();
}

void SluzbaSpousteniKvelo::nastav(bool zapnout) {
    // Its failure text is not the wizard's to show.
    static_cast<void>(Spousteni::nastav(zapnout));
}

}  // namespace kvelo
