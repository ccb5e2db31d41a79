/*
 * Exercises what happens at the next start to recordings a previous run left in various states,
 * and to work parked for a missing model. Each test stores recordings on disk, moves a test clock
 * instead of sleeping, triggers recovery or a release, lets the queue run dry and then reads the
 * stored state, the log and the list of runs. Work is spread over the processing queue, the timer,
 * the naming queue and the main thread, so counters are atomic and promises hold a run where an
 * order must be certain. Waiting with naHlavnim lets the main thread answer questions, while
 * dockej deliberately doesn't.
 */
#include "Fronta.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "koren/Zapoj.h"
#include "processing/ZpSlozkaSeance.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <future>

namespace kvelo {
namespace {

using test::dotkni;
using test::naHlavnim;

// The freedesktop Trash keeps moved items under files/ in the data home, so this is where a
// discarded recording's folder must turn up under its own name.
QString kos(const QString& id) {
    return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/" + id;
}

class Obnova : public test::Fronta {
protected:
    // The listing override isn't part of the fixture object, so it would otherwise reach the
    // following tests, even when an assertion ended this one early.
    void TearDown() override { zpNastavNecitelne({}); }

    // A recording that was being captured when the program stopped, with
    // the given audio files written `stariS` seconds before the test clock's
    // now.
    Seance prerusena(int sekunda, const QStringList& soubory, double stariS) {
        Seance s = seance(StavSeance::nahrava, sekunda, soubory);
        for (const QString& soubor : soubory) {
            // Milliseconds keep fractions of a second in the age. The age of the newest file
            // decides whether recovery acts at once or waits for a second look.
            dotkni(s.slozka() + "/" + soubor, hodiny_.ted().addMSecs(-qint64(stariS * 1000)));
        }
        return s;
    }

    // Runs in the order they took place. Mode 2, which only finishes the audio, gets a suffix, so
    // one comparison covers both order and kind.
    QStringList poradi() {
        QStringList ids;
        for (const auto& b : behy()) {
            ids.append(b.id + (b.rezim == 2 ? "/audio" : ""));
        }
        return ids;
    }

