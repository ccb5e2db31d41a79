/*
 * Covers what a user can ask of a stored recording: discarding it, replacing waiting test
 * recordings, transcribing it again and processing it at once. The tests prepare a recording in a
 * given state, call the operation on q_, let the queue finish and compare the folder, the stored
 * record, the log and the list of runs. The common concern is the queue: a recording that is
 * reserved, running or parked must be neither moved away nor run twice. Where a test needs to look
 * at a state in the middle of a run, a promise stops the run until the look is done.
 */
#include "Fronta.h"
#include "TestovaciLog.h"
#include "naming/ZpNepojmenovane.h"
#include "store/Projekt.h"
#include "store/Sklad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

namespace kvelo {
namespace {

// Where a folder moved to the freedesktop Trash ends up, which tells moving from deleting.
QString kos(const QString& id) {
    return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/" + id;
}

class Operace : public test::Fronta {
protected:
    // The runs here must leave a transcript in the library, because several operations look it up
    // there. The flag is set once the base has prepared itself.
    void SetUp() override {
        test::Fronta::SetUp();
        ulozitPrepis_ = true;
    }

    // Asks for the recordings as the interface sees them, which can differ from what is on disk.
    bool aktivni(const QString& id) {
        const auto seznam = q_->aktivni();
        return std::any_of(seznam.begin(), seznam.end(),
                           [&](const Seance& s) { return s.id == id; });
    }

    // A failed recording; with a transcript saved in the library when asked.
    Seance selhana(int sekunda, const QStringList& soubory, bool sPrepisem) {
        Seance s = seance(StavSeance::chyba, sekunda, soubory);
        // Error, kind and progress are all filled in, so a test can tell which of them an
        // operation clears.
        s.chyba = "whisper spadl";
        s.chybaDruh = "zvuk";
        s.postup = 0.5;
        s.uloz();
        // Saved under the recording's own id, which is the link by which discarding finds out that
        // a transcript exists.
        if (sPrepisem) {
            Prepis p;
            p.id = s.id;
            p.nazev = "Porada";
            p.projekt = Projekt::nezarazeno;
            p.datum = s.zacatek;
            p.zdroj = "mac";
            p.telo = "**[00:00:00] Já:** Dobrý den.";
            Sklad::uloz(p);
        }
        return s;
    }
};

TEST_F(Operace, DiscardingAFailedRecordingWithoutTranscriptMovesItToTheTrash) {
    const Seance s = selhana(1, {"mic-001.caf"}, false);
    q_->zapis(s, false, false);  // as the interface had it
    // An entry waiting for a name. It has to disappear along with the recording, or naming would
    // later come back to something that is gone.
    ZpNepojmenovane::pridej(
        {s.id, "Porada", "Nezařazeno", false, QDateTime::currentDateTime(), 1, "bez sítě"});
    const test::TestovaciLog log;
    q_->zahod(s.id);
    EXPECT_FALSE(QFileInfo::exists(s.slozka()));
    EXPECT_TRUE(QFileInfo::exists(kos(s.id) + "/mic-001.caf"));
    EXPECT_TRUE(ZpNepojmenovane::nacti().isEmpty());
    EXPECT_TRUE(log.nove().contains("Zahodit " + s.id + ": nahrávka přesunuta do Koše\n"));
    EXPECT_FALSE(aktivni(s.id));
}

TEST_F(Operace, DiscardingOnlyTheErrorWhenATranscriptExists) {
    // Both have a transcript, but only the first still has an unconverted .caf and a work file,
    // which makes the difference in the runs at the end.
    const Seance s = selhana(2, {"mic-001.caf", "prevod-mic-001.wav"}, true);
    const Seance bezDokonceni = selhana(3, {"mic-001.m4a"}, true);
    for (const Seance* p : {&s, &bezDokonceni}) {
        q_->zahod(p->id);
        EXPECT_TRUE(test::TestovaciLog::cely().contains(
            "Zahodit " + p->id +
            ": přepis existuje, zahazuji jen chybu (přepis i audio zůstávají)\n"));
    }
    // Discarding the error queues the audio finishing, so the records are read only after that has
    // run.
    dobehni();
    const auto ulozena = Seance::nacti(s.id);
    EXPECT_EQ(ulozena->stav, StavSeance::hotovo);
    EXPECT_EQ(ulozena->chyba, std::nullopt);
    EXPECT_EQ(ulozena->postup, std::nullopt);
    EXPECT_EQ(ulozena->chybaDruh, "zvuk") << "the error kind stays";
    // The record is tied to the transcript found in the library, although the failed run never
    // stored a path.
    EXPECT_EQ(ulozena->prepisCesta, Sklad::najdi(s.id)->url);
    EXPECT_TRUE(QFileInfo::exists(s.slozka() + "/mic-001.caf"));
    // Only the recording with leftover work files gets its audio finished.
    const auto b = behy();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].id, s.id);
    EXPECT_EQ(b[0].rezim, 2u);
}

