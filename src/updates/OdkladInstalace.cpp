/*
 * Asks `zaneprazdnena_` whether an install has to wait. A waiting one is kept in `blok_` while the
 * timer calls tik(), which asks again and runs it.
 */
#include "updates/OdkladInstalace.h"

namespace kvelo {

OdkladInstalace::OdkladInstalace(std::function<bool()> zaneprazdnena,
                                 std::function<void(const QString&)> zapis, QObject* rodic)
    : QObject(rodic), zaneprazdnena_(std::move(zaneprazdnena)), zapis_(std::move(zapis)) {}

bool OdkladInstalace::odloz(const QString& verze, std::function<void()> akce) {
    if (!zaneprazdnena_()) {
        return false;
    }
    blok_ = std::move(akce);
    odlozeno_ = true;
    zapis_(QStringLiteral("Aktualizace ") + verze +
           QStringLiteral(" je připravená, instalace odložena: Kvelo nahrává nebo zpracovává"));
    casovac_ = std::make_unique<CasovacHodin>(krok, [this] { tik(); });
    return true;
}

void OdkladInstalace::tik() {
    if (!blok_ || zaneprazdnena_()) {
        return;
    }
    casovac_.reset();
    // A moved-from std::function has an unspecified state, so `blok_` is cleared explicitly;
    // ceka() is then false while `akce` runs.
    const std::function<void()> akce = std::move(blok_);
    blok_ = nullptr;
    zapis_(QStringLiteral(
        "Aktualizace: nahrávání i zpracování skončilo, pokračuji v odložené instalaci"));
    akce();
}

}  // namespace kvelo