    // Starts at the real time and then moves only when a test says so, which lets a wait of 20 s
    // or 1800 s pass at once.
    test::TestovaciHodiny hodiny_{QDateTime::currentDateTime()};
};

TEST_F(Obnova, EveryStoredStateIsResumedInItsOrder) {
    // Finished recordings with leftovers: here an unconverted .caf and a work file, in the next
    // one a temporary mix. The recording with only mic-001.m4a and mix.m4a has nothing left over
    // and gets no run.
    const Seance hotovaStarsi =
        seance(StavSeance::hotovo, 1, {"mic-001.caf", "prevod-mic-001.wav"});
    const Seance hotovaNovejsi = seance(StavSeance::hotovo, 2, {"mic-001.m4a", "mix-docasny.m4a"});
    const Seance cekajici = seance(StavSeance::ceka, 3, {"mic-001.caf"});
    const Seance bezela = seance(StavSeance::zpracovava, 4, {"mic-001.caf"});
    const Seance prerusenaBezKonce = prerusena(5, {"mic-001.caf", "system-001.caf"}, 3600);
    const Seance prazdna = prerusena(6, {}, 3600);
    const Seance selhana = seance(StavSeance::chyba, 7, {"mic-001.caf"});
    const Seance hotova = seance(StavSeance::hotovo, 8, {"mic-001.m4a", "mix.m4a"});
    const Seance vynechana = seance(StavSeance::ceka, 9, {"mic-001.caf"});
    // The two tracks get last writes a minute apart, so the check of the repaired end below shows
    // that the later of them is taken, not that of the first file.
    const QDateTime posledniZapis = hodiny_.ted().addSecs(-3600);
    dotkni(prerusenaBezKonce.slozka() + "/system-001.caf", posledniZapis);
    dotkni(prerusenaBezKonce.slozka() + "/mic-001.caf", posledniZapis.addSecs(-60));

    // The id handed over is left out of the recovery: it is waiting just like cekajici, yet it
    // gets no run and keeps its state.
    obnov(vynechana.id);
    dobehni();

    // Audio finishing runs first, newest recording first, then the waiting
    // ones oldest first.
    EXPECT_EQ(poradi(), (QStringList{hotovaNovejsi.id + "/audio", hotovaStarsi.id + "/audio",
                                     cekajici.id, bezela.id, prerusenaBezKonce.id}));
    EXPECT_TRUE(q_->zacniBeh("20200101-000000").cekat) << "runs wait for their conditions";
    const auto opravena = Seance::nacti(prerusenaBezKonce.id);
    // Compared in whole seconds, as records don't keep the fraction of the end time.
    EXPECT_EQ(opravena->konec->toSecsSinceEpoch(), posledniZapis.toSecsSinceEpoch());
    // Without audio there is nothing to transcribe, but the folder is moved rather than deleted,
    // so its meta.json can still be found in the Trash.
    EXPECT_FALSE(QFileInfo::exists(prazdna.slozka()));
    EXPECT_TRUE(QFileInfo::exists(kos(prazdna.id) + "/meta.json"));
    EXPECT_EQ(Seance::nacti(selhana.id)->stav, StavSeance::chyba);
    EXPECT_EQ(Seance::nacti(hotova.id)->stav, StavSeance::hotovo);
    EXPECT_EQ(Seance::nacti(vynechana.id)->stav, StavSeance::ceka);
    const QString log = test::TestovaciLog::cely();
    EXPECT_TRUE(log.contains("Obnova: dočišťuji audio seance " + hotovaNovejsi.id + "\n"));
    EXPECT_TRUE(log.contains("Obnova: nahrávka " + prerusenaBezKonce.id +
                             " byla přerušená pádem, zařazuji 2 souborů\n"));
    EXPECT_TRUE(log.contains("Obnova: nahrávka " + prazdna.id +
                             " přerušená pádem neobsahuje zvuk, přesouvám do Koše\n"));
}

// The application may start a recording before the start's recovery, which
// runs beside it, reaches the records: that recording has no audio yet and
// must not pass for one a crash left empty.
TEST_F(Obnova, TheStartsRecoveryLeavesARecordingBegunSinceTheStartAlone) {
    // The counterpart to the new recording: it is just as empty but older than the start, and
    // finding it in the Trash proves that the recovery really ran.
    const Seance predStartem = prerusena(40, {}, 3600);
    // The fraction matters. The record will say 09:00:00, which is earlier than the start at
    // 09:00:00.300, so a plain comparison would take the new recording for an old one.
    hodiny_.nastavTed(QDateTime(QDate(2026, 4, 2), QTime(9, 0, 0, 300)));
    // Begun in the same second as the start (records keep it to the second)
    // and listed by the recovery before its first audio is written.
    const Seance nova = Seance::nova("mac", std::nullopt, std::nullopt, hodiny_.ted());
    nova.uloz();
    std::atomic<bool> hotovo = false;
    // Returns before the work is done and reports through the callback, hence the atomic flag and
    // the wait.
    q_->obnovNedokonceneMimoHlavni([&] { hotovo = true; });
    ASSERT_TRUE(naHlavnim([&] { return hotovo.load(); }));
    EXPECT_TRUE(QFileInfo::exists(kos(predStartem.id) + "/meta.json"));
    EXPECT_EQ(Seance::nacti(nova.id)->stav, StavSeance::nahrava);
}

// A file written 5 s ago may still be growing, so the first look only schedules a second one.
// Three cases tell apart a crash, a foreign writer and a recording made by this very program.
TEST_F(Obnova, ARecordingWrittenAMomentAgoGetsASecondLookTwentySecondsLater) {
    const struct {
        const char* nazev;
        bool zapisujeSeDal;
        bool nahravaTento;
        StavSeance stav;
    } pripady[] = {
        {"nobody wrote in between: repaired and queued", false, false, StavSeance::hotovo},
        {"another process still writes", true, false, StavSeance::nahrava},
        {"this program records it", false, true, StavSeance::nahrava},
    };
    // Gives each case its own recording, since the second is what sets the recordings apart.
    int sekunda = 10;
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const test::TestovaciLog log;
        const Seance s = prerusena(++sekunda, {"mic-001.caf"}, 5);
        std::atomic<int> dotazu = 0;
        std::atomic<bool> naHlavnimVlakne = false;
        // Remembers the thread it is called on. The id and the case's flag are copied into the
        // function; the two counters are references and must outlive the second look.
        q_->nahravanaSeance = [&, id = s.id, tento = p.nahravaTento]() -> std::optional<QString> {
            naHlavnimVlakne = QThread::currentThread() == QCoreApplication::instance()->thread();
            ++dotazu;
            return tento ? std::optional(id) : std::nullopt;
        };
        obnov();
        EXPECT_TRUE(log.nove().contains("Obnova: do nahrávky " + s.id +
                                        " se zapisovalo před chvílí, rozhodnu za 20 s\n"));
        // Just short of the 20 s: nothing may have run yet. The remaining 0.1 s below completes
        // the wait.
        hodiny_.posun(19.9);
        dobehni();
        EXPECT_EQ(behu_, 0);
        if (p.zapisujeSeDal) {
            // A write after the first look, so the second one finds a newer time than it
            // remembered.
            dotkni(s.slozka() + "/mic-001.caf", hodiny_.ted());
        }
        hodiny_.posun(0.1);
        const QString jinyProces = "Obnova: do nahrávky " + s.id +
                                   " stále zapisuje jiný proces (nejspíš jiná spuštěná verze "
                                   "Kvela), nechávám ji být\n";
        // Each case ends with a different sign: a log line, an answered question or a started run.
        // Waiting for the wrong one would time out, because two of the cases never start a run.
        ASSERT_TRUE(naHlavnim([&] {
            if (p.zapisujeSeDal) {
                return log.nove().contains(jinyProces);
            }
            return p.nahravaTento ? dotazu == 1 : behu_ == 1;
        }));
        dobehni();
        // The question is asked once in every case, also when the files show another writer.
        EXPECT_EQ(dotazu, 1);
        EXPECT_TRUE(naHlavnimVlakne) << "asked on the main thread, from the timer's thread";
        EXPECT_EQ(Seance::nacti(s.id)->stav, p.stav);
        EXPECT_EQ(log.nove().contains(jinyProces), p.zapisujeSeDal);
        // In two cases the recording stays in the recording state, so the next round's recovery
        // would pick it up again; the run counter has to start from zero too.
        behu_ = 0;
        QDir(s.slozka()).removeRecursively();
    }
}

TEST_F(Obnova, TheRulesOfTheTwoLooks) {
    const QDateTime ted(QDate(2026, 4, 1), QTime(12, 0));
    // The limit is 15 s and exclusive: 14.9 s waits, exactly 15 s doesn't. A time in the future
    // also waits, while no written file at all gives nothing to wait for.
    EXPECT_TRUE(Zpracovani::obnovuPockat(ted.addMSecs(-14900), ted));
    EXPECT_FALSE(Zpracovani::obnovuPockat(ted.addSecs(-15), ted));
    EXPECT_TRUE(Zpracovani::obnovuPockat(ted.addSecs(60), ted)) << "a date in the future";
    EXPECT_FALSE(Zpracovani::obnovuPockat(std::nullopt, ted));
    // The earlier look comes first, the later one second. A file that appeared in between counts
    // as writing, one that vanished doesn't, and a difference of 1 ms is enough.
    EXPECT_TRUE(Zpracovani::stalaSeZapisuje(std::nullopt, ted));
    EXPECT_FALSE(Zpracovani::stalaSeZapisuje(ted, std::nullopt));
    EXPECT_FALSE(Zpracovani::stalaSeZapisuje(ted, ted));
    EXPECT_TRUE(Zpracovani::stalaSeZapisuje(ted, ted.addMSecs(1)));
}

// The test runs as root, who can list any folder: the listing is made to
// fail through the seam.
TEST_F(Obnova, AFolderThatCannotBeListedIsLeftForTheNextStart) {
    const Seance s = prerusena(20, {"mic-001.caf"}, 3600);
    // Only this exact folder is made unreadable. An unreadable folder must not be mistaken for an
    // empty one, which would go to the Trash.
    zpNastavNecitelne([slozka = s.slozka()](const QString& cesta) { return cesta == slozka; });
    obnov();
    dobehni();
    EXPECT_EQ(behu_, 0);
    EXPECT_TRUE(QFileInfo::exists(s.slozka() + "/mic-001.caf"));
    EXPECT_EQ(Seance::nacti(s.id)->stav, StavSeance::nahrava);
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        "Obnova: složku nahrávky " + s.id + " nejde přečíst, nechávám ji do příštího startu\n"));

    zpNastavNecitelne({});
    obnov();
    dobehni();
    EXPECT_EQ(behu_, 1) << "the next start finishes it";
}