TEST_F(Operace, DiscardingLeavesQueuedAndUnfailedRecordingsAlone) {
    const Seance ve = selhana(4, {"mic-001.caf"}, false);
    // A reservation alone, without a planned run, is enough to protect a failed recording from
    // being discarded.
    ASSERT_TRUE(q_->rezervuj(ve.id, false));
    // The audio and state are fine here, so the refusal comes from the state: only a failed
    // recording may be discarded.
    const Seance hotova = seance(StavSeance::hotovo, 5, {"mic-001.caf"});
    const test::TestovaciLog log;
    q_->zahod(ve.id);
    q_->zahod(hotova.id);
    EXPECT_TRUE(QFileInfo::exists(ve.slozka() + "/mic-001.caf"));
    EXPECT_TRUE(QFileInfo::exists(hotova.slozka() + "/mic-001.caf"));
    EXPECT_TRUE(log.nove().contains("Zahodit " + ve.id +
                                    ": seance je ve frontě nebo se zpracovává, nechávám ji\n"));
    EXPECT_TRUE(log.nove().contains("Zahodit " + hotova.id +
                                    ": seance není ve stavu chyba (hotovo), nechávám ji\n"));

    // A recording whose meta.json vanished leaves the interface.
    const Seance zmizela = seance(StavSeance::ceka, 6, {});
    // Puts the recording into the interface's list first; without that the check at the end would
    // hold from the start.
    q_->zapis(zmizela, false, false);
    QFile::remove(zmizela.metaURL());
    q_->zahod(zmizela.id);
    EXPECT_FALSE(aktivni(zmizela.id));
}

// Each pass through the guide's test step without a model parks a test
// recording; a newer one replaces the earlier, while ordinary recordings
// that wait for the model, and the newer test itself, stay.
TEST_F(Operace, ANewerTestRecordingReplacesTheTestsWaitingForTheModel) {
    // Each run now ends by parking its recording, as it would without a model.
    chyba_ = ZpChyba::cekaNaModel();
    const auto zkusebni = [this](int sekunda) {
        Seance s = seance(StavSeance::ceka, sekunda, {"mic-001.caf"});
        s.zkusebni = true;
        s.uloz();
        return s;
    };
    const Seance prvni = zkusebni(10);
    const Seance druha = zkusebni(11);
    // An ordinary recording between the tests, in time as well, so being older than the new test
    // can't be the reason to discard one.
    const Seance hovor = seance(StavSeance::ceka, 12, {"mic-001.caf"});
    const Seance nova = zkusebni(13);
    for (const Seance* s : {&prvni, &druha, &hovor, &nova}) {
        q_->zarad(s->id);
    }
    dobehni();
    ASSERT_EQ(cekaNaModel_, 4);

    const test::TestovaciLog log;
    // The id passed is the one to keep. The earlier tests go to the Trash, leave the interface and
    // are no longer parked, so the arrival of the model can't start a run for a missing folder.
    q_->zahodZkusebniCekajiciNaModel(nova.id);
    for (const Seance* s : {&prvni, &druha}) {
        EXPECT_FALSE(QFileInfo::exists(s->slozka()));
        EXPECT_TRUE(QFileInfo::exists(kos(s->id) + "/mic-001.caf"));
        EXPECT_FALSE(q_->cekaNaModel(s->id));
        EXPECT_FALSE(aktivni(s->id));
        EXPECT_TRUE(log.nove().contains(
            "Zahodit " + s->id + ": zkušební nahrávka čekala na model, nahrazuje ji nová\n"));
    }
    for (const Seance* s : {&hovor, &nova}) {
        EXPECT_TRUE(QFileInfo::exists(s->slozka() + "/mic-001.caf"));
        EXPECT_TRUE(q_->cekaNaModel(s->id));
    }

    // When the model comes, only the two that stayed are transcribed.
    chyba_.reset();
    q_->zaradCekajiciNaModel();
    dobehni();
    std::vector<QString> prepsane;
    for (const auto& b : behy()) {
        prepsane.push_back(b.id);
    }
    // Runs that were parked count as well: one before the model came and one after makes 2, while
    // a replaced test stays at its single first run.
    EXPECT_EQ(std::count(prepsane.begin(), prepsane.end(), hovor.id), 2);
    EXPECT_EQ(std::count(prepsane.begin(), prepsane.end(), nova.id), 2);
    EXPECT_EQ(std::count(prepsane.begin(), prepsane.end(), prvni.id), 1);
}

