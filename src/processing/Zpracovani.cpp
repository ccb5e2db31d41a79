/*
 * Takes recordings through a serial processing queue and reports each change to the interface. An
 * id is reserved, its record is saved as waiting, and a queued task then runs the installed
 * pipeline hook and turns what it throws into a stored state. The reserved, running and cached
 * recordings share one lock, which is released before files are touched or hooks called. Notices
 * are merged on a timer thread, which reads the list of active recordings there and hands it to
 * the main thread. Reservation must come before queuing, because the task itself gives the
 * reservation up.
 */
#include "processing/Zpracovani.h"

#include "core/Cesty.h"
#include "core/ChyboveHlasky.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/LogCisteni.h"
#include "core/PodrizeneProcesy.h"
#include "core/PravidlaVlaken.h"
#include "processing/ZpChyba.h"
#include "processing/ZpSlozkaSeance.h"
#include "store/DoLogu.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

void logSeance(const QString& id, const QString& text) {
    log(QStringLiteral("Zpracování ") + id + QStringLiteral(": ") + text);
}

// The two states in which zapis() keeps a copy in the cache; a recording in another state leaves
// it.
bool veFronte(StavSeance stav) {
    return stav == StavSeance::ceka || stav == StavSeance::zpracovava;
}

// Sorts a failure into a kind for the stored record. A null pointer, meaning an exception that was
// not a ZpChyba, gives no kind, as do the values not listed here.
std::optional<QString> druhChyby(const ZpChyba* chyba) {
    if (!chyba) {
        return std::nullopt;
    }
    switch (chyba->druh()) {
        case ZpChyba::Druh::chybiWhisper:
            return ChyboveHlasky::textDruhu(ChyboveHlasky::Druh::soucast);
        case ZpChyba::Druh::prevod:
        case ZpChyba::Druh::zadneAudio:
            return ChyboveHlasky::textDruhu(ChyboveHlasky::Druh::zvuk);
        case ZpChyba::Druh::zapis:
            return ChyboveHlasky::textDruhu(ChyboveHlasky::Druh::ulozeni);
        default:
            return std::nullopt;
    }
}

}  // namespace

Zpracovani::Zpracovani() = default;
Zpracovani::~Zpracovani() = default;

void Zpracovani::ukonci() {
    casovac_.ukonci();
    fronta_.ukonci(SeriovaFronta::Zbytek::zahodit);
    frontaPojmenovani_.ukonci(SeriovaFronta::Zbytek::zahodit);
}

Zpracovani& Zpracovani::shared() {
    // Held by a shared_ptr because the queued lambdas rely on weak_from_this(), which yields an
    // empty pointer for an object that no shared_ptr owns.
    static const std::shared_ptr<Zpracovani> jedina = nova();
    return *jedina;
}

std::shared_ptr<Zpracovani> Zpracovani::nova() {
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<Zpracovani>(new Zpracovani());
}

// Test and insertion happen under one lock, so of two threads reserving the same id only one gets
// true. With `zaBezici` a running id may also wait once more: it is then in cekajici_ and bezici_
// together, and a further call returns false.
bool Zpracovani::rezervuj(const QString& id, bool zaBezici) {
    const Zamek z(zamek_);
    if (cekajici_.contains(id) || (bezici_ == id && !zaBezici)) {
        return false;
    }
    cekajici_.insert(id);
    return true;
}

void Zpracovani::naplanuj(const QString& id, Rezim rezim) {
    // The task holds only a weak pointer, so waiting work does not keep the queue object alive;
    // once the object is gone the task does nothing.
    fronta_.async([slaby = weak_from_this(), id, rezim = std::move(rezim)] {
        if (const auto ja = slaby.lock()) {
            ja->uloha(id, rezim);
        }
    });
}

