/*
 * Runs the processing queue q_ of the Fronta fixture against recordings stored on disk. A test
 * saves a recording in a chosen state, queues it by id with zarad(), waits with dobehni(), then
 * reloads the record and checks it together with the fixture's counters and the log. Runs happen
 * on the queue's own thread, so tests that depend on an order hold the queue or the run with a
 * promise or an atomic flag and release it once the other side is in place. Tests about time
 * limits move a test clock instead of sleeping.
 */
#include "Fronta.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "core/PodrizeneProcesy.h"
#include "processing/ZpChyba.h"
#include "processing/Zpracovani.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace kvelo {
namespace {

using test::Fronta;
using test::naHlavnim;

TEST_F(Fronta, ARecordingIsQueuedOnceAndProcessedAgainFromAnyState) {
    const Seance s = seance(StavSeance::hotovo, 1);
    std::promise<void> pust;
    // This task keeps the queue busy until pust is set, so both zarad() calls come before any run.
    // Without it the first run could end before the second call, which would then be accepted and
    // make behu_ 2.
    q_->fronta().async([f = pust.get_future().share()] { f.wait(); });
    q_->zarad(s.id);
    // The waiting state is on disk as soon as zarad() returns, before any run and although the
    // recording was already finished.
    EXPECT_EQ(Seance::nacti(s.id)->stav, StavSeance::ceka);
    q_->zarad(s.id);
    pust.set_value();
    dobehni();
    EXPECT_EQ(behu_, 1);
    ASSERT_EQ(behy().size(), 1u);
    EXPECT_EQ(behy()[0].rezim, 0u) << "bezne";
    EXPECT_EQ(Seance::nacti(s.id)->stav, StavSeance::hotovo);
    EXPECT_TRUE(q_->probehlo(s.id));
    const QString log = test::TestovaciLog::cely();
    EXPECT_TRUE(log.contains("Zpracování: seance " + s.id + " už je ve frontě\n"));
    EXPECT_TRUE(log.contains("Zpracování " + s.id + ": start (0 segmentů, "));
    EXPECT_TRUE(
        log.contains("Zpracování " + s.id + ": hotovo za 0 s [nezařazeno, název 6 znaků]\n"));

    // While it runs, queuing it again is refused the same way.
    naBehu_ = [&](Seance& ja) { q_->zarad(ja.id); };
    // The finished recording is accepted again, while the call made from inside its run is
    // refused: behu_ goes from 1 to 2, not 3.
    q_->zarad(s.id);
    dobehni();
    EXPECT_EQ(behu_, 2);
}

// The application may install another pipeline run while one runs on the
// queue: the run under way keeps what it captured to its end.
TEST_F(Fronta, ARunInstalledWhileAnotherRunsLeavesThatOneWhole) {
    const Seance s = seance(StavSeance::hotovo, 1);
    std::atomic<bool> bezi = false;
    std::atomic<bool> pust = false;
    // The name lives in the closure itself and is read only after q_->beh has been replaced, so
    // the run needs its own hold on the function for as long as it lasts.
    q_->beh = [&, nazev = QStringLiteral("Porada týmu, která běžela při výměně")](
                  Zpracovani&, Seance& ja, const Zpracovani::Rezim&) {
        bezi = true;
        EXPECT_TRUE(test::dockej([&] { return pust.load(); }));
        Prepis p;
        p.id = ja.id;
        p.nazev = nazev;
        ja.stav = StavSeance::hotovo;
        ja.uloz();
        return p;
    };
    q_->zarad(s.id);
    // The replacement must happen while the first function is executing; replaced earlier, the
    // queue would simply pick up the second one.
    ASSERT_TRUE(test::dockej([&] { return bezi.load(); }));
    // Nothing is queued after this point, so this function is not due to run at all. The final
    // state hotovo has to come from the first one.
    q_->beh = [](Zpracovani&, Seance&, const Zpracovani::Rezim&) -> Prepis {
        throw std::runtime_error("the second run");
    };
    pust = true;
    dobehni();
    EXPECT_EQ(Seance::nacti(s.id)->stav, StavSeance::hotovo);
}

TEST_F(Fronta, RecordingsStillRecordingOrMissingLeaveNoReservation) {
    Seance s = seance(StavSeance::nahrava, 2);
    q_->zarad(s.id);
    q_->zarad("20260101-000000");
    dobehni();
    EXPECT_EQ(behu_, 0);
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        "Zpracování: seance " + s.id + " nenalezena nebo se ještě nahrává, nezařazuji\n"));
    // The same id is queued again once its state allows it. A reservation left by the refusal
    // above would make this call count as a duplicate, and behu_ would stay 0.
    s.stav = StavSeance::ceka;
    s.uloz();
    q_->zarad(s.id);
    dobehni();
    EXPECT_EQ(behu_, 1);
}