// Runs that end for want of a model are parked, and one call releases them all. The test first
// parks three, then releases them while one is already queued again by the user.
TEST_F(Obnova, ModelParkedRecordingsAreReleasedOnceAndInRecordingOrder) {
    {
        const test::TestovaciLog log;
        q_->zaradCekajiciNaModel();
        EXPECT_FALSE(log.nove().contains("model pro přepis je připravený"));
    }
    chyba_ = ZpChyba::cekaNaModel();
    const Seance drivejsi = seance(StavSeance::ceka, 30, {"mic-001.caf"});
    const Seance pozdejsi = seance(StavSeance::ceka, 31, {"mic-001.caf"});
    const Seance prepis = seance(StavSeance::ceka, 32, {"mic-001.caf"});
    // Queued newest first on purpose, so that the release order checked at the end can't come from
    // the order of parking.
    q_->zarad(pozdejsi.id);
    q_->zarad(drivejsi.id);
    // A re-transcription reserves its id before it is planned, and the reservation must succeed
    // for the plan to count.
    ASSERT_TRUE(q_->rezervuj(prepis.id, false));
    q_->naplanuj(prepis.id, Zpracovani::Prepsat{"Porada", "Tarify", {}, {}, {}});
    dobehni();
    EXPECT_TRUE(q_->cekaNecoNaModel());
    EXPECT_EQ(cekaNaModel_, 3);

    // The user queued the re-transcription again meanwhile: not twice.
    chyba_.reset();
    ASSERT_TRUE(q_->rezervuj(prepis.id, false));
    std::promise<void> pust;
    // Blocks the processing queue until pust is set. The re-transcription is thus certainly still
    // waiting, not finished, when the release happens. The future is shared so that the task
    // holding it can be copied.
    q_->fronta().async([f = pust.get_future().share()] { f.wait(); });
    q_->naplanuj(prepis.id, Zpracovani::Prepsat{"Porada", "Tarify", {}, {}, {}});
    const test::TestovaciLog log;
    q_->zaradCekajiciNaModel();
    pust.set_value();
    dobehni();
    EXPECT_FALSE(q_->cekaNecoNaModel());
    EXPECT_TRUE(log.nove().contains(
        "Zpracování: model pro přepis je připravený, zařazuji 3 čekajících nahrávek\n"));
    const auto b = behy();
    // Three parked runs and three real ones. The re-transcription comes first because it was
    // queued before the release, and it appears once; the other two follow by time of recording.
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(b[3].id, prepis.id);
    EXPECT_EQ(b[3].rezim, 1u);
    EXPECT_EQ(b[4].id, drivejsi.id);
    EXPECT_EQ(b[5].id, pozdejsi.id);
}