void Zpracovani::zarad(const QString& id) {
    // Reserved before the record is read, so that two callers cannot both pass the checks below
    // and queue the recording twice.
    if (!rezervuj(id, false)) {
        log(QStringLiteral("Zpracování: seance ") + id + QStringLiteral(" už je ve frontě"));
        return;
    }
    auto seance = Seance::nacti(id);
    if (!seance || seance->stav == StavSeance::nahrava) {
        {
            // The reservation has to be given back here. No task will run to remove it, and a
            // leftover id would make later calls refuse the recording as already queued.
            const Zamek z(zamek_);
            cekajici_.remove(id);
        }
        log(QStringLiteral("Zpracování: seance ") + id +
            QStringLiteral(" nenalezena nebo se ještě nahrává, nezařazuji"));
        return;
    }
    seance->stav = StavSeance::ceka;
    seance->chyba.reset();
    seance->postup.reset();
    seance->krok.reset();
    // Stored before the task is queued: uloha() and zpracuj() read the record from disk again, and
    // a save made after queuing could overwrite what the run had already written.
    zapis(*seance, true, true);
    naplanuj(id, Bezne{});
}

void Zpracovani::zapis(const Seance& seance, bool ulozit, bool vynutit) {
    if (ulozit) {
        // Saved outside the lock and before the copy enters the cache, because aktivni() drops a
        // cached recording whose record is not on disk.
        seance.uloz();
    }
    {
        const Zamek z(zamek_);
        if (veFronte(seance.stav)) {
            cache_.insert(seance.id, seance);
        } else {
            cache_.remove(seance.id);
        }
    }
    oznam(vynutit);
}

void Zpracovani::uloha(const QString& id, const Rezim& rezim) {
    KVELO_JEN_NA_FRONTE(fronta_);
    {
        const Zamek z(zamek_);
        // Leaving the waiting set and becoming the running one is a single step under the lock, so
        // rezervuj() cannot find the id in neither place and accept it a second time.
        cekajici_.remove(id);
        bezici_ = id;
    }
    if (std::holds_alternative<DokoncitAudio>(rezim)) {
        // Finishing the audio bypasses zpracuj(), so neither the outcome handling nor probehlo_
        // applies to it. A record that cannot be loaded ends the task quietly.
        if (auto seance = Seance::nacti(id)) {
            if (const auto dokonci = dokonciAudio.kopie()) {
                dokonci(*this, *seance);
            }
            oznam(true);
        }
    } else {
        zpracuj(id, rezim);
    }
    const Zamek z(zamek_);
    if (bezici_ == id) {
        bezici_.reset();
    }
}

