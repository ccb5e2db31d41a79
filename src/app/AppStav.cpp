#include "app/AppStav.h"

#include "app/HlidaniNahravky.h"
#include "app/OvladacNabidky.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUpozorneni.h"
#include "app/ZapojOvladac.h"
#include "app/ZkusebniNahravka.h"
#include "core/CasovacHodin.h"
#include "core/Identita.h"
#include "core/PravidlaVlaken.h"
#include "models/SpravceModelu.h"
#include "recorder/NahravacCA.h"
#include "recorder/Pripravenost.h"
#include "transcription/WhisperNastroj.h"
#include "wizard/PruvodceOkno.h"

namespace kvelo {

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

void AppStav::setVarovanoOznameni(bool hodnota) {
    KVELO_JEN_HLAVNI_VLAKNO();
    varovanoOznameni_ = hodnota;
}

bool AppStav::cekaNaPrepis() const {
    return nahravani_->dobiha() || !zpracovavane().isEmpty();
}

const std::optional<QString>& AppStav::zkusebniSeance() const {
    return zkusebni_->seance();
}

bool AppStav::zkusebniStartCeka() const {
    return zkusebni_->startCeka();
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

void AppStav::zastavit(std::optional<double> zpracovatDo) {
    nahravani_->zastavit(zpracovatDo);
}

void AppStav::zahodit() {
    nahravani_->zahodit();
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

bool AppStav::otevritKnihovnuZnovu(bool pruvodceOtevreny) {
    return !pruvodceOtevreny;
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
