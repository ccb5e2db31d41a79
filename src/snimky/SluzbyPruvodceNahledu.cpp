/*
 * Makes level curves as functions of the recording's time, and swaps the global language hook for
 * a sample one. The curves keep their parameters by value, so they can outlive the call that made
 * them.
 */
#include "SluzbyPruvodceNahledu.h"

#include "snimky/nahledy/Nahled.h"

#include "app/nastaveni/ModelPrepisu.h"
#include "app/pruvodce/PruvodceModel.h"
#include "nahrady/PruvodceUkazka.h"

namespace kvelo {

Urovne hlas(double od, double sila) {
    return [od, sila](double t) {
        // Past `od` the level runs from 0.1 to 0.8 times `sila`; with 0.5 that is 0.05 to 0.4.
        return t < od ? 0.02 : sila * (0.1 + 0.7 * std::abs(std::sin(t * 7.3) * std::sin(t * 2.1)));
    };
}

Urovne ukazkaZazni() {
    return [u = PruvodceUkazka::ukazka(), h = hlas(0)](double t) {
        return t > u.zacatek && t < u.konec() ? h(t) : 0.02;
    };
}

std::shared_ptr<void> jazykyNahledu() {
    // The whole hook is copied before it is replaced, so nested uses must end in reverse order to
    // bring the first one back.
    auto predchozi = PruvodceFunkce::jazykPrepisu;
    PruvodceFunkce::JazykPrepisu jazyk;
    jazyk.moznosti = ModelPrepisu::jazyky();
    jazyk.cti = [] { return QStringLiteral("cs"); };
    jazyk.zapis = [](const QString&) {};
    PruvodceFunkce::jazykPrepisu = jazyk;
    return poKonci([predchozi] { PruvodceFunkce::jazykPrepisu = predchozi; });
}

}  // namespace kvelo
