// The wiring of the application's root at start: what the recorder, the
// detector, the processing queue and the detection-mode setting report, and
// the clean-up of old audio.
#include "app/AppStav.h"

#include "app/OknaAplikace.h"
#include "app/Ovladace.h"
#include "core/CasovacHodin.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "processing/Zpracovani.h"
#include "store/Knihovna.h"

#include <QThreadPool>

namespace kvelo {

namespace {

constexpr double uklidPoStartu = 60;
constexpr double periodaUklidu = 21'600;

// Old audio is deleted off the main thread: it walks every recording.
void uklidAudia() {
    QThreadPool::globalInstance()->start([] { Zpracovani::shared().uklidStareAudio(); });
}

}  // namespace

void AppStav::zrusSledovani() {
    for (const auto& spojeni : sledovani_) {
        QObject::disconnect(spojeni);
    }
    sledovani_.clear();
    uklidTimer_.reset();
    uklidPoStartu_.reset();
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
           [this](const QString& text) { ovladace_->upozorneni.priProblemu(text); });
    sleduj(&ZpravyVrstev::detektorZacatek,
           [this](const ZjistenyHovor& hovor) { ovladace_->nabidky.hovorZacal(hovor); });
    sleduj(&ZpravyVrstev::detektorKonec,
           [this](const ZjistenyHovor& hovor) { ovladace_->nabidky.hovorSkoncil(hovor); });
    sleduj(&ZpravyVrstev::zpracovaniZmena, [this] { ovladace_->zpracovani.priZmeneFronty(); });
    sleduj(&ZpravyVrstev::zpracovaniHotovo, [this](const Prepis& p) {
        Knihovna::shared().obnov();
        ovladace_->upozorneni.priHotovemPrepisu(p);
    });
    sleduj(&ZpravyVrstev::zpracovaniSelhalo,
           [this](const Seance& s) { ovladace_->upozorneni.priSelhani(s); });
    // The transcription priority follows `nahrava` through the hook that
    // zapojOvladac() connects.

    Zpracovani::shared().obnovNedokoncene(std::nullopt);
    ovladace_->zpracovani.obnov();

    // The current mode arrives like every later one, one main-queue turn
    // later: this is what starts call detection at launch.
    Nastaveni& nastaveni = Nastaveni::shared();
    const auto naRezim = [this](RezimDetekce rezim) {
        QMetaObject::invokeMethod(
            &zpravy_, [this, rezim] { ovladace_->nabidky.priRezimu(rezim); }, Qt::QueuedConnection);
    };
    naRezim(nastaveni.cti(PolozkyNastaveni::rezim));
    sledovani_.push_back(nastaveni.sleduj(PolozkyNastaveni::rezim, &zpravy_, naRezim));

    uklidTimer_ = std::make_unique<CasovacHodin>(periodaUklidu, uklidAudia);
    uklidPoStartu_ = std::make_unique<CasovacHodin>(uklidPoStartu, [this] {
        uklidAudia();
        uklidPoStartu_.reset();
    });
}

}  // namespace kvelo
