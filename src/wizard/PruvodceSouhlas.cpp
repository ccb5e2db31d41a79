#include "wizard/PruvodceSouhlas.h"

#include "core/Hodiny.h"
#include "core/Nastaveni.h"

namespace kvelo {

bool PruvodceSouhlasCloud::smiPoslat(std::optional<bool> souhlas, bool prepinac) {
    return souhlas == true && prepinac;
}

namespace PruvodceSouhlas {

namespace {

void zapisSouhlas(bool souhlas, const QString& zdroj) {
    DomenaNastaveni& domena = Nastaveni::domena();
    domena.nastavLogickou(PruvodceKlice::pojmenovaniVCloudu, souhlas);
    domena.nastavDatum(PruvodceKlice::pojmenovaniVCloudDatum, Hodiny::ted());
    domena.nastavText(PruvodceKlice::pojmenovaniVCloudZdroj, zdroj);
}

}  // namespace

std::optional<bool> ulozenySouhlas() {
    return Nastaveni::domena().logicka(PruvodceKlice::pojmenovaniVCloudu);
}

bool smiPoslatDoCloudu() {
    return PruvodceSouhlasCloud::smiPoslat(ulozenySouhlas(),
                                           Nastaveni::shared().pojmenovatPresClaude());
}

void odvolej(const QString& zdroj) {
    Nastaveni::shared().setPojmenovatPresClaude(false);
    zapisSouhlas(false, zdroj);
}

}  // namespace PruvodceSouhlas
}  // namespace kvelo