TEST_F(Fronta, AMetaJsonThatCannotBeReadIsLoggedWithItsReason) {
    const Seance poskozena = seance(StavSeance::ceka, 3);
    const Seance smazana = seance(StavSeance::ceka, 4);
    std::promise<void> pust;
    // Both records must still be readable when zarad() looks at them, since it turns missing ones
    // away. Holding the queue leaves time to damage them before the run reads them again.
    q_->fronta().async([f = pust.get_future().share()] { f.wait(); });
    q_->zarad(poskozena.id);
    q_->zarad(smazana.id);
    // Between queuing and the run one record gets a start that is no date,
    // the other is deleted.
    const QString meta = poskozena.slozka() + "/meta.json";
    QJsonObject o = QJsonDocument::fromJson(test::prectiSoubor(meta)).object();
    // The file stays valid JSON and only the type of one value is wrong, so the failure comes from
    // reading the record, not from parsing, and the log can name the key.
    o.insert("zacatek", 5);
    ASSERT_TRUE(test::zapisSoubor(meta, QJsonDocument(o).toJson()));
    ASSERT_TRUE(QFile::remove(smazana.slozka() + "/meta.json"));
    pust.set_value();
    dobehni();
    EXPECT_EQ(behu_, 0);
    const QString log = test::TestovaciLog::cely();
    EXPECT_TRUE(
        log.contains(QString::fromUtf8("Zpracování %1: meta.json nejde přečíst: klíč „zacatek“ ")
                         .arg(poskozena.id)))
        << log.toStdString();
    // A file that exists but cannot be read must not also be reported as missing; that message
    // belongs to the deleted record alone.
    EXPECT_FALSE(log.contains("Zpracování " + poskozena.id + ": meta.json nenalezen"));
    EXPECT_TRUE(log.contains("Zpracování " + smazana.id + ": meta.json nenalezen\n"));
}

TEST_F(Fronta, OutcomesOfFailedRuns) {
    // druh is the kind expected in the saved record, and selhalo tells whether the run counts as a
    // failure. The two are independent: the recogniser's error is a failure without a kind, while
    // a missing model has no kind and is no failure.
    const struct {
        const char* nazev;
        ZpChyba chyba;
        StavSeance stav;
        std::optional<QString> druh;
        bool selhalo;
    } pripady[] = {
        {"missing model parks it", ZpChyba::cekaNaModel(), StavSeance::ceka, std::nullopt, false},
        {"conversion", ZpChyba::prevod("mic-001.caf", ""), StavSeance::chyba, "zvuk", true},
        {"no audio", ZpChyba::zadneAudio(), StavSeance::chyba, "zvuk", true},
        {"no recogniser", ZpChyba::chybiWhisper("Chybí whisper."), StavSeance::chyba, "soucast",
         true},
        {"saving", ZpChyba::zapis("plný disk"), StavSeance::chyba, "ulozeni", true},
        {"recogniser", ZpChyba::whisper("Já", "vypršel časový limit"), StavSeance::chyba,
         std::nullopt, true},
    };
    int sekunda = 10;
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The fixture's records of notifications add up over the loop, so they are cleared to let
        // each case expect exactly one.
        selhalo_.clear();
        cekaNaModel_ = 0;
        chyba_ = p.chyba;
        // The cases use the numbers 11 to 16, so none of them meets a recording left by the one
        // before.
        const Seance s = seance(StavSeance::ceka, ++sekunda);
        q_->zarad(s.id);
        dobehni();
        const auto ulozena = Seance::nacti(s.id);
        EXPECT_EQ(ulozena->stav, p.stav);
        EXPECT_EQ(ulozena->chybaDruh, p.druh);
        if (p.selhalo) {
            EXPECT_EQ(ulozena->chyba, p.chyba.popis());
            EXPECT_EQ(ulozena->krok, std::nullopt);
            // The failure is announced through the main thread's events and may arrive after
            // dobehni() returns, so it is waited for rather than checked once.
            EXPECT_TRUE(naHlavnim([&] { return selhalo_.size() == 1; }));
            EXPECT_EQ(selhalo_.front().id, s.id);
            EXPECT_TRUE(test::TestovaciLog::cely().contains("Zpracování " + s.id + ": CHYBA " +
                                                            p.chyba.popis()));
        } else {
            EXPECT_EQ(ulozena->krok, Zpracovani::krokCekaNaModel);
            EXPECT_EQ(ulozena->chyba, std::nullopt);
            EXPECT_EQ(cekaNaModel_, 1);
            EXPECT_TRUE(q_->cekaNaModel(s.id));
            // Pending events are delivered first; otherwise a wrongly sent failure could still be
            // waiting in the event queue and the list would look empty.
            QCoreApplication::processEvents();
            EXPECT_TRUE(selhalo_.empty());
        }
        const auto aktivni = q_->aktivni();
        // A recording parked for its model still counts as active, whereas a failed one leaves the
        // list.
        const bool mezi = std::any_of(aktivni.begin(), aktivni.end(),
                                      [&](const Seance& a) { return a.id == s.id; });
        EXPECT_EQ(mezi, p.stav == StavSeance::ceka);
    }
}