std::optional<Prepis> Zpracovani::zpracuj(const QString& id, const Rezim& rezim) {
    KVELO_JEN_NA_FRONTE(fronta_);
    std::optional<Prepis> vysledek;
    // Nothing is read, converted or written for an identifier that is not a
    // recording's, nor for a folder that is not the recording's own (a link,
    // or a meta.json naming another folder): either would let the run's
    // files land outside the recordings folder or over another recording's.
    // Such an identifier may be any outside text, so it is not logged.
    const bool platne = zpPlatneIdSeance(id);
    auto seance = platne ? Seance::nacti(id) : std::nullopt;
    // The order matters: an invalid id is never used to load a record, and the folder check is
    // reached only once a record was loaded.
    if (!platne || !seance || !zpVlastniSlozka(id)) {
        if (!platne) {
            log(QStringLiteral("Zpracování: neplatné id nahrávky, nezpracovávám"));
        } else if (!seance) {
            const auto proc = Seance::procNejdeNacist(id);
            logSeance(id, proc ? QStringLiteral("meta.json nejde přečíst: ") + *proc
                               : QStringLiteral("meta.json nenalezen"));
        } else {
            logSeance(id, QStringLiteral("složka nahrávky není její vlastní, nezpracovávám"));
        }
        {
            const Zamek z(zamek_);
            // Without this a copy cached earlier could stay in the list of active recordings
            // although no run will move it on.
            cache_.remove(id);
        }
        oznam(true);
    } else if (seance->stav == StavSeance::nahrava) {
        logSeance(id, QStringLiteral("seance se ještě nahrává"));
    } else {
        // Measured on the monotonic clock, so setting the system time during a run does not
        // distort the duration. The cast below drops fractions: 59.9 s is logged as 59.
        const double zacatek = Hodiny::monotonni();
        logSeance(id, QStringLiteral("start (%1 segmentů, ").arg(seance->segmenty.size()) +
                          Format::delka(seance->delka(Hodiny::tedUtc())) + QLatin1Char(')'));
        try {
            const auto spust = beh.kopie();
            if (!spust) {
                // Thrown inside the try block so that a missing hook ends like another failed run:
                // the recording is stored as failed with this text, and without a kind.
                throw std::runtime_error("zpracování není k dispozici");
            }
            Prepis prepis = spust(*this, *seance, rezim);
            const auto sekund = static_cast<long long>(Hodiny::monotonni() - zacatek);
            // Logged before the transcript is moved into the result, since its project and title
            // are needed here.
            logSeance(id, QStringLiteral("hotovo za %1 s [").arg(sekund) +
                              DoLogu::projekt(prepis.projekt) + QStringLiteral(", ") +
                              DoLogu::nazev(prepis.nazev) + QLatin1Char(']'));
            vysledek = std::move(prepis);
        } catch (const std::exception& e) {
            const auto* zpChyba = dynamic_cast<const ZpChyba*>(&e);
            const QString text = zpChyba ? zpChyba->popis() : QString::fromUtf8(e.what());
            // Waiting for the model is not a failure: the recording returns to the waiting state,
            // with the step text by which the static cekaNaModel() recognises it.
            if (zpChyba && zpChyba->druh() == ZpChyba::Druh::cekaNaModel) {
                seance->stav = StavSeance::ceka;
                seance->chyba.reset();
                seance->postup.reset();
                seance->krok = krokCekaNaModel;
                {
                    const Zamek z(zamek_);
                    cekaNaModel_.insert(id);
                    // What a re-transcription must keep is remembered with the waiting id. Another
                    // mode removes the entry, so values from an earlier attempt cannot be applied
                    // to a later ordinary run.
                    if (const auto* zachovat = std::get_if<Prepsat>(&rezim)) {
                        cekaNaModelPrepsat_.insert(id, *zachovat);
                    } else {
                        cekaNaModelPrepsat_.remove(id);
                    }
                }
                zapis(*seance, true, true);
                logSeance(id, QStringLiteral("čeká na model pro přepis"));
                // The local `oznam` hides the method of that name; this calls the installed hook,
                // with no lock held and the waiting state already saved.
                if (const auto oznam = onCekaNaModel.kopie()) {
                    oznam();
                }
            } else if (PodrizeneProcesy::ukoncuje()) {
                logSeance(id, QStringLiteral("přerušeno ukončením aplikace, dokončí se po "
                                             "příštím startu (") +
                                  text + QLatin1Char(')'));
            } else {
                seance->stav = StavSeance::chyba;
                seance->chyba = text;
                seance->postup.reset();
                seance->krok.reset();
                seance->chybaDruh = druhChyby(zpChyba);
                zapis(*seance, true, true);
                // The record keeps the full error text; the log receives only what LogCisteni
                // returns for it.
                logSeance(id, QStringLiteral("CHYBA ") +
                                  LogCisteni::ocisti(text, Cesty::home(), Cesty::prepisy(), true));
                // The recording is captured by value because this runs later on the main thread,
                // after zpracuj() may have returned.
                SeriovaFronta::naHlavnimVlakne([slaby = weak_from_this(), kopie = *seance] {
                    if (const auto ja = slaby.lock(); ja && ja->onSelhalo) {
                        ja->onSelhalo(kopie);
                    }
                });
            }
        }
    }
    // The run's progress throttle ends with it: a run of the same recording
    // started soon after saves its first progress at once, and the map holds
    // only recordings that run.
    const Zamek z(zamek_);
    // Reached after refusals and failures as well as successes, so probehlo() tells that an
    // attempt ended, not that a transcript exists.
    probehlo_.insert(id);
    posledniUlozeni_.remove(id);
    return vysledek;
}

void Zpracovani::oznam(bool vynutit) {
    double za = 0;
    {
        const Zamek z(zamek_);
        // A pending notice covers this change too, since the list is read only when the notice is
        // delivered.
        if (oznameniCeka_) {
            return;
        }
        // With the last notice at 100.0 and the clock at 100.3, an unforced one waits 0.7 s; at
        // 105 the difference is negative and becomes 0. The very low starting value lets the first
        // notice go at once.
        za = vynutit ? 0 : std::max(0.0, posledniOznameni_ + 1 - Hodiny::monotonni());
        oznameniCeka_ = true;
    }
    // Even a delay of 0 goes through the timer, so the caller never reads the list's files itself.
    casovac_.pozdeji(za, [slaby = weak_from_this()] {
        if (const auto ja = slaby.lock()) {
            ja->dorucOznameni();
        }
    });
}

