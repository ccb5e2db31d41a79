#include "koren/KorenAplikace.h"

#include "app/DohledModelu.h"
#include "app/OknaAplikace.h"
#include "app/OvladacAktualizaci.h"
#include "app/OvladacListy.h"
#include "app/ai/PAModelAplikace.h"
#include "app/knihovna/KNStav.h"
#include "app/knihovna/KnihovnaModel.h"
#include "app/modely/StahovaniModeluModel.h"
#include "app/nastaveni/ModelNastaveni.h"
#include "app/popover/AkcePopoveru.h"
#include "app/popover/PopoverModel.h"
#include "app/pruvodce/SluzbyPruvodceKvelo.h"
#include "core/Cesty.h"
#include "core/MistoNabidky.h"
#include "core/Nastaveni.h"
#include "detection/DetekceLinux.h"
#include "iphone/SledovaniIPhone.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"
#include "models/SpravceModelu.h"
#include "platform/plocha/Dialogy.h"
#include "platform/plocha/Plocha.h"
#include "store/Knihovna.h"
#include "ui/LiIkonyAplikaci.h"
#include "ui/ai/PASluzbyPlochy.h"
#include "ui/nastaveni/NastaveniUloziste.h"
#include "ui/okna/SpravceOken.h"
#include "ui/panely/LiDotazObsah.h"
#include "ui/popover/LiModelPrepisu.h"
#include "ui/popover/PopoverView.h"
#include "ui/tray/PolozkaListy.h"

namespace kvelo {

namespace {

// As long-lived as the windows' state and the library they stand in front
// of: the one library window and the settings window of the run share it.
// The library window's state is made with it, on first use on the main
// thread, and like the library it is never destroyed: it lasts the whole
// run, so that reopening the window shows the same section, search and
// selection, and nothing of it (its player) is torn down at exit after the
// application object.
KnihovnaModel& knihovnaModel() {
    static KNStav& stav = *new KNStav();
    static KnihovnaModel model(stav, Knihovna::shared());
    // The window follows the running application from its first opening.
    [[maybe_unused]] static const bool napojeno = [] {
        AppStav::shared().napojKnihovnu(model);
        return true;
    }();
    return model;
}

AppStav& zapojenyAppStav() {
    zapojOvladac();
    return AppStav::shared();
}

}  // namespace

KorenAplikace::KorenAplikace()
    : app_(zapojenyAppStav()),
      modely_(std::make_unique<SpravceModelu>()),
      stahovaniModelu_(std::make_unique<StahovaniModeluModel>(*modely_)),
      okna_(std::make_unique<SpravceOken>(
          app_.modelyOken(), &knihovnaModel,
          SpravceOken::Lista{[this] { return polozka_ ? polozka_->ramecekIkony() : std::nullopt; },
                             [this] { return polozka_ && polozka_->popoverOtevreny(); }},
          [this]() -> ModelNastaveni& { return modelNastaveni(); })),
      aktualizace_(std::make_unique<OvladacAktualizaci>(app_.stav(), app_.ovladace().ukonceni)) {
    nainstalujOkna(okna_.get());
    // The windows find a detected application's desktop entry by the
    // names the desktop knows it by.
    LiIkonyAplikaci::nastavDalsiJmena(&DetekceLinux::jmenaNaPlose);
    okna_->nastavSluzbyPruvodce([this] {
        Ovladace& o = app_.ovladace();
        return sluzbyPruvodceKvelo(
            {app_.stav(), o.nahravani, o.zkusebni, Nastaveni::shared(), &Knihovna::shared},
            *modely_, [] { return vyberSlozkuPrepisu(Dialogy::aktualni(), Cesty::prepisy()); });
    });
    okna_->nastavUkonceni([this] { app_.ovladace().ukonceni.ukoncitZMenu(); });
}

KorenAplikace::~KorenAplikace() {
    nainstalujOkna(nullptr);
}

ModelNastaveni& KorenAplikace::modelNastaveni() {
    static ModelNastaveni model(Nastaveni::shared(), std::nullopt, stahovaniModelu_.get(),
                                &knihovnaModel());
    if (!pripojeniAI_) {
        model.nastavUklidAudia(
            [&zpracovani = app_.ovladace().zpracovani] { zpracovani.uklidStareAudio(); });
        sluzbyAI_ = std::make_unique<PASluzbyPlochy>(Plocha::aktualni());
        pripojeniAI_ = std::make_unique<PAModelAplikace>(*sluzbyAI_, &Knihovna::shared());
        model.nastavPripojeniAI(&pripojeniAI_->model());
    }
    return model;
}

QWidget* KorenAplikace::vytvorPopover() {
    AkcePopoveru akce = app_.akcePopoveru();
    akce.zkontrolujAktualizace = [this] { aktualizace_->zkontrolujRucne(); };
    akce.ukoncit = [this] { ukoncit(); };
    auto* model = new PopoverModel(app_.stav(), Knihovna::shared(), Nastaveni::shared(),
                                   std::move(akce), this);
    auto* popover = new PopoverView(*model);
    popover->setWindowTitle(MistoNabidky::titulekOkna());
    new LiModelPrepisu(*stahovaniModelu_, *popover);
    popover->nastavDotaz(new LiDotazObsah(app_.modelyOken().dotaz, std::nullopt));
    return popover;
}

bool KorenAplikace::ukoncit(std::optional<std::uint32_t> duvod) {
    return app_.ovladace().ukonceni.ukoncit(duvod);
}

void KorenAplikace::priSIGTERM() {
    app_.ovladace().ukonceni.priSIGTERM();
}

void KorenAplikace::zkratka() {
    app_.ovladace().nahravani.prepni();
}

}  // namespace kvelo
