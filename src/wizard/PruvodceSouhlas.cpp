#include "wizard/PruvodceSouhlas.h"

#include "core/Hodiny.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "wizard/PruvodceInstalace.h"

namespace kvelo {

bool PruvodceSouhlasCloud::smiPoslat(std::optional<bool> souhlas, bool prepinac) {
    return souhlas == true && prepinac;
}

PruvodceSouhlasCloud::Krok PruvodceSouhlasCloud::priStartu(std::optional<bool> souhlas,
                                                           std::optional<bool> ulozenyPrepinac,
                                                           bool stavajiciInstalace) {
    if (souhlas == true) {
        return Krok::nic;
    }
    if (souhlas == false) {
        return ulozenyPrepinac == false ? Krok::nic : Krok::vypnoutPojmenovani;
    }
    if (ulozenyPrepinac) {
        return *ulozenyPrepinac ? Krok::prevzitSouhlas : Krok::nic;
    }
    return stavajiciInstalace ? Krok::prevzitVychozi : Krok::vypnoutPojmenovani;
}

bool PruvodceSouhlasCloud::smiMigrovatVychozi(bool stavajiciInstalace, bool maDrivejsiNastaveni,
                                              bool znackaInstalace) {
    return stavajiciInstalace && maDrivejsiNastaveni && !znackaInstalace;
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

PruvodceSouhlasCloud::Krok krokPriStartu(bool stavajiciInstalace) {
    const bool smiVychozi = PruvodceSouhlasCloud::smiMigrovatVychozi(
        stavajiciInstalace, PruvodceInstalace::stopy().nastaveni,
        PruvodceInstalace::znackaExistuje());
    const DomenaNastaveni& d = Nastaveni::domena();
    return PruvodceSouhlasCloud::priStartu(d.logicka(PruvodceKlice::pojmenovaniVCloudu),
                                           d.logicka(KliceNastaveni::pojmenovatPresClaude),
                                           smiVychozi);
}

std::optional<bool> ulozenySouhlas() {
    return Nastaveni::domena().logicka(PruvodceKlice::pojmenovaniVCloudu);
}

bool smiPoslatDoCloudu() {
    return PruvodceSouhlasCloud::smiPoslat(
        ulozenySouhlas(), Nastaveni::shared().cti(PolozkyNastaveni::pojmenovatPresClaude));
}

void odvolej(const QString& zdroj) {
    Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
    zapisSouhlas(false, zdroj);
}

}  // namespace PruvodceSouhlas
}  // namespace kvelo
