#include "app/AppStav.h"

#include "app/HlidaniNahravky.h"
#include "app/OvladacNabidky.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUpozorneni.h"
#include "app/ZapojOvladac.h"
#include "app/ZkusebniNahravka.h"
#include "core/CasovacHodin.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/PravidlaVlaken.h"
#include "models/SpravceModelu.h"
#include "recorder/DotazNahravani.h"
#include "recorder/NahravacCA.h"
#include "recorder/Pripravenost.h"
#include "transcription/WhisperNastroj.h"
#include "wizard/PruvodceOkno.h"

namespace kvelo {

struct AppStav::PoleNahravace {
    std::optional<Pripravenost::Problem> nepripraveno;
    std::optional<DotazNahravani> dotaz;
};

const QString AppStav::zpravaTicho = QStringLiteral(
    "Ze zvuku počítače 45\u00A0s\u00A0nic nejde. Pokud ostatní slyšíš, zkontroluj výstup "
    "v\u00A0Nastavení "
    "systému › Zvuk.");

const QString AppStav::zpravaKratka =
    QStringLiteral("Nahrávka byla kratší než 3\u00A0s, proto se neuložila ani nepřepíše.");

AppStav& AppStav::jedina() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Never destroyed: the hooks and the handed-over work hold it to the end.
    static AppStav* stav = new AppStav;
    return *stav;
}

AppStav& AppStav::shared() {
    zapojeniOvladace().over("AppStav::shared");
    return jedina();
}

AppStav::AppStav()
    : detektor_(std::make_unique<DetektorHovoru>()),
      ted_(Hodiny::ted()),
      poleNahravace_(std::make_unique<PoleNahravace>()),
      ovladacUpozorneni_(std::make_unique<OvladacUpozorneni>(*this)),
      zkusebni_(std::make_unique<ZkusebniNahravka>(*this)),
      hlidani_(std::make_unique<HlidaniNahravky>(*this)),
      nahravani_(std::make_unique<OvladacNahravani>(*this, sdilenyZvukovySystem())),
      nabidky_(std::make_unique<OvladacNabidky>(*this)) {
    detektor_->nastavNabidku(this);
}

AppStav::~AppStav() = default;

Nahravac& AppStav::nahravac() {
    return nahravani_->nahravac();
}

template <class T, class Signal>
bool AppStav::nastav(T& pole, const T& hodnota, Signal zmena) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (pole == hodnota) {
        return false;
    }
    pole = hodnota;
    emit(this->*zmena)(pole);
    return true;
}

void AppStav::setNabidka(const std::optional<ZjistenyHovor>& hodnota) {
    nastav(nabidka_, hodnota, &AppStav::nabidkaChanged);
}

void AppStav::setZbyvaOdpocet(std::optional<int> hodnota) {
    nastav(zbyvaOdpocet_, hodnota, &AppStav::zbyvaOdpocetChanged);
}

void AppStav::setSeance(const std::optional<Seance>& hodnota) {
    const bool predtim = nahrava();
    // Set before the change is told: its observers read the length.
    zacatekSeanceMs_ = hodnota ? hodnota->zacatek.toMSecsSinceEpoch() : 0;
    if (nastav(seance_, hodnota, &AppStav::seanceChanged) && predtim != nahrava()) {
        emit nahravaChanged(nahrava());
    }
}

void AppStav::setTed(const QDateTime& hodnota) {
    nastav(ted_, hodnota, &AppStav::tedChanged);
}

void AppStav::setUrovenMic(float hodnota) {
    nastav(urovenMic_, hodnota, &AppStav::urovenMicChanged);
}

void AppStav::setUrovenSystem(float hodnota) {
    nastav(urovenSystem_, hodnota, &AppStav::urovenSystemChanged);
}

void AppStav::setZpracovavane(const QList<Seance>& hodnota) {
    nastav(zpracovavane_, hodnota, &AppStav::zpracovavaneChanged);
}

void AppStav::setUpozorneni(const std::optional<QString>& hodnota) {
    nastav(upozorneni_, hodnota, &AppStav::upozorneniChanged);
}

void AppStav::setProblemModelu(const std::optional<QString>& hodnota) {
    nastav(problemModelu_, hodnota, &AppStav::problemModeluChanged);
}

void AppStav::setChybiPovoleni(const std::optional<QString>& hodnota) {
    nastav(chybiPovoleni_, hodnota, &AppStav::chybiPovoleniChanged);
}

void AppStav::setChybaStartu(const std::optional<LidskaChyba>& hodnota) {
    nastav(chybaStartu_, hodnota, &AppStav::chybaStartuChanged);
}

void AppStav::setDostupnaAktualizace(const std::optional<QString>& hodnota) {
    nastav(dostupnaAktualizace_, hodnota, &AppStav::dostupnaAktualizaceChanged);
}

const std::optional<Pripravenost::Problem>& AppStav::nepripraveno() const {
    return poleNahravace_->nepripraveno;
}

void AppStav::setNepripraveno(const std::optional<Pripravenost::Problem>& hodnota) {
    nastav(poleNahravace_->nepripraveno, hodnota, &AppStav::nepripravenoChanged);
}

const std::optional<DotazNahravani>& AppStav::dotaz() const {
    return poleNahravace_->dotaz;
}

void AppStav::setDotaz(const std::optional<DotazNahravani>& hodnota) {
    nastav(poleNahravace_->dotaz, hodnota, &AppStav::dotazChanged);
}

