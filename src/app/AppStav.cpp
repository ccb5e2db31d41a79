#include "app/AppStav.h"

#include "app/ZapojOvladac.h"
#include "core/Identita.h"
#include "core/PravidlaVlaken.h"
#include "models/SpravceModelu.h"
#include "recorder/NahravacCA.h"
#include "transcription/WhisperNastroj.h"
#include "wizard/PruvodceOkno.h"

namespace kvelo {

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
    : nahravac_(std::make_unique<Nahravac>()), detektor_(std::make_unique<DetektorHovoru>()) {
    detektor_->nastavNabidku(this);
}

void AppStav::setNabidka(const std::optional<ZjistenyHovor>& nabidka) {
    KVELO_JEN_HLAVNI_VLAKNO();
    nabidka_ = nabidka;
    emit nabidkaChanged();
}

void AppStav::setZbyvaOdpocet(std::optional<int> sekund) {
    KVELO_JEN_HLAVNI_VLAKNO();
    zbyvaOdpocet_ = sekund;
    emit zbyvaOdpocetChanged();
}

void AppStav::pozastavitOdpocet() {
    KVELO_JEN_HLAVNI_VLAKNO();
    setZbyvaOdpocet(std::nullopt);
}

void AppStav::setNahrava(bool nahrava) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (nahrava_ != nahrava) {
        nahrava_ = nahrava;
        emit nahravaChanged();
    }
}

void AppStav::setNahravanaSeance(const std::optional<QString>& id) {
    nahravanaSeance_ = id;
}

void AppStav::setNepripraveno(const std::optional<Pripravenost::Problem>& problem) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (nepripraveno_ != problem) {
        nepripraveno_ = problem;
        emit nepripravenoChanged();
    }
}

void AppStav::oznam(const QString& titulek, const QString& text) {
    KVELO_JEN_HLAVNI_VLAKNO();
    emit oznameni(titulek, text);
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
    s.oznam = [this](const QString& titulek, const QString& text) { oznam(titulek, text); };
    s.maMikrofon = [] { return NahravacCA::maSkutecnyVstup(*sdilenyZvukovySystem()); };
    s.maWhisper = [] { return WhisperNastroj::cesta().has_value(); };
    Pripravenost::nastavSluzby(std::move(s));
    if (Identita::ostryProvoz()) {
        Pripravenost::spust();
    }
}

}  // namespace kvelo