TEST_F(Operace, TranscribingAgainKeepsTheTranscriptsIdentity) {
    const Seance s = seance(StavSeance::hotovo, 10, {"mic-001.m4a"});
    Prepis p;
    p.id = s.id;
    p.nazev = "Porada: ceník";
    p.projekt = "Tarify";
    p.popis = "Shrnutí.";
    p.mluvci = QStringList{"Já", "Petr"};
    // Part of what must survive: name, project, summary, speakers and path all reach the new run,
    // so it can replace the old transcript in its place.
    p.url = "/kde/je.md";
    Zpracovani::Prepsat zachovano;
    // The run waits until the waiting state has been read: the queue's
    // thread would otherwise finish it first.
    std::promise<void> pust;
    auto pustena = pust.get_future().share();
    // Stands in for the whole run. std::get throws unless the run was started as a
    // re-transcription, so the kind is checked along with the kept values.
    q_->beh = [&](Zpracovani& q, Seance& ja, const Zpracovani::Rezim& rezim) {
        pustena.wait();
        zachovano = std::get<Zpracovani::Prepsat>(rezim);
        // The request for the whole recording, the true passed to prepsatZnovu below, is handed
        // out by the first zacniBeh and used up by it.
        EXPECT_TRUE(q.zacniBeh(ja.id).cele);
        EXPECT_FALSE(q.zacniBeh(ja.id).cele) << "taken once";
        ja.stav = StavSeance::hotovo;
        ja.uloz();
        return p;
    };
    q_->prepsatZnovu(p, true);
    EXPECT_EQ(Seance::nacti(s.id)->stav, StavSeance::ceka);
    pust.set_value();
    dobehni();
    EXPECT_EQ(zachovano,
              (ZpZachovat{"Porada: ceník", "Tarify", "Shrnutí.", {"Já", "Petr"}, "/kde/je.md"}));
}

