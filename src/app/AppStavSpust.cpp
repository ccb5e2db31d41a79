// The wiring of the central state object at start: what the recorder, the
// processing queue and the detection-mode setting report, and the clean-up
// of old audio.
#include "app/AppStav.h"

#include "app/OknaAplikace.h"
#include "app/OvladacNabidky.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUpozorneni.h"
#include "core/CasovacHodin.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "processing/Zpracovani.h"
#include "store/Knihovna.h"

#include <QPointer>
#include <QThreadPool>

namespace kvelo {

namespace {

constexpr double uklidPoStartu = 60;
constexpr double periodaUklidu = 21'600;

// Old audio is deleted off the main thread: it walks every recording.
void uklidAudia() {
    QThreadPool::globalInstance()->start([] { Zpracovani::shared().uklidStareAudio(); });
}

QStringList klice(const QList<Seance>& seance) {
    QStringList k;
    k.reserve(seance.size());
    for (const Seance& s : seance) {
        k.append(s.id + QLatin1Char(':') + textStavu(s.stav));
    }
    return k;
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
    detektor_->stop();
}

void AppStav::spust() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Every start of a recording and every call may reach a window: an
    // entry that installed none fails here, at its start.
    oknaAplikace("AppStav::spust");
    // Once per run in the application; a test that starts it again gets the
    // same connections, not a second set.
    zrusSledovani();
    sledovani_.push_back(connect(this, &AppStav::nahravacSegment, this,
                                 [this](const Segment& s) { nahravani_->priSegmentu(s); }));
    sledovani_.push_back(connect(this, &AppStav::nahravacChyba, this, [this](const QString& text) {
        ovladacUpozorneni_->priProblemu(text);
    }));
    sledovani_.push_back(connect(this, &AppStav::detektorZacatek, this, &AppStav::hovorZacal));
    sledovani_.push_back(connect(this, &AppStav::detektorKonec, this, &AppStav::hovorSkoncil));
    sledovani_.push_back(connect(this, &AppStav::zpracovaniZmena, this, &AppStav::priZmeneFronty));
    sledovani_.push_back(connect(this, &AppStav::zpracovaniHotovo, this, [this](const Prepis& p) {
        Knihovna::shared().obnov();
        ovladacUpozorneni_->priHotovemPrepisu(p);
    }));
    sledovani_.push_back(connect(this, &AppStav::zpracovaniSelhalo, this,
                                 [this](const Seance& s) { ovladacUpozorneni_->priSelhani(s); }));
    // The transcription priority follows `nahrava` through the hook that
    // zapojOvladac() connects.

    Zpracovani::shared().obnovNedokoncene(std::nullopt);
    setZpracovavane(Zpracovani::shared().aktivni());

    // The current mode arrives like every later one, one main-queue turn
    // later: this is what starts call detection at launch.
    Nastaveni& nastaveni = Nastaveni::shared();
    const auto naRezim = [ja = QPointer(this)](RezimDetekce rezim) {
        QMetaObject::invokeMethod(
            ja,
            [ja, rezim] {
                if (ja) {
                    ja->nabidky_->priRezimu(rezim);
                }
            },
            Qt::QueuedConnection);
    };
    naRezim(nastaveni.cti(PolozkyNastaveni::rezim));
    sledovani_.push_back(nastaveni.sleduj(PolozkyNastaveni::rezim, this, naRezim));

    uklidTimer_ = std::make_unique<CasovacHodin>(periodaUklidu, uklidAudia);
    uklidPoStartu_ = std::make_unique<CasovacHodin>(uklidPoStartu, [this] {
        uklidAudia();
        uklidPoStartu_.reset();
    });
}

void AppStav::priZmeneFronty() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const QList<Seance> nove = Zpracovani::shared().aktivni();
    const bool jinaSestava = klice(nove) != klice(zpracovavane());
    setZpracovavane(nove);
    // Progress alone changes no row of the library.
    if (jinaSestava) {
        Knihovna::shared().obnov();
    }
}

}  // namespace kvelo