// The second look hands its question to the main thread without waiting for
// the answer: the timer's later tasks run meanwhile, so a main thread that
// waits for one of them (here the deferred-naming pass) stops neither.
TEST_F(Obnova, TheSecondLookLeavesTheTimerFreeWhileTheMainThreadWaits) {
    std::atomic<int> kol = 0;
    // The installed pass only counts, which makes the timer's progress visible without any naming.
    Zpracovani::nainstalujPojmenovani({[&](Zpracovani&) { ++kol; }, {}});
    const Seance s = prerusena(1, {"mic-001.caf"}, 5);
    std::atomic<int> dotazu = 0;
    q_->nahravanaSeance = [&]() -> std::optional<QString> {
        ++dotazu;
        return std::nullopt;
    };
    obnov();
    // Passes the 20 s of the second look and the first naming pass in a single step, so both are
    // due together.
    hodiny_.posun(Zpracovani::prvniDopojmenovani);
    // Waits without running the event loop, so the question stays unanswered.
    EXPECT_TRUE(test::dockej([&] { return kol == 1; }));
    // The naming pass has run while the question is still unanswered, so the timer's thread wasn't
    // held up by it. The event loop that runs next delivers the question.
    EXPECT_EQ(dotazu, 0);
    ASSERT_TRUE(naHlavnim([&] { return behu_ == 1; }));
    dobehni();
    EXPECT_EQ(dotazu, 1);
    EXPECT_EQ(Seance::nacti(s.id)->stav, StavSeance::hotovo);
    zapoj();
}

TEST_F(Obnova, TheDeferredNamingTimerQueuesAtMostOnePass) {
    std::atomic<int> kol = 0;
    // Holds the first pass inside the function so that requests can pile up behind it. Once set,
    // the shared future lets later passes through at once.
    std::promise<void> pust;
    auto pustena = pust.get_future().share();
    Zpracovani::nainstalujPojmenovani({[&](Zpracovani&) {
                                           ++kol;
                                           pustena.wait();
                                       },
                                       {}});
    // A request before the timer is started has no effect, and starting it twice must not give two
    // timers.
    q_->naplanujDopojmenovani();
    q_->zapniDopojmenovani();
    q_->zapniDopojmenovani();
    // An empty task run synchronously returns only after everything queued earlier, so a pass
    // wrongly queued would already be counted.
    q_->frontaPojmenovani().sync([] {});
    EXPECT_EQ(kol, 0) << "nothing before the timer was started";

    hodiny_.posun(119.9);
    q_->frontaPojmenovani().sync([] {});
    EXPECT_EQ(kol, 0);
    hodiny_.posun(0.1);
    // The pass must be running, not just queued, before more requests come; otherwise they would
    // merge with it and the count below would be 1.
    ASSERT_TRUE(test::dockej([&] { return kol == 1; }));
    // The first pass runs; ten requests meanwhile queue one more.
    for (int i = 0; i < 10; ++i) {
        q_->naplanujDopojmenovani();
    }
    pust.set_value();
    q_->frontaPojmenovani().sync([] {});
    EXPECT_EQ(kol, 2);

    // After the first pass at 120 s the timer repeats, here within another 1800 s.
    hodiny_.posun(1800);
    ASSERT_TRUE(test::dockej([&] { return kol == 3; }));
    // The installed function refers to locals of this test, so it must not stay in place after the
    // test ends.
    zapoj();
}

}  // namespace
}  // namespace kvelo