void AppStav::setVarovanoOznameni(bool hodnota) {
    KVELO_JEN_HLAVNI_VLAKNO();
    varovanoOznameni_ = hodnota;
}

bool AppStav::cekaNaPrepis() const {
    return nahravani_->dobiha() || !zpracovavane_.isEmpty();
}

const std::optional<QString>& AppStav::zkusebniSeance() const {
    return zkusebni_->seance();
}

bool AppStav::zkusebniStartCeka() const {
    return zkusebni_->startCeka();
}

double AppStav::delkaNahravani() const {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!seance_) {
        return 0;
    }
    return double(ted_.toMSecsSinceEpoch() - zacatekSeanceMs_) / 1000.0;
}

void AppStav::zrusZkusebniPokus() {
    zkusebni_->zrus();
}

void AppStav::hovorZacal(const ZjistenyHovor& hovor) {
    nabidky_->hovorZacal(hovor);
}

void AppStav::hovorSkoncil(const ZjistenyHovor& hovor) {
    nabidky_->hovorSkoncil(hovor);
}

void AppStav::spustOdpocet() {
    nabidky_->spustOdpocet();
}

void AppStav::prijmoutNabidku() {
    nabidky_->prijmout();
}

void AppStav::odmitnoutNabidku() {
    nabidky_->odmitnout();
}

void AppStav::vzdyNahravatTutoAplikaci() {
    nabidky_->vzdyNahravatTutoAplikaci();
}

void AppStav::pozastavitOdpocet() {
    nabidky_->pozastavitOdpocet();
}

void AppStav::zavriNabidku() {
    nabidky_->zavri();
}

void AppStav::zacniNahravat(const std::optional<ZjistenyHovor>& hovor,
                            const std::optional<QString>& projekt,
                            const std::optional<QString>& oznamit, bool zkusebni) {
    nahravani_->zacni(hovor, projekt, oznamit, zkusebni);
}

void AppStav::prepniNahravani() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (nahrava()) {
        zastavit();
        return;
    }
    zacniNahravat(nabidka_);
}

void AppStav::zastavit(std::optional<double> zpracovatDo) {
    nahravani_->zastavit(zpracovatDo);
}

void AppStav::zahodit() {
    nahravani_->zahodit();
}

void AppStav::odpovedNahravatDal() {
    hlidani_->odpovedNahravatDal();
}

void AppStav::odpovedZastavit() {
    hlidani_->odpovedZastavit();
}

void AppStav::nahradProTesty(std::shared_ptr<ZvukovySystem> zvuk,
                             std::unique_ptr<DetektorHovoru> detektor) {
    KVELO_JEN_HLAVNI_VLAKNO();
    nahravani_->nahrad(std::move(zvuk));
    detektor_ = std::move(detektor);
    detektor_->nastavNabidku(this);
}

bool AppStav::oteviraOkna() const {
    return oknaProTesty_.value_or(Identita::ostryProvoz());
}

void AppStav::oznam(const QString& titulek, const QString& text, const std::optional<QString>& id,
                    bool hlasite) {
    OvladacUpozorneni::oznamVBehu(titulek, text, id, hlasite, Identita::ostryProvoz());
}

void AppStav::oznamVBehu(const QString& titulek, const QString& text,
                         const std::optional<QString>& id, bool hlasite, bool ostryProvoz) {
    OvladacUpozorneni::oznamVBehu(titulek, text, id, hlasite, ostryProvoz);
}

AppStav::ZpusobOznameni AppStav::zpusobOznameni(bool hlasite, bool oznameniNedorazi) {
    return hlasite && oznameniNedorazi ? ZpusobOznameni::panel : ZpusobOznameni::oznameni;
}

bool AppStav::otevritKnihovnuZnovu(bool pruvodceOtevreny) {
    return !pruvodceOtevreny;
}

bool AppStav::otevriNastaveni(const QString& adresa) {
    return OvladacUpozorneni::otevriNastaveni(adresa);
}

std::optional<QString> AppStav::vetaCekaNaPovoleni(const KontrolaPovoleni::Stav& stav) {
    return OvladacUpozorneni::vetaCekaNaPovoleni(stav);
}

void AppStav::nastavPanelHlasek(PanelHlasek panel) {
    OvladacUpozorneni::nastavPanel(std::move(panel));
}

void AppStav::zavriPanelHlasek() {
    OvladacUpozorneni::zavriPanel();
}

void AppStav::spustPripravenost(SpravceModelu* modely) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Pripravenost::Sluzby s;
    s.nahrava = [this] { return nahrava(); };
    s.modelSeChysta = [modely] { return (modely && modely->bezi()) || PruvodceOkno::jeOtevrene(); };
    s.obnovModel = [modely] {
        if (modely) {
            modely->obnovPoZtrate();
        }
    };
    s.nepripraveno = [this] { return nepripraveno(); };
    s.nastavNepripraveno = [this](const std::optional<Pripravenost::Problem>& p) {
        setNepripraveno(p);
    };
    s.oznam = [](const QString& titulek, const QString& text) {
        oznam(titulek, text, std::nullopt, true);
    };
    s.maMikrofon = [] { return NahravacCA::maSkutecnyVstup(*sdilenyZvukovySystem()); };
    s.maWhisper = [] { return WhisperNastroj::cesta().has_value(); };
    Pripravenost::nastavSluzby(std::move(s));
    if (Identita::ostryProvoz()) {
        Pripravenost::spust();
    }
}

}  // namespace kvelo