TEST_F(Fronta, AFailureWhileQuittingChangesNothing) {
    // The threadsafe style starts the test program anew for the child. A plain fork would carry
    // over only the calling thread, and the queue needs its own thread there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Seance s = seance(StavSeance::zpracovava, 30);
    // The child process confines the effects of ukonciVse() to itself. Failed expectations inside
    // it would not reach the parent, so the whole check is folded into beze and handed back as the
    // exit code, 0 for success.
    EXPECT_EXIT(
        {
            chyba_ = ZpChyba::whisper("Já", "ukončeno");
            PodrizeneProcesy::ukonciVse(0);
            q_->fronta().sync([&] { q_->zpracuj(s.id, Zpracovani::Bezne{}); });
            QCoreApplication::processEvents();
            const bool beze = Seance::nacti(s.id) == s && selhalo_.empty() &&
                              test::TestovaciLog::cely().contains(
                                  "Zpracování " + s.id +
                                  ": přerušeno ukončením aplikace, dokončí se po příštím startu (" +
                                  ZpChyba::whisper("Já", "ukončeno").popis() + ")\n");
            std::exit(beze ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// At the application's quit the queue waits for the run under way and
// starts no other: the recordings still waiting stay saved as waiting, for
// the next start to take up.
TEST_F(Fronta, TheQuitWaitsForTheRunningRecordingAndLeavesTheOthersWaiting) {
    const Seance prvni = seance(StavSeance::hotovo, 1);
    const Seance druha = seance(StavSeance::hotovo, 2);
    std::atomic<bool> bezi = false;
    std::atomic<bool> pust = false;
    naBehu_ = [&](Seance&) {
        bezi = true;
        EXPECT_TRUE(test::dockej([&] { return pust.load(); }));
    };
    q_->zarad(prvni.id);
    q_->zarad(druha.id);
    ASSERT_TRUE(test::dockej([&] { return bezi.load(); }));
    std::optional<StavSeance> poUkonceni;
    // ukonci() blocks until the run ends, and the run ends only when this test sets pust. Called
    // on the test's own thread, it would wait for a release that could not come.
    std::thread ukonceni([&] {
        q_->ukonci();
        // The state is read right after ukonci() returns, on the same thread, so hotovo shows that
        // the run had already saved its result by then.
        poUkonceni = Seance::nacti(prvni.id)->stav;
    });
    // The run goes on only once the quit waits for it: a run that ended
    // before the quit began would let the queue start the next one.
    EXPECT_TRUE(test::dockej([&] { return q_->fronta().konci(); }));
    pust = true;
    ukonceni.join();
    EXPECT_EQ(poUkonceni, StavSeance::hotovo) << "the quit did not wait for the run";
    EXPECT_EQ(behu_, 1);
    EXPECT_EQ(Seance::nacti(druha.id)->stav, StavSeance::ceka);
    q_->zarad(druha.id);
    dobehni();
    EXPECT_EQ(behu_, 1) << "a run started after the quit";
}

// A run's progress is saved at most every two seconds, but each run saves
// its first at once: also a run of the same recording that starts a moment
// after the one before it saved.
TEST_F(Fronta, EachRunSavesItsFirstProgressAtOnce) {
    test::TestovaciHodiny hodiny;
    const Seance s = seance(StavSeance::hotovo, 2);
    // Captured by reference, so the second run reports 0.6 through the same callback.
    double postup = 0.3;
    std::vector<std::optional<double>> naDisku;
    naBehu_ = [&](Seance& ja) {
        ja.stav = StavSeance::zpracovava;
        q_->aktualizuj(ja, postup);
        naDisku.push_back(Seance::nacti(ja.id)->postup);
    };
    q_->zarad(s.id);
    dobehni();
    // One second is inside the two-second limit. A limit carried over from the first run would
    // hold back the 0.6.
    hodiny.posun(1);
    postup = 0.6;
    q_->zarad(s.id);
    dobehni();
    EXPECT_EQ(naDisku, (std::vector<std::optional<double>>{0.3, 0.6}));
}

TEST_F(Fronta, ChangeNotificationsAreThrottledToOneASecond) {
    test::TestovaciHodiny hodiny;
    q_->oznam(true);
    ASSERT_TRUE(naHlavnim([&] { return zmen_ == 1; }));
    // These five calls and the one after them fall into the same second as the first notification,
    // so all six must merge into a single later one.
    for (int i = 0; i < 5; ++i) {
        q_->oznam(false);
    }
    q_->oznam(true);  // pending already: no second one
    hodiny.posun(0.9);
    // Several rounds of events give a notification sent too early the chance to arrive and be
    // counted.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(zmen_, 1);
    // Together with the 0.9 before, this reaches exactly one second, when the merged notification
    // is due.
    hodiny.posun(0.1);
    ASSERT_TRUE(naHlavnim([&] { return zmen_ == 2; }));
    // Nothing has been announced since, so further time alone must not bring a third notification.
    hodiny.posun(5);
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(zmen_, 2);
}

TEST_F(Fronta, ActiveListRunningFirstAndWithoutDeletedRecordings) {
    Seance starsi = seance(StavSeance::ceka, 40);
    Seance bezi = seance(StavSeance::zpracovava, 41);
    Seance smazana = seance(StavSeance::ceka, 42);
    // The running recording has the number 41 and the older waiting one 40, so ordering by number
    // alone would put the running one second.
    for (const Seance* s : {&bezi, &starsi, &smazana}) {
        q_->zapis(*s, false, false);
    }
    // The queue was told about this recording and is not told of its deletion; aktivni() has to
    // notice it by itself.
    QFile::remove(smazana.metaURL());
    const auto aktivni = q_->aktivni();
    ASSERT_EQ(aktivni.size(), 2);
    EXPECT_EQ(aktivni[0].id, bezi.id);
    EXPECT_EQ(aktivni[1].id, starsi.id);
    starsi.stav = StavSeance::hotovo;
    q_->zapis(starsi, false, false);
    EXPECT_EQ(q_->aktivni().size(), 1);
}

TEST_F(Fronta, FailedListOfRecentRecordingsNotQueuedAgain) {
    const QDateTime ted = QDateTime::currentDateTimeUtc();
    // The age of a failure is taken from the modification time of meta.json, which is set back
    // here. ReadWrite opens the file as setFileTime() needs and keeps its content, while WriteOnly
    // alone would truncate it.
    const auto selhana = [&](int sekunda, qint64 staroSekund) {
        const Seance s = seance(StavSeance::chyba, sekunda);
        QFile meta(s.metaURL());
        EXPECT_TRUE(meta.open(QIODevice::ReadWrite));
        EXPECT_TRUE(meta.setFileTime(ted.addSecs(-staroSekund), QFileDevice::FileModificationTime));
        return s.id;
    };
    const QString nova = selhana(50, 60);
    const QString starsi = selhana(51, 3600);
    // One second past seven days (604801 s), just outside the default range of selhane().
    const QString stara = selhana(52, 7 * 86400 + 1);
    const QString znovu = selhana(53, 10);
    // The newest failure of all is left out of the list solely because it is reserved.
    ASSERT_TRUE(q_->rezervuj(znovu, false));

    const auto ids = [](const QList<Seance>& seznam) {
        QStringList vysledek;
        for (const Seance& s : seznam) {
            vysledek.append(s.id);
        }
        return vysledek;
    };
    const QStringList posledni = ids(q_->selhane());
    // indexOf() gives -1 for a missing id, so the comparison also fails if starsi is not listed.
    EXPECT_TRUE(posledni.indexOf(nova) >= 0 && posledni.indexOf(nova) < posledni.indexOf(starsi));
    EXPECT_FALSE(posledni.contains(stara));
    EXPECT_FALSE(posledni.contains(znovu));
    // A negative range matches nothing, not even the failure of a minute ago.
    EXPECT_FALSE(ids(q_->selhane(-3)).contains(nova));
}

}  // namespace
}  // namespace kvelo
