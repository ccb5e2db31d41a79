// The queue's operations on recordings and transcripts that exist already:
// discarding a failed recording, transcribing one again.
#include "processing/Zpracovani.h"

#include "core/Log.h"
#include "processing/ZpPrevod.h"
#include "processing/ZpSlozkaSeance.h"
#include "store/Seance.h"
#include "store/Sklad.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace kvelo {

namespace {

void logZahodit(const QString& id, const QString& text) {
    log(QStringLiteral("Zahodit ") + id + QStringLiteral(": ") + text);
}

void logPrepsat(const QString& id, const QString& text) {
    log(QStringLiteral("Přepsat znovu ") + id + QStringLiteral(": ") + text);
}

}  // namespace

// Discards a failed recording. Without a transcript the whole folder goes to the Trash; with one,
// only the error is dropped and the recording becomes hotovo. A recording in any other state, or
// held by the queue, is left as it is.
void Zpracovani::zahod(const QString& id) {
    bool veFronte = false;
    {
        const Zamek z(zamek_);
        veFronte = cekajici_.contains(id) || bezici_ == id;
    }
    if (veFronte) {
        logZahodit(id, QStringLiteral("seance je ve frontě nebo se zpracovává, nechávám ji"));
        return;
    }
    auto seance = Seance::nacti(id);
    // The record is already gone from disk, so only the queue's cached copy is left to remove.
    if (!seance) {
        {
            const Zamek z(zamek_);
            cache_.remove(id);
        }
        oznam(true);
        return;
    }
    if (seance->stav != StavSeance::chyba) {
        logZahodit(id, QStringLiteral("seance není ve stavu chyba (") + textStavu(seance->stav) +
                           QStringLiteral("), nechávám ji"));
        oznam(true);
        return;
    }
    // Decides between the two outcomes: a readable transcript means that the failure came after
    // the text was made, and the text must not be lost with it.
    const auto prepis = zpNactiPrepis(*seance);
    if (!prepis) {
        if (const auto chyba = zpSlozkuDoKose(id)) {
            logZahodit(id, QStringLiteral("přesun do Koše selhal: ") + *chyba);
        } else {
            logZahodit(id, QStringLiteral("nahrávka přesunuta do Koše"));
        }
        {
            const Zamek z(zamek_);
            cache_.remove(id);
        }
        if (const auto zapomen = pojmenovani().zapomen) {
            zapomen(id);
        }
        oznam(true);
        return;
    }
    seance->stav = StavSeance::hotovo;
    seance->chyba.reset();
    seance->postup.reset();
    seance->krok.reset();
    // The record is pointed at the transcript just found, since the failed run may not have stored
    // its path.
    seance->prepisCesta = prepis->url;
    zapis(*seance, true, false);
    logZahodit(id,
               QStringLiteral("přepis existuje, zahazuji jen chybu (přepis i audio zůstávají)"));
    // The failure may have left audio work undone, so it is queued now that the state is hotovo.
    if (zpPotrebujeDokoncitAudio(*seance) && rezervuj(id, false)) {
        naplanuj(id, DokoncitAudio{});
    }
    oznam(true);
}

// Moves trial recordings that still wait for the model to the Trash, except krome. It works from a
// copy of the set, because records are read and folders moved without the lock.
void Zpracovani::zahodZkusebniCekajiciNaModel(const QString& krome) {
    QList<QString> cekajici;
    {
        const Zamek z(zamek_);
        cekajici = cekaNaModel_.values();
    }
    bool zahozeno = false;
    for (const QString& id : std::as_const(cekajici)) {
        const std::optional<Seance> seance = id == krome ? std::nullopt : Seance::nacti(id);
        // A missing trial flag counts as an ordinary recording, which is never discarded here.
        if (!seance || !seance->zkusebni.value_or(false) || seance->stav != StavSeance::ceka) {
            continue;
        }
        {
            const Zamek z(zamek_);
            // Released to the queue meanwhile: it is being transcribed.
            if (!cekaNaModel_.remove(id)) {
                continue;
            }
            cekaNaModelPrepsat_.remove(id);
            cache_.remove(id);
        }
        if (const auto chyba = zpSlozkuDoKose(id)) {
            logZahodit(id, QStringLiteral("přesun do Koše selhal: ") + *chyba);
        } else {
            logZahodit(id, QStringLiteral("zkušební nahrávka čekala na model, nahrazuje ji nová"));
        }
        zahozeno = true;
    }
    // One announcement for the whole batch, and none when nothing was discarded.
    if (zahozeno) {
        oznam(true);
    }
}

// Queues another transcription of a recording whose audio still exists. The checks that need no
// reservation come first, so that a refusal leaves the queue untouched.
void Zpracovani::prepsatZnovu(const Prepis& prepis, bool cele) {
    const QString& id = prepis.id;
    // A transcript of another origin (an iPhone's) has no recording folder.
    const auto nalezena = zpPlatneIdSeance(id) ? Seance::nacti(id) : std::nullopt;
    if (!nalezena) {
        logPrepsat(id, QStringLiteral("pracovní složka nahrávky neexistuje"));
        return;
    }
    if (!zpMaAudio(*nalezena)) {
        logPrepsat(id, QStringLiteral("audio už bylo smazáno"));
        return;
    }
    if (!rezervuj(id, true)) {
        logPrepsat(id, QStringLiteral("už je ve frontě"));
        return;
    }
    // The reservation can succeed while the same recording is being processed, so this is asked
    // separately; it decides below who may write the record.
    bool bezi = false;
    {
        const Zamek z(zamek_);
        bezi = bezici_ == id;
    }
    // Loaded again, because the record may have changed or vanished before the reservation. If it
    // is gone, the reservation must be given back, or the id would count as queued with no task to
    // release it.
    auto seance = Seance::nacti(id);
    if (!seance) {
        const Zamek z(zamek_);
        cekajici_.remove(id);
        return;
    }
    if (cele) {
        prepisCele(id);
    }
    seance->stav = StavSeance::ceka;
    seance->chyba.reset();
    seance->postup.reset();
    seance->krok.reset();
    // While it runs, the running task keeps writing its own state; only the
    // queue's copy shows it waiting again.
    zapis(*seance, !bezi, true);
    // The name, project, description, speakers and location of the present transcript travel with
    // the task, so the new run can keep them.
    naplanuj(id, Prepsat{prepis.nazev, prepis.projekt, prepis.popis, prepis.mluvci, prepis.url});
}

}  // namespace kvelo