TEST_F(Operace, TranscribingAgainWhileItRunsQueuesItOnceBehindWithoutWritingMetaJson) {
    const Seance s = seance(StavSeance::hotovo, 11, {"mic-001.caf"});
    Prepis p;
    p.id = s.id;
    std::promise<void> pust;
    std::promise<void> bezi;
    auto pustena = pust.get_future().share();
    // Only the first run stops here. The second must pass straight through, as setting the promise
    // bezi again would throw.
    naBehu_ = [&](Seance& ja) {
        if (behu_ == 1) {
            ja.stav = StavSeance::zpracovava;
            ja.uloz();
            bezi.set_value();
            pustena.wait();
        }
    };
    q_->zarad(s.id);
    // From here on the first run is certainly in progress and has stored its state, so the
    // snapshot below is steady.
    bezi.get_future().wait();
    const auto zaBehu = Seance::nacti(s.id);
    const test::TestovaciLog log;
    // The first call queues a run behind the one in progress, the second finds it there and is
    // turned down. Neither may touch the record, or it would overwrite the state the running task
    // has stored.
    q_->prepsatZnovu(p, false);
    q_->prepsatZnovu(p, false);
    EXPECT_EQ(Seance::nacti(s.id), zaBehu) << "the running task writes its own state";
    EXPECT_TRUE(aktivni(s.id));
    EXPECT_TRUE(log.nove().contains("Přepsat znovu " + s.id + ": už je ve frontě\n"));
    pust.set_value();
    dobehni();
    const auto b = behy();
    ASSERT_EQ(b.size(), 2u);
    // The waiting run is a re-transcription, unlike the first, and as false was passed no request
    // for the whole recording is left behind.
    EXPECT_EQ(b[1].rezim, 1u);
    EXPECT_FALSE(q_->zacniBeh(s.id).cele);
}

TEST_F(Operace, TranscribingAgainNeedsTheRecordingAndItsAudio) {
    const Seance jenMeta = seance(StavSeance::hotovo, 12, {});
    Seance vSeznamu = seance(StavSeance::hotovo, 13, {"jinak.caf"});
    // The file's name follows none of the usual track names, so it is found as audio only through
    // the segment list.
    vSeznamu.segmenty = {{Stopa::mic, "jinak.caf", 0}};
    vSeznamu.uloz();
    const test::TestovaciLog log;
    // Three ways it can turn out: a folder without audio, audio known from the list alone, and an
    // id with no folder. Only the second leads to a run.
    for (const QString& id : {jenMeta.id, vSeznamu.id, QString("20200101-000000")}) {
        Prepis p;
        p.id = id;
        q_->prepsatZnovu(p, true);
    }
    dobehni();
    EXPECT_TRUE(log.nove().contains("Přepsat znovu " + jenMeta.id + ": audio už bylo smazáno\n"));
    EXPECT_TRUE(log.nove().contains(
        "Přepsat znovu 20200101-000000: pracovní složka nahrávky neexistuje\n"));
    const auto b = behy();
    ASSERT_EQ(b.size(), 1u) << "a listed segment file counts as audio";
    EXPECT_EQ(b[0].id, vSeznamu.id);
}

TEST_F(Operace, ProcessingAtOnceDoesNotRunARecordingTwice) {
    const Seance s = seance(StavSeance::ceka, 20, {"mic-001.caf"});
    // Already queued when zpracujHned is called, so the call has to wait for that run and return
    // its transcript instead of starting another.
    q_->zarad(s.id);
    const auto prepis = q_->zpracujHned(s.id);
    ASSERT_TRUE(prepis);
    EXPECT_EQ(prepis->id, s.id);
    EXPECT_EQ(prepis->url, Sklad::najdi(s.id)->url);
    EXPECT_EQ(behu_, 1) << "the queued task's transcript";

    chyba_ = ZpChyba::zadneAudio();
    const Seance selze = seance(StavSeance::ceka, 21, {"mic-001.caf"});
    // The first call runs and fails, the second returns nothing without a run, so the total goes
    // from 1 to 2 and not 3.
    EXPECT_EQ(q_->zpracujHned(selze.id), std::nullopt);
    EXPECT_EQ(q_->zpracujHned(selze.id), std::nullopt);
    EXPECT_EQ(behu_, 2) << "failed in this process: not run again";

    chyba_ = ZpChyba::cekaNaModel();
    const Seance parkovana = seance(StavSeance::ceka, 22, {"mic-001.caf"});
    // Parking isn't a failure: this call is the third run, and once the model is there the next
    // call makes the fourth and yields a transcript.
    EXPECT_EQ(q_->zpracujHned(parkovana.id), std::nullopt);
    chyba_.reset();
    EXPECT_TRUE(q_->zpracujHned(parkovana.id)) << "parked for the model: runs again";
    EXPECT_EQ(behu_, 4);
}

}  // namespace
}  // namespace kvelo
