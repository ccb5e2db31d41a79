/*
 * Runs the wizard's trial meeting over the application's ordinary recording and reports its course
 * through a single callback. zacni asks for a recording and a fast timer looks for its session,
 * sends the levels and starts the sample clip. Once the recording ends, by zastavAPrepis or by
 * itself, sledujZpracovani swaps in a slow timer that follows the stored session until a
 * transcript, an error or the time limit. idSeance_ ties the phases together: it is set when the
 * test's session is first seen and cleared when the service lets go of it. One timer runs at a
 * time, and posliKonec ends an attempt.
 */
#include "app/pruvodce/ZkusebniNahravkaKvelo.h"

#include "app/OvladacNahravani.h"
#include "app/SeznamZpracovani.h"
#include "app/ZkusebniNahravka.h"
#include "app/ZverejnenyStav.h"
#include "app/pruvodce/CekaniNaModel.h"
#include "app/pruvodce/UkazkaSchuzky.h"
#include "app/pruvodce/VystupZtlumeny.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/PromennaKvelo.h"
#include "recorder/Nahravac.h"
#include "store/Prepis.h"
#include "store/Seance.h"
#include "wizard/PruvodceText.h"
#include "wizard/ZkusebniPokus.h"

#include <QPointer>
#include <QTimer>

#include <atomic>

