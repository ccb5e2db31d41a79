/*
 * Wires the wizard to the application: it fills the process-wide hooks of PruvodceFunkce, then
 * builds the bundle of services over the controllers it is given. The overload with a
 * SpravceModelu only wraps it as a model service and hands on to the other, which does the work.
 * The services and hooks keep references to the application's objects, so those must outlive them.
 */
#include "app/pruvodce/SluzbyPruvodceKvelo.h"

#include "app/ZverejnenyStav.h"
#include "app/nastaveni/ModelPrepisu.h"
#include "app/pruvodce/ModelPrepisuZeSpravce.h"
#include "app/pruvodce/OpravneniKvelo.h"
#include "app/pruvodce/UkazkaSchuzky.h"
#include "app/pruvodce/ZkusebniNahravkaKvelo.h"
#include "core/Nastaveni.h"
#include "naming/Pojmenovani.h"
#include "platform/plocha/Plocha.h"
#include "wizard/PruvodceFunkce.h"
#include "wizard/UlozistePruvodceKV.h"

namespace kvelo {

namespace {

void nastavHaky(Nastaveni& nastaveni) {
    PruvodceFunkce::pojmenovaniPresClaudeCode = [] {
        return Pojmenovani::uroven() == UrovenPojmenovani::claude;
    };
    PruvodceFunkce::duvodNedostupnostiPojmenovani = []() -> std::optional<QString> {
        const std::optional<QString> duvod = Pojmenovani::duvodNedostupnosti();
        if (!duvod) {
            return std::nullopt;
        }
        // The reason comes first and the hint follows, so its leading space separates the two
        // sentences.
        return *duvod + QStringLiteral(" Zapneš ho potom v\u00A0Nastavení Kvela › Přepis.");
    };
    PruvodceFunkce::JazykPrepisu jazyk;
    jazyk.moznosti = ModelPrepisu::jazyky();
    // Both lambdas hold the settings by reference and stay in a global after the wizard closes;
    // the next call of sluzbyPruvodceKvelo replaces them.
    jazyk.cti = [&nastaveni] { return nastaveni.cti(PolozkyNastaveni::jazykPrepisu); };
    jazyk.zapis = [&nastaveni](const QString& kod) {
        nastaveni.zapis(PolozkyNastaveni::jazykPrepisu, kod);
    };
    PruvodceFunkce::jazykPrepisu = std::move(jazyk);
}

}  // namespace

PruvodceSluzby sluzbyPruvodceKvelo(OvladaceProPruvodce app, SpravceModelu& modely,
                                   SluzbaNastaveniPruvodceKvelo::VyberSlozky vyberSlozky) {
    return sluzbyPruvodceKvelo(app, std::make_shared<ModelPrepisuZeSpravce>(modely),
                               std::move(vyberSlozky));
}

PruvodceSluzby sluzbyPruvodceKvelo(OvladaceProPruvodce app,
                                   std::shared_ptr<SluzbaModeluPrepisu> model,
                                   SluzbaNastaveniPruvodceKvelo::VyberSlozky vyberSlozky) {
    nastavHaky(app.nastaveni);
    PruvodceSluzby s;
    s.opravneni =
        std::make_shared<SluzbaOpravneniKvelo>(app.stav, app.nahravani, sdilenyZvukovySystem());
    // model is copied here and moved only at s.model below, so the test recording and the wizard
    // watch the same model service.
    s.nahravka = std::make_shared<SluzbaZkusebniNahravkyKvelo>(
        app.stav, app.nahravani, app.zkusebni, app.nastaveni, model, &UkazkaSchuzky::prehraj);
    s.spousteni = std::make_shared<SluzbaSpousteniKvelo>();
    s.uloziste = UlozistePruvodceKV::kvelo();
    s.nastaveni = std::make_shared<SluzbaNastaveniPruvodceKvelo>(app.nastaveni, app.knihovna,
                                                                 std::move(vyberSlozky));
    s.model = std::move(model);
    s.pojmenovaniDostupne = Pojmenovani::dostupne();
    s.bezListy = app.stav.bezListy();
    // Plocha::aktualni() is asked at each use, unlike bezListy, which is read once here.
    s.schranka = [](const QString& text) { Plocha::aktualni().doSchranky(text); };
    s.otevriAdresu = [](const QString& adresa) { Plocha::aktualni().otevriAdresu(adresa); };
    return s;
}

}  // namespace kvelo
