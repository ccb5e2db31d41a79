/*
 * Publishes the processing queue's active recordings in the shared state and passes the rest of
 * the work on to the queue. Callbacks that come back later hold a weak reference to zije_, so one
 * that arrives after this list is destroyed touches nothing. A change of the queue goes through
 * priZmeneFronty(), which publishes the list and decides whether the library has to be read again.
 * spust() begins the recovery and both clean-up timers, and zastavUklid() drops the timers.
 */
#include "app/SeznamZpracovani.h"

#include "app/ZverejnenyStav.h"
#include "core/CasovacHodin.h"
#include "core/PravidlaVlaken.h"
#include "naming/ZnovuRozpoznat.h"
#include "processing/Zpracovani.h"
#include "store/Knihovna.h"

#include <QThreadPool>

namespace kvelo {

namespace {

constexpr double uklidPoStartu = 60;
constexpr double periodaUklidu = 21'600;

// Old audio is deleted off the main thread: it walks every recording. The
// queue lives to the end of the process.
void uklidAudia(Zpracovani& fronta) {
    QThreadPool::globalInstance()->start([&fronta] { fronta.uklidStareAudio(); });
}

// One key for each recording, its id and state joined by a colon, in the list's order. Progress is
// not part of the key, so lists that differ only in progress give equal keys, while a new order
// gives different ones.
QStringList klice(const QList<Seance>& seance) {
    QStringList k;
    k.reserve(seance.size());
    for (const Seance& s : seance) {
        k.append(s.id + QLatin1Char(':') + textStavu(s.stav));
    }
    return k;
}

}  // namespace

SeznamZpracovani::SeznamZpracovani(ZverejnenyStav& stav, Zpracovani& fronta,
                                   std::function<Knihovna&()> knihovna)
    : stav_(stav), fronta_(fronta), knihovna_(std::move(knihovna)) {}

// Defined here because destroying the unique_ptr members needs the complete CasovacHodin, which
// the header only declares.
SeznamZpracovani::~SeznamZpracovani() = default;

void SeznamZpracovani::zarad(const QString& id) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // A counter rather than a flag: after two quick calls it holds 2, and zarazuje() stays true
    // until the second callback has come back.
    ++zarazovanych_;
    fronta_.zaradMimoHlavni(id, [this, zije = std::weak_ptr(zije_)] {
        if (zije.lock()) {
            --zarazovanych_;
            obnov();
        }
    });
}

bool SeznamZpracovani::importuj(const QString& soubor, const std::optional<QString>& projekt,
                                QString& chyba) const {
    const auto vysledek =
        fronta_.importujSVysledkem(soubor, QStringLiteral("import"), std::nullopt, projekt);
    // `chyba` is written only on failure; after a successful import it keeps what the caller had
    // in it.
    if (!vysledek.id) {
        chyba = vysledek.chyba;
    }
    return vysledek.id.has_value();
}

void SeznamZpracovani::prepisZnovu(const Prepis& prepis, bool cele) {
    KVELO_JEN_HLAVNI_VLAKNO();
    fronta_.prepsatZnovu(prepis, cele);
}

void SeznamZpracovani::zaradCekajiciNaModel() {
    KVELO_JEN_HLAVNI_VLAKNO();
    fronta_.zaradCekajiciNaModel();
}

bool SeznamZpracovani::cekaNecoNaModel() const {
    return fronta_.cekaNecoNaModel();
}

QList<Seance> SeznamZpracovani::selhane() const {
    return fronta_.selhane();
}

void SeznamZpracovani::zahodZkusebniCekajiciNaModel(const QString& krome) {
    fronta_.zahodZkusebniCekajiciNaModel(krome);
}

void SeznamZpracovani::rozpoznejZnovu(const Prepis& prepis,
                                      std::function<void(std::optional<Prepis>)> hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    znovuRozpoznat(fronta_, prepis, std::move(hotovo));
}

void SeznamZpracovani::uklidStareAudio() {
    fronta_.uklidStareAudio();
}

void SeznamZpracovani::obnov() {
    KVELO_JEN_HLAVNI_VLAKNO();
    stav_.setZpracovavane(fronta_.aktivniPredane());
}

void SeznamZpracovani::priZmeneFronty() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const QList<Seance>& nove = fronta_.aktivniPredane();
    // Compared before the list is published: afterwards both sides would hold the same keys and
    // the library would not be read again.
    const bool jinaSestava = klice(nove) != klice(stav_.zpracovavane());
    stav_.setZpracovavane(nove);
    if (jinaSestava) {
        knihovna_().obnovNaPozadiVzdy();
    }
}

void SeznamZpracovani::priHotovemPrepisu(std::function<void()> potom) {
    KVELO_JEN_HLAVNI_VLAKNO();
    knihovna_().obnovNaPozadiVzdy([zije = std::weak_ptr(zije_), potom = std::move(potom)] {
        if (zije.lock() && potom) {
            potom();
        }
    });
}

void SeznamZpracovani::spust() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Set before the call, so the callback's false cannot be overwritten, however early it comes.
    obnovuje_ = true;
    fronta_.obnovNedokonceneMimoHlavni([this, zije = std::weak_ptr(zije_)] {
        if (zije.lock()) {
            obnovuje_ = false;
            obnov();
        }
    });
    uklidTimer_ = std::make_unique<CasovacHodin>(periodaUklidu, [this] { uklidAudia(fronta_); });
    // Runs once: the callback drops its own timer, and the periodic one carries on alone.
    uklidPoStartu_ = std::make_unique<CasovacHodin>(uklidPoStartu, [this] {
        uklidAudia(fronta_);
        uklidPoStartu_.reset();
    });
}

void SeznamZpracovani::zastavUklid() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Stops future runs only; a clean-up already handed to the thread pool still finishes.
    // Resetting an empty pointer does nothing, so this may come before spust() or twice.
    uklidTimer_.reset();
    uklidPoStartu_.reset();
}

}  // namespace kvelo
