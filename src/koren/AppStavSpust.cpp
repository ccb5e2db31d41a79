// The wiring of the application's root at start: what the recorder, the
// detector, the processing queue and the detection-mode setting report goes
// to the controllers.
#include "koren/AppStav.h"

#include "app/OknaAplikace.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "koren/Ovladace.h"

namespace kvelo {

void AppStav::zrusSledovani() {
    for (const auto& spojeni : sledovani_) {
        QObject::disconnect(spojeni);
    }
    sledovani_.clear();
    ovladace_->zpracovani.zastavUklid();
}

void AppStav::odpojProTesty() {
    KVELO_JEN_HLAVNI_VLAKNO();
    zrusSledovani();
    ovladace_->nabidky.detektor().stop();
}

void AppStav::spust() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Every start of a recording and every call may reach a window: an
    // entry that installed none fails here, at its start.
    oknaAplikace("AppStav::spust");
    // Once per run in the application; a test that starts it again gets the
    // same connections, not a second set.
    zrusSledovani();
    const auto sleduj = [this](auto signal, auto prijemce) {
        sledovani_.push_back(QObject::connect(&zpravy_, signal, &zpravy_, prijemce));
    };
    sleduj(&ZpravyVrstev::skladOdeprenPristup, [this](const QString& popisSlozky) {
        ovladace_->upozorneni.priOdeprenemPristupu(popisSlozky);
    });
    sleduj(&ZpravyVrstev::nahravacSegment,
           [this](const Segment& s) { ovladace_->nahravani.priSegmentu(s); });
    sleduj(&ZpravyVrstev::nahravacChyba,
           [this](const QString& text) { ovladace_->nahravani.priProblemu(text); });
    sleduj(&ZpravyVrstev::detektorZacatek,
           [this](const ZjistenyHovor& hovor) { ovladace_->nabidky.hovorZacal(hovor); });
    sleduj(&ZpravyVrstev::detektorKonec,
           [this](const ZjistenyHovor& hovor) { ovladace_->nabidky.hovorSkoncil(hovor); });
    sleduj(&ZpravyVrstev::zpracovaniZmena, [this] { ovladace_->zpracovani.priZmeneFronty(); });
    // The library reads a finished transcript in before it is announced.
    sleduj(&ZpravyVrstev::zpracovaniHotovo, [this](const Prepis& p) {
        ovladace_->zpracovani.priHotovemPrepisu(
            [this, p] { ovladace_->upozorneni.priHotovemPrepisu(p); });
    });
    sleduj(&ZpravyVrstev::zpracovaniSelhalo,
           [this](const Seance& s) { ovladace_->upozorneni.priSelhani(s); });
    sledovani_.push_back(QObject::connect(&stav_, &ZverejnenyStav::serverZvukuNebeziChanged,
                                          &zpravy_, [this](bool nebezi) {
                                              if (nebezi) {
                                                  ovladace_->nahravani.priKonciServeru();
                                              }
                                          }));
    // The transcription priority follows `nahrava` through the hook that
    // zapojOvladac() connects.

    ovladace_->zpracovani.spust();

    // The current mode arrives like every later one, one main-queue turn
    // later: this is what starts call detection at launch.
    Nastaveni& nastaveni = Nastaveni::shared();
    const auto naRezim = [this](RezimDetekce rezim) {
        QMetaObject::invokeMethod(
            &zpravy_, [this, rezim] { ovladace_->nabidky.priRezimu(rezim); }, Qt::QueuedConnection);
    };
    naRezim(nastaveni.cti(PolozkyNastaveni::rezim));
    sledovani_.push_back(nastaveni.sleduj(PolozkyNastaveni::rezim, &zpravy_, naRezim));
}

}  // namespace kvelo
