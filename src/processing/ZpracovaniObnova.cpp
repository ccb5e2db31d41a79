// Recovery at start and the queue's deferred work: recordings the last run
// of the program left unfinished, recordings parked until the transcription
// model is ready, and the timer of deferred naming.
#include "processing/Zpracovani.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "core/Zapojeni.h"
#include "processing/ZpSlozkaSeance.h"

#include <QCoreApplication>

#include <algorithm>

namespace kvelo {

namespace {

// Gives the recovery messages one prefix, so they can be found together in a log that the whole
// queue shares.
void logObnova(const QString& text) {
    log(QStringLiteral("Obnova: ") + text);
}

// Guards the callbacks kept by nainstalovane(). Installing and reading may happen on different
// threads, so both take this lock.
std::mutex zamekPojmenovani;
Zpracovani::DodatecnePojmenovani& nainstalovane() {
    static Zpracovani::DodatecnePojmenovani p;
    return p;
}

}  // namespace

// Replaces the whole set of callbacks at once; a reader gets either the old set or the new one,
// never a mixture.
void Zpracovani::nainstalujPojmenovani(DodatecnePojmenovani p) {
    const std::lock_guard z(zamekPojmenovani);
    nainstalovane() = std::move(p);
}

// Hands out a copy made under the lock. Callers then run kolo or zapomen with the lock released,
// so a long naming pass does not block another reader. Each callback may be empty and is tested
// before the call.
Zpracovani::DodatecnePojmenovani Zpracovani::pojmenovani() {
    Zapojeni::over("Zpracovani::nainstalujPojmenovani");
    const std::lock_guard z(zamekPojmenovani);
    return nainstalovane();
}

// True when the last write is less than cerstvyZapis seconds old, compared in milliseconds. With
// no known write there is nothing to wait for and the answer is false. A write time ahead of ted
// gives a negative age, which counts as fresh too.
bool Zpracovani::obnovuPockat(const std::optional<QDateTime>& posledniZapis, const QDateTime& ted) {
    return posledniZapis && posledniZapis->msecsTo(ted) < cerstvyZapis * 1000;
}

// Compares two looks at the same folder. A change at 10:00:05 followed by one at 10:00:31 means
// somebody still writes; the same time twice means nobody does. Files seen only at the second look
// count as writing, and no files at the second look do not.
bool Zpracovani::stalaSeZapisuje(const std::optional<QDateTime>& prvni,
                                 const std::optional<QDateTime>& druhy) {
    if (!druhy) {
        return false;
    }
    return !prvni || *druhy > *prvni;
}

void Zpracovani::obnovNedokonceneMimoHlavni(std::function<void()> potom) {
    // The recovery runs beside the application, which may start a recording
    // before it gets there: such a recording, still without audio, would
    // pass for one a crash left empty. Records keep their start to the
    // second, so whatever began in this second or later is this run's own.
    const QDateTime zacatekBehu =
        QDateTime::fromSecsSinceEpoch(Hodiny::tedUtc().toSecsSinceEpoch(), Qt::UTC);
    // The start is captured by value at the call, not when the task gets its turn. Cut to the
    // second, a run begun at 12:00:07.8 gives 12:00:07, so its own recording stored as 12:00:07
    // still passes the >= test and is left alone.
    naVlaknuObnovy(
        [zacatekBehu](Zpracovani& ja) { ja.obnovNedokoncene(std::nullopt, zacatekBehu); },
        std::move(potom));
}

// Queues one recording by way of the timer's thread, so that the caller does not wait for whatever
// zarad has to read.
void Zpracovani::zaradMimoHlavni(const QString& id, std::function<void()> potom) {
    naVlaknuObnovy([id](Zpracovani& ja) { ja.zarad(id); }, std::move(potom));
}

// Runs ukol on the timer with no delay. The task holds only a weak reference while it waits, so it
// does not prolong the queue's life; the lock keeps the queue alive while ukol runs. If the queue
// is gone, ukol is dropped but potom still runs on the main thread, so whoever waits for it is not
// left hanging.
void Zpracovani::naVlaknuObnovy(std::function<void(Zpracovani&)> ukol,
                                std::function<void()> potom) {
    casovac_.pozdeji(0,
                     [slaby = weak_from_this(), ukol = std::move(ukol), potom = std::move(potom)] {
                         if (const auto ja = slaby.lock()) {
                             ukol(*ja);
                             ja->predejAktivni(potom);
                         } else if (potom) {
                             SeriovaFronta::naHlavnimVlakne(potom);
                         }
                     });
}

// Walks the stored recordings once and decides by their state. Those to be transcribed are only
// collected during the walk and queued after it, because their order depends on the complete list.
// Must not run on the main thread: it reads folders and may move them.
void Zpracovani::obnovNedokoncene(const std::optional<QString>& krome,
                                  const std::optional<QDateTime>& zacatekBehu) {
    KVELO_MIMO_HLAVNI_VLAKNO();
    nastavCekatNaPodminky(true);
    QList<Seance> zaradit;
    for (const Seance& s : zpSeanceVeVlastnichSlozkach()) {
        // An empty krome equals no id, so nothing is left out by it. Without zacatekBehu the start
        // is not looked at, and every recording in the state nahrava is taken as interrupted.
        if (s.id == krome ||
            (s.stav == StavSeance::nahrava && zacatekBehu && s.zacatek >= *zacatekBehu)) {
            continue;
        }
        switch (s.stav) {
            case StavSeance::nahrava: {
                // An unreadable folder and a folder without audio are different answers. The
                // second sends the recording to the Trash, so the first must never be taken for
                // it.
                const auto audio = zpAudioSoubory(s.slozka());
                if (!audio) {
                    logObnova(QStringLiteral("složku nahrávky ") + s.id +
                              QStringLiteral(" nejde přečíst, nechávám ji do příštího startu"));
                    break;
                }
                const auto posledni = zpPosledniZmena(s.slozka(), *audio);
                // A fresh write may come from another process that is still recording. Marking the
                // record as interrupted now would take it from under that process.
                if (obnovuPockat(posledni, Hodiny::tedUtc())) {
                    logObnova(QStringLiteral("do nahrávky ") + s.id +
                              QStringLiteral(" se zapisovalo před chvílí, rozhodnu za %1 s")
                                  .arg(static_cast<int>(odkladObnovy)));
                    // The time of the last write travels with the task: the later look needs it to
                    // tell whether the files have changed since.
                    casovac_.pozdeji(odkladObnovy, [slaby = weak_from_this(), id = s.id, posledni] {
                        if (const auto ja = slaby.lock()) {
                            ja->obnovOdlozenou(id, posledni);
                        }
                    });
                } else if (auto opravena = obnovPrerusenou(s, *audio)) {
                    zaradit.append(*opravena);
                }
                break;
            }
            // A recording caught in the middle of processing is queued again just like one that
            // never had its turn.
            case StavSeance::ceka:
            case StavSeance::zpracovava:
                zaradit.append(s);
                break;
            case StavSeance::hotovo:
                // The order matters: rezervuj takes the id for the queue, so it is asked only once
                // there is audio work to do. A reservation without a following task would leave
                // the id blocked.
                if (zpPotrebujeDokoncitAudio(s) && rezervuj(s.id, false)) {
                    logObnova(QStringLiteral("dočišťuji audio seance ") + s.id);
                    naplanuj(s.id, DokoncitAudio{});
                }
                break;
            case StavSeance::chyba:
                break;
        }
    }
    // Oldest recording first. Those with the same start keep the order of the walk.
    std::stable_sort(zaradit.begin(), zaradit.end(),
                     [](const Seance& a, const Seance& b) { return a.zacatek < b.zacatek; });
    for (const Seance& s : std::as_const(zaradit)) {
        zarad(s.id);
    }
    oznam(true);
    // Deferred naming starts only after the interrupted work has been queued.
    zapniDopojmenovani();
}

// Repairs the record of an interrupted recording and returns it saved and ready, but leaves the
// queueing to the caller. Returns nothing when there is no audio. The record is taken by value, so
// the caller's copy stays unchanged.
std::optional<Seance> Zpracovani::obnovPrerusenou(Seance seance, const QStringList& audio) {
    if (audio.isEmpty()) {
        logObnova(QStringLiteral("nahrávka ") + seance.id +
                  QStringLiteral(" přerušená pádem neobsahuje zvuk, přesouvám do Koše"));
        // When the move fails the record stays as it is and the next start
        // looks at it again.
        if (const auto chyba = zpSlozkuDoKose(seance.id)) {
            logObnova(QStringLiteral("přesun nahrávky ") + seance.id +
                      QStringLiteral(" do Koše selhal: ") + *chyba);
        }
        return std::nullopt;
    }
    // A crash leaves no end time, so the last change of the audio stands in for it. A recording
    // last written at 10:42 ends at 10:42, even if the program starts again the next morning; the
    // present time is used only when no change time is known.
    if (!seance.konec) {
        seance.konec = zpPosledniZmena(seance.slozka(), audio).value_or(Hodiny::tedUtc());
    }
    seance.stav = StavSeance::ceka;
    seance.chyba.reset();
    seance.postup.reset();
    seance.krok.reset();
    // Saved before the caller queues it. If the program ends in between, the next start finds the
    // state ceka and queues it without examining the audio again.
    seance.uloz();
    logObnova(QStringLiteral("nahrávka ") + seance.id +
              QStringLiteral(" byla přerušená pádem, zařazuji %1 souborů").arg(audio.size()));
    return seance;
}

// Second look at a recording that was too fresh at the start. It goes from the timer to the main
// thread to ask which recording is running, then back to the timer for the file work in
// dokonciObnovu.
void Zpracovani::obnovOdlozenou(const QString& id, const std::optional<QDateTime>& posledniZapis) {
    KVELO_JEN_NA_FRONTE(casovac_);
    // Without an application object there is no main event loop to answer, so the decision is made
    // at once with no running recording.
    if (QCoreApplication::instance() == nullptr) {
        dokonciObnovu(id, posledniZapis, std::nullopt);
        return;
    }
    // Waiting here for the main thread's answer would hold every later task
    // of the timer, and stop them for good once the main thread waits for
    // one of them.
    SeriovaFronta::naHlavnimVlakne([slaby = weak_from_this(), id, posledniZapis] {
        const auto ja = slaby.lock();
        if (!ja) {
            return;
        }
        const auto nahravanaSeance = ja->nahravanaSeance.kopie();
        // The callback may not be set; then no recording counts as running.
        const std::optional<QString> nahravana = nahravanaSeance ? nahravanaSeance() : std::nullopt;
        ja->casovac_.pozdeji(0, [slaby, id, posledniZapis, nahravana] {
            if (const auto znovu = slaby.lock()) {
                znovu->dokonciObnovu(id, posledniZapis, nahravana);
            }
        });
    });
}

// Decides for good about a postponed recording: leave it, send it to the Trash or queue it. It is
// not postponed a second time.
void Zpracovani::dokonciObnovu(const QString& id, const std::optional<QDateTime>& posledniZapis,
                               const std::optional<QString>& nahravana) {
    KVELO_JEN_NA_FRONTE(casovac_);
    // Read again from disk, because the record may have been finished, processed or deleted during
    // the wait. One that this application is recording right now is left alone as well.
    const auto seance = Seance::nacti(id);
    if (!seance || seance->stav != StavSeance::nahrava || nahravana == id) {
        return;
    }
    const auto audio = zpAudioSoubory(seance->slozka());
    if (!audio) {
        logObnova(QStringLiteral("složku nahrávky ") + id +
                  QStringLiteral(" nejde přečíst, nechávám ji do příštího startu"));
        return;
    }
    if (stalaSeZapisuje(posledniZapis, zpPosledniZmena(seance->slozka(), *audio))) {
        logObnova(QStringLiteral("do nahrávky ") + id +
                  QStringLiteral(" stále zapisuje jiný proces (nejspíš jiná spuštěná verze "
                                 "Kvela), nechávám ji být"));
        return;
    }
    if (obnovPrerusenou(*seance, *audio)) {
        zarad(id);
    }
    // Announced even when nothing was queued, since the recording may have gone to the Trash.
    oznam(true);
}

// Releases everything that waited for the model. Both containers are emptied in one step under the
// lock, so a recording parked from then on stays for the next call and none is released twice.
void Zpracovani::zaradCekajiciNaModel() {
    QSet<QString> ids;
    QHash<QString, ZpZachovat> prepsat;
    {
        const Zamek z(zamek_);
        ids.swap(cekaNaModel_);
        prepsat.swap(cekaNaModelPrepsat_);
    }
    if (ids.isEmpty()) {
        return;
    }
    log(QStringLiteral(
            "Zpracování: model pro přepis je připravený, zařazuji %1 čekajících nahrávek")
            .arg(ids.size()));
    // A set has no dependable order; sorting the ids makes the order of queueing repeatable.
    QStringList poradi(ids.begin(), ids.end());
    std::sort(poradi.begin(), poradi.end());
    for (const QString& id : std::as_const(poradi)) {
        const auto zachovat = prepsat.constFind(id);
        // No entry in prepsat means a first transcription. With an entry, the recording is being
        // transcribed again and the kept details must go along with the task.
        if (zachovat == prepsat.constEnd()) {
            zarad(id);
            continue;
        }
        {
            const Zamek z(zamek_);
            // The test and the insertion share one lock, so no other thread can queue the same id
            // between them.
            if (cekajici_.contains(id) || bezici_ == id) {
                continue;
            }
            cekajici_.insert(id);
        }
        naplanuj(id, Prepsat{*zachovat});
    }
}

bool Zpracovani::cekaNecoNaModel() {
    const Zamek z(zamek_);
    return !cekaNaModel_.isEmpty();
}

// Starts the chain of ticks once. Further calls return at the flag; otherwise each would add a
// chain of its own and passes would come more often than the period says.
void Zpracovani::zapniDopojmenovani() {
    {
        const Zamek z(zamek_);
        if (dopojmenovaniZapnuto_) {
            return;
        }
        dopojmenovaniZapnuto_ = true;
    }
    casovac_.pozdeji(prvniDopojmenovani, [slaby = weak_from_this()] {
        if (const auto ja = slaby.lock()) {
            ja->tikDopojmenovani();
        }
    });
}

void Zpracovani::tikDopojmenovani() {
    // The next tick is timed from this one, before the pass it starts can be
    // seen: the period does not stretch by however long that takes.
    casovac_.pozdeji(periodaDopojmenovani, [slaby = weak_from_this()] {
        if (const auto ja = slaby.lock()) {
            ja->tikDopojmenovani();
        }
    });
    naplanujDopojmenovani();
}

// Keeps at most one naming pass waiting. Before zapniDopojmenovani has run, a request does
// nothing.
void Zpracovani::naplanujDopojmenovani() {
    {
        const Zamek z(zamek_);
        if (!dopojmenovaniZapnuto_ || dopojmenovaniNaplanovano_) {
            return;
        }
        dopojmenovaniNaplanovano_ = true;
    }
    frontaPojmenovani_.async([slaby = weak_from_this()] {
        const auto ja = slaby.lock();
        if (!ja) {
            return;
        }
        {
            const Zamek z(ja->zamek_);
            // Cleared before the pass begins, not after it: a request that comes during the pass
            // may find work the pass has already gone by, and so it queues another one.
            ja->dopojmenovaniNaplanovano_ = false;
        }
        if (const auto kolo = pojmenovani().kolo) {
            kolo(*ja);
        }
    });
}

}  // namespace kvelo