namespace kvelo {

namespace {

// Both phases poll: levels go out about 20 times a second while recording, the processing state is
// read twice a second.
constexpr int tikNahravaniMs = 50;
constexpr int tikZpracovaniMs = 500;
// Below it a stopped test recording is thrown away.
constexpr double nejkratsi = 3.0;

using Udalost = UdalostZkusebniNahravky;

// The sample plays aloud in real use; a test build plays it only when its
// test asks, on a sound server of the test's own.
bool ukazkaSeHraje() {
    return Identita::ostryProvoz() ||
           (!Identita::jeOstra() && promennaKvelo("KVELO_TEST_UKAZKA").has_value());
}

}  // namespace

SluzbaZkusebniNahravkyKvelo::SluzbaZkusebniNahravkyKvelo(ZverejnenyStav& stav,
                                                         OvladacNahravani& nahravani,
                                                         ZkusebniNahravka& zkusebni,
                                                         const Nastaveni& nastaveni,
                                                         std::shared_ptr<SluzbaModeluPrepisu> model,
                                                         PrehravacUkazky prehravac)
    : stav_(stav),
      nahravani_(nahravani),
      zkusebni_(zkusebni),
      nastaveni_(nastaveni),
      model_(std::move(model)),
      prehravac_(std::move(prehravac)) {
    startPokusu_.start();
}

// Only the timer and the sample's sound end here; a recording or transcription under way is not
// cancelled, that takes zrus().
SluzbaZkusebniNahravkyKvelo::~SluzbaZkusebniNahravkyKvelo() {
    zastavCasovacAUkazku();
}

void SluzbaZkusebniNahravkyKvelo::posli(const Udalost& udalost) {
    if (udalost_) {
        udalost_(udalost);
    }
}

// The last event of an attempt. An error without idSeance_ means no session is held, so the test's
// request is withdrawn as well. The callback is taken out before it is called: a second end then
// reports nothing, and a new attempt started from inside the callback keeps its own.
void SluzbaZkusebniNahravkyKvelo::posliKonec(const Udalost& udalost) {
    zastavCasovacAUkazku();
    if (std::holds_alternative<Udalost::Chyba>(udalost.druh) && !idSeance_) {
        zkusebni_.zrus();
    }
    if (const auto u = std::exchange(udalost_, {})) {
        u(udalost);
    }
}

void SluzbaZkusebniNahravkyKvelo::posliChybu(const QString& veta) {
    posliKonec({Udalost::Chyba{veta}});
}

QString SluzbaZkusebniNahravkyKvelo::chybaZacalHovor() const {
    return stav_.bezListy() ? PruvodceText::chybaZacalHovorBezListy()
                            : PruvodceText::chybaZacalHovor();
}

// Can run inside the timer's own timeout, hence deleteLater instead of delete. Resetting ukazka_
// cuts the sample off if it is still playing.
void SluzbaZkusebniNahravkyKvelo::zastavCasovacAUkazku() {
    if (casovac_) {
        casovac_->stop();
        casovac_->deleteLater();
        casovac_ = nullptr;
    }
    ukazka_.reset();
}

// Expects casovac_ to be empty, so callers run zastavCasovacAUkazku first; otherwise the old timer
// would go on ticking with nothing pointing to it.
void SluzbaZkusebniNahravkyKvelo::spustCasovac(int ms, void (SluzbaZkusebniNahravkyKvelo::*tik)()) {
    casovac_ = new QTimer(this);
    casovac_->setInterval(ms);
    connect(casovac_, &QTimer::timeout, this, tik);
    casovac_->start();
}

void SluzbaZkusebniNahravkyKvelo::zacni(std::function<void(const Udalost&)> udalost) {
    zastavCasovacAUkazku();
    if (stav_.nahrava()) {
        udalost({Udalost::Chyba{PruvodceText::chybaUzNahrava()}});
        return;
    }
    udalost_ = std::move(udalost);
    idSeance_.reset();
    startPokusu_.start();
    posunStartuMs_ = 0;
    ukazkaSpustena_ = false;
    cekaloNaPovoleni_ = false;
    // Success is not known here: tikNahravani finds out whether a session appeared, a permission
    // prompt is open or the start failed.
    nahravani_.zacni(std::nullopt, std::nullopt, std::nullopt, true);
    spustCasovac(tikNahravaniMs, &SluzbaZkusebniNahravkyKvelo::tikNahravani);
}

void SluzbaZkusebniNahravkyKvelo::tikNahravani() {
    const std::optional<Seance>& seance = stav_.seance();
    if (seance && seance->id == zkusebni_.seance()) {
        idSeance_ = seance->id;
        if (stav_.delkaNahravani() >= zacatekUkazky) {
            spustUkazku();
        }
        // The receiver may call zastavAPrepis from inside this event, as the model does at the
        // longest allowed length. That replaces casovac_, so nothing may follow but the return.
        posli({Udalost::Uroven{stav_.delkaNahravani(),
                               static_cast<double>(nahravani_.nahravac().urovenMic()),
                               static_cast<double>(nahravani_.nahravac().urovenSystem())}});
        return;
    }
    // The test's session was seen before but no longer matches. The same id still being current
    // means it has turned into a call's recording; otherwise the recording has ended and its
    // processing is followed.
    if (idSeance_) {
        if (seance && seance->id == *idSeance_) {
            log(QStringLiteral("Průvodce: zkušební nahrávka ") + *idSeance_ +
                QStringLiteral(" pokračuje jako nahrávka hovoru, průvodce se odpojuje"));
            // Cleared before the error is sent, so that a later zrus() cannot discard what is now
            // the call's recording.
            idSeance_.reset();
            posliChybu(chybaZacalHovor());
        } else {
            sledujZpracovani();
        }
        return;
    }
    // Something is recording, but not under the test's session, so the test gives way to it.
    if (stav_.nahrava()) {
        posliChybu(PruvodceText::chybaUzNahrava());
        return;
    }
    const bool startCeka = zkusebni_.startCeka();
    if (!startCeka && cekaloNaPovoleni_) {
        // The answer has just arrived: one more second for the recording to
        // appear.
        cekaloNaPovoleni_ = false;
        startPokusu_.start();
        // Restarting the clock and adding 3000 ms makes the attempt look three seconds old: 500 ms
        // after the answer, uplynulo is 3.5.
        posunStartuMs_ = 3000;
    }
    const double uplynulo = static_cast<double>(startPokusu_.elapsed() + posunStartuMs_) / 1000.0;
    switch (ZkusebniPokus::predStartem(uplynulo, startCeka)) {
        case ZkusebniPokus::Krok::cekat:
            break;
        case ZkusebniPokus::Krok::cekaNaPovoleni:
            cekaloNaPovoleni_ = true;
            posli({Udalost::CekaNaPovoleni{}});
            break;
        case ZkusebniPokus::Krok::nespustiloSe:
            log(QStringLiteral("Průvodce: zkušební nahrávka se nespustila: ") +
                stav_.upozorneni().value_or(QStringLiteral("?")));
            posliChybu(PruvodceText::chybaNespustilo());
            break;
    }
}

void SluzbaZkusebniNahravkyKvelo::spustUkazku() {
    // The flag is set before the other checks, so each attempt tries the clip once. Without it a
    // missing clip would be looked up again on every 50 ms tick.
    if (std::exchange(ukazkaSpustena_, true) || !ukazkaSeHraje() || !prehravac_) {
        return;
    }
    const std::optional<SouborUkazky> soubor = UkazkaSchuzky::soubor(nastaveni_);
    if (!soubor) {
        return;
    }
    QString chyba;
    ukazka_ = prehravac_(soubor->cesta, chyba);
    if (ukazka_) {
        log(QStringLiteral("Průvodce: zkušební schůzka, přehrávám ukázku (") + soubor->jazyk +
            QStringLiteral(", ") + QString::asprintf("%.1f", soubor->delka) +
            QStringLiteral(" s)"));
    } else {
        // A clip that fails to play does not end the test; the recording goes on without it.
        log(QStringLiteral("Průvodce: ukázku zkušební schůzky se nepodařilo přehrát: ") + chyba);
    }
}

// When the session is no longer the current one, the recording has already stopped and only its
// processing is left to follow. Without any idSeance_ sledujZpracovani reports that the test did
// not start.
void SluzbaZkusebniNahravkyKvelo::zastavAPrepis() {
    const std::optional<Seance>& seance = stav_.seance();
    if (idSeance_ && seance && seance->id == *idSeance_) {
        if (zkusebni_.seance() != *idSeance_) {
            idSeance_.reset();
            posliChybu(chybaZacalHovor());
            return;
        }
        // A recording of 2.9 s is discarded, one of exactly 3.0 s is transcribed.
        if (stav_.delkaNahravani() < nejkratsi) {
            nahravani_.zahodit();
            posliChybu(PruvodceText::chybaKratka());
            return;
        }
        nahravani_.zastavit(std::nullopt);
    }
    sledujZpracovani();
}

void SluzbaZkusebniNahravkyKvelo::sledujZpracovani() {
    zastavCasovacAUkazku();
    if (!idSeance_) {
        posliChybu(PruvodceText::chybaNespustilo());
        return;
    }
    // An earlier pass's test that still waits for the model is replaced by
    // this one.
    nahravani_.zpracovani().zahodZkusebniCekajiciNaModel(*idSeance_);
    limit_.start();
    cekaloNaModel_ = false;
    znovuZarazeno_ = false;
    posli({Udalost::Prepisuje{std::nullopt}});
    spustCasovac(tikZpracovaniMs, &SluzbaZkusebniNahravkyKvelo::tikZpracovani);
}

// Needs idSeance_, which sledujZpracovani checks before it starts this timer. The session is
// loaded afresh on each tick, and one that cannot be loaded ends the test.
void SluzbaZkusebniNahravkyKvelo::tikZpracovani() {
    const std::optional<Seance> seance = Seance::nacti(*idSeance_);
    if (!seance) {
        posliChybu(PruvodceText::chybaKratka());
        return;
    }
    const bool pripraven = model_->stav().pripraven();
    if (!pripraven) {
        // The limit only runs while the model is ready.
        limit_.start();
        // An error while the model is not ready counts as waiting for it. The flag lets dalsi tell
        // this from a real failure once the model is there, and znovuZarazeno_ tells it that the
        // session was already queued again.
        if (seance->stav == StavSeance::chyba && !cekaloNaModel_) {
            cekaloNaModel_ = true;
            log(QStringLiteral("Průvodce: zkušební přepis čeká na model pro přepis (") +
                seance->chyba.value_or(QStringLiteral("?")) + QStringLiteral(")"));
        }
    }
    using Druh = PruvodceCekaniNaModel::Krok::Druh;
    const PruvodceCekaniNaModel::Krok krok = PruvodceCekaniNaModel::dalsi(
        seance->stav, seance->postup, pripraven, cekaloNaModel_, znovuZarazeno_);
    switch (krok.druh) {
        case Druh::cekat:
            posli({Udalost::Prepisuje{krok.postup}});
            break;
        case Druh::zaraditZnovu:
            znovuZarazeno_ = true;
            log(QStringLiteral("Průvodce: model je stažený, zkušební nahrávku ") + *idSeance_ +
                QStringLiteral(" zařazuji znovu"));
            nahravani_.zpracovani().zarad(*idSeance_);
            posli({Udalost::Prepisuje{std::nullopt}});
            break;
        case Druh::hotovo: {
            // A finished session without a readable transcript is still reported as a failure.
            const std::optional<Prepis> prepis =
                seance->prepisCesta ? Prepis::nacti(*seance->prepisCesta) : std::nullopt;
            if (prepis) {
                posliKonec({Udalost::Hotovo{vysledek(*prepis)}});
            } else {
                posliChybu(PruvodceText::chybaPrepis());
            }
            return;
        }
        case Druh::chyba:
            log(QStringLiteral("Průvodce: zkušební přepis selhal: ") +
                seance->chyba.value_or(QStringLiteral("?")));
            posliChybu(PruvodceText::chybaPrepis());
            return;
    }
    // Only the waiting cases get here. casovac_ is null if the receiver cancelled the test during
    // the event just sent, and then no timeout may follow.
    if (casovac_ && static_cast<double>(limit_.elapsed()) / 1000.0 > limitZpracovani) {
        posliChybu(PruvodceText::chybaPrepis());
    }
}

// The callback is dropped first, so cancelling reports nothing. The recording is discarded only
// while it is both current and still the test's.
void SluzbaZkusebniNahravkyKvelo::zrus() {
    zastavCasovacAUkazku();
    udalost_ = {};
    zkusebni_.zrus();
    const std::optional<Seance>& seance = stav_.seance();
    if (idSeance_ && seance && seance->id == *idSeance_ && zkusebni_.seance() == *idSeance_) {
        nahravani_.zahodit();
    }
    idSeance_.reset();
}

std::optional<PruvodceUkazkaSchuzky> SluzbaZkusebniNahravkyKvelo::ukazka() {
    const std::optional<SouborUkazky> soubor = UkazkaSchuzky::soubor(nastaveni_);
    if (!soubor) {
        return std::nullopt;
    }
    // Uses the same zacatekUkazky that tikNahravani waits for, so the samples are judged against
    // the time the clip is due to play.
    return PruvodceUkazkaSchuzky{PruvodceUkazkaSchuzky::textJazyka(soubor->jazyk), zacatekUkazky,
                                 soubor->delka};
}

bool SluzbaZkusebniNahravkyKvelo::vystupZtlumeny() {
    // The qualification is needed: inside the class the plain name finds this method, not the free
    // function.
    return kvelo::vystupZtlumeny(*sdilenyZvukovySystem());
}

std::unique_ptr<OdberPruvodce> SluzbaZkusebniNahravkyKvelo::sledujVystup(
    std::function<void()> zmena) {
    // The news comes on the sound server's thread and is handed to a
    // receiver of its own on the main thread; the subscription goes before
    // the receiver, so nothing is posted to a receiver that is gone.
    auto* prijemce = new QObject(this);
    auto ceka = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<OdberZvuku> odber = sdilenyZvukovySystem()->sleduj(
        [prijemce, ceka, zmena = std::move(zmena)](const ZmenaZvuku&) {
            // Merges bursts: of three changes arriving before the main thread gets to run, the
            // first posts a call and the other two return.
            if (ceka->exchange(true)) {
                return;
            }
            QMetaObject::invokeMethod(
                prijemce,
                [ceka, zmena] {
                    // Lowered before zmena() runs, so a change that arrives during it posts
                    // another call instead of being lost.
                    ceka->store(false);
                    zmena();
                },
                Qt::QueuedConnection);
        });
    return std::make_unique<OdberPruvodce>(
        [odber = std::move(odber), prijemce = QPointer<QObject>(prijemce)]() mutable {
            odber.reset();
            // The receiver is a child of the service and may have gone with it; the QPointer is
            // then null and the delete does nothing.
            delete prijemce.data();
        });
}

// Keeps the first three paragraphs with text. Blank ones take no number: "", "A", " ", "B" gives A
// as 0 and B as 1.
VysledekZkusebniNahravky SluzbaZkusebniNahravkyKvelo::vysledek(const Prepis& prepis) {
    VysledekZkusebniNahravky v;
    for (const Odstavec& o : prepis.odstavce()) {
        if (o.text.trimmed().isEmpty()) {
            continue;
        }
        v.odstavce.append(
            {static_cast<int>(v.odstavce.size()), o.cas,
             o.mluvci == QStringLiteral("Já") ? PruvodceMluvci::ja : PruvodceMluvci::ostatni,
             o.text});
        if (v.odstavce.size() == 3) {
            break;
        }
    }
    v.nazev = prepis.nazev.isEmpty() ? PruvodceText::zkusebniNadpis() : prepis.nazev;
    v.idPrepisu = prepis.id;
    v.datum = prepis.datum;
    v.delka = prepis.delka;
    return v;
}

}  // namespace kvelo