void Zpracovani::dorucOznameni() {
    KVELO_JEN_NA_FRONTE(casovac_);
    {
        // Cleared before the list is read: a change made while it is read
        // is told again.
        const Zamek z(zamek_);
        oznameniCeka_ = false;
        posledniOznameni_ = Hodiny::monotonni();
    }
    predejAktivni([slaby = weak_from_this()] {
        const auto ja = slaby.lock();
        if (ja && ja->onZmena) {
            ja->onZmena();
        }
    });
}

void Zpracovani::predejAktivni(std::function<void()> potom) {
    SeriovaFronta::naHlavnimVlakne(
        [slaby = weak_from_this(), seznam = aktivni(), potom = std::move(potom)] {
            if (const auto ja = slaby.lock()) {
                // Assigned before `potom` runs, so that a callback reading aktivniPredane() sees
                // this list. `potom` runs even when the queue object no longer exists.
                ja->predaneAktivni_ = seznam;
            }
            if (potom) {
                potom();
            }
        });
}

QList<Seance> Zpracovani::aktivni() {
    QList<Seance> kopie;
    {
        const Zamek z(zamek_);
        // Copied under the lock so that the file checks below run without it; it is taken again
        // briefly for each entry that has to go.
        kopie = cache_.values();
    }
    QList<Seance> seznam;
    for (const Seance& s : kopie) {
        if (!veFronte(s.stav)) {
            continue;
        }
        if (QFileInfo::exists(s.metaURL())) {
            seznam.append(s);
        } else {
            const Zamek z(zamek_);
            cache_.remove(s.id);
        }
    }
    // The hash gives its values in no fixed order, so the order of the list comes from this sort
    // alone.
    std::stable_sort(seznam.begin(), seznam.end(), [](const Seance& a, const Seance& b) {
        const bool aBezi = a.stav == StavSeance::zpracovava;
        const bool bBezi = b.stav == StavSeance::zpracovava;
        if (aBezi != bBezi) {
            return aBezi;
        }
        return a.zacatek < b.zacatek;
    });
    return seznam;
}

QList<Seance> Zpracovani::selhane(int dni) {
    // A negative `dni` counts as 0; 7 puts the limit 604800 s before now.
    const QDateTime limit = Hodiny::tedUtc().addSecs(-86400LL * std::max(dni, 0));
    QSet<QString> veFronteTed;
    {
        const Zamek z(zamek_);
        // Waiting and running ids are taken in one locked step, before the slow reading of
        // records, so a recording moving from one to the other is not missed.
        veFronteTed = cekajici_;
        if (bezici_) {
            veFronteTed.insert(*bezici_);
        }
    }
    QList<QPair<QDateTime, Seance>> nalezene;
    for (const Seance& s : Seance::vsechny()) {
        if (s.stav != StavSeance::chyba || veFronteTed.contains(s.id)) {
            continue;
        }
        const QFileInfo meta(s.metaURL());
        // Age is counted from the last write of the record, not from the recording's start: one
        // begun ten days ago whose record was written yesterday is one day old here. The start
        // serves only when the file has gone.
        const QDateTime datum = meta.exists() ? meta.lastModified().toUTC() : s.zacatek.toUTC();
        if (datum > limit) {
            nalezene.append({datum, s});
        }
    }
    std::stable_sort(nalezene.begin(), nalezene.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<Seance> seznam;
    for (const auto& [datum, s] : nalezene) {
        seznam.append(s);
    }
    return seznam;
}

bool Zpracovani::probehlo(const QString& id) {
    const Zamek z(zamek_);
    return probehlo_.contains(id);
}

// Answers from the ids that zpracuj() noted when a run lacked the model, whereas the static
// overload judges a record by its state and step.
bool Zpracovani::cekaNaModel(const QString& id) {
    const Zamek z(zamek_);
    return cekaNaModel_.contains(id);
}

// Returns a copy taken under the lock; the run may end right after, so the answer describes only
// that moment.
std::optional<QString> Zpracovani::bezici() {
    const Zamek z(zamek_);
    return bezici_;
}

}  // namespace kvelo
