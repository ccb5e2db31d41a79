/*
 * Creates the application's single state object with its controllers and connects the readiness
 * check to them. The object is made on first access and lives until the process ends, so callbacks
 * may keep its address. Public access first passes the check that the hooks are installed, while
 * the internal accessor skips it.
 */
#include "app/AppStav.h"

#include "app/OknaAplikace.h"
#include "app/Ovladace.h"
#include "app/ZapojOvladac.h"
#include "core/CasovacHodin.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/PravidlaVlaken.h"
#include "models/SpravceModelu.h"
#include "recorder/NahravacCA.h"
#include "recorder/Pripravenost.h"
#include "transcription/WhisperNastroj.h"

#include <QFile>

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

AppStav::AppStav() : ovladace_(std::make_unique<Ovladace>(stav_, sdilenyZvukovySystem())) {}

AppStav::~AppStav() = default;

OvladaceOken AppStav::ovladaceOken() {
    return {stav_, ovladace_->nahravani, ovladace_->nabidky, ovladace_->hlidani};
}

// Swaps the parts inside the existing controllers, so references handed out by ovladaceOken stay
// valid.
void AppStav::nahradProTesty(std::shared_ptr<ZvukovySystem> zvuk,
                             std::unique_ptr<DetektorHovoru> detektor) {
    KVELO_JEN_HLAVNI_VLAKNO();
    ovladace_->nahravani.nahrad(std::move(zvuk));
    ovladace_->nabidky.nahradDetektor(std::move(detektor));
}

// `modely` may be null: then only an open wizard counts as a model being prepared, and renewal
// does nothing. The callbacks keep the plain pointer, so a given manager must outlive their use.
void AppStav::spustPripravenost(SpravceModelu* modely) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Pripravenost::Sluzby s;
    s.nahrava = [this] { return stav_.nahrava(); };
    s.modelSeChysta = [modely] { return (modely && modely->bezi()) || pruvodceOtevreny(); };
    s.obnovModel = [modely] {
        if (modely) {
            modely->obnovPoZtrate();
        }
    };
    s.nepripraveno = [this] { return stav_.nepripraveno(); };
    s.nastavNepripraveno = [this](const std::optional<Pripravenost::Problem>& p) {
        stav_.setNepripraveno(p);
    };
    s.oznam = [](const QString& titulek, const QString& text) {
        OvladacUpozorneni::oznam(titulek, text, std::nullopt, true);
    };
    s.maMikrofon = [] { return NahravacCA::maSkutecnyVstup(*sdilenyZvukovySystem()); };
    s.maWhisper = [] { return WhisperNastroj::cesta().has_value(); };
    s.maModel = [] { return QFile::exists(Cesty::whisperModel()); };
    Pripravenost::nastavSluzby(std::move(s));
    // The services are installed in every build, and before the start, so the check finds its
    // callbacks in place when it runs.
    if (Identita::ostryProvoz()) {
        Pripravenost::spust();
    }
}

}  // namespace kvelo
