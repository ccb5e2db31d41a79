/*
 * Makes the application's single root and gives windows, library and popover their way to the
 * controllers, as models or as sets of callbacks. The callbacks hold references into the
 * controllers, which works because the root is never destroyed and its controllers object is not
 * replaced. Wiring has to run before shared() is used, and the methods that build or hand out
 * something check that they are on the main thread.
 */
#include "koren/AppStav.h"

#include "app/DohledModelu.h"
#include "app/OknaAplikace.h"
#include "app/knihovna/KnihovnaModel.h"
#include "app/panely/DotazModel.h"
#include "app/panely/NabidkaModel.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"
#include "models/SpravceModelu.h"
#include "permissions/VyzvaPovoleni.h"
#include "processing/Zpracovani.h"
#include "recorder/NahravacCA.h"
#include "recorder/Pripravenost.h"
#include "store/Knihovna.h"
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
    // Checked before the root is touched, so a call that comes too early fails without creating
    // it.
    zapojeniOvladace().over("AppStav::shared");
    return jedina();
}

// `stav_` is declared before `ovladace_` and is therefore complete when the controllers take it;
// keep that order in the header. The library is passed as a function, so building the root does
// not itself open it.
AppStav::AppStav()
    : ovladace_(std::make_unique<Ovladace>(
          stav_, sdilenyZvukovySystem(),
          Ovladace::Sluzby{Nastaveni::shared(), Zpracovani::shared(), &Knihovna::shared})) {}

// Defined here because the header merely declares the controllers and models, and unique_ptr needs
// their full types to delete them.
AppStav::~AppStav() = default;

ModelyOken AppStav::modelyOken() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // One test covers both models, since they are made together; later calls hand out the same
    // two.
    if (!nabidka_) {
        nabidka_ = std::make_unique<NabidkaModel>(stav_, Nastaveni::shared(), ovladace_->nabidky);
        dotaz_ = std::make_unique<DotazModel>(stav_, ovladace_->hlidani);
    }
    return {stav_, *nabidka_, *dotaz_};
}

void AppStav::napojKnihovnu(KnihovnaModel& knihovna) {
    KVELO_JEN_HLAVNI_VLAKNO();
    OvladacNahravani& nahravani = ovladace_->nahravani;
    SeznamZpracovani& zpracovani = ovladace_->zpracovani;
    KNAplikace akce;
    // This and the callbacks below capture the controller itself, not the local name, so they stay
    // valid after this method returns.
    akce.prepniNahravani = [&nahravani] { nahravani.prepni(); };
    akce.nahrajDoProjektu = [&nahravani](const QString& projekt) {
        nahravani.zacni(std::nullopt, projekt, std::nullopt, false);
    };
    akce.zkusZnovu = [&zpracovani](const QString& id) { zpracovani.zarad(id); };
    akce.zarazeno = [&zpracovani] { zpracovani.obnov(); };
    akce.importuj = [&zpracovani](const QString& soubor, const std::optional<QString>& projekt,
                                  QString& chyba) {
        return zpracovani.importuj(soubor, projekt, chyba);
    };
    akce.prepisZnovu = [&zpracovani](const Prepis& prepis, bool cele) {
        zpracovani.prepisZnovu(prepis, cele);
    };
    akce.rozpoznejZnovu = [&zpracovani](const Prepis& prepis,
                                        std::function<void(std::optional<Prepis>)> hotovo) {
        zpracovani.rozpoznejZnovu(prepis, std::move(hotovo));
    };
    akce.nepovedene = [&zpracovani] { return zpracovani.selhane(); };
    knihovna.napojNaAplikaci(stav_, std::move(akce));
}

AkcePopoveru AppStav::akcePopoveru() {
    KVELO_JEN_HLAVNI_VLAKNO();
    OvladacNahravani& nahravani = ovladace_->nahravani;
    SeznamZpracovani& zpracovani = ovladace_->zpracovani;
    // Starts from the defaults, so an action not assigned below keeps its default behaviour.
    AkcePopoveru akce = AkcePopoveru::vychozi();
    akce.nahrat = [&nahravani] { nahravani.nahrajTed(); };
    akce.zastavit = [&nahravani] { nahravani.zastavit(std::nullopt); };
    akce.zahodit = [&nahravani] { nahravani.zahodit(); };
    // The recorder is asked for at each call, so the name comes from the one in use at that
    // moment.
    akce.nazevZarizeni = [&nahravani](bool vstup) {
        return vstup ? nahravani.nahravac().nazevVstupu() : nahravani.nahravac().nazevVystupu();
    };
    akce.zaradZnovu = [&zpracovani](const QString& id) { zpracovani.zarad(id); };
    // Looks the window port up when an action runs, not when the set is built, so the callbacks do
    // not hold on to a port that was later replaced.
    const auto okna = []() -> OknaAplikace& { return oknaAplikace("AppStav::akcePopoveru"); };
    akce.otevriKnihovnu = [okna] { okna().otevriKnihovnu(std::nullopt); };
    akce.otevriPrepis = [okna](const QString& id) { okna().otevriKnihovnu(id); };
    akce.otevriNastaveni = [okna] { okna().otevriNastaveni(); };
    akce.otevriPovoleni = [okna] { okna().otevriPovoleni(KontrolaPovoleni::poMigraci()); };
    akce.otevriPruvodce = [okna](bool odZacatku) { okna().otevriPruvodce(odZacatku); };
    akce.nahlasit = [okna](const QString& popis) { okna().otevriHlaseni(popis); };
    return akce;
}

void AppStav::nahradProTesty(std::shared_ptr<ZvukovySystem> zvuk,
                             std::unique_ptr<DetektorHovoru> detektor) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Replaces the parts inside the existing controllers, so callbacks handed out earlier still
    // point to the right objects.
    ovladace_->nahravani.nahrad(std::move(zvuk));
    ovladace_->nabidky.nahradDetektor(std::move(detektor));
}

// `modely` may be null, in which case restoring the model does nothing. Otherwise the pointer is
// kept in the callbacks and must outlive their use.
void AppStav::spustPripravenost(SpravceModelu* modely) {
    KVELO_JEN_HLAVNI_VLAKNO();
    Pripravenost::Sluzby s;
    s.nahrava = [this] { return stav_.nahrava(); };
    s.modelSeChysta = [modely] { return DohledModelu::modelSeChysta(modely); };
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
    // The services go in before the check starts, so it has them from its first run. They are set
    // outside production too, where nothing is started here.
    Pripravenost::nastavSluzby(std::move(s));
    if (Identita::ostryProvoz()) {
        Pripravenost::spust();
    }
}

}  // namespace kvelo
